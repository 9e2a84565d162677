#pragma once

#include "engine/ui/component.h"
#include "screens/text/word_ids.h"

namespace qm {

// Binds the Label of its view (added before this component) to a text of the table: each time the view is shown the label
// gets that text in the current language (a language change shows on the next showing).
class WordLabel : public Component {
 public:
  explicit WordLabel(WordIDs id) : wordId(id) {}

  WordIDs wordId;

  void OnEnable() override;
};

}  // namespace qm
