/*
 * Makes the newest loader the current one; a loader that was replaced leaves its successor
 * registered when it goes.
 */
#include "screens/scene_loader.h"

namespace qm {

SceneLoader::SceneLoader() { main_ = this; }

SceneLoader::~SceneLoader() {
  if (main_ == this) main_ = nullptr;
}

}  // namespace qm
