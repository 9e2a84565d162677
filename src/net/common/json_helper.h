#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "net/common/json.h"
#include "net/common/json_record.h"

namespace qm {

// The converters' side of the server records, for the .cpp files that define them. Plain
// records to and from JSON: member names equal field names; reading skips members the record
// lacks and leaves absent (or null) members at their defaults.
class JsonHelper {
 public:
  // Compact JSON text; invalid UTF-8 in a text field becomes U+FFFD.
  template <typename T>
  static std::string ToJson(const T& record) {
    return Dump(Json(record));
  }
  static std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

  // One member into one field; absent and null members leave the field as it is.
  template <typename V>
  static void Read(const Json& json, const char* name, V& field) {
    const auto it = json.find(name);
    if (it == json.end() || it->is_null()) return;
    field = Value<V>(*it);
  }

  // A JSON value as V. A whole-number field takes only a whole number in its range (a server
  // sending 1.5 or 1e20 for an id is refused, not cut to some other id).
  template <typename V, typename J>
  static V Value(const J& json) {
    if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
      if (json.is_number_integer()) {
        if (json.is_number_unsigned()) {
          const auto n = json.template get<uint64_t>();
          if (n <= static_cast<uint64_t>(std::numeric_limits<V>::max())) return static_cast<V>(n);
        } else {
          const auto n = json.template get<int64_t>();
          if (n >= static_cast<int64_t>(std::numeric_limits<V>::min()) &&
              (n < 0 || static_cast<uint64_t>(n) <= static_cast<uint64_t>(std::numeric_limits<V>::max())))
            return static_cast<V>(n);
        }
      } else if (json.is_number_float()) {
        const double d = json.template get<double>();
        if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<V>::min()) &&
            d < static_cast<double>(std::numeric_limits<V>::max()) + 1.0)
          return static_cast<V>(d);
      }
      throw std::runtime_error("a whole number in range was expected, got " + json.dump());
    } else {
      return json.template get<V>();
    }
  }
};

template <typename Self, typename Base>
std::string JsonRecord<Self, Base>::ToJson() const {
  return JsonHelper::ToJson(static_cast<const Self&>(*this));
}

}  // namespace qm

// Optional members: absent or null reads as nothing, nothing writes null.
namespace nlohmann {
template <typename T>
struct adl_serializer<std::optional<T>> {
  template <typename J>
  static void to_json(J& json, const std::optional<T>& value) {
    if (value) {
      json = *value;
    } else {
      json = nullptr;
    }
  }
  template <typename J>
  static void from_json(const J& json, std::optional<T>& value) {
    if (json.is_null()) {
      value.reset();
    } else {
      value = ::qm::JsonHelper::Value<T>(json);
    }
  }
};
}  // namespace nlohmann

#define QM_JSON_WRITE_FIELD(field) qm_json[#field] = qm_record.field;
#define QM_JSON_READ_FIELD(field) ::qm::JsonHelper::Read(qm_json, #field, qm_record.field);

// to_json / from_json for a record's fields, in the order given (in the record's .cpp).
#define QM_JSON_RECORD(Type, ...)                                               \
  void to_json(::qm::Json& qm_json, const Type& qm_record) {                    \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QM_JSON_WRITE_FIELD, __VA_ARGS__)) \
  }                                                                             \
  void from_json(const ::qm::Json& qm_json, Type& qm_record) {                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QM_JSON_READ_FIELD, __VA_ARGS__))  \
  }

// The same for a reply record (a JsonRecord) that extends another one: the base's members come
// first; its ToJson is compiled here too.
#define QM_JSON_DERIVED_RECORD(Type, Base, ...)                                 \
  void to_json(::qm::Json& qm_json, const Type& qm_record) {                    \
    to_json(qm_json, static_cast<const Base&>(qm_record));                      \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QM_JSON_WRITE_FIELD, __VA_ARGS__)) \
  }                                                                             \
  void from_json(const ::qm::Json& qm_json, Type& qm_record) {                  \
    from_json(qm_json, static_cast<Base&>(qm_record));                          \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QM_JSON_READ_FIELD, __VA_ARGS__))  \
  }                                                                             \
  template std::string JsonRecord<Type, Base>::ToJson() const;
