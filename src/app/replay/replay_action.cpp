/*
 * Turns one JSON object of a replay file into a ReplayAction, and builds the same actions for
 * callers in code. FromJson finds the single action the object names in a table of readers,
 * rejects members that action does not take, then hands the value to its reader. A reader checks
 * the value fully before it calls one of the factory functions, so a refused object leaves the
 * caller's action as it was. Factories set just the fields their kind uses; FrameCount then
 * derives from kind, frames and cells how long the action lasts.
 */
#include "app/replay/replay_action.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/sdl/engine.h"

namespace qm {
namespace {

using json = nlohmann::json;

// A cell is exactly two whole numbers that each fit int32_t. 3.0 is refused, as JSON holds it as a
// float. On false the first half of `cell` may already be written, so callers pass a local and
// drop it.
bool CellFromJson(const json& j, ReplayAction::Cell& cell) {
  if (!j.is_array() || j.size() != 2) return false;
  for (size_t i = 0; i < 2; ++i) {
    if (!j[i].is_number_integer()) return false;
    // Large unsigned values have to go before the signed read below: 18446744073709551615 read as
    // int64_t would wrap to -1 and pass the range check.
    if (j[i].is_number_unsigned() && j[i].get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()}) return false;
    const auto v = j[i].get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    cell[i] = static_cast<int32_t>(v);
  }
  return true;
}

// A name the replay file gives a value.
template <typename T>
struct Named {
  const char* name;
  T value;
};

// The entry of `table` named `name`; null when there is none.
template <typename T, size_t N>
const Named<T>* Find(const Named<T> (&table)[N], const std::string& name) {
  for (const Named<T>& entry : table)
    if (name == entry.name) return &entry;
  return nullptr;
}

// The name `table` gives `value`; empty when it gives none.
template <typename T, size_t N>
const char* NameOf(const Named<T> (&table)[N], T value) {
  for (const Named<T>& entry : table)
    if (entry.value == value) return entry.name;
  return "";
}

using KeyNameEntry = Named<Key>;
// Escape is not listed, as ReadKey turns it into the Back kind instead of a key press. The
// spelling must match exactly, capitals included, and NameList prints the names in this order in
// error messages.
constexpr KeyNameEntry kKeys[] = {{"Enter", Key::Enter},
                                  {"Backspace", Key::Backspace},
                                  {"Delete", Key::Delete},
                                  {"Tab", Key::Tab},
                                  {"Shift+Tab", Key::BackTab},
                                  {"Left", Key::Left},
                                  {"Right", Key::Right},
                                  {"Up", Key::Up},
                                  {"Down", Key::Down},
                                  {"Home", Key::Home},
                                  {"End", Key::End},
                                  {"Space", Key::Space},
                                  {"Q", Key::Q},
                                  {"W", Key::W},
                                  {"E", Key::E},
                                  {"A", Key::A},
                                  {"S", Key::S},
                                  {"D", Key::D},
                                  {"1", Key::Digit1},
                                  {"2", Key::Digit2},
                                  {"3", Key::Digit3}};

using PadNameEntry = Named<PadButton>;
// Names are lower case and matched exactly. The pairs such as "up+left" live in kDiagonals, since
// they become a stick direction and not a button.
constexpr PadNameEntry kPads[] = {{"a", PadButton::A},
                                  {"b", PadButton::B},
                                  {"x", PadButton::X},
                                  {"y", PadButton::Y},
                                  {"back", PadButton::Back},
                                  {"start", PadButton::Start},
                                  {"leftshoulder", PadButton::LeftShoulder},
                                  {"rightshoulder", PadButton::RightShoulder},
                                  {"up", PadButton::Up},
                                  {"down", PadButton::Down},
                                  {"left", PadButton::Left},
                                  {"right", PadButton::Right}};

// Two d-pad arms pressed together.
constexpr Named<Vec2> kDiagonals[] = {
    {"up+left", {-1, 1}}, {"up+right", {1, 1}}, {"down+left", {-1, -1}}, {"down+right", {1, -1}}};

// Quotes each name and puts a comma before all but the first, so the kDiagonals table gives
// "up+left", "up+right", "down+left", "down+right".
std::string NameList(const auto& table) {
  std::string list;
  for (const auto& entry : table) list += (list.empty() ? "\"" : ", \"") + std::string(entry.name) + "\"";
  return list;
}

bool IsCoordinate(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// What an action wants, and the value it got instead; false, for the reader to return.
bool Refuse(std::string& wants, const std::string& expected, const json& v) {
  wants = expected + ", not " + v.dump();
  return false;
}

// The readers of an action's value `v` (`j`: the whole object). On false `wants` says what it
// wants, and `out` is left as it was.
bool ReadWaitFrames(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  // The sign test also catches unsigned values past the int64_t range, which wrap to negative when
  // read. 0 is allowed and gives an action that spans no frames.
  if (!v.is_number_integer() || v.get<int64_t>() < 0) return Refuse(wants, "a whole number of 0 or more", v);
  out = ReplayAction::Wait(v.get<int64_t>());
  return true;
}

bool ReadWaitSeconds(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  // The type is tested first, because get<double>() throws on a value that is not a number. The
  // upper bound keeps the frame count that WaitSeconds rounds to far inside int64_t.
  if (!IsCoordinate(v) || v.get<double>() < 0 || v.get<double>() > 1e7)
    return Refuse(wants, "a number of seconds, 0 or more", v);
  out = ReplayAction::WaitSeconds(v.get<double>());
  return true;
}

bool ReadPointer(const json& j, const json& v, ReplayAction& out, std::string& wants) {
  using Phase = ReplayAction::Phase;
  // A value that is not a string becomes "", which matches no phase, so one test refuses both
  // wrong types and wrong words.
  const std::string phase = v.is_string() ? v.get<std::string>() : "";
  if (phase != "down" && phase != "move" && phase != "up") return Refuse(wants, "\"down\", \"move\" or \"up\"", v);
  // contains() must come before j["x"]: indexing a const JSON object with a key it lacks is
  // undefined behaviour.
  if (!j.contains("x") || !j.contains("y") || !IsCoordinate(j["x"]) || !IsCoordinate(j["y"])) {
    // Set by hand, since Refuse would quote the phase, which is right here; the fault lies in the
    // point.
    wants = "numbers \"x\" and \"y\" (window pixels)";
    return false;
  }
  out = ReplayAction::PointerAt(phase == "down"   ? Phase::Down
                                : phase == "move" ? Phase::Move
                                                  : Phase::Up,
                                {j["x"].get<float>(), j["y"].get<float>()});
  return true;
}

bool ReadDragCells(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  // An empty path is refused because a drag needs a cell to press on and a last cell to release
  // at.
  if (!v.is_array() || v.empty()) return Refuse(wants, "a list of cells [[c, r], ...]", v);
  // Cells gather in a local list, so a bad cell halfway through leaves `out` untouched.
  std::vector<ReplayAction::Cell> path;
  for (const json& c : v) {
    ReplayAction::Cell cell{};
    if (!CellFromJson(c, cell)) return Refuse(wants, "a list of cells [[c, r], ...] of whole numbers", v);
    path.push_back(cell);
  }
  out = ReplayAction::Drag(std::move(path));
  return true;
}

bool ReadTapCell(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  ReplayAction::Cell cell{};
  if (!CellFromJson(v, cell)) return Refuse(wants, "a cell [c, r] of whole numbers", v);
  out = ReplayAction::Tap(cell);
  return true;
}

bool ReadPress(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  if (!v.is_string() || v.get<std::string>().empty()) return Refuse(wants, "a view path such as \"Game/Board\"", v);
  out = ReplayAction::PressButton(v.get<std::string>());
  return true;
}

bool ReadText(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  // An empty string is accepted here, unlike the path of "press", which must name something.
  if (!v.is_string()) return Refuse(wants, "a string", v);
  out = ReplayAction::Type(v.get<std::string>());
  return true;
}

bool ReadKey(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  const std::string k = v.is_string() ? v.get<std::string>() : "";
  // Escape is tested before the table and yields the Back kind, which the runner sends through the
  // scene's own back call, apart from other keys.
  if (k == "Escape")
    out = ReplayAction::BackKey();
  else if (const KeyNameEntry* key = Find(kKeys, k))
    out = ReplayAction::KeyPress(key->value);
  else
    return Refuse(wants, "\"Escape\" (the back key) or one of " + NameList(kKeys), v);
  return true;
}

bool ReadPad(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  // Buttons are looked up first, then diagonals. A diagonal becomes a Stick action: "up+left" is
  // (-1, 1), which StickTip scales to about (-0.71, 0.71).
  const std::string p = v.is_string() ? v.get<std::string>() : "";
  if (const PadNameEntry* pad = Find(kPads, p))
    out = ReplayAction::PadPress(pad->value);
  else if (const Named<Vec2>* diagonal = Find(kDiagonals, p))
    out = ReplayAction::StickTip(diagonal->value);
  else
    return Refuse(wants, "one of " + NameList(kPads) + " or a d-pad diagonal (" + NameList(kDiagonals) + ")", v);
  return true;
}

bool ReadStick(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  // The order matters: array and size are checked before indexing, and both elements are known to
  // be numbers before get<double>(). [0, 0] is refused because it points nowhere; other lengths
  // are fine, as StickTip scales them.
  if (!v.is_array() || v.size() != 2 || !IsCoordinate(v[0]) || !IsCoordinate(v[1]) ||
      (v[0].get<double>() == 0 && v[1].get<double>() == 0) || std::abs(v[0].get<double>()) > 1e6 ||
      std::abs(v[1].get<double>()) > 1e6)
    return Refuse(wants, "a direction [x, y] (x right, y up), not both 0", v);
  out = ReplayAction::StickTip({v[0].get<float>(), v[1].get<float>()});
  return true;
}

bool ReadFocus(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  if (!v.is_boolean()) return Refuse(wants, "true or false", v);
  out = ReplayAction::SetFocus(v.get<bool>());
  return true;
}

bool ReadWindow(const json& /*j*/, const json& v, ReplayAction& out, std::string& wants) {
  const std::string state = v.is_string() ? v.get<std::string>() : "";
  // Both words of a pair give the same action, so a replay cannot tell a minimised window from a
  // hidden one.
  if (state == "minimize" || state == "hide")
    out = ReplayAction::SetWindowShown(false);
  else if (state == "restore" || state == "show")
    out = ReplayAction::SetWindowShown(true);
  else
    return Refuse(wants, "\"minimize\", \"hide\", \"restore\" or \"show\"", v);
  return true;
}

// Each action the replay file names, with its reader; the pointer also takes "x" and "y".
struct ActionReader {
  const char* name;
  bool (*read)(const json& j, const json& v, ReplayAction& out, std::string& wants);
  // Lets TakesOnlyItsMembers accept "x" and "y" beside the action's own name.
  bool takesPoint = false;
};
// A new action needs a row here and a reader of this signature. FindAction walks the rows in this
// order, which also sets the order of the two names in its error for an object with more than one
// action.
constexpr ActionReader kActions[] = {{"wait_frames", ReadWaitFrames},
                                     {"wait_seconds", ReadWaitSeconds},
                                     {"pointer", ReadPointer, true},
                                     {"drag_cells", ReadDragCells},
                                     {"tap_cell", ReadTapCell},
                                     {"press", ReadPress},
                                     {"text", ReadText},
                                     {"key", ReadKey},
                                     {"pad", ReadPad},
                                     {"stick", ReadStick},
                                     {"focus", ReadFocus},
                                     {"window", ReadWindow}};

// The one action the object names; false with `error` set when it names none or more than one.
bool FindAction(const json& j, const ActionReader*& found, std::string& error) {
  // `found` must be null on entry. The loop goes on after a match to catch a second one: {"key":
  // "Q", "wait_frames": 5} finds wait_frames first, then stops at key with an error naming both.
  for (const ActionReader& action : kActions) {
    if (!j.contains(action.name)) continue;
    if (found) {
      error = "one action per object (\"" + std::string(found->name) + "\" and \"" + action.name + "\")";
      return false;
    }
    found = &action;
  }
  if (!found) error = "unknown action " + j.dump();
  return found != nullptr;
}

// False with `error` set when the object has a member its action does not take.
bool TakesOnlyItsMembers(const json& j, const ActionReader& action, std::string& error) {
  // Stops a stray or misspelt member from being silently ignored: {"tap_cell": [0, 1], "x": 3}
  // fails with "tap_cell" does not take "x".
  for (const auto& member : j.items()) {
    const std::string& key = member.key();
    if (key == action.name || (action.takesPoint && (key == "x" || key == "y"))) continue;
    error = "\"" + std::string(action.name) + "\" does not take \"" + key + "\"";
    return false;
  }
  return true;
}

}  // namespace

ReplayAction ReplayAction::Wait(int64_t n) { return {.kind = Kind::WaitFrames, .frames = n}; }

// llround takes the nearest frame, halves away from zero. At 60 frames per second 0.5 s gives 30
// frames, 0.01 s (0.6) gives 1, and 0.008 s (0.48) gives 0, which is no wait at all.
ReplayAction ReplayAction::WaitSeconds(double seconds) {
  return Wait(static_cast<int64_t>(std::llround(seconds * Engine::kFramesPerSecond)));
}

ReplayAction ReplayAction::PointerAt(Phase p, Vec2 px) { return {.kind = Kind::Pointer, .phase = p, .point = px}; }

ReplayAction ReplayAction::Drag(std::vector<Cell> path) { return {.kind = Kind::DragCells, .cells = std::move(path)}; }

// The cell goes into the same list a drag uses, so the board check in ReplayRunner::Parse covers
// both kinds.
ReplayAction ReplayAction::Tap(Cell cell) { return {.kind = Kind::TapCell, .cells = {cell}}; }

ReplayAction ReplayAction::PressButton(std::string path) { return {.kind = Kind::Press, .text = std::move(path)}; }

ReplayAction ReplayAction::Type(std::string typed) { return {.kind = Kind::Text, .text = std::move(typed)}; }

ReplayAction ReplayAction::BackKey() { return {.kind = Kind::Back}; }

ReplayAction ReplayAction::KeyPress(Key k) { return {.kind = Kind::KeyDown, .key = k}; }

ReplayAction ReplayAction::PadPress(PadButton button) { return {.kind = Kind::Pad, .pad = button}; }

// Divides by the length, so (3, 4) with length 5 becomes (0.6, 0.8). A zero vector stays zero
// instead of being divided by zero.
ReplayAction ReplayAction::StickTip(Vec2 direction) {
  const float length = std::hypot(direction.x, direction.y);
  return {.kind = Kind::Stick, .point = length > 0 ? direction * (1 / length) : Vec2{}};
}

// Gives "" for a key outside the table. The pointer refers to a string literal, so it stays valid
// for the whole run.
const char* ReplayAction::KeyName(Key key) { return NameOf(kKeys, key); }

const char* ReplayAction::PadName(PadButton button) { return NameOf(kPads, button); }

ReplayAction ReplayAction::SetFocus(bool hasFocus) { return {.kind = Kind::Focus, .focus = hasFocus}; }

// Reuses the `focus` field for shown or not; `kind` tells the two meanings apart.
ReplayAction ReplayAction::SetWindowShown(bool shown) { return {.kind = Kind::Window, .focus = shown}; }

// A drag of 4 cells spans 4 * 3 + 1 = 13 frames: cells at frames 0, 3, 6 and 9, release at frame
// 12. The runner's drag steps rely on this count, so the two must change together. Only WaitFrames
// can span 0 frames.
int64_t ReplayAction::FrameCount() const {
  switch (kind) {
    case Kind::WaitFrames: return frames;
    case Kind::DragCells: return static_cast<int64_t>(cells.size()) * kFramesPerCell + 1;
    case Kind::Pointer:
    case Kind::TapCell:
    case Kind::Press:
    case Kind::Text:
    case Kind::Back:
    case Kind::KeyDown:
    case Kind::Pad:
    case Kind::Stick:
    case Kind::Focus:
    case Kind::Window: break;
  }
  return 1;
}

// FindAction has to succeed before its result is dereferenced for the member check; the || keeps
// that order. Reader messages are completed here, giving for example "focus" wants true or false,
// not 1.
bool ReplayAction::FromJson(const json& j, ReplayAction& out, std::string& error) {
  if (!j.is_object()) {
    error = "an action is a JSON object";
    return false;
  }
  const ActionReader* action = nullptr;
  if (!FindAction(j, action, error) || !TakesOnlyItsMembers(j, *action, error)) return false;
  std::string wants;
  if (action->read(j, j.at(action->name), out, wants)) return true;
  error = "\"" + std::string(action->name) + "\" wants " + wants;
  return false;
}

}  // namespace qm
