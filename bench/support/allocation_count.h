// Counts every heap allocation of a benchmark binary: the program's own through the replaced
// global operator new, and SDL's once CountSdlAllocations has run.
#pragma once

#include <cstdint>

namespace qm::bench {

uint64_t Allocations();

// Before SDL allocates anything, so that all of its allocations are counted.
void CountSdlAllocations();

}  // namespace qm::bench
