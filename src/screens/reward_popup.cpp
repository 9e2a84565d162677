/*
 * Fills the reward pop-up whenever it is enabled: the index held by Base picks both picture and
 * text, and FormatCount puts the count into the localized text. With no Base, or an index outside
 * 0 to 2, the title is set but picture and body stay as they were.
 */
#include "screens/reward_popup.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "monetize/base.h"
#include "screens/sound/audio_system.h"
#include "screens/text/localization.h"
#include "screens/text/res.h"

namespace qm {
namespace {

constexpr std::string_view kPlaceholder = "{0}";

}  // namespace

std::string RewardPopup::FormatCount(std::string_view format, int32_t count) {
  const std::string value = std::to_string(count);
  std::string out;
  size_t from = 0;
  // The search goes on behind the placeholder in `format`, so inserted digits are not scanned
  // again. With a count of 3, "{0} of {0}" gives "3 of 3".
  for (size_t at = format.find(kPlaceholder); at != std::string_view::npos; at = format.find(kPlaceholder, from)) {
    out.append(format.substr(from, at - from));
    out += value;
    from = at + kPlaceholder.size();
  }
  // Adds what follows the last placeholder, or the whole text when there was none.
  out.append(format.substr(from));
  return out;
}

void RewardPopup::OnEnable() {
  if (title) title->SetText(Localization::GetText(WordIDs::Reward_title));
  const Base* base = Base::_instance;
  if (!base) return;
  const GlyphSprite* picture = nullptr;
  WordIDs text{};
  switch (base->randomRewardindex) {
    case 2:
      picture = &undoSpr;
      text = WordIDs::Reward_des_undo;
      break;
    case 1:
      picture = &lightSpr;
      text = WordIDs::Reward_des_hint;
      break;
    case 0:
      picture = &removeSpr;
      text = WordIDs::Reward_des_remove;
      break;
    default: return;
  }
  // `picture` is set here, because an unknown index has already returned.
  if (tipImg) picture->ApplyTo(*tipImg);
  if (bodyText) bodyText->SetText(FormatCount(Localization::GetText(text), base->randomRewardCount));
}

void RewardPopup::OnClose() {
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  view().SetActive(false);
}

}  // namespace qm
