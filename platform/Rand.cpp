#include "platform/Rand.h"

#include <cstdint>

namespace platform {
namespace {

// Only the UI thread draws numbers.
uint32_t g_state = 1;

}  // namespace

void Srand(unsigned int seed) { g_state = seed; }

int Rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & kRandMax);
}

}  // namespace platform
