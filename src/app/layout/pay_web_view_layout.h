#pragma once

namespace qm {

class PayWebViewCanvas;
class View;

// The payment web page: the toolbar (close, and the developer URL tools) over the area the
// embedded browser covers, and the developer panel used when pages open in the system browser.
PayWebViewCanvas& BuildPayWebViewCanvas(View& v, bool headless);

}  // namespace qm
