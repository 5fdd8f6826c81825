#pragma once
// The match's few non-linear operations. Squares and their sums are taken in
// 64 bits, so a fast ball cannot overflow them; roots are taken in double and
// truncated, as the integer results of the ball model expect.
#include <cmath>
#include <cstdint>

namespace match_math {

constexpr int64_t SquaredLength(int32_t dx, int32_t dy) {
  return int64_t{dx} * dx + int64_t{dy} * dy;
}

// The square root of a non-negative value, truncated toward zero.
inline int32_t TruncatedRoot(int64_t value) {
  return static_cast<int32_t>(std::sqrt(static_cast<double>(value)));
}

inline int32_t Distance(int32_t dx, int32_t dy) { return TruncatedRoot(SquaredLength(dx, dy)); }

constexpr int32_t Sign(int32_t value) { return (value > 0) - (value < 0); }

}  // namespace match_math
