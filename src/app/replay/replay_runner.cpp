/*
 * Reads a replay file into a list of actions and plays a queue of them into the scene, one step
 * per input phase. Parse checks the whole text, including that each cell lies on the board, before
 * it hands anything back. Playing hangs on the engine's onInput event: OnInput takes the front
 * action, lets Play carry out the step for the current frame, and drops the action once its
 * FrameCount is used up. An action that fails while playing adds to failures_ and the queue moves
 * on.
 */
#include "app/replay/replay_runner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "app/layout/board_layout.h"
#include "board/game.h"
#include "engine/core/behaviour.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "engine/sdl/engine.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

using json = nlohmann::json;

// The line each element of the top-level array starts on (the JSON is known to be valid).
std::vector<int> ElementLines(const std::string& text) {
  std::vector<int> lines;
  int line = 1;
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  bool expectElement = false;
  for (char ch : text) {
    if (ch == '\n') ++line;
    // Brackets and commas inside a string must not count, and a backslash keeps the quote after it
    // from ending the string.
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (ch == '\\') {
        escaped = true;
      } else if (ch == '"') {
        inString = false;
      }
      continue;
    }
    // Runs before the switch, because an element's own bracket raises the depth to 2 there. The ]
    // test keeps an empty array from yielding an element.
    if (depth == 1 && expectElement && !std::isspace(static_cast<unsigned char>(ch)) && ch != ']') {
      lines.push_back(line);
      expectElement = false;
    }
    switch (ch) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth == 1) expectElement = true;
        break;
      case ']':
      case '}': --depth; break;
      case ',':
        if (depth == 1) expectElement = true;
        break;
      default: break;
    }
  }
  return lines;
}

std::string CellText(ReplayAction::Cell cell) {
  return "(" + std::to_string(cell[0]) + ", " + std::to_string(cell[1]) + ")";
}

// Every cell on a board of that grid; else false with `why` naming the first that is not.
bool OnBoard(const std::vector<ReplayAction::Cell>& cells, Game::Grid board, std::string& why) {
  // Actions without cells pass, so Parse can call this for each kind.
  for (const ReplayAction::Cell& cell : cells) {
    if (cell[0] >= 0 && cell[0] < board.columns && cell[1] >= 0 && cell[1] < board.rows) continue;
    why = "cell " + CellText(cell) + " is not on the board (columns 0 to " + std::to_string(board.columns - 1) +
          ", rows 0 to " + std::to_string(board.rows - 1) + ")";
    return false;
  }
  return true;
}

int LineAt(const std::string& text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

}  // namespace

// Subscribes with `this`, which is why the class cannot be copied. The engine must outlive the
// runner, as the destructor unsubscribes from it.
ReplayRunner::ReplayRunner(Engine& engine) : engine_(engine) { engine_.onInput.Add(this, &ReplayRunner::OnInput); }

ReplayRunner::~ReplayRunner() { engine_.onInput.Remove(this, &ReplayRunner::OnInput); }

bool ReplayRunner::Parse(const std::string& text, const std::string& name, std::vector<ReplayAction>& out,
                         std::string& error) {
  if (const std::string problem = JsonDepth::Problem(text); !problem.empty()) {
    error = name + ": " + problem;
    return false;
  }
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    // The byte the parser stopped at; past the end for a truncated file.
    const size_t at = e.byte > 0 ? e.byte - 1 : 0;
    error = name + ":" + std::to_string(LineAt(text, at)) + ": not valid JSON: " + e.what();
    return false;
  } catch (const json::exception& e) {
    // Covers JSON errors other than syntax, such as a number too large for a double. They carry no
    // byte position, so the message has no line.
    error = name + ": cannot be read: " + e.what();
    return false;
  }
  if (!doc.is_array()) {
    error = name + ":1: a replay is a JSON array of actions";
    return false;
  }
  const std::vector<int> lines = ElementLines(text);
  const Game::Grid board = BoardCells();
  // Gathered aside, so `out` is replaced only once every action has passed.
  std::vector<ReplayAction> actions;
  for (size_t i = 0; i < doc.size(); ++i) {
    ReplayAction a;
    std::string why;
    if (!ReplayAction::FromJson(doc[i], a, why)) {
      const int line = i < lines.size() ? lines[i] : 1;
      error = name + ":" + std::to_string(line) + ": action " + std::to_string(i + 1) + ": " + why;
      return false;
    }
    if (!OnBoard(a.cells, board, why)) {
      const int line = i < lines.size() ? lines[i] : 1;
      error = name + ":" + std::to_string(line) + ": action " + std::to_string(i + 1) + ": " + why;
      return false;
    }
    actions.push_back(std::move(a));
  }
  out = std::move(actions);
  return true;
}

bool ReplayRunner::Load(const std::string& path, std::vector<ReplayAction>& out, std::string& error) {
  // Binary mode keeps the bytes as they are on disk. An empty file gives an empty text, which
  // Parse then refuses.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, out, error);
}

// Goes from cell to the board view's own coordinates, then to the root view, then to window
// pixels. The result holds for the current layout only, so it is worked out at each step of a
// drag.
Vec2 ReplayRunner::CellToScreen(const Game& game, const Scene& scene, ReplayAction::Cell cell) {
  const Vec2 board = game.CellPosition(static_cast<float>(cell[0]), static_cast<float>(cell[1]));
  return scene.RootToScreen(game.view().ToRoot().Apply(board));
}

void ReplayRunner::Add(ReplayAction action) { queue_.push_back(std::move(action)); }

void ReplayRunner::Add(const std::vector<ReplayAction>& actions) {
  for (const ReplayAction& a : actions) queue_.push_back(a);
}

void ReplayRunner::RunToEnd() {
  while (!Done()) engine_.Frame();
}

// frame_ counts from 0 within the front action and must return to 0 with each pop. Because
// zero-length waits are dropped first, a Wait(0) followed by a tap plays the tap in this same
// frame.
void ReplayRunner::OnInput() {
  // Actions that span no frames (a wait of 0) give way at once.
  while (!queue_.empty() && frame_ >= queue_.front().FrameCount()) {
    queue_.pop_front();
    frame_ = 0;
  }
  if (queue_.empty()) return;
  Play(queue_.front(), frame_);
  // Popping on the action's last frame, not at the next input, lets Done() turn true as soon as
  // the final step has played.
  if (++frame_ >= queue_.front().FrameCount()) {
    queue_.pop_front();
    frame_ = 0;
  }
  // A replay plays frame by frame: the loop does not sleep under it.
  if (!queue_.empty()) Behaviour::WakeWithin(0, true);
}

bool ReplayRunner::CellPoint(ReplayAction::Cell cell, Vec2& px) {
  if (!Game::main) {
    Log::Error("replay: there is no board for cell " + CellText(cell));
    ++failures_;
    return false;
  }
  // Actions a test queues were never read from a file.
  std::string why;
  // Measured against the live board, whose size is read at the moment of playing, while Parse uses
  // BoardCells.
  if (!OnBoard({cell}, {Game::main->cellSizeX, Game::main->cellSizeY}, why)) {
    Log::Error("replay: " + why);
    ++failures_;
    return false;
  }
  px = CellToScreen(*Game::main, engine_.scene(), cell);
  return true;
}

void ReplayRunner::Play(const ReplayAction& a, int64_t frame) {
  Scene& scene = engine_.scene();
  Vec2 px;
  switch (a.kind) {
    case ReplayAction::Kind::WaitFrames: break;
    case ReplayAction::Kind::Pointer:
      if (a.phase == ReplayAction::Phase::Down) scene.PointerDown(a.point);
      if (a.phase == ReplayAction::Phase::Move) scene.PointerMove(a.point);
      if (a.phase == ReplayAction::Phase::Up) scene.PointerUp(a.point);
      break;
    case ReplayAction::Kind::TapCell:
      if (!CellPoint(a.cells[0], px)) break;
      // Press and release land in one input phase, so a tap takes a single frame.
      scene.PointerDown(px);
      scene.PointerUp(px);
      break;
    case ReplayAction::Kind::DragCells: {
      const auto k = static_cast<int64_t>(a.cells.size());
      const int64_t step = ReplayAction::kFramesPerCell;
      // Only every third frame acts. With 2 cells: frame 0 presses on the first, frame 3 moves to
      // the second, frame 6 releases there.
      if (frame % step != 0) break;
      const int64_t index = frame / step;
      if (!Game::main && index > 0) {
        // The board went away mid-drag (reported at the press): still let go of the pointer.
        if (index == k && scene.Pointer().held) scene.PointerUp(scene.Pointer().position);
        break;
      }
      // At index k, one past the last cell, min() picks the last cell again, so the release
      // happens where the drag ended.
      if (!CellPoint(a.cells[static_cast<size_t>(std::min(index, k - 1))], px)) break;
      if (index == 0)
        scene.PointerDown(px);
      else if (index < k)
        scene.PointerMove(px);
      else
        scene.PointerUp(px);
      break;
    }
    case ReplayAction::Kind::Press:
      if (!scene.Press(a.text)) {
        Log::Error("replay: no shown, interactable button at \"" + a.text + "\"");
        ++failures_;
      }
      break;
    case ReplayAction::Kind::Text: scene.TextInput(a.text); break;
    case ReplayAction::Kind::Back: scene.BackKey(); break;
    case ReplayAction::Kind::KeyDown: scene.KeyInput(a.key); break;
    case ReplayAction::Kind::Pad: scene.PadInput(a.pad); break;
    case ReplayAction::Kind::Stick: scene.PadDirection(a.point); break;
    case ReplayAction::Kind::Focus: scene.SetFocus(a.focus); break;
    case ReplayAction::Kind::Window: scene.SetWindowShown(a.focus); break;
  }
}

}  // namespace qm
