#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/component.h"

namespace qm {

class Label;
class View;

// A shop view (the menu's or the game screen's): its labels, which get their texts from the text
// table whenever the view is shown (a label the layout leaves out is skipped), and the controls of
// its packs and of its rewarded video, which go to the scene's shop controller (Purchaser).
class IAPUI : public Component {
 public:
  Label* titlePanel = nullptr;
  Label* removeads = nullptr;
  Label* desRemove = nullptr;
  Label* desUndo = nullptr;
  Label* desHint = nullptr;
  Label* video = nullptr;
  // The player's stock of remove, hint and undo tips, kept up to date while the shop is shown.
  std::array<Label*, 3> stock{};
  // The pack buttons, each with its price label: without a shop server they show as unavailable.
  struct Pack {
    View* button = nullptr;
    Label* price = nullptr;
    std::string priceText;
  };
  std::vector<Pack> packs;

  static constexpr const char* kStockKey = "Shop_stock";
  static constexpr const char* kUnavailableKey = "Shop_unavailable";
  static constexpr float kUnavailableAlpha = 0.5f;

  // A pack button: buys the catalogue pack `index`; without a shop server it only says so.
  void OnBuy(int32_t index);
  // The rewarded-video button.
  void OnRewardAd();
  // Whether this build has a server to buy from.
  static bool ShopServerConfigured();

  void OnEnable() override;
  void Update() override;

 private:
  void ShowStock();
  std::array<int, 3> shownStock_{-1, -1, -1};
};

}  // namespace qm
