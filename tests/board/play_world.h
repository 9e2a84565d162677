#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "board/dot.h"
#include "board/game.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "fixed_ad_settings.h"
#include "recording_screen.h"
#include "recording_sound.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"
#include "support/board_bot.h"
#include "support/game_harness.h"
#include "support/key_pilot.h"

namespace qm::test {

// One dot laid by hand: its level and cell.
struct Placed {
  int32_t level;
  ReplayAction::Cell cell;
};

// The whole game offscreen (engine, preference store, player record, tip stock) with recording
// links in place of the game screen, the sound and the ad settings, its first game settled.
// Input goes in as window-pixel pointer events, as a player's would.
class PlayWorld {
 public:
  struct Options {
    int32_t guideStep = GameUser::kGuideDone;
    int32_t adLevel = AdSettingsLink::kDefaultGameAdLevel;
    // Every tip counter starts with this.
    int tips = 5;
    uint32_t seed = 11;
  };

  PlayWorld() : PlayWorld(Options{}) {}
  explicit PlayWorld(const Options& options) : harness(HarnessOptions(options)), settings(0, options.adLevel) {
    RewardScriptableObject& tips = harness.session().tips();
    tips.SetTipLightCount(options.tips);
    tips.SetTipRemoveCount(options.tips);
    tips.SetTipUndoCount(options.tips);
    // The first game starts with the first frame; the bot lets it settle.
    bot.emplace(harness);
  }

  Game& game() { return harness.game(); }
  RewardScriptableObject& tips() { return harness.session().tips(); }
  Dot* At(ReplayAction::Cell c) { return game().dots[static_cast<size_t>(c[0])][static_cast<size_t>(c[1])]; }
  void Settle() { bot->Settle(); }

  // Every cell gets a level of its own (10 and up: nothing a small chain can use), except a
  // pair of 9s at the bottom of the last column that keeps the game from ending; then the
  // listed cells get theirs.
  void Lay(std::initializer_list<Placed> placed) { Lay(std::vector<Placed>(placed)); }
  void Lay(const std::vector<Placed>& placed) {
    Game& g = game();
    for (int32_t x = 0; x < g.cellSizeX; ++x)
      for (int32_t y = 0; y < g.cellSizeY; ++y) At({x, y})->UpdateNumLevel(10 + x * g.cellSizeY + y);
    At({g.cellSizeX - 1, 0})->UpdateNumLevel(kSpareLevel);
    At({g.cellSizeX - 1, 1})->UpdateNumLevel(kSpareLevel);
    for (const Placed& p : placed) At(p.cell)->UpdateNumLevel(p.level);
  }
  static constexpr int32_t kSpareLevel = 9;

  // Column by column, bottom to top; -1 for an empty cell.
  std::vector<int32_t> Levels() {
    std::vector<int32_t> levels;
    for (const auto& column : game().dots)
      for (const Dot* d : column) levels.push_back(d ? d->numberLevel : -1);
    return levels;
  }

  // A board point in window pixels.
  Vec2 ToScreen(Vec2 boardPoint) { return harness.scene().RootToScreen(game().view().ToRoot().Apply(boardPoint)); }

  // A drag at the pace of a replay's (a cell every 3 frames), released on the last cell; gives
  // the chain's length after the press and after each move.
  std::vector<size_t> Drag(const BoardBot::Cells& cells) {
    std::vector<size_t> lengths;
    for (size_t i = 0; i < cells.size(); ++i) {
      const Vec2 px = harness.CellCenter(cells[i][0], cells[i][1]);
      if (i == 0) {
        harness.PointerDown(px);
      } else {
        harness.PointerMove(px);
      }
      harness.StepFrames(ReplayAction::kFramesPerCell - 1);
      lengths.push_back(game().linkLines.size());
    }
    harness.PointerUp(harness.CellCenter(cells.back()[0], cells.back()[1]));
    return lengths;
  }

  // The same chain by keys: the cursor to the first cell, Space, the cursor through the rest
  // (by the fewest steps between cells that are not neighbours), Space again; gives the chain's
  // length after the press and after reaching each cell.
  std::vector<size_t> KeyChain(const BoardBot::Cells& cells) {
    KeyPilot pilot(harness, KeyPilot::Device::Keys);
    std::vector<size_t> lengths;
    for (size_t i = 0; i < cells.size(); ++i) {
      pilot.MoveCursorTo(cells[i]);
      if (i == 0) pilot.Act({{"key", "Space"}});
      lengths.push_back(game().linkLines.size());
    }
    pilot.Act({{"key", "Space"}});
    return lengths;
  }

  enum class Way { Drag, Keys };
  std::vector<size_t> Chain(Way way, const BoardBot::Cells& cells) {
    return way == Way::Drag ? Drag(cells) : KeyChain(cells);
  }

  size_t ShownDots() {
    size_t n = 0;
    for (const auto& child : game().dotsParent->Children()) n += child->ActiveInHierarchy() ? 1 : 0;
    return n;
  }

  GameHarness harness;
  // Made after the harness, so they are the links the board calls, not the game's own.
  RecordingScreen screen;
  RecordingSound sound;
  FixedAdSettings settings;
  std::optional<BoardBot> bot;

 private:
  static GameHarness::Options HarnessOptions(const Options& options) {
    GameHarness::Options h;
    h.seed = options.seed;
    // Drawing is most of a frame's cost; a small window draws the same layout.
    h.width = 270;
    h.height = 480;
    h.guideStep = options.guideStep;
    return h;
  }
};

}  // namespace qm::test
