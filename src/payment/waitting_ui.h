#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/single_instance_base.h"
#include "engine/ui/component.h"
#include "net/common/waiting_overlay_link.h"

namespace qm {

class Label;
class View;

// The named waiting overlay: a dim layer with a spinner and a text over a given part of the
// screen, one per wait name, so several screens' waits show and hide independently. The
// request dispatchers reach it through WaitingOverlayLink.
class WaittingUI : public SingleInstanceBase<WaittingUI, Component>, public WaitingOverlayLink {
 public:
  struct Cell {
    View* rectTransform = nullptr;
    View* gameObject = nullptr;
    Label* text_desc = nullptr;  // "Content/Text"
    int32_t status = 0;
    // Seconds shown without a break, and the frame it was last hidden in (a retry hides and
    // shows it again within one frame: that is no break).
    float shownSeconds = 0;
    int64_t hiddenFrame = -1;
  };

  static constexpr const char* kCellTempName = "CellTemp";
  // One spinner step (an eighth of a turn) every this many seconds.
  static constexpr float kSpinnerStepSeconds = 0.1f;
  // After this long a wait offers "Content/Stop": the player may stop waiting (what was asked
  // is kept: an order stays in the journal and is asked about again later).
  static constexpr float kOfferStopSeconds = 10.0f;

  // Every cell ever made, in creation order, and the cell of each wait name.
  std::vector<std::unique_ptr<Cell>> cells;
  std::map<std::string, Cell*, std::less<>> usedCells;
  View* cellTemp = nullptr;

  // Shows the wait `_show` under `_p` (this overlay's view when null) with `_desc`; an empty
  // description hides the text. A wait keeps the parent it was first shown under.
  void Show(std::string_view _show, View* _p, std::string_view _desc) override;
  void Show(View* _p, std::string_view _desc) override;
  // A name never shown is ignored.
  void Hide(std::string_view _show) override;
  [[nodiscard]] bool HasOpenedUI() const;

  void Update() override;

  // The look of a cell: a dim layer filling `parent` that takes the pointer, with a card in
  // the middle holding the spinner ("Content/Spinner"), the text ("Content/Text") and the
  // hidden stop button ("Content/Stop", with "Text" and the hint "Hint").
  static View& BuildCell(View& parent, std::string name);

 protected:
  void _Awake() override;

 private:
  void OfferStop(Cell& cell, bool offer);

  float spinnerClock_ = 0;
};

}  // namespace qm
