#include "screens/iapui.h"

#include "engine/ui/label.h"
#include "screens/text/localization.h"

namespace qm {
namespace {

void SetWord(Label* label, WordIDs id) {
  if (label) label->SetText(Localization::GetText(id));
}

}  // namespace

void IAPUI::OnEnable() {
  SetWord(titlePanel, WordIDs::IAP_title);
  SetWord(removeads, WordIDs::IAP_removeads);
  SetWord(desRemove, WordIDs::IAP_des_remove);
  SetWord(desUndo, WordIDs::IAP_des_undo);
  SetWord(desHint, WordIDs::IAP_des_hint);
  SetWord(video, WordIDs::IAP_video);
}

}  // namespace qm
