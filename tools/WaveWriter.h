#pragma once
// Writes RIFF/WAVE files: the mono Microsoft ADPCM files of the game's sounds,
// and, for tests and fuzz seeds, files with any field set on purpose.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/AdpcmEncoder.h"

namespace tools {

struct WaveChunk {
  std::array<char, 4> id{};
  std::vector<uint8_t> data;
};

// Every field of the file as it is written; the defaults make a valid mono
// ADPCM file at 22050 Hz with the standard pairs.
struct WaveFileSpec {
  uint16_t formatTag = 2;
  uint16_t channels = 1;
  uint32_t sampleRate = 22050;
  std::optional<uint32_t> averageBytesPerSecond;  // default: from the blocks
  uint16_t blockAlign = kDefaultAdpcmBlockAlign;
  uint16_t bitsPerSample = 4;
  uint16_t samplesPerBlock = 1012;
  std::vector<std::array<int16_t, 2>> coefficients;  // default: the standard 7
  std::optional<uint16_t> coefficientCount;         // default: as many as given
  // The fmt chunk's size: its fields are cut or padded with zeros to it.
  std::optional<uint32_t> formatSize;
  // Chunks between fmt and data; a fact chunk with the sample count by default.
  std::optional<std::vector<WaveChunk>> extraChunks;
  std::vector<uint8_t> data;
  std::optional<uint32_t> dataSize;  // the size the data chunk claims
};

std::vector<uint8_t> WriteWave(const WaveFileSpec& spec);

// The game's form of a sound: mono ADPCM at 22050 Hz, a 50-byte fmt chunk, a
// fact chunk with the sample count, and the blocks.
std::vector<uint8_t> MakeAdpcmWave(const AdpcmEncoding& encoding);

}  // namespace tools
