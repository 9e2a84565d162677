#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/life_token.h"
#include "screens/base_panel.h"
#include "screens/glyph_sprite.h"

namespace qm {

class Image;
class Label;

// The revive offer over the ended game: counts ten seconds down and then goes on to the result;
// its video button plays a rewarded video, and one watched to the end revives the board.
class RevivePanel : public BasePanel {
 public:
  static constexpr float kCountSeconds = 10;
  // spVideoStatus: the video button at rest, and while its video plays.
  static constexpr size_t kVideoIdle = 0;
  static constexpr size_t kVideoPlaying = 1;

  std::vector<GlyphSprite> spVideoStatus;
  Label* labCount = nullptr;
  Image* imgVideo = nullptr;
  float timCount = kCountSeconds;
  bool isInVideo = false;

  // The countdown's text for `seconds` left: the nearest whole number.
  static std::string CountText(float seconds);

  // Goes on to the result; `isHand` when the player asked (the close control, the back key).
  void OnClose(bool isHand);
  // The close control.
  void OnClosePressed() { OnClose(true); }
  // Nothing: the revive itself arrives through InvokeAdsCallback.
  void OnRevive() {}
  // The result of a rewarded video: type 0, or type 1 with "true", revives the board.
  void InvokeAdsCallback(int32_t type, const std::string& msg);
  // The video button: plays a rewarded video and hands its result to InvokeAdsCallback.
  void OnVideo();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnBackKeyEvent() { OnClose(true); }
  void ShowVideoStatus(size_t status);

  // Lets a video's completion find out that this panel is gone.
  LifeToken life_;
};

}  // namespace qm
