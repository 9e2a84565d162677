/*
 * Translates between the JSON description of a fault and the Fault object. FromJson settles the
 * kind first, because the default delay and path depend on it, then checks each optional member
 * and lets it replace its default. ToJson gives back the settled values, so a caller sees the
 * defaults that were filled in.
 */
#include "fault.h"

#include <cmath>

namespace qm::sandbox {

namespace {

// FromJson finds a kind by walking this list, so a new kind needs an entry here as well as a name
// in KindName.
constexpr Fault::Kind kKinds[] = {Fault::Kind::Slow, Fault::Kind::Status500, Fault::Kind::Cut, Fault::Kind::NotJson,
                                  Fault::Kind::Zlib, Fault::Kind::Oversize,  Fault::Kind::Risk};

}  // namespace

const char* Fault::KindName(Kind kind) {
  switch (kind) {
    case Kind::Slow: return "slow";
    case Kind::Status500: return "500";
    case Kind::Cut: return "cut";
    case Kind::NotJson: return "notjson";
    case Kind::Zlib: return "zlib";
    case Kind::Oversize: return "oversize";
    case Kind::Risk: return "risk";
  }
  return "";
}

std::optional<Fault> Fault::FromJson(const nlohmann::json& spec, std::string& error) {
  if (!spec.is_object() || !spec.contains("fault") || !spec["fault"].is_string()) {
    error = "expected {\"fault\": \"slow|500|cut|notjson|zlib|oversize|risk\", ...}";
    return std::nullopt;
  }
  Fault fault;
  const std::string name = spec["fault"].get<std::string>();
  bool known = false;
  for (Kind kind : kKinds) {
    if (name == KindName(kind)) {
      fault.kind = kind;
      known = true;
    }
  }
  if (!known) {
    error = "unknown fault; use slow, 500, cut, notjson, zlib, oversize or risk";
    return std::nullopt;
  }
  fault.seconds = fault.kind == Kind::Risk ? kRiskSeconds : kSlowSeconds;
  if (spec.contains("seconds")) {
    const auto& seconds = spec["seconds"];
    // The range is checked for each kind, even one that does not use a delay: a "cut" with -1
    // seconds is refused.
    if (!seconds.is_number() || !std::isfinite(seconds.get<double>()) || seconds.get<double>() < 0 ||
        seconds.get<double>() > 86400) {
      error = "\"seconds\" must be a number from 0 to 86400";
      return std::nullopt;
    }
    fault.seconds = seconds.get<double>();
  }
  fault.bytes = kOversizeBytes;
  if (spec.contains("bytes")) {
    const auto& bytes = spec["bytes"];
    // The parser stores a number as unsigned only when it is written whole and without a minus, so
    // -1 and 5.0 are both refused.
    if (!bytes.is_number_unsigned() || bytes.get<uint64_t>() > kMaxBytes) {
      error = "\"bytes\" must be a whole number up to 1073741824";
      return std::nullopt;
    }
    fault.bytes = bytes.get<size_t>();
  }
  fault.path = fault.kind == Kind::Risk ? kChargeCreatePrefix : kApiPrefix;
  if (spec.contains("path")) {
    const auto& path = spec["path"];
    if (!path.is_string() || path.get<std::string>().empty() || path.get<std::string>()[0] != '/') {
      error = "\"path\" must be a path starting with /";
      return std::nullopt;
    }
    // Reached only with a well-formed path, so a bad one gets the message above even for "risk".
    if (fault.kind == Kind::Risk) {
      error = "\"risk\" always applies to the next game-server charge create; it takes no path";
      return std::nullopt;
    }
    fault.path = path.get<std::string>();
  }
  if (spec.contains("count")) {
    const auto& count = spec["count"];
    // An unsigned value beyond the int64_t range turns negative in get<int64_t>() and fails the
    // lower bound. The upper bound makes the narrowing to int below lossless.
    if (!count.is_number_integer() || count.get<int64_t>() < 1 || count.get<int64_t>() > kMaxCount) {
      error = "\"count\" must be a whole number from 1 to 1000";
      return std::nullopt;
    }
    fault.count = count.get<int>();
  }
  return fault;
}

nlohmann::ordered_json Fault::ToJson() const {
  nlohmann::ordered_json json;
  json["fault"] = KindName(kind);
  // Delay and size are written only for the kinds that use them.
  if (kind == Kind::Slow || kind == Kind::Risk) {
    json["seconds"] = seconds;
  }
  if (kind == Kind::Oversize) {
    json["bytes"] = bytes;
  }
  json["path"] = path;
  json["count"] = count;
  return json;
}

}  // namespace qm::sandbox
