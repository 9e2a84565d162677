/*
 * Writes the prefix and the translated text to the view's Label, if it has one.
 */
#include "screens/text/word_label.h"

#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/text/localization.h"

namespace qm {

void WordLabel::Refresh() {
  if (Label* label = view().GetComponent<Label>()) label->SetText(prefix + Localization::GetText(key));
}

}  // namespace qm
