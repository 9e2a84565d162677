#include "state/game_user.h"

namespace qm {

GameUser::GameUser() { instance = this; }

GameUser::~GameUser() {
  if (instance == this) instance = nullptr;
}

}  // namespace qm
