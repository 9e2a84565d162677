#pragma once

#include "screens/glyph_sprite.h"

namespace qm {

class Image;
class Label;
class View;

// The tip buttons under the board with the remove tip's cancel, the tip indicator and the tip
// cooldown. Once a rewarded video is ready, the indicator calls after a while without a touch.
class TipBar {
 public:
  // Seconds without a touch, with a rewarded video ready, before the tip indicator calls.
  static constexpr float kAttentionSeconds = 15;
  static constexpr float kVideoCheckSeconds = 5;

  struct Views {
    View* lightGo = nullptr;
    View* removeGo = nullptr;
    View* undoGo = nullptr;
    View* cancelGo = nullptr;
    Image* undoImg = nullptr;
    GlyphSprite undoEnable;
    GlyphSprite undoDisable;
    // The indicator at rest and calling.
    Image* tipStatus0 = nullptr;
    Image* tipStatus1 = nullptr;
    Image* tipImg = nullptr;
    Label* labTipCount = nullptr;
  };

  void SetViews(const Views& views) { views_ = views; }
  // The three tips, the cancel hidden.
  void ShowTips(bool canUndo) const;
  // The remove tip is armed: only its cancel button shows.
  void ShowCancel() const;
  void ShowUndoPicture(bool canUndo) const;
  // A frame of play: the check for a rewarded video, the cooldown or else the indicator.
  void Step(float seconds, bool canUndo);

  [[nodiscard]] float EmptyTouchTime() const { return emptyTouchTime; }
  void SetEmptyTouchTime(float seconds) { emptyTouchTime = seconds; }

 private:
  void CheckVideo(float seconds);
  // False when no cooldown runs.
  [[nodiscard]] bool ShowCooldown() const;
  void ShowIndicator(float seconds);
  void ShowButtons(bool tips) const;

  Views views_;
  float emptyTouchTime = 0;
  bool isVideoCache = false;
  float videoCheckTime = 0;
};

}  // namespace qm
