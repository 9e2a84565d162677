/*
 * Parses a text and hands its root object to a callback, throwing at the first failed check.
 */
#include "net/common/json_text.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "engine/core/json_depth.h"

namespace qm {

void JsonText::Read(std::string_view text, const std::function<void(const Json&)>& fill) {
  // Depth is checked on the raw text, before the parser builds a tree from it.
  if (std::string problem = JsonDepth::Problem(text); !problem.empty()) throw std::runtime_error(problem);
  const Json json = Json::parse(text);
  if (!json.is_object()) throw std::runtime_error("the text is not a JSON object");
  fill(json);
}

}  // namespace qm
