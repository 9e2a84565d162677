#pragma once

namespace qm {

class View;

// The ring the key focus lays around the focused control: four gold rounded bars just outside
// the control's edges over a dark halo, so it reads on every theme and on every card.
// It takes no presses.
void BuildFocusRing(View& ring);

}  // namespace qm
