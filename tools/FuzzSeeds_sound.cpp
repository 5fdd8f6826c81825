/*
 * Collects WAVE files in memory and then writes them into the wave subfolder. One is a built
 * effect; three share the same small ADPCM blocks and vary the format chunk, the extra chunks or
 * the coefficient pairs; the last is PCM. Block and SmallBlocks make the sample data, and
 * WriteWave adds the file structure around it.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/FuzzSeeds.h"
#include "tools/SoundData.h"
#include "tools/WaveWriter.h"

namespace tools {
namespace {

// A mono ADPCM block: the predictor, three 16-bit values with the low byte first, then the codes.
// The header takes 7 bytes; -1000 is stored as 18 FC. The final resize pads with zeros, or cuts
// codes that exceed the size.
std::vector<uint8_t> Block(uint8_t predictor, int16_t delta, int16_t sample1, int16_t sample2,
                           std::vector<uint8_t> codes, std::size_t size) {
  std::vector<uint8_t> block = {predictor};
  for (const int16_t value : {delta, sample1, sample2}) {
    block.push_back(static_cast<uint8_t>(value & 0xFF));
    block.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  block.insert(block.end(), codes.begin(), codes.end());
  block.resize(size, 0);
  return block;
}

// A small file of 9-byte blocks with a partial one at the end.
WaveFileSpec SmallBlocks() {
  WaveFileSpec spec;
  spec.blockAlign = 9;
  // Two samples stand in the header, and the two code bytes hold four more at 4 bits each.
  spec.samplesPerBlock = 6;
  // One block for each predictor from 0 to 6, 63 bytes in total.
  for (uint8_t predictor = 0; predictor < 7; ++predictor) {
    const std::vector<uint8_t> block = Block(predictor, 300, 1000, -1000, {0x7F, 0x81}, 9);
    spec.data.insert(spec.data.end(), block.begin(), block.end());
  }
  // Three bytes are less than a block's 7-byte header.
  spec.data.insert(spec.data.end(), {1, 2, 3});
  return spec;
}

}  // namespace

bool WriteSoundSeeds(const std::filesystem::path& folder) {
  const std::filesystem::path wave = folder / "wave";
  std::error_code error;
  std::filesystem::create_directories(wave, error);
  if (error) return false;

  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  seeds.emplace_back("click.wav", BuildEffectWave(sound::SoundId::kClick));
  seeds.emplace_back("small.wav", WriteWave(SmallBlocks()));
  WaveFileSpec longFormat = SmallBlocks();
  longFormat.formatSize = 82;
  longFormat.extraChunks = std::vector<WaveChunk>{{{'L', 'I', 'S', 'T'}, {'I', 'N', 'F', 'O'}}};
  seeds.emplace_back("long_format.wav", WriteWave(longFormat));
  WaveFileSpec ownPairs = SmallBlocks();
  // Seven pairs, so each predictor in the blocks has one; the third holds both int16_t extremes.
  ownPairs.coefficients = {{128, 0}, {-512, 256}, {32767, -32768}, {0, 0}, {1, 1}, {-1, -1}, {400, -100}};
  // One fewer than the six samples that a 9-byte block holds.
  ownPairs.samplesPerBlock = 5;
  seeds.emplace_back("own_pairs.wav", WriteWave(ownPairs));
  WaveFileSpec pcm;
  // Tag 1 is PCM. Each 2-byte block is one 16-bit sample, so the eight data bytes make four.
  pcm.formatTag = 1;
  pcm.bitsPerSample = 16;
  pcm.blockAlign = 2;
  pcm.formatSize = 16;
  pcm.data = {0, 1, 2, 3, 4, 5, 6, 7};
  seeds.emplace_back("pcm.wav", WriteWave(pcm));

  for (const auto& [name, bytes] : seeds) {
    std::ofstream file(wave / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) return false;
  }
  return true;
}

}  // namespace tools
