#include "screens/text/word_label.h"

#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/text/localization.h"

namespace qm {

void WordLabel::OnEnable() {
  if (Label* label = view().GetComponent<Label>()) label->SetText(Localization::GetText(wordId));
}

}  // namespace qm
