#pragma once

#include <memory>
#include <string_view>

#include "screens/scene_load_operation.h"

namespace qm {

// Scenes by name. The program's registry of scene builders implements it; the screens reach
// it through Main(). Loading a scene replaces what the running one built on the canvas; the
// objects kept across scenes stay.
class SceneLoader {
 public:
  SceneLoader();
  virtual ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // The loader made last, until it goes; nullptr when there is none.
  static SceneLoader* Main() { return main_; }

  // Switches to `name` now; false (logged) when there is no scene of that name.
  virtual bool LoadScene(std::string_view name) = 0;
  // Starts a background load of `name`; nullptr (logged) when there is no scene of that name.
  virtual std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) = 0;

 private:
  static inline SceneLoader* main_ = nullptr;
};

}  // namespace qm
