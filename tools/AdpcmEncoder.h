#pragma once
// Encodes 16-bit mono samples to Microsoft ADPCM. Each block tries the seven
// standard predictors (and a few first steps) against the game's own decoder
// arithmetic and keeps the one that comes closest, so what the game decodes is
// what was chosen here. Blocks are whole: the samples are padded with silence.
// Every step (the headers' included) stays below 32768, where decoders that
// read it signed agree with the game's unsigned reading.
#include <cstdint>
#include <span>
#include <vector>

namespace tools {

inline constexpr uint16_t kDefaultAdpcmBlockAlign = 512;

struct AdpcmEncoding {
  uint16_t blockAlign = 0;
  uint16_t samplesPerBlock = 0;  // (block align - 7) x 2 + 2
  uint32_t sampleCount = 0;      // whole blocks of samples
  std::vector<uint8_t> data;     // the blocks
};

// Empty data for a block align below 8 or with more samples than a block of
// 16-bit samples per block can count.
AdpcmEncoding EncodeAdpcm(std::span<const int16_t> samples, uint16_t blockAlign = kDefaultAdpcmBlockAlign);

}  // namespace tools
