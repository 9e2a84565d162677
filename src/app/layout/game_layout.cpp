#include "app/layout/game_layout.h"

#include <string>
#include <vector>

#include "app/layout/board_layout.h"
#include "app/layout/panel_kit.h"
#include "app/layout/shop_layout.h"
#include "app/layout/tip_glyphs.h"
#include "board/game.h"
#include "engine/ui/animator.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "monetize/base.h"
#include "screens/bkg_panel.h"
#include "screens/game_panel.h"
#include "screens/guide_hand.h"
#include "screens/label_fit.h"
#include "screens/saved_game_source.h"
#include "screens/score_gain.h"
#include "screens/sound/board_sound.h"

namespace qm {
namespace {

// The band above the board. Its first row, which it shares with the top bar's corner buttons,
// holds the only control; the score sits between that row and the board.
constexpr float kTopHeight = 380;
constexpr float kRowY = 82;
constexpr Vec2 kChip{262, 92};
constexpr float kBestX = -92;
constexpr float kTimeX = 186;
constexpr float kScoreY = -56;
constexpr float kGuideY = -12;
constexpr float kGuideTipY = -100;
constexpr float kPauseButton = 104;
constexpr float kPauseX = -298;
// The board sits a little above the canvas centre, so that the tip bar under it stays clear of
// the banner, which takes up to 200 layout units on the smallest windows.
constexpr float kBoardLift = 40;
// The tip bar under the board.
constexpr float kBottomHeight = 200;
constexpr float kTip = 176;
constexpr float kTipGap = 290;
constexpr float kTipIcon = 116;
constexpr float kBadge = 70;
constexpr float kCancelButton = 150;
constexpr Color kAccent = Color::Rgb(255, 181, 71);
constexpr Color kCancel = PanelKit::kRose;
constexpr Color kRingSoft = Color::Rgb(255, 255, 255, 110);
constexpr Color kRingCall = Color::Rgb(255, 214, 102);
constexpr float kInSeconds = 0.28f;

// A chip of the top band: a glyph and a value on a light pill.
Label& Chip(View& top, const char* name, float x, const char* glyph) {
  const Vec2 shadowSize = kChip + Vec2{PanelKit::kButtonShadowSpread, PanelKit::kButtonShadowSpread};
  View& shadow = PanelKit::Place(top, std::string(name) + "Shadow", shadowSize, {x, kRowY - 7});
  PanelKit::Paint(shadow, Image::Shape::RoundedRect, PanelKit::kShadow).SetCornerRadius(shadowSize.y / 2);
  View& chip = PanelKit::Place(top, name, kChip, {x, kRowY});
  PanelKit::Paint(chip, Image::Shape::RoundedRect, PanelKit::kCard).SetCornerRadius(kChip.y / 2);
  const float left = -kChip.x / 2;
  PanelKit::Text(chip, "Icon", {kChip.y, kChip.y}, {left + kChip.y / 2 + 8, 0}, 46, PanelKit::kInk).SetText(glyph);
  const float valueLeft = left + kChip.y + 4;
  const float valueWidth = kChip.x / 2 - 24 - valueLeft;
  return PanelKit::Text(chip, "Value", {valueWidth, kChip.y}, {valueLeft + valueWidth / 2, 0}, PanelKit::kButtonText,
                        PanelKit::kInk);
}

// What the layout keeps of a tip button.
struct TipParts {
  View* root = nullptr;
  Image* icon = nullptr;
  Label* count = nullptr;
  Image* video = nullptr;
};

// A tip button of the bottom bar, in its own view (hidden with everything it holds): the shadow
// and the card "Button" with its glyph on a soft disc (the picture `icon` gets), its stock in an
// accent badge and the hidden watch-a-video mark.
TipParts TipButton(View& bar, const char* name, float x, const char* glyph, BkgPanel* bkg, void (GamePanel::*press)(),
                   GamePanel& panel, std::vector<Key> keys, std::vector<PadButton> pads) {
  TipParts parts;
  View& root = PanelKit::Place(bar, name, {kTip, kTip}, {x, 0});
  parts.root = &root;
  View& shadow = PanelKit::Place(root, "Shadow", {kTip + 10, kTip + 10}, {0, -8});
  PanelKit::Paint(shadow, Image::Shape::RoundedRect, PanelKit::kShadow).SetCornerRadius(50);
  View& tip = PanelKit::Place(root, "Button", {kTip, kTip}, {});
  Image& face = PanelKit::Paint(tip, Image::Shape::RoundedRect, PanelKit::kCard);
  face.SetCornerRadius(46);
  face.raycastTarget = true;
  tip.AddComponent<Button>().onClick.Add(&panel, press);
  tip.AddComponent<KeyShortcut>(std::move(keys), std::move(pads));
  View& iconView = PanelKit::Place(tip, "Icon", {kTipIcon, kTipIcon}, {});
  parts.icon = &PanelKit::Paint(iconView, Image::Shape::Disc, PanelKit::kWell);
  PanelKit::BoldLabel(iconView, 68, PanelKit::kInk).SetText(glyph);
  View& badge = PanelKit::Place(tip, "Count", {kBadge, kBadge}, {kTip / 2 - 16, kTip / 2 - 16});
  Image& accent = PanelKit::Paint(badge, Image::Shape::Disc, kAccent);
  if (bkg) bkg->accentImgs.push_back(&accent);
  parts.count = &PanelKit::Text(badge, "Value", {kBadge - 8, kBadge}, {}, PanelKit::kBadgeText, PanelKit::kWhite);
  View& mark = PanelKit::Place(tip, "Video", {kBadge, kBadge}, {-kTip / 2 + 16, kTip / 2 - 16});
  parts.video = &PanelKit::Paint(mark, Image::Shape::Disc, PanelKit::kInk);
  PanelKit::Text(mark, "Glyph", {kBadge, kBadge}, {3, 0}, 32, PanelKit::kWhite).SetText("▶");
  mark.SetActive(false);
  return parts;
}

// The tip indicator, the cooldown and the tip picture go with the light button.
void AddTipIndicator(View& light, TipBar::Views& tips) {
  // Drawn first, behind the button: a soft plate at rest, a gold one when it calls.
  View& plate0 = light.AddChild("TipStatus0");
  plate0.SetSizeDelta({kTip + 36, kTip + 36});
  plate0.SetSiblingIndex(0);
  tips.tipStatus0 = &PanelKit::Paint(plate0, Image::Shape::RoundedRect, kRingSoft);
  tips.tipStatus0->SetCornerRadius(64);
  View& plate1 = light.AddChild("TipStatus1");
  plate1.SetSizeDelta({kTip + 36, kTip + 36});
  plate1.SetSiblingIndex(1);
  tips.tipStatus1 = &PanelKit::Paint(plate1, Image::Shape::RoundedRect, kRingCall);
  tips.tipStatus1->SetCornerRadius(64);
  plate1.SetActive(false);
  View& cooldown = PanelKit::Place(light, "TipCount", {kTip + 40, 48}, {0, -kTip / 2 - 10});
  tips.labTipCount = &PanelKit::BoldLabel(cooldown, PanelKit::kBadgeText, PanelKit::kWhite);
  // Kept hidden by the tip buttons.
  View& tipPicture = PanelKit::Place(light, "TipImg", {kBadge, kBadge}, {0, kTip / 2 + 40});
  tips.tipImg = &PanelKit::Paint(tipPicture, Image::Shape::Disc, PanelKit::kCard);
  PanelKit::BoldLabel(tipPicture, 40, PanelKit::kInk).SetText(TipGlyphs::kLight);
  tipPicture.SetActive(false);
}

void BuildTop(View& v, GamePanel& panel, GamePanel::Views& views) {
  View& top = v.AddChild("Top");
  top.SetAnchorMin({0, 1});
  top.SetAnchorMax({1, 1});
  top.SetPivot({0.5f, 1});
  top.SetSizeDelta({0, kTopHeight});

  views.score.txtBestScore = &Chip(top, "Best", kBestX, "♛");
  views.score.labCostTim = &Chip(top, "Time", kTimeX, "◷");
  View& score = PanelKit::Place(top, "Score", {640, 170}, {0, kScoreY});
  views.score.labNow = &PanelKit::BoldLabel(score, PanelKit::kDisplayText, PanelKit::kWhite);
  score.AddComponent<LabelFit>(PanelKit::kDisplayText);
  // The tutorial's sum where the score goes, its line of words under it.
  views.txtGuide = &PanelKit::Text(top, "Guide", {1000, 90}, {0, kGuideY}, PanelKit::kTitleText, PanelKit::kWhite);
  views.txtGuide->SetText("2 + 2 = 4");
  views.txtGuide->view().SetActive(false);
  // Two lines when a language needs them, just clear of the board.
  views.txtGuideTip =
      &PanelKit::Text(top, "GuideTip", {1000, 100}, {0, kGuideTipY}, PanelKit::kLabelText, PanelKit::kWhite);
  views.txtGuideTip->view().SetActive(false);

  Button& pause =
      PanelKit::RoundButton(top, "Pause", kPauseButton, {kPauseX, kRowY}, "❚❚", PanelKit::kCard, PanelKit::kInk, false);
  pause.onClick.Add(&panel, &GamePanel::OnPause);
  pause.view().AddComponent<KeyShortcut>(std::vector<Key>{}, std::vector<PadButton>{PadButton::Start});
}

void BuildBottom(View& v, GamePanel& panel, GamePanel::Views& views, BkgPanel* bkg, Base* base) {
  View& bar = PanelKit::Place(v, "Bottom", {Scene::kDesignWidth, kBottomHeight}, {});
  views.bottomRect = &bar;

  // Keys 1, 2 and 3; on a gamepad X, Y and either shoulder.
  const TipParts light = TipButton(bar, "Light", -kTipGap, TipGlyphs::kLight, bkg, &GamePanel::OnLight, panel,
                                   {Key::Digit1}, {PadButton::X});
  const TipParts remove =
      TipButton(bar, "Remove", 0, TipGlyphs::kRemove, bkg, &GamePanel::OnRemove, panel, {Key::Digit2}, {PadButton::Y});
  const TipParts undo = TipButton(bar, "Undo", kTipGap, TipGlyphs::kUndo, bkg, &GamePanel::OnUndo, panel, {Key::Digit3},
                                  {PadButton::LeftShoulder, PadButton::RightShoulder});
  TipBar::Views& tips = views.tips;
  AddTipIndicator(*light.root, tips);
  tips.lightGo = light.root;
  tips.removeGo = remove.root;
  tips.undoGo = undo.root;
  tips.undoImg = undo.icon;
  tips.undoEnable = {TipGlyphs::kUndo, PanelKit::kInk, PanelKit::kWell};
  tips.undoDisable = {TipGlyphs::kUndo, PanelKit::kOff, PanelKit::kWell};

  Button& cancel = PanelKit::RoundButton(bar, "Cancel", kCancelButton, {}, "✕", kCancel, PanelKit::kWhite, false);
  cancel.onClick.Add(&panel, &GamePanel::OnCancel);
  // The remove tip's key again takes it back.
  cancel.view().AddComponent<KeyShortcut>(std::vector<Key>{Key::Digit2}, std::vector<PadButton>{PadButton::Y});
  tips.cancelGo = &cancel.view();
  cancel.view().SetActive(false);

  if (base) {
    base->lightVideo = light.video;
    base->removeVideo = remove.video;
    base->undoViedo = undo.video;
    base->ligtCount = light.count;
    base->removeCount = remove.count;
    base->undoCount = undo.count;
  }
}

// The board comes and goes with the screen's own animation.
void AddBoardIntro(View& board) {
  using Pose = Animator::Pose;
  Animator& intro = board.AddComponent<Animator>();
  intro.AddState("In", Animator::Clip::Between(kInSeconds, Pose{{}, {0.94f, 0.94f}, 0, 0}, {}, Ease::OutBack));
}

}  // namespace

GamePanel& BuildGamePanel(View& board, View& v, BkgPanel* bkg, Base* base) {
  board.SetActive(false);
  v.SetActive(false);
  v.Stretch();
  BuildBoard(board);
  board.SetAnchoredPosition({0, kBoardLift});
  AddBoardIntro(board);

  GamePanel& panel = v.AddComponent<GamePanel>();
  v.AddComponent<SavedGameSource>(panel.clock());
  panel.switchAnim = &PanelKit::SwitchAnim(v);
  GamePanel::Views views;
  views.gameGo = &board;
  views.guideHand = board.Find("GuideHand");
  views.guideLook = views.guideHand->GetComponent<GuideHand>();
  views.mergeGain = board.Find("Gain")->GetComponent<ScoreGain>();
  board.AddComponent<BoardSound>();
  BuildTop(v, panel, views);
  BuildBottom(v, panel, views, bkg, base);
  Button* close = nullptr;
  views.iapPannel = &BuildShopView(v, close);
  close->onClick.Add(&panel, &GamePanel::HideIapPanel);
  views.iapPannel->AddComponent<BackKeyTarget>([&panel] { panel.HideIapPanel(); });
  panel.SetViews(views);
  return panel;
}

}  // namespace qm
