/*
 * Parses a mono WAVE sound that starts at a byte offset inside a file, in two steps.
 * ReadWaveHeader fills a WaveFileInfo with the format, the raw fmt bytes and the place of the
 * samples; ReadAdpcmFormat then decodes the ADPCM fields from those raw bytes without touching the
 * file. The second relies on the first having returned 0, and both reset their output before they
 * start and report failure as 1.
 */
#include "sound/WaveFile.h"

#include <algorithm>
#include <span>

namespace sound {
namespace {

uint16_t ReadU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

// The bytes are widened before shifting: as a plain int, a top byte of 0x80 or more shifted by 24
// would reach the sign bit.
uint32_t ReadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

bool ReadChunkHeader(platform::File& file, WaveChunkHeader& chunk) {
  std::array<uint8_t, 8> bytes{};
  if (file.Read(bytes) != bytes.size()) return false;
  chunk.id = ReadU32(bytes.data());
  chunk.size = ReadU32(bytes.data() + 4);
  return true;
}

}  // namespace

int ReadWaveHeader(platform::File& file, uint32_t offset, WaveFileInfo& info) {
  info = {};
  // The RIFF header's 12 bytes are not read.
  if (!file.Seek(int64_t{offset} + 12)) return 1;
  if (!ReadChunkHeader(file, info.chunk) || info.chunk.id != kFmtChunkId) return 1;
  info.formatSize = info.chunk.size;
  if (info.formatSize < kFormatHeadSize) return 1;
  const int64_t formatStart = file.Position();
  const std::size_t wanted = std::min<std::size_t>(info.formatCopy.size(), info.formatSize);
  if (file.Read(std::span(info.formatCopy).first(wanted)) != wanted) return 1;

  const uint8_t* head = info.formatCopy.data();
  info.head.formatTag = ReadU16(head);
  info.head.channels = ReadU16(head + 2);
  info.head.samplesPerSecond = ReadU32(head + 4);
  info.head.averageBytesPerSecond = ReadU32(head + 8);
  info.head.blockAlign = ReadU16(head + 12);
  info.head.bitsPerSample = ReadU16(head + 14);
  const uint16_t bits = info.head.bitsPerSample;
  if ((bits != 4 && bits != 8 && bits != 16) || info.head.channels != 1) return 1;

  // Chunks between fmt and data are skipped, whatever they are.
  int64_t next = formatStart + info.formatSize;
  for (;;) {
    if (!file.Seek(next) || !ReadChunkHeader(file, info.chunk)) return 1;
    if (info.chunk.id == kDataChunkId) break;
    // Eight bytes of chunk header plus the data. With offset 0 and a 50-byte fmt chunk, next
    // starts at 70, and a 4-byte chunk there moves it to 82; 64-bit sums keep large sizes from
    // wrapping.
    next += 8 + int64_t{info.chunk.size};
  }
  info.dataSize = info.chunk.size;
  info.dataStart = file.Position();
  // A file cut short (a copy that did not finish) holds less than its data
  // chunk says: what is there plays, the readers taking whole blocks only.
  const int64_t present = file.Size() - info.dataStart;
  if (present < int64_t{info.dataSize}) {
    // At least one whole block must remain; the 1 still demands a byte when the block size is
    // zero.
    if (present < std::max<int64_t>(1, info.head.blockAlign)) return 1;
    info.dataSize = static_cast<uint32_t>(present);
  }
  if (info.dataSize == 0) return 1;
  return 0;
}

int ReadAdpcmFormat(const WaveFileInfo& info, AdpcmFormat& format) {
  format = {};
  format.head = info.head;
  if (info.formatSize < kAdpcmFormatSize || info.head.formatTag != kAdpcmFormatTag ||
      info.head.bitsPerSample != 4) {
    return 1;
  }
  // After the head comes the extra size, passed over.
  const uint8_t* fields = info.formatCopy.data() + kFormatHeadSize + 2;
  format.samplesPerBlock = ReadU16(fields);
  format.coefficientCount = ReadU16(fields + 2);
  if (format.coefficientCount != kAdpcmCoefficientCount) return 1;
  for (int pair = 0; pair < kAdpcmCoefficientCount; ++pair) {
    // Signed values, four bytes a pair, starting 22 bytes into the fmt data. The seventh pair ends
    // at byte 50, which is why shorter chunks were turned away above.
    format.coefficients[pair].coefficient1 = static_cast<int16_t>(ReadU16(fields + 4 + pair * 4));
    format.coefficients[pair].coefficient2 = static_cast<int16_t>(ReadU16(fields + 6 + pair * 4));
  }
  const int blockAlign = info.head.blockAlign;
  if (blockAlign < kAdpcmBlockHeaderSize || format.samplesPerBlock < 2 ||
      format.samplesPerBlock > MaxAdpcmSamplesPerBlock(blockAlign)) {
    return 1;
  }
  return 0;
}

}  // namespace sound
