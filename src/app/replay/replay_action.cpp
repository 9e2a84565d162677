/*
 * Makes replay actions, either through the small factory functions or from JSON, and tells how
 * many frames each one spans. FromJson finds the one action name in an object, refuses members
 * that do not belong to it, checks the value and then calls the matching factory, so parsed and
 * hand-made actions have the same form. The factories check nothing themselves; limits such as no
 * negative waits and no empty drags are kept by FromJson. The name tables serve parsing, the error
 * messages and the reverse lookups KeyName and PadName.
 */
#include "app/replay/replay_action.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>

#include "engine/sdl/engine.h"

namespace qm {
namespace {

using json = nlohmann::json;

// Accepts exactly two integers that fit in 32 bits. On failure the first element may already be
// written, as with [3, "x"], so callers drop the cell when this returns false.
bool CellFromJson(const json& j, ReplayAction::Cell& cell) {
  if (!j.is_array() || j.size() != 2) return false;
  for (size_t i = 0; i < 2; ++i) {
    if (!j[i].is_number_integer()) return false;
    // Has to come before the signed read: 18446744073709551615 would turn into -1 there and pass
    // the range check below.
    if (j[i].is_number_unsigned() && j[i].get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()}) return false;
    const auto v = j[i].get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    cell[i] = static_cast<int32_t>(v);
  }
  return true;
}

struct KeyNameEntry {
  const char* name;
  Key key;
};
// Read in both directions, by name in FromJson and by key in KeyName. "Escape" is absent because
// FromJson turns it into the Back action.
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

struct PadNameEntry {
  const char* name;
  PadButton button;
};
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
struct DiagonalName {
  const char* name;
  Vec2 direction;
};
// A Pad action holds a single button, so a diagonal becomes a Stick action instead. StickTip
// scales {1, 1} to about (0.71, 0.71).
constexpr DiagonalName kDiagonals[] = {
    {"up+left", {-1, 1}}, {"up+right", {1, 1}}, {"down+left", {-1, -1}}, {"down+right", {1, -1}}};

// Joins the quoted names with commas, for example "up+left", "up+right". Works for any table whose
// entries have a `name`; taking it by reference keeps the array's length for the loop.
std::string NameList(const auto& table) {
  std::string list;
  for (const auto& entry : table) list += (list.empty() ? "\"" : ", \"") + std::string(entry.name) + "\"";
  return list;
}

// The number check comes first because get<double> throws on other types. The finite check matters
// for JSON built in code, which can hold infinity or NaN.
bool IsCoordinate(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

}  // namespace

// A wait of 0 is valid and spans no frames; the other kinds span at least one.
ReplayAction ReplayAction::Wait(int64_t n) {
  ReplayAction a;
  a.kind = Kind::WaitFrames;
  a.frames = n;
  return a;
}

// At 60 frames a second, 0.02 s is 1.2 frames and becomes 1, while 0.005 s is 0.3 and becomes 0.
ReplayAction ReplayAction::WaitSeconds(double seconds) {
  return Wait(static_cast<int64_t>(std::llround(seconds * Engine::kFramesPerSecond)));
}

ReplayAction ReplayAction::PointerAt(Phase p, Vec2 px) {
  ReplayAction a;
  a.kind = Kind::Pointer;
  a.phase = p;
  a.point = px;
  return a;
}

ReplayAction ReplayAction::Drag(std::vector<Cell> path) {
  ReplayAction a;
  a.kind = Kind::DragCells;
  a.cells = std::move(path);
  return a;
}

// Uses the same list as a drag, with one element; only `kind` tells them apart.
ReplayAction ReplayAction::Tap(Cell cell) {
  ReplayAction a;
  a.kind = Kind::TapCell;
  a.cells = {cell};
  return a;
}

ReplayAction ReplayAction::PressButton(std::string path) {
  ReplayAction a;
  a.kind = Kind::Press;
  a.text = std::move(path);
  return a;
}

ReplayAction ReplayAction::Type(std::string typed) {
  ReplayAction a;
  a.kind = Kind::Text;
  a.text = std::move(typed);
  return a;
}

ReplayAction ReplayAction::BackKey() {
  ReplayAction a;
  a.kind = Kind::Back;
  return a;
}

ReplayAction ReplayAction::KeyPress(Key k) {
  ReplayAction a;
  a.kind = Kind::KeyDown;
  a.key = k;
  return a;
}

ReplayAction ReplayAction::PadPress(PadButton button) {
  ReplayAction a;
  a.kind = Kind::Pad;
  a.pad = button;
  return a;
}

// Keeps the direction and drops the length: (3, 4) has length 5 and becomes (0.6, 0.8). A zero
// vector stays zero, which avoids dividing by 0.
ReplayAction ReplayAction::StickTip(Vec2 direction) {
  ReplayAction a;
  a.kind = Kind::Stick;
  const float length = std::hypot(direction.x, direction.y);
  a.point = length > 0 ? direction * (1 / length) : Vec2{};
  return a;
}

// Gives an empty string, not null, for a key outside the table. The text is a literal, so the
// caller never frees it.
const char* ReplayAction::KeyName(Key key) {
  for (const KeyNameEntry& e : kKeys)
    if (e.key == key) return e.name;
  return "";
}

const char* ReplayAction::PadName(PadButton button) {
  for (const PadNameEntry& e : kPads)
    if (e.button == button) return e.name;
  return "";
}

ReplayAction ReplayAction::SetFocus(bool hasFocus) {
  ReplayAction a;
  a.kind = Kind::Focus;
  a.focus = hasFocus;
  return a;
}

ReplayAction ReplayAction::SetWindowShown(bool shown) {
  ReplayAction a;
  a.kind = Kind::Window;
  a.focus = shown;
  return a;
}

int64_t ReplayAction::FrameCount() const {
  // Every kind is listed and there is no default, so a compiler that checks enum switches can
  // point out a kind added later.
  switch (kind) {
    case Kind::WaitFrames: return frames;
    // Four cells give 4 * 3 + 1 = 13 frames: the cells are reached on frames 0, 3, 6 and 9 and the
    // release comes on frame 12.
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

// `out` is assigned only once the value has passed its checks, so a failed call leaves it as it
// was; `error` is written only on failure.
bool ReplayAction::FromJson(const json& j, ReplayAction& out, std::string& error) {
  if (!j.is_object()) {
    error = "an action is a JSON object";
    return false;
  }
  // A name added here needs its own branch below, because the final else treats whatever is left
  // as "focus".
  static const char* const kNames[] = {"wait_frames", "wait_seconds", "pointer", "drag_cells", "tap_cell", "press",
                                       "text",        "key",          "pad",     "stick",      "focus",    "window"};
  std::string name;
  // Goes on after the first match, so that an object with two actions is refused instead of one
  // being picked by the order of this list.
  for (const char* n : kNames) {
    if (!j.contains(n)) continue;
    if (!name.empty()) {
      error = "one action per object (\"" + name + "\" and \"" + n + "\")";
      return false;
    }
    name = n;
  }
  if (name.empty()) {
    error = "unknown action " + j.dump();
    return false;
  }
  // Only "pointer" takes further members. Refusing the rest catches misspellings: a "Y" in place
  // of "y" is reported by name.
  const std::set<std::string> allowed =
      name == "pointer" ? std::set<std::string>{"pointer", "x", "y"} : std::set<std::string>{name};
  for (const auto& member : j.items()) {
    if (!allowed.count(member.key())) {
      error = "\"" + name + "\" does not take \"" + member.key() + "\"";
      return false;
    }
  }
  const json& v = j.at(name);
  // Returns false so that a branch can set the message and leave in one statement.
  auto bad = [&](const std::string& expected) {
    error = "\"" + name + "\" wants " + expected + ", not " + v.dump();
    return false;
  };

  if (name == "wait_frames") {
    // A number too large for int64_t reads as negative here and is refused too.
    if (!v.is_number_integer() || v.get<int64_t>() < 0) return bad("a whole number of 0 or more");
    out = Wait(v.get<int64_t>());
  } else if (name == "wait_seconds") {
    // The upper limit of 1e7 seconds is 600 million frames, so the rounding in WaitSeconds stays
    // far inside int64_t.
    if (!IsCoordinate(v) || v.get<double>() < 0 || v.get<double>() > 1e7) return bad("a number of seconds, 0 or more");
    out = WaitSeconds(v.get<double>());
  } else if (name == "pointer") {
    // A value that is not a string becomes "", which matches no phase and so ends in the same
    // error. The key, pad and window branches do likewise.
    const std::string phase = v.is_string() ? v.get<std::string>() : "";
    if (phase != "down" && phase != "move" && phase != "up") return bad("\"down\", \"move\" or \"up\"");
    // The contains checks must come first, since operator[] on a const object requires the member
    // to exist.
    if (!j.contains("x") || !j.contains("y") || !IsCoordinate(j["x"]) || !IsCoordinate(j["y"])) {
      error = "\"pointer\" wants numbers \"x\" and \"y\" (window pixels)";
      return false;
    }
    out = PointerAt(phase == "down"   ? Phase::Down
                    : phase == "move" ? Phase::Move
                                      : Phase::Up,
                    {j["x"].get<float>(), j["y"].get<float>()});
  } else if (name == "drag_cells") {
    std::vector<Cell> path;
    if (!v.is_array() || v.empty()) return bad("a list of cells [[c, r], ...]");
    for (const json& c : v) {
      Cell cell{};
      // One bad cell refuses the whole drag, and the message shows the full list.
      if (!CellFromJson(c, cell)) return bad("a list of cells [[c, r], ...] of whole numbers");
      path.push_back(cell);
    }
    out = Drag(std::move(path));
  } else if (name == "tap_cell") {
    Cell cell{};
    if (!CellFromJson(v, cell)) return bad("a cell [c, r] of whole numbers");
    out = Tap(cell);
  } else if (name == "press") {
    if (!v.is_string() || v.get<std::string>().empty()) return bad("a view path such as \"Game/Board\"");
    out = PressButton(v.get<std::string>());
  } else if (name == "text") {
    // An empty string is accepted here, unlike for "press".
    if (!v.is_string()) return bad("a string");
    out = Type(v.get<std::string>());
  } else if (name == "key") {
    const std::string k = v.is_string() ? v.get<std::string>() : "";
    const auto key =
        std::find_if(std::begin(kKeys), std::end(kKeys), [&](const KeyNameEntry& e) { return k == e.name; });
    // Tested before the table result, as "Escape" is not in the table and would otherwise be
    // reported as unknown.
    if (k == "Escape")
      out = BackKey();
    else if (key != std::end(kKeys))
      out = KeyPress(key->key);
    else
      return bad("\"Escape\" (the back key) or one of " + NameList(kKeys));
  } else if (name == "pad") {
    const std::string p = v.is_string() ? v.get<std::string>() : "";
    const auto pad =
        std::find_if(std::begin(kPads), std::end(kPads), [&](const PadNameEntry& e) { return p == e.name; });
    const auto diagonal =
        std::find_if(std::begin(kDiagonals), std::end(kDiagonals), [&](const DiagonalName& e) { return p == e.name; });
    // Single buttons give a Pad action and diagonals a Stick action; no name is in both tables.
    if (pad != std::end(kPads))
      out = PadPress(pad->button);
    else if (diagonal != std::end(kDiagonals))
      out = StickTip(diagonal->direction);
    else
      return bad("one of " + NameList(kPads) + " or a d-pad diagonal (" + NameList(kDiagonals) + ")");
  } else if (name == "stick") {
    // The shape and number checks stand before the reads they protect. [0, 0] is refused because
    // it points nowhere.
    if (!v.is_array() || v.size() != 2 || !IsCoordinate(v[0]) || !IsCoordinate(v[1]) ||
        (v[0].get<double>() == 0 && v[1].get<double>() == 0) || std::abs(v[0].get<double>()) > 1e6 ||
        std::abs(v[1].get<double>()) > 1e6)
      return bad("a direction [x, y] (x right, y up), not both 0");
    out = StickTip({v[0].get<float>(), v[1].get<float>()});
  } else if (name == "window") {
    const std::string state = v.is_string() ? v.get<std::string>() : "";
    // Both words give the same action, so the replay does not tell hiding from minimising;
    // "restore" and "show" are equal in the same way.
    if (state == "minimize" || state == "hide")
      out = SetWindowShown(false);
    else if (state == "restore" || state == "show")
      out = SetWindowShown(true);
    else
      return bad("\"minimize\", \"hide\", \"restore\" or \"show\"");
  } else {
    // Only "focus" can reach this branch, and it takes a real boolean: 0 and 1 are refused.
    if (!v.is_boolean()) return bad("true or false");
    out = SetFocus(v.get<bool>());
  }
  return true;
}

}  // namespace qm
