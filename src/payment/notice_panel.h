#pragma once

#include <string>
#include <string_view>

#include "payment/base_cell.h"

namespace qm {

class Label;

// The line under a field: a wrong mark or a right mark with a message ("Notice" of the field,
// with the children "Text", "W" and "R").
class NoticePanel : public BaseCell {
 public:
  explicit NoticePanel(View& notice);

  Label* text_desc = nullptr;
  View* gob_w = nullptr;
  View* gob_r = nullptr;

  void Clear();
  // The messages are table keys (English words), shown in the player's language.
  void SetW(std::string_view message);
  void SetR(std::string_view message);
  // A wrong mark with a text already in the player's language.
  void ShowWrong(std::string shown);

 private:
  void Set(bool right, std::string shown);
};

}  // namespace qm
