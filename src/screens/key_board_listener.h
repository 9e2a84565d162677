#pragma once

#include <cstdint>

#include "engine/core/callback_list.h"
#include "engine/ui/component.h"

namespace qm {

class Scene;

// The back-key dispatcher of a scene (the Escape key on a desktop). The shown panels add their
// handler to onBackKeyEvent when shown and remove it when hidden; a back key calls them in the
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
