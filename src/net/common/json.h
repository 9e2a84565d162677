#pragma once

#include <nlohmann/json_fwd.hpp>

namespace qm {

// JSON of the server records. Member order is kept as written, so a record's text lists its
// fields in declaration order.
using Json = nlohmann::ordered_json;

}  // namespace qm

// A record's converters, declared beside it; QM_JSON_RECORD in its .cpp defines them, so the
// JSON library is compiled once per record instead of in every file that names the record.
// NOLINTBEGIN(bugprone-macro-parentheses): Type names a type, which takes no parentheses.
#define QM_JSON_DECLARE(Type)                               \
  void to_json(::qm::Json& qm_json, const Type& qm_record); \
  void from_json(const ::qm::Json& qm_json, Type& qm_record);
// NOLINTEND(bugprone-macro-parentheses)
