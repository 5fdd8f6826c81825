#include "kit/sdl/FrameHash.h"

#include <cstring>

namespace {

constexpr uint64_t kSecret0 = 0xa0761d6478bd642fULL;
constexpr uint64_t kSecret1 = 0xe7037ed1a0b428dbULL;
constexpr uint64_t kSecret2 = 0x8ebc6af09c88c6e3ULL;
constexpr uint64_t kSecret3 = 0x589965cc75374cc3ULL;
// Odd, so that folding a block into a lane never maps two lane values to one.
constexpr uint64_t kLaneMultiplier = 0x9fb21c651e98df25ULL;

// The 128-bit product of a and b, its halves folded together.
inline uint64_t MultiplyFold(uint64_t a, uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

inline uint64_t Load64(const uint8_t* bytes) {
  uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

}  // namespace

uint64_t HashFrame(std::span<const uint16_t> pixels) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
  const std::size_t size = pixels.size_bytes();
  // Two independent lanes keep the multiplications of two blocks in flight.
  uint64_t first = kSecret0 ^ size;
  uint64_t second = kSecret1;
  const auto fold = [&](const uint8_t* block) {
    first = (first ^ MultiplyFold(Load64(block) ^ kSecret1, Load64(block + 8) ^ kSecret2)) * kLaneMultiplier;
    second = (second ^ MultiplyFold(Load64(block + 16) ^ kSecret3, Load64(block + 24) ^ kSecret0)) * kLaneMultiplier;
  };
  std::size_t at = 0;
  for (; at + 32 <= size; at += 32) fold(bytes + at);
  // The last bytes, zero-padded to a block; the size tells them from zeros.
  if (at < size) {
    uint8_t tail[32] = {};
    std::memcpy(tail, bytes + at, size - at);
    fold(tail);
  }
  return MultiplyFold(first ^ kSecret2, second ^ kSecret3 ^ size);
}
