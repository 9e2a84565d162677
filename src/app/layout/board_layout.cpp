#include "app/layout/board_layout.h"

#include <string>

#include "app/layout/panel_kit.h"
#include "board/board_cursor.h"
#include "board/dot.h"
#include "board/game.h"
#include "board/line.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "screens/guide_hand.h"
#include "screens/score_gain.h"

namespace qm {
namespace {

constexpr Color kCard = Color::Rgb(255, 255, 255, 58);
// The kit's shadow, fainter under the frosted card.
constexpr Color kCardShadow = PanelKit::kShadow.WithAlpha(28 / 255.0f);
constexpr float kCardRadius = 48;
constexpr Color kWarning = Color::Rgb(255, 59, 48);
// Share of the dot's square its disc fills.
constexpr float kDiscShare = 0.9f;
constexpr float kNumberSize = 0.28f * kBoardCellHeight;
constexpr float kBarThickness = 0.22f * kBoardCellHeight;
constexpr float kPulseRoom = 0.3f * kBoardCellHeight;

// A child covering the disc's share of its parent, centred.
View& AddDiscArea(View& parent, std::string name) {
  View& v = parent.AddChild(std::move(name));
  const float margin = (1 - kDiscShare) / 2;
  v.SetAnchorMin({margin, margin});
  v.SetAnchorMax({1 - margin, 1 - margin});
  v.SetSizeDelta({});
  return v;
}

// The pointing hand, drawn from rounded shapes in a frame where the finger points straight up
// from its tip at (0, 0); `grow` widens every part on each side (the outline, the shadow).
struct HandPart {
  const char* name;
  Vec2 size;
  Vec2 pos;
  float turn;  // degrees
};
constexpr HandPart kHandParts[] = {
    {"Thumb", {30, 70}, {-24, -132}, 38},  {"Palm", {112, 92}, {40, -138}, 0},    {"Finger", {34, 108}, {0, -54}, 0},
    {"Knuckle1", {30, 52}, {30, -100}, 0}, {"Knuckle2", {30, 50}, {57, -106}, 0}, {"Knuckle3", {28, 46}, {82, -113}, 0},
};
// The hand rests below and right of the tip, clear of the dot's number (the game screen leans it
// for each chain); the tip touches the disc under the number.
constexpr float kHandTurn = GuideHand::kLeanAcross;
constexpr Vec2 kHandTip{40, -40};
constexpr float kHandScale = 0.82f;
constexpr Color kHandOutline = PanelKit::kInk;
constexpr Color kHandShadow = Color::Rgb(10, 18, 40, 46);
constexpr Vec2 kHandShadowFall{12, -16};

View& HandPose(View& parent, const char* name, Vec2 at) {
  View& pose = parent.AddChild(name);
  pose.SetAnchoredPosition(at);
  pose.SetLocalEuler({0, 0, kHandTurn});
  pose.SetLocalScale({kHandScale, kHandScale, 1});
  return pose;
}

void DrawHand(View& pose, const char* layer, Color color, float grow) {
  for (const HandPart& part : kHandParts) {
    View& v = PanelKit::Place(pose, std::string(layer) + part.name, part.size + Vec2{2 * grow, 2 * grow}, part.pos);
    v.SetLocalEuler({0, 0, part.turn});
    PanelKit::Paint(v, Image::Shape::RoundedRect, color).SetCornerRadius(part.size.x / 2 + grow);
  }
}

void BuildGuideHand(View& root) {
  GuideHand& look = root.AddComponent<GuideHand>();
  // A ring around the dot shows it is held down.
  View& ring = root.AddChild("Press");
  ring.SetSizeDelta({kBoardCellHeight * 0.84f, kBoardCellHeight * 0.84f});
  look.ring = &PanelKit::Paint(ring, Image::Shape::Ring, PanelKit::kWhite.WithAlpha(0.9f));
  look.ring->SetRingThickness(0.14f);
  // The shadow: a wider soft layer under a tighter one.
  View& shadow = HandPose(root, "Shadow", kHandTip + kHandShadowFall);
  DrawHand(shadow, "Soft", kHandShadow, 9);
  DrawHand(shadow, "Core", kHandShadow, 2);
  look.shadow = &shadow;
  View& hand = HandPose(root, "Hand", kHandTip);
  DrawHand(hand, "Edge", kHandOutline, 5);
  DrawHand(hand, "Fill", PanelKit::kWhite, 0);
  look.hand = &hand;
}

// The points of a merge, rising from the merged dot.
void BuildMergeGain(View& gain) {
  gain.SetSizeDelta({520, 110});
  for (const char* name : {"Shadow", "Text"}) {
    View& v = gain.AddChild(name);
    v.Stretch();
    const bool shade = name[0] == 'S';
    if (shade) v.SetAnchoredPosition({4, -5});
    PanelKit::BoldLabel(v, PanelKit::kFigureText, shade ? kHandShadow.WithAlpha(0.45f) : PanelKit::kWhite);
  }
  gain.AddComponent<ScoreGain>();
  gain.SetActive(false);
}

// The key cursor: a bold white ring just outside the disc, edged in a dark halo so it reads
// on every level colour and every theme.
void BuildCursorRing(View& ring) {
  ring.SetSizeDelta({kBoardCellHeight * 1.06f, kBoardCellHeight * 1.06f});
  View& halo = ring.AddChild("Halo");
  halo.Stretch();
  PanelKit::Paint(halo, Image::Shape::Ring, Color::Rgb(16, 24, 48, 150)).SetRingThickness(0.2f);
  View& band = ring.AddChild("Band");
  band.Stretch();
  band.SetSizeDelta({-10, -10});
  PanelKit::Paint(band, Image::Shape::Ring, PanelKit::kWhite).SetRingThickness(0.12f);
}

}  // namespace

void BuildDot(View& root, Dot& dot) {
  View& wave = root.AddChild("Wave");
  dot.waveDot = &PanelKit::Paint(wave, Image::Shape::Ring, PanelKit::kWhite);
  dot.waveDot->SetRingThickness(0.12f);

  View& disc = AddDiscArea(root, "Disc");
  dot.imgDot = &PanelKit::Paint(disc, Image::Shape::Disc, PanelKit::kWhite);
  View& number = disc.AddChild("Number");
  number.Stretch();
  dot.labDot = &PanelKit::BoldLabel(number, kNumberSize, PanelKit::kWhite);

  View& warn = AddDiscArea(root, "Warning");
  dot.warnDot = &PanelKit::Paint(warn, Image::Shape::Ring, kWarning);
  dot.warnDot->SetRingThickness(0.14f);
}

void BuildLine(View& root, Line& line) {
  root.SetSizeDelta({});
  View& bar = root.AddChild("Bar");
  bar.SetPivot({0, 0.5f});
  bar.SetSizeDelta({0, kBarThickness});
  line.baseLineTran = &bar;
  line.baseLineImg = &PanelKit::Paint(bar, Image::Shape::RoundedRect, PanelKit::kWhite);
  line.baseLineImg->SetCornerRadius(kBarThickness / 2);
}

Game::Grid BoardCells() {
  return Game::CellCounts({Scene::kDesignWidth, Scene::kDesignHeight}, kBoardCellHeight, kBoardOffset);
}

Game& BuildBoard(View& board) {
  // The shadow follows the card's size, which the board sets at each game.
  View& shadow = board.AddChild("Shadow");
  shadow.Stretch();
  shadow.SetSizeDelta({PanelKit::kCardShadowSpread, PanelKit::kCardShadowSpread});
  shadow.SetAnchoredPosition(PanelKit::kShadowOffset);
  PanelKit::Paint(shadow, Image::Shape::RoundedRect, kCardShadow)
      .SetCornerRadius(kCardRadius + PanelKit::kCardShadowSpread / 2);
  View& card = board.AddChild("Card");
  card.Stretch();
  PanelKit::Paint(card, Image::Shape::RoundedRect, kCard).SetCornerRadius(kCardRadius);
  Game& game = board.AddComponent<Game>();
  View& lines = board.AddChild("Lines");
  lines.Stretch();
  View& dots = board.AddChild("Dots");
  dots.Stretch();
  // New dots enter from above the board: hidden until they fall into it. The sides keep room
  // for the edge dots' pulses.
  dots.SetClipChildren(true);
  dots.SetSizeDelta({2 * kPulseRoom, 0});
  View& cursor = board.AddChild("Cursor");
  cursor.Stretch();
  View& ring = cursor.AddChild("Ring");
  BuildCursorRing(ring);
  ring.SetActive(false);
  board.AddComponent<BoardCursor>().ring = &ring;
  BuildMergeGain(board.AddChild("Gain"));
  View& hand = board.AddChild("GuideHand");
  BuildGuideHand(hand);
  hand.SetActive(false);

  game.dotsParent = &dots;
  game.linesParent = &lines;
  game.cellHeight = kBoardCellHeight;
  game.offset = kBoardOffset;
  game.dotTemplate = BuildDot;
  game.lineTemplate = BuildLine;
  return game;
}

}  // namespace qm
