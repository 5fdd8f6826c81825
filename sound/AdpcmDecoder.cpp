/*
 * Decodes mono blocks one after another into a single run of samples. Each block header reloads
 * the whole channel state, so no block depends on the one before it; state only reports where
 * decoding ended.
 */
#include "sound/AdpcmDecoder.h"

#include <cstddef>

namespace sound {
namespace {

int16_t ReadInt16(const uint8_t* bytes) {
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace

int DecodeAdpcmBlocks(std::span<const uint8_t> bytes, int blockAlign, int samplesPerBlock,
                      const AdpcmCoefficients& coefficients, std::span<int16_t> out,
                      AdpcmChannelState& state) {
  // Division drops a partial last block; blockAlign must not be 0.
  const std::size_t blocks = bytes.size() / static_cast<std::size_t>(blockAlign);
  if (blocks * static_cast<std::size_t>(samplesPerBlock) > out.size()) return -1;
  int16_t* sample = out.data();
  // A local copy stays in registers: the stores through sample cannot touch it.
  AdpcmChannelState local = state;
  for (std::size_t block = 0; block < blocks; ++block) {
    const uint8_t* data = bytes.data() + block * static_cast<std::size_t>(blockAlign);
    local.predictor = data[0];
    if (local.predictor >= kAdpcmCoefficientCount) {
      // Samples of earlier blocks are already in out by now, though the result is -1.
      state = local;
      return -1;
    }
    const AdpcmCoefficientPair pair = coefficients[local.predictor];
    // The cast restores the unsigned step: bytes 00 80 read as -32768 and become 32768.
    local.delta = static_cast<uint16_t>(ReadInt16(data + 1));
    local.sample1 = ReadInt16(data + 3);
    local.sample2 = ReadInt16(data + 5);
    *sample++ = local.sample2;
    *sample++ = local.sample1;
    const uint8_t* code = data + kAdpcmBlockHeaderSize;
    // The header supplied two samples, so 500 per block leave 498 codes in 249 bytes.
    const int nibbles = samplesPerBlock - 2;
    for (int pairOfCodes = 0; pairOfCodes < nibbles / 2; ++pairOfCodes, ++code) {
      *sample++ = DecodeAdpcmNibble(local, *code >> 4, pair);
      *sample++ = DecodeAdpcmNibble(local, *code & 15u, pair);
    }
    // An odd count ends on a high nibble; the low one is ignored.
    if (nibbles % 2 != 0) *sample++ = DecodeAdpcmNibble(local, *code >> 4, pair);
  }
  state = local;
  return static_cast<int>(sample - out.data());
}

}  // namespace sound
