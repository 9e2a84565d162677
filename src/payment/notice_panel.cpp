/*
 * Shows or hides the notice line of a field: SetW and SetR both go through Set, which activates
 * the line, switches the marks and writes the translated message.
 */
#include "payment/notice_panel.h"

#include <string>

#include "engine/services/text_table.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"

namespace qm {

// A child that is absent leaves its pointer null, so Set tests each one before use.
NoticePanel::NoticePanel(View& notice) : BaseCell(notice) {
  if (View* text = notice.Find("Text")) text_desc = text->GetComponent<Label>();
  gob_w = notice.Find("W");
  gob_r = notice.Find("R");
}

void NoticePanel::Clear() { SetActiveSelf(false); }

void NoticePanel::SetW(std::string_view message) { Set(false, message); }

void NoticePanel::SetR(std::string_view message) { Set(true, message); }

void NoticePanel::Set(bool right, std::string_view message) {
  SetActiveSelf(true);
  if (gob_w) gob_w->SetActive(!right);
  if (gob_r) gob_r->SetActive(right);
  // The messages are English; the player reads them in the language of the texts.
  if (text_desc) text_desc->SetText(message.empty() ? std::string() : TextTable::Translate(message));
}

}  // namespace qm
