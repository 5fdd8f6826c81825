#pragma once
// The counts the game adds to and keeps in "rodster.cfg" (group lines, the
// running totals of a championship, team statistics) stay within
// 0..kMaxStoredCount. No played career comes near the limit, so a stored
// count beyond it is damage, and a sum stops at it instead of overflowing:
// whatever the game stores, it reads back.
#include <algorithm>
#include <cstdint>

inline constexpr int32_t kMaxStoredCount = 999'999;

constexpr bool IsStoredCount(int64_t value) { return value >= 0 && value <= kMaxStoredCount; }

// count + amount, held within 0..kMaxStoredCount.
constexpr int32_t AddToCount(int32_t count, int64_t amount) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{count} + amount, 0, kMaxStoredCount));
}
