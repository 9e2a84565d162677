/*
 * Gathers the visible state of the running program into one JSON object and writes it to a file.
 * Build reads the engine for the frame count, focus, panels and buttons, and the session for the
 * board, scores, tips and stored user; without a session those parts hold zeros or empty values,
 * so the keys stay the same. Write turns that object into text and reports a failed file as an
 * error.
 */
#include "app/replay/state_dump.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "app/game_session.h"
#include "board/board_cursor.h"
#include "board/dot.h"
#include "board/game.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "engine/sdl/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/view.h"
#include "screens/base_panel.h"
#include "screens/game_panel.h"
#include "screens/popup_controller.h"
#include "screens/reward_popup.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"
#include "state/storage.h"

namespace qm {
namespace {

using ojson = nlohmann::ordered_json;

// Goes depth first, parents before children. An inactive view hides its whole subtree, while a
// button that cannot be pressed is left out but its children are still visited.
void CollectButtons(const View& v, ojson& out) {
  if (!v.ActiveInHierarchy()) return;
  if (const Button* b = v.GetComponent<Button>(); b && b->IsActive() && b->interactable) out.push_back(v.Path());
  for (const auto& c : v.Children()) CollectButtons(*c, out);
}

// Views that are a screen of their own: the full-screen panels and the pop-ups.
bool IsPanel(const View& v) {
  return v.GetComponent<BasePanel>() || v.GetComponent<PopupController>() || v.GetComponent<RewardPopup>();
}

// Does not stop at a panel, so a pop-up nested in one is listed too. Panels go by name, buttons by
// full path.
void CollectPanels(const View& v, ojson& out) {
  if (!v.ActiveInHierarchy()) return;
  if (IsPanel(v)) out.push_back(v.Name());
  for (const auto& c : v.Children()) CollectPanels(*c, out);
}

ojson Board(const Game* game) {
  ojson board = ojson::object();
  const size_t columns = game ? game->dots.size() : 0;
  // The row count comes from the first column, which is read only when there is one.
  const size_t rows = columns ? game->dots[0].size() : 0;
  board["columns"] = columns;
  board["rows"] = rows;
  ojson levels = ojson::array();
  for (size_t c = 0; c < columns; ++c) {
    ojson column = ojson::array();
    // Each inner list is a column, so levels[c][r] is the dot at column c, row r; -1 marks a cell
    // without a dot.
    for (const Dot* d : game->dots[c]) column.push_back(d ? d->numberLevel : -1);
    levels.push_back(std::move(column));
  }
  board["levels"] = std::move(levels);
  return board;
}

// The record as the preference store holds it: {} when none is stored, the text itself should
// it not be JSON.
ojson StoredUser() {
  const std::string stored = Storage::ReadConfig(Storage::TypeUseInfo, "");
  if (stored.empty()) return ojson::object();
  if (!JsonDepth::Problem(stored).empty()) return ojson(stored);
  // The false turns exceptions off: broken text gives a discarded value, and the raw text is then
  // dumped as a JSON string.
  ojson user = ojson::parse(stored, nullptr, false);
  return user.is_discarded() ? ojson(stored) : user;
}

}  // namespace

ojson StateDump::Build(Engine& engine, const GameSession* session) {
  const Game* game = session ? &session->game() : nullptr;
  const GamePanel* screen = session ? &session->screen() : nullptr;
  const RewardScriptableObject* tips = session ? &session->tips() : nullptr;
  // The ordered JSON type keeps keys in the order they are set here, so that order is the file's
  // order.
  ojson dump = ojson::object();
  dump["frame"] = engine.FrameCount();
  dump["board"] = Board(game);
  dump["score"] = {{"target", screen ? screen->clock().Target() : 0},
                   {"shown", screen ? screen->clock().Shown() : 0},
                   {"best", session ? session->user().bestRecord : 0}};
  dump["tips"] = {{"light", tips ? tips->tipLightCount() : 0},
                  {"remove", tips ? tips->tipRemoveCount() : 0},
                  {"undo", tips ? tips->tipUndoCount() : 0}};
  // Where the key cursor stands while it shows, and the control under the focus ring.
  const BoardCursor* cursor = game ? game->boardCursor : nullptr;
  // The cell's coordinates are cut to whole numbers. A missing or hidden cursor gives null, which
  // differs from a cursor at [0, 0].
  dump["cursor"] = cursor && cursor->Shown()
                       ? ojson::array({static_cast<int32_t>(cursor->cell.x), static_cast<int32_t>(cursor->cell.y)})
                       : ojson(nullptr);
  const View* focused = engine.scene().Navigator().Focused();
  dump["focus"] = focused ? ojson(focused->Path()) : ojson(nullptr);
  ojson panels = ojson::array();
  CollectPanels(engine.scene().Root(), panels);
  dump["panels"] = std::move(panels);
  ojson buttons = ojson::array();
  CollectButtons(engine.scene().Root(), buttons);
  dump["buttons"] = std::move(buttons);
  dump["user"] = session ? StoredUser() : ojson::object();
  dump["log"] = Log::Recent();
  return dump;
}

bool StateDump::Write(const std::string& path, const ojson& dump, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Log lines may carry bytes that are not UTF-8 (typed text, file names): they are replaced.
  out << dump.dump(2, ' ', false, ojson::error_handler_t::replace) << '\n';
  // Closing before the check flushes the buffer, so a late failure such as a full disk shows in
  // the stream state along with a failed open.
  out.close();
  if (!out) {
    error = "cannot write the state dump to " + path;
    return false;
  }
  return true;
}

}  // namespace qm
