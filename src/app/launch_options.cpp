/*
 * Turns the command line into a LaunchOptions through two tables, one of bare flags and one of
 * options that take a value. Parse looks each argument up, runs the setter found there and stops
 * at the first error with a message that names the argument. The setters write to a local copy
 * that reaches the caller only once the whole list is accepted, so a failed parse leaves the
 * caller's options as they were.
 */
#include "app/launch_options.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>

#include "state/game_user.h"

namespace qm {
namespace {

// The limit is also spelled out in the error text for --size, so change both together.
constexpr int kMaxSide = 8192;

// A whole decimal number in [lo, hi], nothing else around it.
template <typename T>
bool ParseNumber(const std::string& text, T lo, T hi, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars reports an overflow through ec and stops at the first character that does not
  // belong, so "12x" fails because ptr is short of the end. It skips no spaces and takes no plus
  // sign, and for an unsigned type no minus sign either. The result is stored only when all these
  // tests pass.
  if (ec != std::errc() || ptr != end || text.empty() || value < lo || value > hi) return false;
  out = value;
  return true;
}

// Splits at the first lowercase x: "540x960" gives 540 and 960, while "540x" fails on the empty
// height and "540x960x2" on the remainder "960x2". A good width is stored even when the height is
// bad; Parse then discards its copy.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), 1, kMaxSide, width) && ParseNumber(text.substr(x + 1), 1, kMaxSide, height);
}

}  // namespace

bool LaunchOptions::Parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
  LaunchOptions o;
  using Flag = std::function<void()>;
  using Valued = std::function<bool(const std::string&)>;
  // Makes a setter bound to one string member of o. It holds a reference, which stays valid
  // because o outlives both tables. An empty value is refused.
  auto path = [](std::string& field) {
    return [&field](const std::string& v) {
      field = v;
      return !v.empty();
    };
  };
  const std::map<std::string, Flag> flags = {
      {"--offscreen", [&] { o.offscreen = true; }}, {"--fast", [&] { o.fast = true; }},
      {"--sandbox", [&] { o.sandbox = true; }},     {"--help", [&] { o.help = true; }},
      {"--version", [&] { o.version = true; }},     {"--verbose", [&] { o.verbose = true; }},
  };
  // Each entry pairs a setter, which returns false for a bad value, with the phrase that ends the
  // error message.
  const std::map<std::string, std::pair<Valued, const char*>> valued = {
      {"--size",
       {[&](const std::string& v) { return o.sizeGiven = ParseSize(v, o.width, o.height); },
        "WIDTHxHEIGHT in pixels, each from 1 to 8192 (e.g. 540x960)"}},
      {"--frames",
       {[&](const std::string& v) { return ParseNumber<int64_t>(v, 1, std::numeric_limits<int64_t>::max(), o.frames); },
        "a whole number of frames, 1 or more"}},
      {"--seed",
       {[&](const std::string& v) {
          // Parsed into a plain number first, so that o.seed is filled only by a good value; 0 is
          // a valid seed and differs from no seed at all.
          uint32_t number = 0;
          if (!ParseNumber<uint32_t>(v, 0, std::numeric_limits<uint32_t>::max(), number)) return false;
          o.seed = number;
          return true;
        },
        "a whole number from 0 to 4294967295"}},
      {"--guide-step",
       {[&](const std::string& v) {
          int32_t step = 0;
          // The limit comes from GameUser::kGuideDone, but the message below and the help text
          // write it out as 4.
          if (!ParseNumber<int32_t>(v, 0, GameUser::kGuideDone, step)) return false;
          o.guideStep = step;
          return true;
        },
        "a tutorial step from 0 to 4 (4: tutorial done)"}},
      {"--tips",
       {[&](const std::string& v) {
          int32_t count = 0;
          if (!ParseNumber<int32_t>(v, 0, std::numeric_limits<int32_t>::max(), count)) return false;
          o.tips = count;
          return true;
        },
        "a whole number of tips, 0 or more"}},
      {"--screenshot", {path(o.screenshot), "a file name"}},
      {"--replay", {path(o.replay), "a file name"}},
      {"--dump-state", {path(o.dumpState), "a file name"}},
      {"--data-dir", {path(o.dataDir), "a directory"}},
      {"--settings", {path(o.settings), "a file name"}},
  };

  // An option given twice keeps its last value, and --help does not end the loop, so a bad
  // argument after it still fails the parse.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (auto f = flags.find(arg); f != flags.end()) {
      f->second();
      continue;
    }
    auto v = valued.find(arg);
    if (v == valued.end()) {
      error = "unknown argument \"" + arg + "\"";
      return false;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value: " + v->second.second;
      return false;
    }
    // Advancing i here takes the next argument as the value whatever it looks like: "--screenshot
    // --fast" names a file "--fast" and does not turn the flag on.
    const std::string& value = args[++i];
    if (!v->second.first(value)) {
      error = "bad value \"" + value + "\" for " + arg + ": expected " + v->second.second;
      return false;
    }
  }
  out = std::move(o);
  return true;
}

std::string LaunchOptions::HelpText() {
  return R"(Usage: quillomar [options]

A hex chain-merge puzzle game. Drag across dots to link them; Escape is the back key
(pause, resume, close).

Without a mouse: the arrows, W/S, Q/E and A/D move a cursor over the board, Space or Enter
starts a chain and releases it, Escape lets go of it; 1, 2 and 3 are the light, remove and
undo tips. Tab and Shift+Tab move the focus between the buttons, Enter presses. A gamepad
works the same way: stick or d-pad, A, B (back), X, Y and the shoulders (tips), Start (pause).

  --offscreen          run without a display; every frame is exactly 1/60 s of game time,
                       paced at 60 frames per second of wall time
  --fast               with --offscreen: no pacing, frames run as fast as they can
  --size WxH           window (or offscreen) size in pixels (offscreen default 540x960;
                       a window otherwise comes back at the size and place it was left,
                       the first time fitted to the screen)
  --frames N           stop after N frames
  --screenshot FILE    write the last frame as PNG
  --replay FILE        play a JSON array of input actions, then go on until --frames
                       (or for 60 more frames)
  --dump-state FILE    at exit write the board, score, tips, board cursor, key focus,
                       buttons, player record and recent log as one JSON object
  --seed N             make every random draw reproducible
  --guide-step N       start as if the player record held tutorial step N (0-4; 4: done)
  --tips N             set the stock of each tip (light, remove, undo) to N at start
  --data-dir DIR       where the preferences are kept (default: the "data_dir" setting,
                       else $XDG_DATA_HOME/quillomar, else ~/.local/share/quillomar)
  --settings FILE      deployment settings file (default: $XDG_CONFIG_HOME/quillomar/
                       settings.json, else ~/.config/quillomar/settings.json)
  --sandbox            start the sandbox game server and payment center on a free local
                       port and pay there (test cards and PayPal pages, no real money)
  --verbose            show every log line on the terminal, not only warnings and errors
                       (also the "verbose" setting, e.g. QUILLOMAR_VERBOSE=1); the log file
                       ($XDG_STATE_HOME/quillomar/quillomar.log) always has them all
  --help               show this text
  --version            show the version

In the window: F11 or Alt+Enter toggles fullscreen, Ctrl+Q quits (the game is kept, as
when the window is closed).

Bad arguments exit with status 2; missing game data exits with status 1.
)";
}

}  // namespace qm
