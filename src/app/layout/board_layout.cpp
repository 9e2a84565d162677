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

void BuildGuideHand(View& hand) {
  hand.SetSizeDelta({132, 132});
  // A faint shade keeps the white marker readable on the light card.
  View& shade = hand.AddChild("Shade");
  shade.Stretch();
  PanelKit::Paint(shade, Image::Shape::Disc, Color::Rgb(20, 32, 64, 64));
  View& ring = hand.AddChild("Ring");
  ring.SetSizeDelta({116, 116});
  PanelKit::Paint(ring, Image::Shape::Ring, PanelKit::kWhite.WithAlpha(0.9f)).SetRingThickness(0.16f);
  View& tip = hand.AddChild("Tip");
  tip.SetSizeDelta({72, 72});
  PanelKit::Paint(tip, Image::Shape::Disc, PanelKit::kWhite.WithAlpha(0.6f));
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
