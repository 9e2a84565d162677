#pragma once

#include <string>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

class Label;
class View;

// A drop-down list. Its own view shows the chosen option (in `captionText`) and opens the list
// when clicked; it needs an Image with raycastTarget on that view to be hit, like a Button.
// The open list is laid over the whole canvas, under the drop-down (above it when there is no
// room below): clicking an option chooses it and closes the list, clicking beside it closes it.
class Dropdown : public Component {
 public:
  CallbackList<int> onValueChanged;
  Label* captionText = nullptr;

  // The look of the open list. An item is as tall as the drop-down unless `itemHeight` is set.
  Color listColor = Color::Rgb(255, 255, 255);
  Color itemColor = Color::Rgb(244, 245, 250);
  Color selectedColor = Color::Rgb(214, 228, 255);
  Color textColor = Color::Rgb(40, 44, 64);
  float itemHeight = 0;
  float fontSize = 40;
  float cornerRadius = 16;

  [[nodiscard]] const std::vector<std::string>& options() const { return options_; }
  // New options; the value is kept (clamped into the new list) and no event is raised.
  void SetOptions(std::vector<std::string> options);
  [[nodiscard]] int value() const { return value_; }
  // Chooses option `v`, clamped into the list; onValueChanged runs when the value changes.
  void SetValue(int v);

  void Show();
  void Hide();
  // The open list (a child of the canvas root), or nullptr.
  [[nodiscard]] View* List() const { return list_; }

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  class ListGuard;

  void Toggle();
  void Choose(int index);
  void RefreshShownValue();

  std::vector<std::string> options_;
  int value_ = 0;
  View* list_ = nullptr;
  ListGuard* guard_ = nullptr;
};

}  // namespace qm
