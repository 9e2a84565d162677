/*
 * Builds the provider page paths from an order id, which goes in as it is, without escaping: id A1
 * gives /pay/page/A1.
 */
#include "site_links.h"

namespace qm::sandbox {

SiteLinks::SiteLinks(int port) : root_("http://127.0.0.1:" + std::to_string(port)) {}

std::string SiteLinks::PageUrl(std::string_view orderId) const { return root_ + PagePath(orderId); }

std::string SiteLinks::PagePath(std::string_view orderId) { return "/pay/page/" + std::string(orderId); }

std::string SiteLinks::PaidPath(std::string_view orderId) { return "/pay/paid/" + std::string(orderId); }

std::string SiteLinks::CancelledPath(std::string_view orderId) { return "/pay/cancelled/" + std::string(orderId); }

// Paths without scheme or host, built by the same methods as the links, so the markers change
// together with them.
std::vector<std::string> SiteLinks::EndMarkers(std::string_view orderId) {
  return {PaidPath(orderId), CancelledPath(orderId)};
}

}  // namespace qm::sandbox
