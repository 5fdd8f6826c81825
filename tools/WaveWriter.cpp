/*
 * Assembles a RIFF/WAVE file in memory from the inside out: the fmt fields, then the body with its
 * chunks, then the RIFF header, whose size is known only once the body is complete. WriteWave
 * takes its fields from a spec without checking that they agree, and MakeAdpcmWave calls it with
 * the defaults and an encoder's blocks.
 */
#include "tools/WaveWriter.h"

#include <string_view>

#include "sound/AdpcmDecoder.h"

namespace tools {
namespace {

// RIFF numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

void PutId(std::vector<uint8_t>& out, std::string_view id) { out.insert(out.end(), id.begin(), id.end()); }

void PutChunk(std::vector<uint8_t>& out, std::string_view id, const std::vector<uint8_t>& data) {
  PutId(out, id);
  Put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

std::vector<uint8_t> WriteWave(const WaveFileSpec& spec) {
  std::vector<std::array<int16_t, 2>> coefficients = spec.coefficients;
  if (coefficients.empty()) {
    for (const sound::AdpcmCoefficientPair& pair : sound::kStandardAdpcmCoefficients) {
      coefficients.push_back({pair.coefficient1, pair.coefficient2});
    }
  }
  // The product is taken in 64 bits so that a large rate cannot overflow it. A rate of 22050 with
  // blocks of 512 bytes and 1012 samples gives 11155, rounded down. Zero samples per block gives 0
  // instead of a division by zero.
  const uint32_t averageBytes =
      spec.averageBytesPerSecond.value_or(spec.samplesPerBlock == 0
                                              ? 0
                                              : static_cast<uint32_t>(uint64_t{spec.sampleRate} * spec.blockAlign /
                                                                      spec.samplesPerBlock));
  std::vector<uint8_t> format;
  Put16(format, spec.formatTag);
  Put16(format, spec.channels);
  Put32(format, spec.sampleRate);
  Put32(format, averageBytes);
  Put16(format, spec.blockAlign);
  Put16(format, spec.bitsPerSample);
  // Counts the bytes after this field: two 16-bit fields and 4 per pair. Seven pairs give 32, and
  // the whole chunk is 16 + 2 + 32 = 50 bytes.
  Put16(format, static_cast<uint16_t>(4 + 4 * coefficients.size()));  // extra size
  Put16(format, spec.samplesPerBlock);
  // An override changes this number alone, not the pairs written or the extra size.
  Put16(format, spec.coefficientCount.value_or(static_cast<uint16_t>(coefficients.size())));
  for (const auto& pair : coefficients) {
    Put16(format, static_cast<uint16_t>(pair[0]));
    Put16(format, static_cast<uint16_t>(pair[1]));
  }
  if (spec.formatSize) format.resize(*spec.formatSize, 0);

  std::vector<uint8_t> body;
  PutId(body, "WAVE");
  PutChunk(body, "fmt ", format);
  // A list that is set but empty leaves out the fact chunk too.
  if (spec.extraChunks) {
    for (const WaveChunk& chunk : *spec.extraChunks) {
      PutChunk(body, std::string_view(chunk.id.data(), chunk.id.size()), chunk.data);
    }
  } else {
    std::vector<uint8_t> fact;
    // Only whole blocks count: three of 1012 samples give 3036.
    const std::size_t blocks = spec.blockAlign == 0 ? 0 : spec.data.size() / spec.blockAlign;
    Put32(fact, static_cast<uint32_t>(blocks * spec.samplesPerBlock));
    PutChunk(body, "fact", fact);
  }
  PutId(body, "data");
  Put32(body, spec.dataSize.value_or(static_cast<uint32_t>(spec.data.size())));
  body.insert(body.end(), spec.data.begin(), spec.data.end());

  std::vector<uint8_t> file;
  PutId(file, "RIFF");
  // Covers "WAVE" and all chunks as really written, even where dataSize claims otherwise, but not
  // these first 8 bytes.
  Put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::vector<uint8_t> MakeAdpcmWave(const AdpcmEncoding& encoding) {
  WaveFileSpec spec;
  spec.blockAlign = encoding.blockAlign;
  spec.samplesPerBlock = encoding.samplesPerBlock;
  spec.data = encoding.data;
  return WriteWave(spec);
}

}  // namespace tools
