#pragma once

#include <string>
#include <utility>

#include "engine/ui/component.h"
#include "screens/text/word_ids.h"

namespace qm {

// Binds the Label of its view (added before this component) to a text of the table: each time the view is shown the
// label gets that text in the current language (a language change shows on the next showing). The text is one of
// WordIDs, or any other text of the table by its key (its English words), with an untranslated prefix (a glyph) in
// front.
class WordLabel : public Component {
 public:
  explicit WordLabel(WordIDs id) : key(WordName(id)) {}
  explicit WordLabel(std::string tableKey, std::string glyphPrefix = {})
      : key(std::move(tableKey)), prefix(std::move(glyphPrefix)) {}

  std::string key;
  std::string prefix;

  void OnEnable() override { Refresh(); }
  // Shows the text in the current language now.
  void Refresh();
};

}  // namespace qm
