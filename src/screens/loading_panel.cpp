/*
 * Passes scene changes to the scene loader, at once in NextScene or, in LoadScene, as a background
 * load held back for two frame ends. Without a loader both log an error and switch nothing.
 */
#include "screens/loading_panel.h"

#include "engine/core/log.h"
#include "screens/scene_loader.h"

namespace qm {

void LoadingPanel::NextScene(std::string_view name) {
  nextScene = std::string(name);
  SceneLoader* loader = SceneLoader::Main();
  if (!loader) {
    Log::Error("loading: no scene loader for \"" + nextScene + "\"");
    return;
  }
  loader->LoadScene(nextScene);
}

void LoadingPanel::Start() { StartRoutine(LoadScene(nextScene)); }

Routine LoadingPanel::LoadScene(std::string name) {
  SceneLoader* loader = SceneLoader::Main();
  async_operation = loader ? loader->LoadSceneAsync(name) : nullptr;
  if (!async_operation) {
    Log::Error("loading: the scene \"" + name + "\" cannot be loaded");
    co_return;
  }
  // Set before the first wait, so the scene cannot activate before the routine allows it.
  async_operation->allowSceneActivation = false;
  // A held load never reports done, so this waits one frame end; nothing shows the progress.
  bool done = false;
  do {
    done = async_operation->isDone;
    co_await EndOfFrame();
  } while (done);
  co_await EndOfFrame();
  async_operation->allowSceneActivation = true;
}

}  // namespace qm
