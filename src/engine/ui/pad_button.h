#pragma once

namespace qm {

// Gamepad buttons, whichever pad sent them (Up to Right are the d-pad).
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right };

}  // namespace qm
