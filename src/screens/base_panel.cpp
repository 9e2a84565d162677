/*
 * Runs the ways a full-screen panel leaves the screen: to another panel, to another scene or into
 * a deferred function. Each of them refuses when the isEnd lock is already taken and otherwise
 * takes it, then acts at once without a switch animation or hands the work to a routine. OnEnable
 * and OnDisable release the lock.
 */
#include "screens/base_panel.h"

#include <utility>

#include "engine/ui/animator.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/loading_panel.h"
#include "screens/text/localization.h"
#include "screens/ui_manager.h"

namespace qm {
namespace {

// The i + 1 bound keeps a lone backslash at the very end as it is; the four characters a\nb come
// out as three, with a real line break in the middle.
std::string WithLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Hidden children are skipped with all below them, so a label must be shown before this pass to
// get its text.
void LocalizeTree(View& v) {
  for (const auto& c : v.Components())
    if (auto* label = dynamic_cast<Label*>(c.get()))
      label->SetText(WithLineBreaks(Localization::getLocalString(v.Name(), label->text())));
  for (const auto& child : v.Children())
    if (child->ActiveSelf()) LocalizeTree(*child);
}

}  // namespace

void BasePanel::NextPanel(BasePanel& target) { NextPanel(target.view()); }

void BasePanel::NextPanel(View& target) {
  if (isEnd) return;
  nextGO = &target;
  isEnd = true;
  if (UIManager* manager = UIManager::selfInstance) manager->prePanel = this;
  if (switchAnim) {
    nextPanelRun_.Stop();
    nextPanelRun_ = StartRoutine(OnNextPanel());
    return;
  }
  view().SetActive(false);
  target.SetActive(true);
}

Routine BasePanel::OnNextPanel() {
  co_await EndOfFrame();
  // Hiding stops this routine once it next waits; the target is still shown now.
  View* target = nextGO;
  view().SetActive(false);
  if (target) target->SetActive(true);
}

void BasePanel::NextScene(std::string_view sceneName) {
  // A second press is dropped, so the first scene asked for stands.
  if (isEnd) return;
  nextScene = std::string(sceneName);
  isEnd = true;
  if (!switchAnim) {
    LoadingPanel::NextScene(nextScene);
    return;
  }
  nextSceneRun_.Stop();
  nextSceneRun_ = StartRoutine(OnNextScene());
}

Routine BasePanel::OnNextScene() {
  co_await WaitSeconds(outBtnWaitTime);
  PlaySwitchAnim(PANEL_OUT);
  // The leave state's length is read a frame later, so that the animator can take up the new
  // AnimState first.
  co_await EndOfFrame();
  co_await WaitSeconds(switchAnim ? switchAnim->CurrentStateLength() : 0.0f);
  LoadingPanel::NextScene(nextScene);
}

void BasePanel::NextFunction(Function f) {
  if (isEnd) return;
  nextFunction = std::move(f);
  isEnd = true;
  if (switchAnim) {
    nextFunctionRun_.Stop();
    nextFunctionRun_ = StartRoutine(OnNextFunction());
    return;
  }
  if (nextFunction) nextFunction();
}

Routine BasePanel::OnNextFunction() {
  co_await EndOfFrame();
  // The function may hide this panel or start another transition: it runs from its own copy.
  Function f = std::exchange(nextFunction, nullptr);
  if (f) f();
}

void BasePanel::PlaySwitchAnim(int32_t value) {
  if (switchAnim) switchAnim->SetInteger(kAnimState, value);
}

void BasePanel::LocalizationLabel() { LocalizeTree(view()); }

void BasePanel::OnEnable() {
  isEnd = false;
  PlaySwitchAnim(PANEL_IN);
  LocalizationLabel();
}

void BasePanel::OnDisable() { isEnd = false; }

}  // namespace qm
