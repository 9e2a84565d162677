#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace qm {

class View;

// What a scene builder makes: top-level views of the canvas, built away from it so that
// nothing on them wakes while the scene is put together. Each view belongs to the scene (gone
// when another scene loads) or is kept for the rest of the run. The registry moves them onto
// the canvas and shows them in the order they were added, those left hidden staying hidden: the
// first view's components wake first and find every other view already in place.
class SceneStage {
 public:
  enum class Lifetime { Scene, Run };

  struct Entry {
    View* view = nullptr;
    Lifetime lifetime = Lifetime::Scene;
  };

  // `canvasSize`: the layout size the views are built for (stretched views measure against it).
  explicit SceneStage(Vec2 canvasSize);
  ~SceneStage();
  SceneStage(const SceneStage&) = delete;
  SceneStage& operator=(const SceneStage&) = delete;

  View& Add(std::string name, Lifetime lifetime = Lifetime::Scene);
  [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

 private:
  // The views' parent while they are built: never on the canvas, so never active.
  std::unique_ptr<View> holder_;
  std::vector<Entry> entries_;
};

}  // namespace qm
