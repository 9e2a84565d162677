#pragma once

#include <cstdint>

namespace qm {

// The ad settings record: made with these defaults and kept for the whole run. The board reads
// gameAdLevel and gameExtraLevel; isReview is set at start-up; nothing reads the others.
struct AdData {
  bool busyAd = false;
  bool isReview = false;
  int32_t reviewTim = 1;
  int32_t ngsCount = 3;
  int32_t minNgsTim = 60;  // seconds
  int32_t ngsTim = 240;    // seconds
  bool banner = false;
  int32_t rankScope = 0;
  // Reaching this dot level asks the game screen for its deferred advertisement.
  int32_t gameAdLevel = 99999;
  int32_t randomPauseAd = -1;
  // Widens the range of spawned levels.
  int32_t gameExtraLevel = 0;
  int32_t gameStartTipDeltaTime = 31;
  int32_t gameAddTipDeltaTime = 30;
  int32_t gameMaxTipDeltaTime = 180;
  bool refreshDaily = false;
  bool tipAv = false;
};

}  // namespace qm
