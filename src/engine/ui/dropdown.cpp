/*
 * Shows the chosen option and builds the open list on demand as a layer over the whole canvas.
 * Show creates the list and Hide destroys it; list_ and guard_ are set and cleared together, so
 * list_ alone tells whether it is open. A click on an option goes through Choose to SetValue, the
 * one place that raises onValueChanged.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"

namespace qm {

// Sits on the open list, which lives under the canvas root rather than under the drop-down:
// whichever of the two goes first tells the other.
class Dropdown::ListGuard : public Component {
 public:
  explicit ListGuard(Dropdown* owner) : owner_(owner) {}
  // Hide calls this before destroying the list, so a late OnDestroy cannot clear the pointers of a
  // list opened since.
  void Forget() { owner_ = nullptr; }
  void OnDestroy() override {
    if (!owner_) return;
    owner_->list_ = nullptr;
    owner_->guard_ = nullptr;
  }

 private:
  Dropdown* owner_;
};

void Dropdown::Awake() {
  Button* button = view().GetComponent<Button>();
  if (!button) button = &view().AddComponent<Button>();
  button->onClick.Add(this, &Dropdown::Toggle);
  RefreshShownValue();
}

// The list is no child of the drop-down, so it would otherwise stay open when the drop-down is
// hidden.
void Dropdown::OnDisable() { Hide(); }

void Dropdown::OnDestroy() {
  Hide();
  if (Button* button = view().GetComponent<Button>()) button->onClick.Remove(this, &Dropdown::Toggle);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  // Value 4 of five options becomes 2 when the new list has three.
  value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
  RefreshShownValue();
  // The open items were built from the old options, so the list is built anew.
  if (list_) {
    Hide();
    Show();
  }
}

void Dropdown::SetValue(int v) {
  if (options_.empty()) return;
  v = std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
  // Choosing the current option again stops here and raises no event.
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  if (!captionText) return;
  captionText->SetText(options_.empty() ? std::string() : options_[static_cast<size_t>(value_)]);
}

void Dropdown::Toggle() {
  if (list_)
    Hide();
  else
    Show();
}

void Dropdown::Choose(int index) {
  // Closed first, so an onValueChanged listener finds no open list and may itself call SetOptions
  // or Show.
  Hide();
  SetValue(index);
}

void Dropdown::Show() {
  if (list_ || !IsActive() || options_.empty()) return;
  View* root = &view();
  while (root->Parent()) root = root->Parent();
  if (root == &view()) return;  // a drop-down needs a canvas to open over

  // Where the drop-down sits on the canvas (root space, y up).
  const Affine toRoot = view().ToRoot();
  const Vec2 a = toRoot.Apply(view().RectMin());
  const Vec2 b = toRoot.Apply(view().RectMax());
  // A turn or a negative scale can swap the corners, so they are sorted again.
  const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
  const Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  const float rowHeight = itemHeight > 0 ? itemHeight : hi.y - lo.y;
  const float height = rowHeight * static_cast<float>(options_.size());
  const Vec2 canvas = root->Size();
  float top = lo.y;                                       // below the drop-down
  // The canvas is centred on 0. With a canvas height of 1000 the bottom edge is -500: a list of
  // 300 starting at -300 would reach -600, so it opens above.
  if (top - height < -canvas.y / 2) top = hi.y + height;  // no room: above it
  // A list too long for the space above is moved down to the canvas edge and may then cover the
  // drop-down.
  top = std::min(top, canvas.y / 2);

  View& list = root->AddChild("Dropdown List");
  list.AddComponent<BackKeyTarget>([this] { Hide(); });
  list.Stretch();
  Image& blocker = list.AddComponent<Image>();
  // Fully transparent but still hit, so a press beside the items reaches this layer's button
  // instead of the views beneath.
  blocker.SetColor(Color{0, 0, 0, 0});
  blocker.raycastTarget = true;
  list.AddComponent<Button>().onClick.Add(this, [this] { Hide(); });
  guard_ = &list.AddComponent<ListGuard>(this);
  list_ = &list;

  View& items = list.AddChild("Items");
  // With the pivot on the upper edge, `top` places that edge and the items extend downward.
  items.SetPivot({0.5f, 1});
  items.SetAnchoredPosition({(lo.x + hi.x) / 2, top});
  items.SetSizeDelta({hi.x - lo.x, height});
  Image& panel = items.AddComponent<Image>();
  panel.SetShape(Image::Shape::RoundedRect);
  panel.SetCornerRadius(cornerRadius);
  panel.SetColor(listColor);

  for (size_t i = 0; i < options_.size(); ++i) {
    View& item = items.AddChild("Item " + std::to_string(i));
    item.SetAnchorMin({0, 1});
    item.SetAnchorMax({1, 1});
    item.SetPivot({0.5f, 1});
    item.SetSizeDelta({0, rowHeight});
    // Rows hang from the panel's top: with a row height of 80, item 2 sits at -160.
    item.SetAnchoredPosition({0, -rowHeight * static_cast<float>(i)});
    Image& back = item.AddComponent<Image>();
    back.SetShape(Image::Shape::RoundedRect);
    back.SetCornerRadius(cornerRadius);
    back.SetColor(static_cast<int>(i) == value_ ? selectedColor : itemColor);
    back.raycastTarget = true;
    const int index = static_cast<int>(i);
    item.AddComponent<Button>().onClick.Add(this, [this, index] { Choose(index); });

    View& text = item.AddChild("Label");
    text.Stretch();
    Label& label = text.AddComponent<Label>();
    label.SetText(options_[i]);
    label.SetFontSize(fontSize);
    label.SetColor(textColor);
  }
}

void Dropdown::Hide() {
  if (!list_) return;
  View* list = list_;
  guard_->Forget();
  guard_ = nullptr;
  list_ = nullptr;
  list->Destroy();
}

}  // namespace qm
