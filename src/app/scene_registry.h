#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/scene_stage.h"
#include "screens/scene_loader.h"

namespace qm {

class Engine;
class View;

// The program's scenes by name. Loading a scene removes what the running scene put on the
// canvas, except the objects kept for the whole run (under kKeptName, always drawn on top), and
// builds the new one: first its staged views (see SceneStage), then its `shown` step, which may
// build straight onto the live canvas. A switch asked for during a frame happens in that frame's
// service-poll phase, outside every handler and routine of the scene it removes.
class SceneRegistry final : public SceneLoader {
 public:
  struct Builder {
    std::function<void(SceneStage& stage)> build;
    // After the staged views are up; may be empty.
    std::function<void()> shown;
  };

  static constexpr const char* kKeptName = "DontDestroyOnLoad";

  explicit SceneRegistry(Engine& engine);
  ~SceneRegistry() override;

  void Add(std::string name, Builder builder);
  [[nodiscard]] bool Has(std::string_view name) const;

  // Replaces the running scene now; only outside the frame's steps (start-up, tests).
  bool Open(std::string_view name);
  // SceneLoader: switches in this frame's poll phase.
  bool LoadScene(std::string_view name) override;
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) override;

  // The name of the running scene; empty before the first.
  [[nodiscard]] const std::string& CurrentScene() const { return current_; }
  // The parent of the objects kept for the run.
  [[nodiscard]] View& Kept() const { return *kept_; }

 private:
  struct Held {
    std::string name;
    std::shared_ptr<SceneLoadOperation> operation;
  };

  void Poll();
  void Switch(const std::string& name);
  void Unload();
  void Adopt(const SceneStage& stage);

  Engine& engine_;
  View* kept_ = nullptr;
  std::map<std::string, Builder, std::less<>> builders_;
  std::string current_;
  std::optional<std::string> pending_;
  std::optional<Held> held_;
};

}  // namespace qm
