/*
 * Keeps one process-wide count, raised by the replaced operator new and by the functions handed to
 * SDL. Frees are not counted, so the number only grows, and a caller measures a stretch of code by
 * subtracting two readings.
 */
#include "allocation_count.h"

#include <SDL.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> gAllocations{0};

// Relaxed order is enough: threads must not lose a count, but no other data is published through
// it.
void Count() { gAllocations.fetch_add(1, std::memory_order_relaxed); }

void* CountedMalloc(size_t size) {
  Count();
  return std::malloc(size);
}
void* CountedCalloc(size_t n, size_t size) {
  Count();
  return std::calloc(n, size);
}
void* CountedRealloc(void* p, size_t size) {
  Count();
  return std::realloc(p, size);
}
void CountedFree(void* p) { std::free(p); }

}  // namespace

namespace qm::bench {

uint64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }

void CountSdlAllocations() { SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, CountedFree); }

}  // namespace qm::bench

// GCC takes the malloc/free pair inside replaced global operators for a mismatch; it is the
// standard way to replace them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  Count();
  // malloc(0) may return null, which would look like running out of memory, so a zero size asks
  // for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop
