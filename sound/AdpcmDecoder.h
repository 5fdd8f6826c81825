#pragma once
// Microsoft ADPCM, mono: a block is a header (predictor index, delta, sample 1,
// sample 2) followed by 4-bit codes, two per byte, high nibble first. The
// arithmetic here is the one the encoder in tools/ plays against, so both must
// stay exactly as they are.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace sound {

struct AdpcmCoefficientPair {
  int16_t coefficient1 = 0;
  int16_t coefficient2 = 0;
};

inline constexpr int kAdpcmCoefficientCount = 7;
using AdpcmCoefficients = std::array<AdpcmCoefficientPair, kAdpcmCoefficientCount>;

// The pairs every Microsoft ADPCM file carries.
inline constexpr AdpcmCoefficients kStandardAdpcmCoefficients = {{
    {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};

inline constexpr std::array<int, 16> kAdpcmAdaptationTable = {
    230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

// Block header bytes: predictor index, delta, sample 1, sample 2.
inline constexpr int kAdpcmBlockHeaderSize = 7;

// The most samples a mono block of this size holds: the header's two, then
// two per remaining byte.
constexpr int MaxAdpcmSamplesPerBlock(int blockAlign) { return (blockAlign - kAdpcmBlockHeaderSize) * 2 + 2; }

struct AdpcmChannelState {
  uint8_t predictor = 0;
  uint16_t delta = 0;  // used unsigned
  int16_t sample1 = 0; // the newest
  int16_t sample2 = 0;
};

// One 4-bit code: the prediction truncates toward zero, the new sample is
// clamped to 16 bits, and the step adapts with a floor of 16.
inline int16_t DecodeAdpcmNibble(AdpcmChannelState& state, unsigned nibble, const AdpcmCoefficientPair& pair) {
  const int64_t weighted = int64_t{state.sample1} * pair.coefficient1 + int64_t{state.sample2} * pair.coefficient2;
  const int predictor = static_cast<int>(weighted / 256);
  const int code = (nibble & 8) != 0 ? static_cast<int>(nibble) - 16 : static_cast<int>(nibble);
  const int value = std::clamp(predictor + code * static_cast<int>(state.delta), -32768, 32767);
  const int delta = static_cast<int>(state.delta) * kAdpcmAdaptationTable[nibble & 15] / 256;
  state.delta = static_cast<uint16_t>(std::max(delta, 16));
  state.sample2 = state.sample1;
  state.sample1 = static_cast<int16_t>(value);
  return state.sample1;
}

// Decodes the whole blocks in bytes (a trailing partial block is dropped) into
// out, which has room for (bytes / blockAlign) x samplesPerBlock samples. The
// caller has checked that samplesPerBlock fits blockAlign. Returns the samples
// written, or -1 when a block names a predictor outside the pairs or out is
// too small.
int DecodeAdpcmBlocks(std::span<const uint8_t> bytes, int blockAlign, int samplesPerBlock,
                      const AdpcmCoefficients& coefficients, std::span<int16_t> out,
                      AdpcmChannelState& state);

}  // namespace sound
