/*
 * Builds a scene's views under a detached holder and records each with its lifetime, in the order
 * of the calls.
 */
#include "app/scene_stage.h"

#include "engine/ui/view.h"

namespace qm {

SceneStage::SceneStage(Vec2 canvasSize) : holder_(std::make_unique<View>("Stage")) {
  holder_->SetSizeDelta(canvasSize);
}

SceneStage::~SceneStage() = default;

View& SceneStage::Add(std::string name, Lifetime lifetime) {
  View& v = holder_->AddChild(std::move(name));
  entries_.push_back({&v, lifetime});
  return v;
}

}  // namespace qm
