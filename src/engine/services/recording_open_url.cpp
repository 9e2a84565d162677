/*
 * Keeps each launched link in call order, unless `succeed` is false.
 */
#include "engine/services/recording_open_url.h"

namespace qm {

bool RecordingOpenUrl::Launch(const std::string& url) {
  if (!succeed) return false;
  opened_.push_back(url);
  return true;
}

}  // namespace qm
