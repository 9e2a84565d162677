/*
 * Builds the shop from two layers: the card with tip rows, a grid of packs and a video button, and
 * a purchase list that opens over it. One IAPUI component on the shop's root receives the labels
 * that need texts, the list of packs, and the presses on packs and video. The packs come from
 * Purchaser's catalogue, while the tip rows and the colours come from a small table of kinds. The
 * purchase list has its own PurchasesPanel, which the History button shows and its close button or
 * the back key hides.
 */
#include "app/layout/shop_layout.h"

#include <string>

#include "app/layout/panel_kit.h"
#include "app/layout/tip_glyphs.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "monetize/purchaser.h"
#include "net/util/helper_funcs.h"
#include "screens/iapui.h"
#include "screens/purchases_panel.h"

namespace qm {
namespace {

constexpr Vec2 kCard{980, 1500};
constexpr float kTop = kCard.y / 2;
constexpr float kRowHeight = 112;
constexpr float kRowsTop = 200;
constexpr float kIcon = 80;
constexpr Vec2 kPack{286, 248};
constexpr float kPackGap = 26;
// The grid starts just below the last tip row.
constexpr float kGridTop = kRowsTop + 2 * kRowHeight + (kRowHeight - 18) / 2 + 28;
constexpr Vec2 kVideo{860, 132};
// Room for exactly three rows: 3 * 248 + 2 * 26 = 796. The grid runs from 251 down to -545 on the
// card, and the video button's top edge is at -582, so a fourth row would cover the button.
constexpr float kGridHeight = 3 * kPack.y + 2 * kPackGap;
// The newest purchases the list shows.
constexpr int kPurchaseRows = 8;

struct Kind {
  const char* productType;
  const char* glyph;
  Color accent;
};

// The order matters: BuildShopView takes the entries by index for its Remove, Hint and Undo rows,
// and KindOf falls back on the first.
constexpr Kind kKinds[] = {
    {Purchaser::kProductRemove, TipGlyphs::kRemove, Color::Rgb(236, 112, 99)},
    {Purchaser::kProductHint, TipGlyphs::kLight, Color::Rgb(242, 172, 60)},
    {Purchaser::kProductUndo, TipGlyphs::kUndo, Color::Rgb(70, 166, 160)},
};

// Compares the text of the type, not the pointer. An unknown type gets the first entry, so its
// pack is still drawn, with the Remove glyph and colour.
const Kind& KindOf(const std::string& productType) {
  for (const Kind& kind : kKinds) {
    if (productType == kind.productType) return kind;
  }
  return kKinds[0];
}

// One tip of the shop: its glyph on a soft disc, its description beside it and the player's
// stock of it ("Stock") on the right.
Label& TipRow(View& card, const char* name, int row, const Kind& kind, Label*& stock) {
  // Rows go down from the card's top: 550, 438 and 326 for rows 0, 1 and 2.
  const float y = kTop - kRowsTop - static_cast<float>(row) * kRowHeight;
  const float width = kCard.x - 100;
  View& well = PanelKit::Place(card, name, {width, kRowHeight - 18}, {0, y});
  PanelKit::Paint(well, Image::Shape::RoundedRect, PanelKit::kWell).SetCornerRadius(34);
  const float left = -width / 2;
  View& icon = PanelKit::Place(well, "Icon", {kIcon, kIcon}, {left + 24 + kIcon / 2, 0});
  PanelKit::Paint(icon, Image::Shape::Disc, kind.accent);
  PanelKit::Text(icon, "Glyph", {kIcon, kIcon}, {}, 44, PanelKit::kWhite).SetText(kind.glyph);
  const float textLeft = left + 24 + kIcon + 28;
  constexpr float kStockWidth = 230;
  // The text takes what the icon and the stock leave: 440 - 24 + 308 - 230 - 16 = 478. It covers
  // -308 to 170, and the stock starts at 186.
  const float textWidth = width / 2 - 24 - textLeft - kStockWidth - 16;
  // Two lines where a language needs them.
  View& textView = PanelKit::Place(well, "Text", {textWidth, kRowHeight - 30}, {textLeft + textWidth / 2, 0});
  Label& text = PanelKit::BoldLabel(textView, PanelKit::kBadgeText, PanelKit::kInk);
  text.hAlign = Label::Align::Start;
  text.wrap = true;
  // Tall enough for two lines: a long "You have 3" wraps rather than shrinks.
  stock = &PanelKit::Text(well, "Stock", {kStockWidth, kRowHeight - 22}, {width / 2 - 24 - kStockWidth / 2, 0},
                          PanelKit::kBadgeText, kind.accent);
  stock->hAlign = Label::Align::End;
  return text;
}

// One pack for sale: the tip's glyph, the number of tips in large digits and the price.
void PackCard(View& content, IAPUI& shop, const Purchaser::ProductData& pack, int column, int row) {
  const Kind& kind = KindOf(pack.productType);
  // Offsets from the centre of the grid: columns 0, 1 and 2 land at x -312, 0 and 312, rows 0, 1
  // and 2 at y 274, 0 and -274.
  const Vec2 pos{(static_cast<float>(column) - 1) * (kPack.x + kPackGap),
                 kGridHeight / 2 - kPack.y / 2 - static_cast<float>(row) * (kPack.y + kPackGap)};
  const std::string name = "Pack" + std::to_string(pack.index);
  // A sibling of the tile, not its child, and placed first so that the tile covers it.
  View& shadow = PanelKit::Place(content, name + "Shadow", kPack + Vec2{10, 10}, pos + PanelKit::kButtonShadowOffset);
  PanelKit::Paint(shadow, Image::Shape::RoundedRect, PanelKit::kShadow).SetCornerRadius(40);
  View& v = PanelKit::Place(content, name, kPack, pos);
  Image& face = PanelKit::Paint(v, Image::Shape::RoundedRect, PanelKit::kWhite);
  face.SetCornerRadius(36);
  face.raycastTarget = true;
  View& icon = PanelKit::Place(v, "Icon", {78, 78}, {-kPack.x / 2 + 56, kPack.y / 2 - 54});
  PanelKit::Paint(icon, Image::Shape::Disc, kind.accent);
  PanelKit::Text(icon, "Glyph", {78, 78}, {}, 44, PanelKit::kWhite).SetText(kind.glyph);
  // Clear of the tile's rounded edges however many digits the count has.
  PanelKit::Text(v, "Count", {kPack.x - 84, 86}, {0, 4}, PanelKit::kFigureText, PanelKit::kInk)
      .SetText("×" + std::to_string(pack.count));
  View& price = PanelKit::Place(v, "Price", {kPack.x - 44, 68}, {0, -kPack.y / 2 + 50});
  PanelKit::Paint(price, Image::Shape::RoundedRect, kind.accent).SetCornerRadius(34);
  Label& value = PanelKit::Text(price, "Value", {kPack.x - 64, 60}, {}, PanelKit::kLabelText, PanelKit::kWhite);
  value.SetText("$" + HelperFuncs::AutoDoubleCash(pack.amount));
  // Must follow SetText, because the third value is the price text as it stands now.
  shop.packs.push_back({&v, &value, value.text()});
  // The handler keeps its own copy of the index, so a later press does not depend on the catalogue
  // entry that `pack` refers to.
  const int32_t index = pack.index;
  v.AddComponent<Button>().onClick.Add(&shop, [&shop, index] { shop.OnBuy(index); });
}

// The list of purchases over the shop's card: rows of two lines (pack and amount; date, order
// number and state), the newest at the top.
PurchasesPanel& BuildPurchases(View& shop) {
  constexpr Vec2 kListCard{940, 1380};
  constexpr float kListTop = kListCard.y / 2;
  // Static, so that the lambda below can use it without a capture.
  static constexpr Vec2 kRow{860, 132};
  constexpr float kRowsStart = 200;
  constexpr float kRowStep = kRow.y + 14;
  View& v = shop.AddChild("Purchases");
  v.Stretch();
  PanelKit::Shade(v);
  View& card = PanelKit::Card(v, "Card", kListCard, {});
  PanelKit::WordText(card, "Title", WordIDs::Purchases_title, {kListCard.x - 260, 100}, {0, kListTop - 84},
                     PanelKit::kTitleText, PanelKit::kInk);
  Button& close = PanelKit::CloseButton(card, "Close", kListCard, PanelKit::kPopupClose, PanelKit::kPopupCloseInset);
  PurchasesPanel& panel = v.AddComponent<PurchasesPanel>();
  // A label by its left (Start) or right (End) edge, `from` in from that edge of the row.
  const auto line = [](View& row, const std::string& name, float width, float from, float y, float size, Color color,
                       Label::Align align) {
    // Turns the distance from an edge into the centre that Text is given. "Pack" is 560 wide and
    // 32 in from the left: -430 + 32 + 280 = -118, so it covers -398 to 162, and "Amount" starts
    // at 178 on the same line.
    const float edge = align == Label::Align::End ? kRow.x / 2 - from - width / 2 : -kRow.x / 2 + from + width / 2;
    Label& label = PanelKit::Text(row, name, {width, 50}, {edge, y}, size, color);
    label.hAlign = align;
    return &label;
  };
  constexpr float kPad = 32;
  for (int i = 0; i < kPurchaseRows; ++i) {
    // Row 0 is centred at 424 and row 7 at -598, whose lower edge of -664 is still inside the
    // card's -690. A ninth row would fall outside, so kPurchaseRows cannot grow without a new
    // layout.
    const float y = kListTop - kRowsStart - kRowStep * static_cast<float>(i) - kRow.y / 2;
    View& row = PanelKit::Place(card, "Row" + std::to_string(i), kRow, {0, y});
    PanelKit::Paint(row, Image::Shape::RoundedRect, PanelKit::kWell).SetCornerRadius(24);
    PurchasesPanel::Row r;
    r.view = &row;
    r.pack = line(row, "Pack", 560, kPad, 28, PanelKit::kLabelText, PanelKit::kInk, Label::Align::Start);
    r.amount = line(row, "Amount", 220, kPad, 28, PanelKit::kLabelText, PanelKit::kInk, Label::Align::End);
    r.date = line(row, "Date", 250, kPad, -32, PanelKit::kBadgeText, PanelKit::kInkSoft, Label::Align::Start);
    r.order = line(row, "Order", 360, kPad + 260, -32, PanelKit::kBadgeText, PanelKit::kInkSoft, Label::Align::Start);
    r.state = line(row, "State", 170, kPad, -32, PanelKit::kBadgeText, PanelKit::kInk, Label::Align::End);
    panel.rows.push_back(r);
  }
  panel.none = &PanelKit::Text(card, "None", {kListCard.x - 120, 80}, {0, 0}, PanelKit::kBodyText, PanelKit::kInkSoft);
  close.onClick.Add(&panel, &PurchasesPanel::Hide);
  v.AddComponent<BackKeyTarget>([&panel] { panel.Hide(); });
  v.SetActive(false);
  return panel;
}

}  // namespace

View& BuildShopView(View& parent, Button*& close) {
  View& shop = parent.AddChild("Shop");
  shop.SetActive(false);
  shop.Stretch();
  IAPUI& labels = shop.AddComponent<IAPUI>();
  PanelKit::Shade(shop);
  View& card = PanelKit::Card(shop, "Card", kCard, {});
  labels.titlePanel = &PanelKit::Text(card, "Title", {640, 110}, {0, kTop - 84}, PanelKit::kTitleText, PanelKit::kInk);
  close = &PanelKit::CloseButton(card, "Close", kCard, PanelKit::kCloseButton, PanelKit::kPopupCloseInset);
  labels.desRemove = &TipRow(card, "Remove", 0, kKinds[0], labels.stock[0]);
  labels.desHint = &TipRow(card, "Hint", 1, kKinds[1], labels.stock[1]);
  labels.desUndo = &TipRow(card, "Undo", 2, kKinds[2], labels.stock[2]);
  // Rows of packs from the catalogue: one column per tip kind, one row per size.
  View& content = PanelKit::Place(card, "Content", {kCard.x - 60, kGridHeight}, {0, kTop - kGridTop - kGridHeight / 2});
  int column = 0;
  int row = 0;
  for (const Purchaser::ProductData& pack : Purchaser::productDataList()) {
    PackCard(content, labels, pack, column, row);
    // Places go by position in the list, not by product type: the fourth pack starts row 1. A
    // column holds a single kind only while the catalogue lists the kinds in the same order for
    // each size.
    if (++column == 3) {
      column = 0;
      ++row;
    }
  }
  Button& video = PanelKit::PillButton(card, "Video", kVideo, {0, -kTop + 36 + kVideo.y / 2}, "▶", WordIDs::IAP_video,
                                       Color::Rgb(92, 124, 214), PanelKit::kWhite);
  // The label is looked up by the name of the button's child; if there is none, `video` is null.
  const View* videoText = video.view().Find("Text");
  labels.video = videoText ? videoText->GetComponent<Label>() : nullptr;
  video.onClick.Add(&labels, &IAPUI::OnRewardAd);
  // What was bought: the list opens from the card's other top corner.
  PurchasesPanel& purchases = BuildPurchases(shop);
  PanelKit::RoundButton(card, "History", PanelKit::kPopupClose,
                        {-kCard.x / 2 + PanelKit::kPopupCloseInset, kTop - PanelKit::kPopupCloseInset}, "≡",
                        PanelKit::kWell, PanelKit::kInk, false)
      .onClick.Add(&purchases, &PurchasesPanel::Show);
  return shop;
}

}  // namespace qm
