#pragma once

namespace qm {

// The one-time start-up of the shared services, run by the first screen manager.
class InitScript {
 public:
  static inline bool alreadyInited = false;

  // In order: the shared random generator reseeded, Storage::Init, AudioSystem::Init,
  // GameUser::ReadFromLocal and the language of the texts. Once per run; later calls return at
  // once.
  static void InitAll();
  // A new run in this process (the program run again, a fresh test world): the next InitAll
  // starts the services again.
  static void Reset() { alreadyInited = false; }
};

}  // namespace qm
