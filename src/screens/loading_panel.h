#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "screens/base_panel.h"
#include "screens/scene_load_operation.h"

namespace qm {

// The loading step between scenes. NextScene switches to a scene at once; a loading panel
// placed in a scene loads the scene last named to NextScene in the background when it starts
// and lets the switch happen two frames later.
class LoadingPanel : public BasePanel {
 public:
  static inline std::string nextScene;

  std::shared_ptr<SceneLoadOperation> async_operation;

  // Remembers `name` and replaces the running scene with it now.
  static void NextScene(std::string_view name);

  void Start() override;

 private:
  Routine LoadScene(std::string name);
};

}  // namespace qm
