/*
 * Turns a request into WireParams, reading the raw request target for a query string and letting
 * the Content-Type decide how a body is parsed.
 */
#include "http_params.h"

#include <cctype>

namespace qm::sandbox {

namespace {

// Ignores the case of the header but not of `type`, which must be lower case. The character after
// the match must end the media type: "application/json; charset=utf-8" passes, "application/jsonp"
// does not.
bool ContentTypeIs(const httplib::Request& req, std::string_view type) {
  const std::string value = req.get_header_value("Content-Type");
  if (value.size() < type.size()) {
    return false;
  }
  for (size_t i = 0; i < type.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(value[i])) != type[i]) {
      return false;
    }
  }
  return value.size() == type.size() || value[type.size()] == ';' || value[type.size()] == ' ';
}

}  // namespace

WireParams HttpParams::FromQueryString(const httplib::Request& req) {
  const size_t mark = req.target.find('?');
  if (mark == std::string::npos) {
    return {};
  }
  return WireParams::FromQuery(std::string_view(req.target).substr(mark + 1), false);
}

std::optional<WireParams> HttpParams::FromForm(const httplib::Request& req) {
  if (ContentTypeIs(req, "application/x-www-form-urlencoded")) {
    return WireParams::FromQuery(req.body, true);
  }
  if (req.is_multipart_form_data()) {
    WireParams params;
    for (const auto& [name, part] : req.files) {
      params.Add(name, part.content);
    }
    return params;
  }
  // No body and no Content-Type counts as a form without fields, so the caller gets an empty set
  // instead of nothing.
  if (req.body.empty() && !req.has_header("Content-Type")) {
    return WireParams();
  }
  return std::nullopt;
}

bool HttpParams::IsJson(const httplib::Request& req) { return ContentTypeIs(req, "application/json"); }

}  // namespace qm::sandbox
