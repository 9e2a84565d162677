/*
 * Keeps scene builders by name and swaps the views on the canvas. LoadScene and LoadSceneAsync
 * only note a request, which Poll carries out on the engine's onPoll event; Open switches at once.
 * Switch removes the old views, lets the builder fill a stage and adopts the result. It uses its
 * lookup without a test, so names must have passed Has before they reach it.
 */
#include "app/scene_registry.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdl/engine.h"
#include "engine/ui/view.h"

namespace qm {

SceneRegistry::SceneRegistry(Engine& engine) : engine_(engine) {
  kept_ = &engine_.scene().Root().AddChild(kKeptName);
  kept_->Stretch();
  engine_.onPoll.Add(this, &SceneRegistry::Poll);
}

SceneRegistry::~SceneRegistry() { engine_.onPoll.Remove(this, &SceneRegistry::Poll); }

void SceneRegistry::Add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneRegistry::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool SceneRegistry::Open(std::string_view name) {
  if (!Has(name)) {
    Log::Error("scene: there is no scene \"" + std::string(name) + "\"");
    return false;
  }
  // Both waiting requests are dropped, so the next Poll does not replace the scene just opened.
  pending_.reset();
  held_.reset();
  Switch(std::string(name));
  return true;
}

bool SceneRegistry::LoadScene(std::string_view name) {
  if (!Has(name)) {
    Log::Error("scene: there is no scene \"" + std::string(name) + "\"");
    return false;
  }
  // The scene a held load was for is no longer the next one.
  held_.reset();
  pending_ = std::string(name);
  return true;
}

std::shared_ptr<SceneLoadOperation> SceneRegistry::LoadSceneAsync(std::string_view name) {
  if (!Has(name)) {
    Log::Error("scene: there is no scene \"" + std::string(name) + "\" to load");
    return nullptr;
  }
  auto operation = std::make_shared<SceneLoadOperation>();
  held_ = Held{std::string(name), operation};
  return operation;
}

void SceneRegistry::Poll() {
  if (pending_) {
    // Emptied before the switch, so a request the new scene makes while it is built survives for a
    // later poll.
    const std::string name = std::exchange(pending_, std::nullopt).value();
    Switch(name);
    return;
  }
  if (held_ && held_->operation->allowSceneActivation) {
    const Held held = std::exchange(held_, std::nullopt).value();
    Switch(held.name);
    // Set after the switch, so whoever sees isDone finds the new scene in place.
    held.operation->progress = 1;
    held.operation->isDone = true;
  }
}

void SceneRegistry::Switch(const std::string& name) {
  Unload();
  const Builder& builder = builders_.find(name)->second;
  SceneStage stage(engine_.scene().LayoutSize());
  current_ = name;
  if (builder.build) builder.build(stage);
  Adopt(stage);
  if (builder.shown) builder.shown();
  // Repeated after `shown`, which may have put more views on the canvas.
  kept_->SetAsLastSibling();
  Log::Info("scene: " + name);
}

void SceneRegistry::Unload() {
  View& root = engine_.scene().Root();
  // Collected first, so the loop does not run over a list that Destroy may change.
  std::vector<View*> doomed;
  for (const auto& child : root.Children())
    if (child.get() != kept_) doomed.push_back(child.get());
  for (View* v : doomed) v->Destroy();
  // Gone before the next scene wakes, so single instances of the old scene have let go.
  View::FlushDestroyed();
}

void SceneRegistry::Adopt(const SceneStage& stage) {
  View& root = engine_.scene().Root();
  std::vector<std::pair<View*, bool>> order;
  for (const SceneStage::Entry& e : stage.entries()) {
    order.emplace_back(e.view, e.view->ActiveSelf());
    e.view->SetActive(false);
    e.view->SetParent(e.lifetime == SceneStage::Lifetime::Run ? *kept_ : root);
  }
  // Scene views are drawn under the kept ones (ads, overlays).
  kept_->SetAsLastSibling();
  for (const auto& [view, shown] : order)
    if (shown) view->SetActive(true);
}

}  // namespace qm
