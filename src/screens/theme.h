#pragma once

#include <string>

#include "engine/core/math.h"

namespace qm {

// One background theme: a calm vertical gradient, the accent colour of the buttons drawn over
// it, and whether snow falls on it.
struct Theme {
  std::string name;
  Color top;
  Color bottom;
  Color accent;
  bool snow = false;
};

}  // namespace qm
