/*
 * Gathers the frame count, board, score, pressable buttons, tutorial step and recent log lines
 * into one JSON object with a fixed key order, and writes it as indented text. Building and
 * writing are separate steps, so the object can be used without a file. With no session the same
 * top-level keys appear, filled with empty or zero values.
 */
#include "app/state_dump.h"

#include <fstream>

#include "app/game_session.h"
#include "board/dot.h"
#include "board/game.h"
#include "board/game_screen_link.h"
#include "engine/core/log.h"
#include "engine/sdl/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/view.h"
#include "state/game_user.h"

namespace qm {
namespace {

using ojson = nlohmann::ordered_json;

// Stops at the first inactive view, so nothing below it is listed. Parents come before their
// children.
void CollectButtons(const View& v, ojson& out) {
  if (!v.ActiveInHierarchy()) return;
  if (const Button* b = v.GetComponent<Button>(); b && b->IsActive() && b->interactable) out.push_back(v.Path());
  for (const auto& c : v.Children()) CollectButtons(*c, out);
}

// Levels are grouped by column, starting from row 0, and an empty cell is written as -1. The row
// count is taken from the first column.
ojson Board(const Game* game) {
  ojson board = ojson::object();
  const size_t columns = game ? game->dots.size() : 0;
  const size_t rows = columns ? game->dots[0].size() : 0;
  board["columns"] = columns;
  board["rows"] = rows;
  ojson levels = ojson::array();
  for (size_t c = 0; c < columns; ++c) {
    ojson column = ojson::array();
    for (const Dot* d : game->dots[c]) column.push_back(d ? d->numberLevel : -1);
    levels.push_back(std::move(column));
  }
  board["levels"] = std::move(levels);
  return board;
}

}  // namespace

ojson StateDump::Build(Engine& engine, const GameSession* session) {
  const Game* game = session ? &session->game() : nullptr;
  ojson dump = ojson::object();
  dump["frame"] = engine.FrameCount();
  dump["board"] = Board(game);
  const int64_t target = game && game->gameScreen ? game->gameScreen->TargetScore() : 0;
  dump["score"] = {{"target", target}, {"shown", 0}, {"best", 0}};
  dump["tips"] = {{"light", 0}, {"remove", 0}, {"undo", 0}};
  dump["panels"] = ojson::array();
  ojson buttons = ojson::array();
  CollectButtons(engine.scene().Root(), buttons);
  dump["buttons"] = std::move(buttons);
  ojson user = ojson::object();
  if (session) user["guideStep"] = session->user().guideStep;
  dump["user"] = std::move(user);
  dump["log"] = Log::Recent();
  return dump;
}

bool StateDump::Write(const std::string& path, const ojson& dump, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Log lines may carry bytes that are not UTF-8 (typed text, file names): they are replaced.
  out << dump.dump(2, ' ', false, ojson::error_handler_t::replace) << '\n';
  // Closing flushes what is still buffered, so the test below also catches a write that fails only
  // at the end, as on a full disk.
  out.close();
  if (!out) {
    error = "cannot write the state dump to " + path;
    return false;
  }
  return true;
}

}  // namespace qm
