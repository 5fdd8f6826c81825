#pragma once
#include <cstdint>

// A rectangle in pixels; right and bottom are exclusive.
struct KitRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  friend constexpr bool operator==(const KitRect&, const KitRect&) = default;
};
