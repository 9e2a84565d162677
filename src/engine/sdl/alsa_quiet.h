#pragma once

namespace qm {

// ALSA's library writes its own lines straight to stderr when there is no sound card, before
// SDL can say anything; SDL's summary of the failure reaches our log instead. Turning them off
// needs no link to ALSA: the library SDL loads is found and told to keep quiet, when it is there.
class AlsaQuiet {
 public:
  // Once per process; harmless without ALSA.
  static void Install();
};

}  // namespace qm
