#pragma once

#include "engine/core/callback_list.h"

namespace qm {

// Per-frame callbacks given the frame time in seconds.
using OnInvokeUpdate = CallbackList<float>;

}  // namespace qm
