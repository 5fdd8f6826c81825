#pragma once
// The RIFF/WAVE file that a clip reads at a byte offset inside a sound file:
// the "fmt " chunk first, then chunks skipped up to "data".
#include <array>
#include <cstdint>

#include "platform/Files.h"
#include "sound/AdpcmDecoder.h"

namespace sound {

inline constexpr uint32_t kFmtChunkId = 0x20746D66;   // "fmt "
inline constexpr uint32_t kDataChunkId = 0x61746164;  // "data"
inline constexpr uint16_t kAdpcmFormatTag = 2;
// Bytes of the fmt data kept; a mono ADPCM format holds 50 of them.
inline constexpr int kFormatCopySize = 80;
inline constexpr uint32_t kFormatHeadSize = 16;
inline constexpr uint32_t kAdpcmFormatSize = 50;

struct WaveChunkHeader {
  uint32_t id = 0;
  uint32_t size = 0;
};

struct WaveFormatHead {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t averageBytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// What opening found: the format, and where the data chunk lies.
struct WaveFileInfo {
  WaveFormatHead head;
  std::array<uint8_t, kFormatCopySize> formatCopy{};
  uint32_t formatSize = 0;  // of the fmt chunk
  WaveChunkHeader chunk;    // the last chunk header read: the data chunk's
  int64_t dataStart = 0;    // file position of the first data byte
  uint32_t dataSize = 0;
};

// The fields of a Microsoft ADPCM format.
struct AdpcmFormat {
  WaveFormatHead head;
  uint16_t samplesPerBlock = 0;
  uint16_t coefficientCount = 0;
  AdpcmCoefficients coefficients{};
};

// Reads the file at offset up to its data chunk and leaves the file there.
// 1 when the first chunk is not "fmt " or is shorter than the format head, the
// sound is not mono, the bits are not 4, 8 or 16, there is no data chunk, the
// data is empty or runs past the end of the file; else 0.
int ReadWaveHeader(platform::File& file, uint32_t offset, WaveFileInfo& info);

// The ADPCM fields of a format read by ReadWaveHeader. 1 unless it is 4-bit
// Microsoft ADPCM with the 7 pairs, a fmt chunk holding them, and blocks whose
// samples fit their size; else 0.
int ReadAdpcmFormat(const WaveFileInfo& info, AdpcmFormat& format);

}  // namespace sound
