/*
 * Builds the board's view tree, wires it to a Game component and answers the board's calls to its
 * screen. BuildGameScene makes the card with its layers and hands Game two template functions,
 * BuildDotView and BuildLineView. Each template adds the parts of one dot or line under the given
 * root and stores pointers to them in the Dot or Line. Children added later are drawn over earlier
 * ones, so the order of the AddChild calls matters.
 */
#include "app/game_scene.h"

#include <string>

#include "board/dot.h"
#include "board/game.h"
#include "board/line.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

constexpr Color kSkyTop = Color::Rgb(126, 168, 214);
constexpr Color kSkyBottom = Color::Rgb(58, 88, 150);
constexpr Color kCard = Color::Rgb(244, 247, 252, 236);
constexpr float kCardRadius = 44;
constexpr Color kWhite = Color::Rgb(255, 255, 255);
constexpr Color kWarning = Color::Rgb(255, 59, 48);
// Share of the dot's square its disc fills.
constexpr float kDiscShare = 0.9f;
// With a cell height of 150 the number is 42 units high and the bar below 33 thick.
constexpr float kNumberSize = 0.28f * kGameCellHeight;
constexpr float kBarThickness = 0.22f * kGameCellHeight;

Image& AddImage(View& v, Image::Shape shape, Color color) {
  Image& img = v.AddComponent<Image>();
  img.SetShape(shape);
  img.SetColor(color);
  return img;
}

// A child covering the disc's share of its parent, centred.
View& AddDiscArea(View& parent, std::string name) {
  View& v = parent.AddChild(std::move(name));
  // For a share of 0.9 the margin is 0.05, so the anchors run from 0.05 to 0.95 of the parent; the
  // zero sizeDelta adds nothing, and the area scales with the parent.
  const float margin = (1 - kDiscShare) / 2;
  v.anchorMin = {margin, margin};
  v.anchorMax = {1 - margin, 1 - margin};
  v.sizeDelta = {};
  return v;
}

// Three centred layers from back to front: a shade of 132 units, a ring of 116 and a tip of 72.
void BuildGuideHand(View& hand) {
  hand.sizeDelta = {132, 132};
  // A faint shade keeps the white marker readable on the light card.
  View& shade = hand.AddChild("Shade");
  shade.Stretch();
  AddImage(shade, Image::Shape::Disc, Color::Rgb(20, 32, 64, 64));
  View& ring = hand.AddChild("Ring");
  ring.sizeDelta = {116, 116};
  AddImage(ring, Image::Shape::Ring, kWhite.WithAlpha(0.9f)).SetRingThickness(0.16f);
  View& tip = hand.AddChild("Tip");
  tip.sizeDelta = {72, 72};
  AddImage(tip, Image::Shape::Disc, kWhite.WithAlpha(0.6f));
}

}  // namespace

// The hand is a child of the board, so the position is in the board's local space. It is set even
// when the hand is being hidden.
void GameScene::UpdateGuideHand(bool isShow, Vec2 newPos) {
  if (!guideHand) return;
  guideHand->SetActive(isShow);
  guideHand->SetLocalPosition(newPos);
}

void GameScene::GameFinish() { Log::Info("game: finished with a score of " + std::to_string(targetScore)); }

// Logs the delay and starts no timer.
void GameScene::DelayNgs(float delay) {
  Log::Info("game: advertisement hook due in " + std::to_string(delay) + " s");
}

// This screen has no tip buttons to put back.
void GameScene::UpdateTipStatus1() {}

// The ripple goes in first and lies under the disc, the warning ring last and lies over the disc
// and its number.
void BuildDotView(View& root, Dot& dot) {
  View& wave = root.AddChild("Wave");
  dot.waveDot = &AddImage(wave, Image::Shape::Ring, kWhite);
  dot.waveDot->SetRingThickness(0.12f);

  View& disc = AddDiscArea(root, "Disc");
  dot.imgDot = &AddImage(disc, Image::Shape::Disc, kWhite);
  View& number = disc.AddChild("Number");
  number.Stretch();
  Label& label = number.AddComponent<Label>();
  label.SetBold(true);
  label.SetColor(kWhite);
  label.SetFontSize(kNumberSize);
  dot.labDot = &label;

  View& warn = AddDiscArea(root, "Warning");
  dot.warnDot = &AddImage(warn, Image::Shape::Ring, kWarning);
  dot.warnDot->SetRingThickness(0.14f);
}

void BuildLineView(View& root, Line& line) {
  root.sizeDelta = {};
  View& bar = root.AddChild("Bar");
  // The pivot at the middle of the left edge keeps the line's start in place while the bar grows
  // or turns. Its width is 0 until the line sets one.
  bar.pivot = {0, 0.5f};
  bar.sizeDelta = {0, kBarThickness};
  line.baseLineTran = &bar;
  line.baseLineImg = &AddImage(bar, Image::Shape::RoundedRect, kWhite);
  // Half the thickness, 16.5 units, rounds the ends into half circles.
  line.baseLineImg->SetCornerRadius(kBarThickness / 2);
}

Game& BuildGameScene(View& root) {
  View& gameView = root.AddChild("Game");
  gameView.Stretch();
  View& background = gameView.AddChild("Background");
  background.Stretch();
  AddImage(background, Image::Shape::Gradient, kSkyTop).SetBottomColor(kSkyBottom);
  GameScene& screen = gameView.AddComponent<GameScene>();

  View& board = gameView.AddChild("Board");
  AddImage(board, Image::Shape::RoundedRect, kCard).SetCornerRadius(kCardRadius);
  Game& game = board.AddComponent<Game>();
  // Bars run beneath the discs, so a chain reads as linked dots.
  View& lines = board.AddChild("Lines");
  lines.Stretch();
  View& dots = board.AddChild("Dots");
  dots.Stretch();
  // Added after the dots so that it draws over them, and hidden until UpdateGuideHand shows it.
  View& hand = board.AddChild("GuideHand");
  BuildGuideHand(hand);
  hand.SetActive(false);

  // All of this has to be set before GameInit, which is left to the caller.
  game.dotsParent = &dots;
  game.linesParent = &lines;
  game.cellHeight = kGameCellHeight;
  game.offset = kGameBoardOffset;
  game.dotTemplate = BuildDotView;
  game.lineTemplate = BuildLineView;
  game.gameScreen = &screen;
  screen.guideHand = &hand;
  return game;
}

}  // namespace qm
