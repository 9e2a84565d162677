/*
 * Shows queued messages one after another on a single reused card. Show appends a message and
 * starts Run unless it is already going; Run presents the front one, waits, fades it and only then
 * removes it. `running_` keeps a second Run from starting. Disabling clears it, and enabling
 * starts Run again if messages are left.
 */
#include "engine/ui/toast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

constexpr float kLineHeight = 1.3f;  // of the font size
constexpr float kCornerRadius = 32;

bool Inside(const View& v, const View& ancestor) {
  for (const View* at = &v; at; at = at->Parent())
    if (at == &ancestor) return true;
  return false;
}

}  // namespace

Toast::~Toast() {
  if (main_ == this) main_ = nullptr;
}

Toast& Toast::Ensure(Scene& scene) {
  // A layer outside this scene's tree is not reused; the scene gets its own, while main_ stays
  // with the first.
  if (main_ && Inside(main_->view(), scene.Root())) return *main_;
  View& layer = scene.Root().AddChild("Toast");
  layer.Stretch();
  return layer.AddComponent<Toast>();
}

void Toast::Awake() {
  if (!main_) main_ = this;
  EnsureBuilt();
}

void Toast::EnsureBuilt() {
  // Repeat calls do nothing, so Card and Present may call this whether or not Awake has run.
  if (card_) return;
  card_ = &view().AddChild("Card");
  background_ = &card_->AddComponent<Image>();
  background_->SetShape(Image::Shape::RoundedRect);
  background_->SetCornerRadius(kCornerRadius);
  View& text = card_->AddChild("Text");
  text.Stretch();
  text.SetSizeDelta({-2 * kPadding, -2 * kPadding});
  label_ = &text.AddComponent<Label>();
  label_->SetFontSize(kFontSize);
  label_->wrap = true;
  card_->SetActive(false);
}

View& Toast::Card() {
  EnsureBuilt();
  return *card_;
}

std::string Toast::CurrentText() const { return card_ && card_->ActiveSelf() ? label_->text() : std::string(); }

void Toast::Show(std::string text, float seconds, Color color, Position position) {
  // A negative time becomes 0, and the message starts fading at once.
  queue_.push_back({std::move(text), std::max(0.0f, seconds), color, position});
  if (!running_ && IsActive()) {
    running_ = true;
    StartRoutine(Run());
  }
}

void Toast::OnEnable() {
  if (!queue_.empty() && !running_) {
    running_ = true;
    StartRoutine(Run());
  }
}

void Toast::OnDisable() {
  running_ = false;
  // When the layer is being deleted its card has gone already.
  if (card_ && view().HasChild(card_)) card_->SetActive(false);
}

void Toast::Present(const Message& m) {
  EnsureBuilt();
  const float inner = kMaxWidth - 2 * kPadding;
  const float width = TextMetrics::Width(m.text, kFontSize, false);
  // The text has 828 units per line. A width of 1000 needs two lines, so the card is 900 wide and
  // 2 * 44 * 1.3 + 72 = 186.4 high. Empty text still gets one line.
  const float lines = std::max(1.0f, std::ceil(width / inner));
  card_->SetSizeDelta({std::min(kMaxWidth, width + 2 * kPadding), lines * kFontSize * kLineHeight + 2 * kPadding});
  const float anchorY = m.position == Position::Top ? 1.0f : m.position == Position::Bottom ? 0.0f : 0.5f;
  card_->SetAnchors({0.5f, anchorY});
  // With the pivot on the anchored edge, the margin runs from the canvas edge to the card's near
  // edge, whatever its height.
  card_->SetPivot({0.5f, anchorY});
  const float fromEdge = m.position == Position::Top ? -kEdgeMargin : m.position == Position::Bottom ? kEdgeMargin : 0;
  card_->SetAnchoredPosition({0, fromEdge});

  background_->SetColor(m.color);
  // Green weighs most: yellow gives about 0.93 and dark text, pure red 0.21 and white text.
  const float luminance = 0.2126f * m.color.r + 0.7152f * m.color.g + 0.0722f * m.color.b;
  label_->SetColor(luminance > 0.6f ? Color{0.1f, 0.1f, 0.12f, 1} : Color{1, 1, 1, 1});
  label_->SetText(m.text);
  // The previous fade left the card almost transparent.
  card_->SetAlpha(1);
  card_->SetActive(true);
  view().SetAsLastSibling();  // over whatever was added since
}

Routine Toast::Run() {
  while (!queue_.empty()) {
    // The message stays at the front until it has faded, so Count includes it; Show adding to the
    // back of the deque does not move it.
    Present(queue_.front());
    co_await WaitSeconds(queue_.front().seconds, true);
    for (float t = 0; t < kFadeSeconds; t += Clock::UnscaledDeltaTime()) {
      card_->SetAlpha(1 - t / kFadeSeconds);
      co_await NextFrame();
    }
    card_->SetActive(false);
    queue_.pop_front();
  }
  // Lets the next Show start a new Run.
  running_ = false;
}

}  // namespace qm
