/*
 * Builds the list of effect clip names: the seven fixed ones, then the numbered chain steps.
 */
#include "screens/text/res.h"

namespace qm {

std::vector<std::string> Res::ClipNames() {
  std::vector<std::string> names{std::string(SFX_BTN),           std::string(SFX_LEVEL_COMPLETE),
                                 std::string(SFX_CAMERA),        std::string(SFX_SCORE),
                                 std::string(SFX_NEW_LEVEL),     std::string(SFX_PAGE_FLIP),
                                 std::string(SFX_PAGE_FLIP_MORE)};
  // Counts from 1 and includes the last step, so 7 + 14 = 21 names result.
  for (int i = 1; i <= SFX_DOT_STEPS; ++i) names.push_back(std::string(SFX_DOT_HEAD) + std::to_string(i));
  return names;
}

}  // namespace qm
