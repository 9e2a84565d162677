#pragma once

namespace qm {

// A scene load started in the background. While `allowSceneActivation` is false the scene is
// kept ready but not switched to, and the load never reports done; once it is set the loader
// switches at its next frame step, and then the load is done.
struct SceneLoadOperation {
  bool allowSceneActivation = true;
  bool isDone = false;
  // 0 while the switch is held or pending, 1 once done.
  float progress = 0;
};

}  // namespace qm
