#include "tools/SoundData.h"

#include <algorithm>
#include <fstream>

#include "tools/AdpcmEncoder.h"
#include "tools/EffectSynth.h"
#include "tools/MusicSynth.h"
#include "tools/WaveWriter.h"

namespace tools {
namespace {

// Short effects take small blocks, so little silence pads their last one.
uint16_t EffectBlockAlign(int id) { return id == 3 || id == 4 || id == 5 ? 256 : kDefaultAdpcmBlockAlign; }

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

std::vector<uint8_t> BuildEffectWave(int id) {
  if (id < 1 || id > static_cast<int>(kEffectOffsets.size())) return {};
  return MakeAdpcmWave(EncodeAdpcm(SynthesiseEffect(id), EffectBlockAlign(id)));
}

std::vector<uint8_t> BuildSfxFile() {
  std::vector<uint8_t> file(kEffectOffsets.front(), 0);
  for (std::size_t index = 0; index < kEffectOffsets.size(); ++index) {
    const std::vector<uint8_t> wave = BuildEffectWave(static_cast<int>(index) + 1);
    if (wave.empty()) return {};
    file.resize(kEffectOffsets[index], 0);
    file.insert(file.end(), wave.begin(), wave.end());
    if (index + 1 < kEffectOffsets.size() && file.size() > kEffectOffsets[index + 1]) return {};
  }
  return file;
}

std::vector<uint8_t> BuildMusicFile() { return MakeAdpcmWave(EncodeAdpcm(SynthesiseMusic())); }

bool WriteSoundData(const std::filesystem::path& folder) {
  const std::vector<uint8_t> effects = BuildSfxFile();
  if (effects.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return WriteBytes(folder / "sfx.dat", effects) && WriteBytes(folder / "music.dat", BuildMusicFile());
}

}  // namespace tools
