/*
 * Keeps an owning tree of views, works out each view's rect from its parent's, and carries
 * activation, frame steps and application events down the tree. A parent owns its children and a
 * child holds a plain back pointer, so moving a view hands its owning pointer to another list.
 * Visibility is cached per view and pushed down by PropagateActive, while sizes and transforms are
 * computed afresh by walking up to the root. Destroy only hides and queues; FlushDestroyed
 * deletes.
 */
#include "engine/ui/view.h"

#include <algorithm>

namespace qm {
namespace {

// Marks the frame for drawing only when the value really changes: tweens write every frame.
template <typename T>
void Assign(T& field, T value) {
  if (field == value) return;
  field = value;
  View::Invalidate();
}

}  // namespace

View::View(std::string name) : name_(std::move(name)) {}

View::~View() {
  // A queued view may be deleted early with an ancestor's subtree; its queue entry must go too, or
  // FlushDestroyed would follow a dangling pointer.
  std::erase(doomed_, this);
  // Set before the hide hooks run, so that Destroying() already answers true inside them.
  destroying_ = true;
  // The whole subtree hears it is hidden while it is still intact (parents first), then
  // children go before our own components, each told before it goes.
  PropagateActive(false);
  children_.clear();
  for (auto& c : components_) c->Destroy();
  components_.clear();
  Invalidate();
}

bool View::HasChild(const View* v) const {
  return std::any_of(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == v; });
}

View& View::AddChild(std::string name) { return AddChild(std::make_unique<View>(std::move(name))); }

View& View::AddChild(std::unique_ptr<View> child) {
  View& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  // The parent link is already in place, so hooks can walk up the tree. A subtree moved from one
  // active parent to another hears nothing, as its state stays the same.
  ref.PropagateActive(ActiveInHierarchy() && ref.activeSelf_);
  Invalidate();
  return ref;
}

void View::SetParent(View& newParent) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& v) { return v.get() == this; });
  std::unique_ptr<View> self = std::move(*it);
  siblings.erase(it);
  if (&newParent == parent_) {
    siblings.push_back(std::move(self));
    Invalidate();
    return;
  }
  parent_ = nullptr;
  newParent.AddChild(std::move(self));
}

// A view without a parent, or one already queued, is left alone. Clearing activeSelf_ keeps this
// one hidden if its parent is shown before the flush.
void View::Destroy() {
  if (!parent_ || std::find(doomed_.begin(), doomed_.end(), this) != doomed_.end()) return;
  activeSelf_ = false;
  PropagateActive(false);
  doomed_.push_back(this);
  Invalidate();
}

void View::FlushDestroyed() {
  // The queue is read afresh each round, because deleting one view also drops its queued
  // descendants.
  while (!doomed_.empty()) {
    View* v = doomed_.back();
    doomed_.pop_back();
    auto& siblings = v->parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == v; });
    if (it != siblings.end()) siblings.erase(it);  // deletes v and its subtree
  }
}

int View::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find_if(s.begin(), s.end(), [&](const auto& v) { return v.get() == this; }) - s.begin());
}

// The index is the final position, clamped to the list. With A B C D, moving B to 3 first leaves A
// C D, then inserts at 3 to give A C D B.
void View::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  const int from = SiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == index) return;
  std::unique_ptr<View> self = std::move(s[static_cast<size_t>(from)]);
  s.erase(s.begin() + from);
  s.insert(s.begin() + index, std::move(self));
  Invalidate();
}

void View::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// An empty path gives this view itself. For "a/b" the first round looks for "a" and leaves "b";
// among children with equal names the first one wins.
View* View::Find(std::string_view path) const {
  const View* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const View* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<View*>(at);
}

std::string View::Path() const {
  if (!parent_) return {};
  const std::string up = parent_->Path();
  return up.empty() ? name_ : up + "/" + name_;
}

void View::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Without a parent only the root can become active; a detached tree stays inactive until it
  // joins an active parent.
  const bool parentActive = parent_ ? parent_->ActiveInHierarchy() : isRoot_;
  PropagateActive(active && parentActive);
  Invalidate();
}

bool View::ActiveInHierarchy() const { return hierarchyActive_; }

bool View::Destroying() const {
  for (const View* v = this; v; v = v->parent_)
    if (v->destroying_) return true;
  return false;
}

void View::PropagateActive(bool active) {
  if (hierarchyActive_ == active) return;
  hierarchyActive_ = active;
  // Components of a view hear of it before those of its children.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->SetActive(active);
  // A child's hook may reorder its siblings (one that moves itself when shown). When the child
  // at i is no longer the one just done, walk again from the start: children already done
  // return at once.
  size_t i = 0;
  while (i < children_.size()) {
    View& c = *children_[i];
    c.PropagateActive(active && c.activeSelf_);
    i = i < children_.size() && children_[i].get() == &c ? i + 1 : 0;
  }
}

void View::Attach(std::unique_ptr<Component> c) {
  c->view_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (hierarchyActive_) ref.SetActive(true);
  Invalidate();
}

void View::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  Invalidate();
}

void View::SetClipChildren(bool clip) {
  if (clip == clipChildren_) return;
  clipChildren_ = clip;
  Invalidate();
}

void View::SetAnchorMin(Vec2 anchor) { Assign(anchorMin_, anchor); }

void View::SetAnchorMax(Vec2 anchor) { Assign(anchorMax_, anchor); }

void View::SetAnchors(Vec2 min, Vec2 max) {
  Assign(anchorMin_, min);
  Assign(anchorMax_, max);
}

void View::SetPivot(Vec2 pivot) { Assign(pivot_, pivot); }

void View::SetAnchoredPosition(Vec2 position) { Assign(anchoredPosition_, position); }

void View::SetSizeDelta(Vec2 delta) { Assign(sizeDelta_, delta); }

void View::SetLocalScale(Vec3 scale) { Assign(localScale_, scale); }

void View::SetLocalEuler(Vec3 degrees) { Assign(localEuler_, degrees); }

void View::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

Vec2 View::ParentSize() const { return parent_ ? parent_->Size() : Vec2{}; }

// The anchors span a share of the parent and the delta adds to it: anchors 0 to 1 in a parent 800
// wide with delta -40 give 760. With both anchors at one point the delta is the whole size.
Vec2 View::Size() const {
  const Vec2 p = ParentSize();
  return {(anchorMax_.x - anchorMin_.x) * p.x + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * p.y + sizeDelta_.y};
}

void View::SetSize(Vec2 size) {
  const Vec2 p = ParentSize();
  SetSizeDelta({size.x - (anchorMax_.x - anchorMin_.x) * p.x, size.y - (anchorMax_.y - anchorMin_.y) * p.y});
}

Vec2 View::LocalPosition() const {
  if (!parent_) return anchoredPosition_;
  const Vec2 ps = parent_->Size();
  const Vec2 parentMin{-parent_->pivot_.x * ps.x, -parent_->pivot_.y * ps.y};
  const Vec2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                    anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {parentMin.x + anchor.x * ps.x + anchoredPosition_.x, parentMin.y + anchor.y * ps.y + anchoredPosition_.y};
}

void View::SetLocalPosition(Vec2 p) { SetAnchoredPosition(anchoredPosition_ + (p - LocalPosition())); }

Vec2 View::RectMin() const {
  const Vec2 s = Size();
  return {-pivot_.x * s.x, -pivot_.y * s.y};
}

Vec2 View::RectMax() const {
  const Vec2 s = Size();
  return {(1 - pivot_.x) * s.x, (1 - pivot_.y) * s.y};
}

// The root's local space is the target, so the root's own position, rotation and scale are left
// out. Elsewhere scale applies first, then rotation, then translation, then the parent's
// transform.
Affine View::ToRoot() const {
  if (!parent_) return {};
  return parent_->ToRoot() * Affine::Translate(LocalPosition()) * Affine::Rotate(localEuler_.z) *
         Affine::Scale(localScale_.x, localScale_.y);
}

// A zero scale on the way up makes the transform impossible to invert; `local` is then left
// untouched.
bool View::RootToLocal(Vec2 rootPoint, Vec2& local) const {
  Affine inv;
  if (!ToRoot().Invert(inv)) return false;
  local = inv.Apply(rootPoint);
  return true;
}

bool View::Contains(Vec2 rootPoint) const {
  Vec2 p;
  if (!RootToLocal(rootPoint, p)) return false;
  const Vec2 lo = RectMin();
  const Vec2 hi = RectMax();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

void View::UpdateTree() {
  if (!hierarchyActive_) return;
  // Index loops: a step may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.IsActive() && c.IsStarted()) c.Update();
    // An update may hide this view; its remaining components and its children are then skipped.
    if (!hierarchyActive_) return;
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateTree();
}

// There is no test of hierarchyActive_, so awake components in hidden views are told as well.
void View::BroadcastFocus(bool hasFocus) {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->IsAwake()) components_[i]->OnApplicationFocus(hasFocus);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->BroadcastFocus(hasFocus);
}

void View::BroadcastPause(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->IsAwake()) components_[i]->OnApplicationPause(paused);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->BroadcastPause(paused);
}

}  // namespace qm
