#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::sandbox {

// The sandbox's own addresses: the provider page of an order and the two pages the
// provider page ends at, whose paths are the order's end markers.
class SiteLinks {
 public:
  explicit SiteLinks(int port);

  // "http://127.0.0.1:PORT/pay/page/<id>"
  std::string PageUrl(std::string_view orderId) const;

  static std::string PagePath(std::string_view orderId);       // "/pay/page/<id>"
  static std::string PaidPath(std::string_view orderId);       // "/pay/paid/<id>"
  static std::string CancelledPath(std::string_view orderId);  // "/pay/cancelled/<id>"
  // What a payment web page watches for: the page ended when its URL contains any of them.
  static std::vector<std::string> EndMarkers(std::string_view orderId);

 private:
  std::string root_;  // "http://127.0.0.1:PORT"
};

}  // namespace qm::sandbox
