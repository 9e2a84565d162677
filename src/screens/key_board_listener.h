#pragma once

#include <cstdint>

#include "engine/core/callback_list.h"
#include "engine/ui/component.h"

namespace qm {

class Scene;

// The back-key dispatcher of a scene (the Escape key on a desktop). A layer over the panels (a
// BackKeyTarget: an ad, a pop-up, an open list, a shop, a payment screen) takes the key first,
// the topmost one alone. Otherwise the shown panels' handlers run: they add themselves to
// onBackKeyEvent when shown and remove themselves when hidden, and a back key calls them in the
// order they were added, at most once per frame.
class KeyBoardListener : public Component {
 public:
  using OnBackKeyEvent = CallbackList<>;

  OnBackKeyEvent onBackKeyEvent;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnBackKey();

  Scene* scene_ = nullptr;
  int64_t handledFrame_ = -1;
};

}  // namespace qm
