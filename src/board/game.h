#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "board/dot.h"
#include "board/line.h"
#include "board/on_invoke_update.h"
#include "board/play_status.h"
#include "board/simple_dot.h"
#include "board/tip_status.h"
#include "board/touch_base_type.h"
#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

class BoardCursor;
class TouchBase;
class View;

// The board controller: the grid of staggered columns, its dots and chain lines, their pools,
// the tutorial layouts and the per-frame step that drives every dot and line. It calls the game
// screen, the sound and the ad settings through their links (GameScreenLink, SoundLink,
// AdSettingsLink); while one is not linked, that part does nothing (the settings: defaults).
//
// Board space: origin at the centre of the board rectangle, x right, y up, layout units.
// Column c, row r; odd columns sit half a row higher than even ones.
class Game : public Component {
 public:
  // Rows never exceed this, however tall the screen.
  static constexpr int32_t kMaxRows = 7;
  // Below this the rules cannot work; a smaller layout still gets a board this big.
  static constexpr int32_t kMinCells = 2;
  // Layout height kept free above and below the board for the screen's bars.
  static constexpr float kReservedHeight = 360;
  // Share of the layout width the board may use.
  static constexpr float kWidthShare = 0.96f;
  // Time the guide hand takes over the whole tutorial chain.
  static constexpr float kGuideHandLoop = 1.6f;
  // Each pass of the guide hand presses on the first dot, draws the chain, lets go on the last
  // dot and rests there lifted before it starts over.
  static constexpr float kGuidePressTime = 0.3f;
  static constexpr float kGuideReleaseTime = 0.3f;
  static constexpr float kGuideRestTime = 0.5f;
  // Highest level whose number still fits a 64-bit integer.
  static constexpr int32_t kMaxLevel = 61;
  // One row per direction (dx, dy): up, right upper, right lower, down, left lower, left upper.
  static constexpr std::array<std::array<int32_t, 2>, 6> CheckArrow = {{
      {0, 1},
      {1, 0},
      {1, -1},
      {0, -1},
      {-1, -1},
      {-1, 0},
  }};

  static inline Game* main = nullptr;

  OnInvokeUpdate onInvokeUnscaleUpdate;
  OnInvokeUpdate onInvokeScaleUpdate;
  View* dotsParent = nullptr;
  View* linesParent = nullptr;
  Vec2 offset;
  int32_t cellSizeX = 0;
  int32_t cellSizeY = 0;
  PLAYSTATUS status = PLAYSTATUS::NONE;
  TouchBase* touchBase = nullptr;
  // The key and gamepad cursor on the same object.
  BoardCursor* boardCursor = nullptr;
  float holdTouchTim = 0;
  float touchTime = 0;
  float cellWidth = 0;
  float cellHeight = 0;
  Vec2 zeroOddPos;
  Vec2 zeroEvenPos;
  int32_t nowMaxLv = 3;
  int32_t nowLinkLv = -1;
  int32_t maxLinkLv = -1;
  // dots[column][row]; nullptr is an empty cell. Empty until the first GameInit.
  std::vector<std::vector<Dot*>> dots;
  std::vector<Line*> linkLines;
  std::deque<Dot*> cacheDots;
  std::deque<Line*> cacheLines;
  std::vector<Dot*> guideDot;
  float guideMvTime = 0;
  bool needGuideHand = true;
  bool isGuide = true;
  TIPSTATUS tipStatus = TIPSTATUS::NONE;
  std::optional<std::vector<SimpleDot>> undoDotList;
  std::optional<SimpleDot> undoDotTarget;
  int64_t undoScore = 0;

  // Screen design: how dots and lines are built.
  DotTemplate dotTemplate;
  LineTemplate lineTemplate;
  struct Grid {
    int32_t columns = 0;
    int32_t rows = 0;
  };
  // The cells a board of this cell height and margin has in a layout of that size (at least
  // kMinCells each way).
  [[nodiscard]] static Grid CellCounts(Vec2 layout, float cellHeight, Vec2 offset);

  void GameInit();
  void GameClear(bool isRemove);
  void GameUpdate();

  [[nodiscard]] Vec2 CellPosition(float c, float r) const;
  [[nodiscard]] Vec2 CellPosition(Vec2 cell) const { return CellPosition(cell.x, cell.y); }
  // The cell (whole numbers) under a point; it may lie off the board.
  [[nodiscard]] Vec2 PointToCell(Vec2 p) const;
  // The neighbour of a cell in direction k of CheckArrow; it may lie off the board.
  [[nodiscard]] Vec2 Neighbour(Vec2 cell, int k) const;
  [[nodiscard]] bool IsOnBoard(int32_t x, int32_t y) const;
  [[nodiscard]] bool IsOnBoard(Vec2 cell) const;
  // The dot in a cell, nullptr when the cell is empty or off the board.
  [[nodiscard]] Dot* DotAt(Vec2 cell) const;

  Dot* NewDot(int32_t numberLevel, int32_t x, int32_t y, Vec2 startPos);
  void RecycleDot(Dot* dot);
  Line* NewLine(Dot* lDot);
  void RecycleLine(Line* line);
  void ClearLine(bool isRemove, int32_t maxNum);

  // Touches from the recogniser, in window pixels; the chain logic takes board points.
  void OnTouched(int32_t index, TouchBaseType touchType, Vec3 touchPos);
  // The same touches from the key cursor, already in board space.
  void OnCursorTouched(TouchBaseType touchType, Vec2 pos);
  // No input lock and in play: touches reach the chain logic.
  [[nodiscard]] bool TakesTouches() const { return holdTouchTim <= 0 && status == PLAYSTATUS::RUN; }
  // Lets go of the chain without merging, as a release on a single dot would.
  void CancelTouch();
  void StartTouch(Vec2 pos);
  void HoldTouch(Vec2 pos);
  void EndTouch(Vec2 pos);

  void FillDots(bool firstFill);
  void GuideFill();
  void GuideDotClear();

  void CheckEnd();
  void GameFinish();
  // The end check has found no move left: the farewell pulse runs and the finish is due.
  [[nodiscard]] bool IsFinishing() const;
  void Revive();
  void TipLight();
  void TipRemove();
  // Takes back the last merge or removal; does nothing while there is no record.
  void TipUndo();
  void ClearTipStatus();
  void ClearUndo();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A saved game that is not one level per cell of this board is dropped (logged): the game
  // starts new rather than scrambled.
  void ForgetMisfitSave();
  void Layout();
  Dot* TakeDot();
  Line* TakeLine();
  void PutGuideDot(int32_t level, int32_t x, int32_t y);
  void MoveGuideHand(float dt);
  [[nodiscard]] int32_t GuideStep() const;
  int32_t SpawnLevel(int32_t x, int32_t y, bool firstFill);
  void PlayEffect(const std::string& name);
  // The dot the i-th line of the chain starts at.
  [[nodiscard]] Dot* ChainDot(size_t i) const;
  [[nodiscard]] bool Adjacent(Vec2 a, Vec2 b) const;
  void PlayChainStep();
  void RouteTouch(TouchBaseType touchType, Vec2 pos);
  void MergeChain();
  void RemoveTapped(Vec2 pos);
  void EndGuideStep();
  // Reinserts the recorded dot `r` at (x, y), pushing the column above it up by one cell.
  void UndoInsert(int32_t x, int32_t y, const SimpleDot& r, float wait);

  // The input lock ran out while the game was paused: the end check runs once play resumes.
  bool endCheckDue_ = false;
};

}  // namespace qm
