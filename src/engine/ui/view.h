#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "engine/ui/affine.h"
#include "engine/ui/component.h"

namespace qm {

// A node of the interface tree with a rect transform. Children are drawn in order, after their
// parent. Local space: origin at the view's pivot, x right, y up, in layout units.
class View {
 public:
  explicit View(std::string name);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] View* Parent() const { return parent_; }
  [[nodiscard]] const std::vector<std::unique_ptr<View>>& Children() const { return children_; }
  [[nodiscard]] size_t ChildCount() const { return children_.size(); }
  [[nodiscard]] View* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Whether `v` is one of this view's children now. Compares addresses only, so it is safe with a
  // pointer to a child already deleted (a view deletes its children before its own components).
  bool HasChild(const View* v) const;

  View& AddChild(std::string name);
  View& AddChild(std::unique_ptr<View> child);
  // Moves this view under `newParent` (last in its drawing order).
  void SetParent(View& newParent);
  // Hides this view now and deletes it with its subtree at the end of the frame.
  void Destroy();
  static void FlushDestroyed();
  // Ends when this view is deleted: its tweens are bound to it and stop then.
  [[nodiscard]] const LifeToken& Life() const { return life_; }

  [[nodiscard]] int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // "a/b/c" from this view; nullptr when any name is missing.
  [[nodiscard]] View* Find(std::string_view path) const;
  // Path from the root, without the root's own name ("Game/Board").
  [[nodiscard]] std::string Path() const;

  void SetActive(bool active);
  [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
  [[nodiscard]] bool ActiveInHierarchy() const;
  // True while this view or one above it is being deleted: its hide hooks then run as part of
  // the teardown, when listeners elsewhere may already be gone.
  [[nodiscard]] bool Destroying() const;

  // Rect transform. Anchors and pivot are fractions of the parent's and this view's rect; the
  // anchored position moves the pivot from its anchor point; the size delta adds to the size
  // the anchors span. Each setter marks the frame for drawing when the value changes, so a tween
  // or a step that moves a view needs to tell no one.
  [[nodiscard]] Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 anchor);
  [[nodiscard]] Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 anchor);
  void SetAnchors(Vec2 min, Vec2 max);
  // Both anchors at one point of the parent.
  void SetAnchors(Vec2 anchor) { SetAnchors(anchor, anchor); }
  [[nodiscard]] Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot);
  [[nodiscard]] Vec2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 position);
  [[nodiscard]] Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 delta);
  [[nodiscard]] Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);
  [[nodiscard]] Vec3 LocalEuler() const { return localEuler_; }  // degrees; z turns in the plane
  void SetLocalEuler(Vec3 degrees);

  // Opacity of this view and everything under it: the renderer multiplies the alpha of what it
  // draws here by the product of the alphas from the root down (a fading panel fades its children).
  [[nodiscard]] float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  // Children are drawn, and hit by the pointer, only inside this view's rect (a scroll viewport).
  [[nodiscard]] bool ClipChildren() const { return clipChildren_; }
  void SetClipChildren(bool clip);

  // Fills the parent (anchors 0..1, no margins).
  void Stretch();
  [[nodiscard]] Vec2 Size() const;
  void SetSize(Vec2 size);
  // Position of the pivot in the parent's local space.
  [[nodiscard]] Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 p);
  // Local rect corners: lower-left and upper-right.
  [[nodiscard]] Vec2 RectMin() const;
  [[nodiscard]] Vec2 RectMax() const;
  // This view's local space into the root's local space.
  [[nodiscard]] Affine ToRoot() const;
  // A point of the root's space into this view's local space; false when not invertible.
  bool RootToLocal(Vec2 rootPoint, Vec2& local) const;
  [[nodiscard]] bool Contains(Vec2 rootPoint) const;

  template <typename T, typename... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <typename T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Every frame step of the active subtree, in tree order.
  void UpdateTree();
  // Application focus and pause reach every awake behaviour.
  void BroadcastFocus(bool hasFocus);
  void BroadcastPause(bool paused);

  // Set by anything that changes what is drawn; the renderer clears it.
  static void Invalidate() { dirty_ = true; }
  static bool Dirty() { return dirty_; }
  static void ClearDirty() { dirty_ = false; }

 private:
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool active);
  [[nodiscard]] Vec2 ParentSize() const;

  std::string name_;
  View* parent_ = nullptr;
  std::vector<std::unique_ptr<View>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  Vec3 localScale_{1, 1, 1};
  Vec3 localEuler_{};
  float alpha_ = 1;
  bool clipChildren_ = false;
  bool activeSelf_ = true;
  bool hierarchyActive_ = false;  // the root turns it on
  bool isRoot_ = false;
  bool destroying_ = false;
  LifeToken life_;
  static inline bool dirty_ = true;
  static inline std::vector<View*> doomed_;
  friend class Scene;
};

}  // namespace qm
