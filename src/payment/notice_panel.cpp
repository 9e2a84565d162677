/*
 * Drives a notice line: every message goes through Set, which switches the panel on and turns on
 * one mark and off the other, while Clear only hides the panel.
 */
#include "payment/notice_panel.h"

#include <string>
#include <utility>

#include "engine/services/text_table.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"

namespace qm {

NoticePanel::NoticePanel(View& notice) : BaseCell(notice) {
  if (View* text = notice.Find("Text")) text_desc = text->GetComponent<Label>();
  gob_w = notice.Find("W");
  gob_r = notice.Find("R");
}

void NoticePanel::Clear() { SetActiveSelf(false); }

void NoticePanel::SetW(std::string_view message) {
  // An empty message skips the table and clears the text, so the mark stands alone.
  Set(false, message.empty() ? std::string() : TextTable::Translate(message));
}

void NoticePanel::SetR(std::string_view message) {
  Set(true, message.empty() ? std::string() : TextTable::Translate(message));
}

void NoticePanel::ShowWrong(std::string shown) { Set(false, std::move(shown)); }

void NoticePanel::Set(bool right, std::string shown) {
  SetActiveSelf(true);
  if (gob_w) gob_w->SetActive(!right);
  if (gob_r) gob_r->SetActive(right);
  if (text_desc) text_desc->SetText(std::move(shown));
}

}  // namespace qm
