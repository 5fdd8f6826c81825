/*
 * Orders names by the signed low byte of each character; 1 means the first sorts earlier, the
 * reverse of strcmp, which is why SelectionSortByName tests for -1.
 */
#include "content/CompareChars.h"

#include <algorithm>
#include <cstdint>

int CompareChars(char16_t a, char16_t b) {
  const auto byteA = static_cast<int8_t>(static_cast<uint8_t>(a & 0xFF));
  const auto byteB = static_cast<int8_t>(static_cast<uint8_t>(b & 0xFF));
  if (byteA < byteB) return 1;
  if (byteA > byteB) return -1;
  return 0;
}

int CompareNames(std::span<const char16_t> a, std::span<const char16_t> b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (const int order = CompareChars(a[i], b[i]); order != 0) return order;
  }
  return 0;
}
