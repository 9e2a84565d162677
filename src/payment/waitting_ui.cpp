#include "payment/waitting_ui.h"

#include <cmath>
#include <numbers>

#include "engine/core/clock.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "payment/payment_notice.h"

namespace qm {
namespace {

constexpr int kSpinnerDots = 8;
constexpr float kSpinnerRadius = 56;
constexpr float kDotSize = 30;
constexpr Color kDim = Color::Rgb(0x0B, 0x10, 0x1A, 150);
constexpr Color kCard = Color::Rgb(0x1F, 0x2A, 0x3A, 235);
constexpr Color kDot = Color::Rgb(0xFF, 0xFF, 0xFF);
constexpr Color kText = Color::Rgb(0xEC, 0xF1, 0xF7);
constexpr Color kStop = Color::Rgb(0xEC, 0xF1, 0xF7, 40);
constexpr const char* kStopKey = "PayWait_stop";
constexpr const char* kStopHintKey = "PayWait_stop_hint";

}  // namespace

void WaittingUI::_Awake() {
  cells.clear();
  usedCells.clear();
  cellTemp = view().Find(kCellTempName);
  if (!cellTemp) cellTemp = &BuildCell(view(), kCellTempName);
  cellTemp->SetActive(false);
  // Linked last, when the maps are empty and the template is in place, since Show can be called
  // through the link from here on.
  WaitingOverlayLink::Link(this);
}

// Builds the whole overlay in code. Show, OfferStop and Update find its parts again by paths such
// as "Content/Stop/Text" and "Content/Spinner", so a child renamed here must be renamed there.
// Stop and hint start hidden until OfferStop shows them.
View& WaittingUI::BuildCell(View& parent, std::string name) {
  View& cell = parent.AddChild(std::move(name));
  cell.Stretch();
  Image& dim = cell.AddComponent<Image>();
  dim.SetColor(kDim);
  dim.raycastTarget = true;  // nothing under a wait can be pressed
  // Nor put away by the back key: the screen under it stays until the answer comes.
  cell.AddComponent<BackKeyTarget>([] {});

  View& content = cell.AddChild("Content");
  content.SetSizeDelta({620, 620});
  Image& card = content.AddComponent<Image>();
  card.SetShape(Image::Shape::RoundedRect);
  card.SetCornerRadius(40);
  card.SetColor(kCard);

  View& spinner = content.AddChild("Spinner");
  // The dots' centers lie on the circle, so half a dot sticks out on each side: 2 * 56 + 30 = 142.
  spinner.SetSizeDelta({2 * kSpinnerRadius + kDotSize, 2 * kSpinnerRadius + kDotSize});
  spinner.SetAnchoredPosition({0, 170});
  for (int i = 0; i < kSpinnerDots; ++i) {
    const float turn = static_cast<float>(i) / static_cast<float>(kSpinnerDots);
    // Starts at the top and goes clockwise: dot 0 has angle pi/2 and sits at (0, 56), dot 2 has
    // turn 0.25, angle 0 and sits at (56, 0).
    const float angle = std::numbers::pi_v<float> / 2 - 2 * std::numbers::pi_v<float> * turn;
    View& dot = spinner.AddChild("Dot" + std::to_string(i));
    dot.SetSizeDelta({kDotSize, kDotSize});
    dot.SetAnchoredPosition({kSpinnerRadius * std::cos(angle), kSpinnerRadius * std::sin(angle)});
    // The head is bright, the tail fades: turned in steps it reads as a spinner.
    Image& disc = dot.AddComponent<Image>();
    disc.SetShape(Image::Shape::Disc);
    // Alpha falls from 1.0 at dot 0 to 1 - 0.8 * 7 / 8 = 0.3 at dot 7, so the last dot stays
    // visible.
    disc.SetColor(kDot.WithAlpha(1.0f - 0.8f * static_cast<float>(i) / kSpinnerDots));
  }

  View& text = content.AddChild("Text");
  text.SetSizeDelta({560, 120});
  text.SetAnchoredPosition({0, 20});
  Label& label = text.AddComponent<Label>();
  label.SetFontSize(44);
  label.SetColor(kText);
  label.wrap = true;

  View& stop = content.AddChild("Stop");
  stop.SetSizeDelta({440, 100});
  stop.SetAnchoredPosition({0, -140});
  Image& face = stop.AddComponent<Image>();
  face.SetShape(Image::Shape::RoundedRect);
  face.SetCornerRadius(50);
  face.SetColor(kStop);
  face.raycastTarget = true;
  stop.AddComponent<Button>();
  View& stopText = stop.AddChild("Text");
  stopText.Stretch();
  Label& stopLabel = stopText.AddComponent<Label>();
  stopLabel.SetFontSize(40);
  stopLabel.SetColor(kText);
  stopLabel.SetBold(true);
  View& hint = content.AddChild("Hint");
  hint.SetSizeDelta({560, 90});
  hint.SetAnchoredPosition({0, -250});
  Label& hintLabel = hint.AddComponent<Label>();
  hintLabel.SetFontSize(30);
  hintLabel.SetColor(kText.WithAlpha(0.8f));
  hintLabel.wrap = true;
  stop.SetActive(false);
  hint.SetActive(false);
  return cell;
}

void WaittingUI::OfferStop(Cell& cell, bool offer) {
  View* stop = cell.gameObject->Find("Content/Stop");
  View* hint = cell.gameObject->Find("Content/Hint");
  // Update calls this every time once the wait is long; leaving when the state already fits means
  // the texts are looked up only at the moment the button appears.
  if (!stop || stop->ActiveSelf() == offer) return;
  if (offer) {
    if (Label* label = stop->Find("Text") ? stop->Find("Text")->GetComponent<Label>() : nullptr)
      label->SetText(PaymentNotice::Localized(kStopKey));
    if (Label* label = hint ? hint->GetComponent<Label>() : nullptr)
      label->SetText(PaymentNotice::Localized(kStopHintKey));
  }
  stop->SetActive(offer);
  if (hint) hint->SetActive(offer);
}

// The parent counts only when a name is first shown; later calls reuse the cell where it was
// built. Shows are not counted, so one Hide closes the cell however often it was shown.
void WaittingUI::Show(std::string_view _show, View* _p, std::string_view _desc) {
  auto it = usedCells.find(_show);
  if (it == usedCells.end()) {
    View& parent = _p ? *_p : view();
    View& made = BuildCell(parent, "Waitting_" + parent.Name());
    auto cell = std::make_unique<Cell>();
    cell->rectTransform = &made;
    cell->gameObject = &made;
    View* text = made.Find("Content/Text");
    cell->text_desc = text ? text->GetComponent<Label>() : nullptr;
    if (View* stop = made.Find("Content/Stop")) {
      // Stopping hides only the overlay: the request and what it settles go on.
      const std::string name(_show);
      // The handler keeps its own copy of the name, because _show is only a view and the press
      // comes after this call has returned.
      stop->GetComponent<Button>()->onClick.Add(this, [this, name] { Hide(name); });
    }
    it = usedCells.emplace(std::string(_show), cell.get()).first;
    cells.push_back(std::move(cell));
  }
  Cell& cell = *it->second;
  // A cell hidden and shown again within one frame goes on with the same wait: requests that
  // follow each other directly add up toward the stop button instead of restarting the count.
  if (!cell.gameObject->ActiveSelf() && cell.hiddenFrame != Clock::FrameCount()) {
    cell.shownSeconds = 0;
    OfferStop(cell, false);
  }
  cell.gameObject->SetActive(true);
  cell.gameObject->SetAsLastSibling();
  if (cell.text_desc) {
    // An empty description hides the label, so the text of an earlier wait does not show through.
    cell.text_desc->view().SetActive(!_desc.empty());
    if (!_desc.empty()) cell.text_desc->SetText(std::string(_desc));
  }
}

// The parent's name becomes the key, so Hide needs that name, and two parents with equal names
// share one cell.
void WaittingUI::Show(View* _p, std::string_view _desc) {
  const View& parent = _p ? *_p : view();
  Show(parent.Name(), _p, _desc);
}

// The cell is kept for the next Show, and an unknown name is ignored. The frame number lets Show
// recognize a wait that continues in the same frame.
void WaittingUI::Hide(std::string_view _show) {
  const auto it = usedCells.find(_show);
  if (it == usedCells.end()) return;
  it->second->status = 0;
  it->second->hiddenFrame = Clock::FrameCount();
  it->second->gameObject->SetActive(false);
}

bool WaittingUI::HasOpenedUI() const {
  for (const auto& cell : cells)
    if (cell->gameObject->ActiveSelf()) return true;
  return false;
}

void WaittingUI::Update() {
  if (!HasOpenedUI()) return;
  for (const auto& cell : cells) {
    if (!cell->gameObject->ActiveSelf()) continue;
    cell->shownSeconds += Clock::UnscaledDeltaTime();
    if (cell->shownSeconds >= kOfferStopSeconds) OfferStop(*cell, true);
  }
  spinnerClock_ += Clock::UnscaledDeltaTime();
  // Asks to wake for the next step, not every frame: the remainder is the time already spent in
  // the current step.
  WakeWithin(kSpinnerStepSeconds - std::fmod(spinnerClock_, kSpinnerStepSeconds), true);
  if (spinnerClock_ < kSpinnerStepSeconds) return;
  // Keeps the overshoot so the steps stay on the beat; after a long frame the spinner still turns
  // just one step.
  spinnerClock_ = std::fmod(spinnerClock_, kSpinnerStepSeconds);
  for (const auto& cell : cells) {
    // Stricter than the waiting count above: a cell under a hidden parent goes on counting time,
    // but its spinner is not turned.
    if (!cell->gameObject->ActiveInHierarchy()) continue;
    if (View* spinner = cell->gameObject->Find("Content/Spinner")) {
      Vec3 euler = spinner->LocalEuler();
      // One step is 360 / 8 = 45 degrees, the spacing of the dots, so each dot lands where a
      // neighbor was. fmod keeps the angle from growing without end.
      euler.z = std::fmod(euler.z - 360.0f / kSpinnerDots, 360.0f);
      spinner->SetLocalEuler(euler);
    }
  }
}

}  // namespace qm
