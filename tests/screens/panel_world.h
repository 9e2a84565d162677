#pragma once

#include <memory>
#include <string>

#include "engine/sdl/audio_output.h"
#include "engine/ui/animator.h"
#include "engine/ui/view.h"
#include "screens/base_panel.h"
#include "screens/init_script.h"
#include "screens/ui_manager.h"
#include "support/game_harness.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"

namespace qm::test {

// An empty offscreen world (preferences in a folder of its own, no sound device) where the
// tests lay panels out as the scene builders do: each panel's view is built hidden, then shown
// when it starts shown.
class PanelWorld {
 public:
  struct Panel {
    View* view = nullptr;
    BasePanel* panel = nullptr;
    Animator* anim = nullptr;
  };

  PanelWorld() {
    InitScript::Reset();
    GameHarness::Options options = GameHarness::Bare();
    options.dataDir = data.path().string();
    harness = std::make_unique<GameHarness>(options);
  }
  ~PanelWorld() {
    harness.reset();
    UIManager::SetSeedSequence(std::nullopt);
    InitScript::Reset();
  }

  GameHarness& world() { return *harness; }
  View& root() { return harness->scene().Root(); }
  void Frames(int64_t n) { harness->StepFrames(n); }

  UIManager& AddManager() { return root().AddChild("UIManager").AddComponent<UIManager>(); }

  // `outSeconds` < 0: no switch animation; else "In" (AnimState 0, the default) holds and
  // "Out" (AnimState 1) plays for that long.
  template <typename T = BasePanel>
  Panel AddPanel(const std::string& name, bool shown, float outSeconds = -1) {
    View& v = root().AddChild(name);
    v.SetActive(false);
    v.Stretch();
    Panel p;
    p.view = &v;
    if (outSeconds >= 0) {
      Animator& anim = v.AddComponent<Animator>();
      anim.AddState("In", Animator::Clip::Hold({}));
      anim.AddState("Out", Animator::Clip::Between(outSeconds, {}, Animator::Pose{{0, 0}, {1, 1}, 0, 0}));
      anim.AddTransition("In", BasePanel::kAnimState, 0);
      anim.AddTransition("Out", BasePanel::kAnimState, 1);
      p.anim = &anim;
    }
    p.panel = &v.AddComponent<T>();
    p.panel->switchAnim = p.anim;
    if (shown) v.SetActive(true);
    return p;
  }

 private:
  TempFolder data;
  AudioOutput audio{false};
  std::unique_ptr<GameHarness> harness;
};

}  // namespace qm::test
