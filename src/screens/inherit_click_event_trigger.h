#pragma once

#include "engine/core/callback_list.h"
#include "engine/ui/component.h"

namespace qm {

class Scene;
class View;

// A press-sensitive widget: a pointer press on its view (or anything under it) calls
// onPointDown, the release that follows calls onPointUp, and a release still over the view
// calls onClick after it. Needs a raycast-target image on its view, as a button does.
class InheritClickEventTrigger : public Component {
 public:
  CallbackList<> onPointDown;
  CallbackList<> onPointUp;
  CallbackList<> onClick;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnPointerPress(View* hit);

  Scene* scene_ = nullptr;
  bool pressed_ = false;
};

}  // namespace qm
