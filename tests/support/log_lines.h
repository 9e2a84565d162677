#pragma once

#include <cstddef>
#include <string>

#include "engine/core/log.h"

namespace qm::test {

// How many of the recent log lines contain `part`.
inline size_t LogLinesWith(const std::string& part) {
  size_t n = 0;
  for (const std::string& line : Log::Recent()) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

inline bool LogHas(const std::string& part) { return LogLinesWith(part) > 0; }

}  // namespace qm::test
