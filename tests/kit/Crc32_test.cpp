// The folding CRC against zlib's: every length around the block sizes, every
// start alignment, continued CRCs, and a buffer large enough for the long loop.
#include "kit/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

// A linear congruential generator, so the same size and seed give the same bytes in every run.
// Each byte is taken from the top of the state because the low bits repeat after short periods.
std::vector<uint8_t> Noise(std::size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  return bytes;
}

uint32_t Zlib(uint32_t crc, std::span<const uint8_t> bytes) {
  return static_cast<uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}

TEST(Crc32, EqualsZlibForEveryLengthAndAlignment) {
  const std::vector<uint8_t> bytes = Noise(400, 7);
  // Size 0 is part of the sweep. A part ends at byte 300 at the latest, so start 15 goes up to
  // size 285, inside the 400 bytes.
  for (std::size_t start = 0; start < 16; ++start) {
    for (std::size_t size = 0; start + size <= 300; ++size) {
      const std::span<const uint8_t> part(bytes.data() + start, size);
      ASSERT_EQ(image_codec::Crc32(0, part), Zlib(0, part)) << "start " << start << " size " << size;
    }
  }
}

TEST(Crc32, ContinuesLikeZlib) {
  const std::vector<uint8_t> bytes = Noise(5000, 11);
  const std::span<const uint8_t> all(bytes);
  // Cuts 0 and 5000 leave one half empty, which must pass the running value through unchanged.
  for (const std::size_t cut : {0u, 1u, 63u, 64u, 100u, 4096u, 5000u}) {
    const uint32_t first = image_codec::Crc32(0, all.first(cut));
    EXPECT_EQ(image_codec::Crc32(first, all.subspan(cut)), Zlib(0, all)) << "cut " << cut;
  }
  // A CRC that zlib started.
  EXPECT_EQ(image_codec::Crc32(0x12345678u, all), Zlib(0x12345678u, all));
}

TEST(Crc32, EqualsZlibOnLongAndPatternedInputs) {
  const std::vector<uint8_t> noise = Noise(3 << 20, 3);
  EXPECT_EQ(image_codec::Crc32(0, noise), Zlib(0, noise));
  for (const uint8_t fill : {0x00, 0xFF, 0x80}) {
    // 100003 is 16 * 6250 + 3, so an odd tail follows the long run of equal bytes.
    const std::vector<uint8_t> flat(100003, fill);
    EXPECT_EQ(image_codec::Crc32(0, flat), Zlib(0, flat)) << int{fill};
  }
  // The check value of the CRC-32 catalogue.
  const std::string_view digits = "123456789";
  std::vector<uint8_t> repeated;
  // Twenty copies make 180 bytes; the first nine are exactly one copy.
  for (int i = 0; i < 20; ++i) repeated.insert(repeated.end(), digits.begin(), digits.end());
  EXPECT_EQ(image_codec::Crc32(0, std::span<const uint8_t>(repeated).first(9)), 0xCBF43926u);
  EXPECT_EQ(image_codec::Crc32(0, repeated), Zlib(0, repeated));
}

}  // namespace
