/*
 * Turns synthesised samples into the game's two sound files: samples are encoded as ADPCM, wrapped
 * as RIFF/WAVE, and the effects are laid out at fixed offsets in one file. Failures travel up as
 * empty vectors until WriteSoundData turns them into false.
 */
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
uint16_t EffectBlockAlign(sound::SoundId id) {
  using sound::SoundId;
  return id == SoundId::kStrike || id == SoundId::kListStep || id == SoundId::kClick ? 256
                                                                                    : kDefaultAdpcmBlockAlign;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // If the open failed, write does nothing and the stream stays failed, so the one test below
  // covers both.
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

std::vector<uint8_t> BuildEffectWave(sound::SoundId id) {
  const std::vector<int16_t> samples = SynthesiseEffect(id);
  if (samples.empty()) return {};
  return MakeAdpcmWave(EncodeAdpcm(samples, EffectBlockAlign(id)));
}

std::vector<uint8_t> BuildSfxFile() {
  const auto& effects = sound::kEffectClips;
  std::vector<uint8_t> file(effects.front().offset, 0);
  for (std::size_t index = 0; index < effects.size(); ++index) {
    const std::vector<uint8_t> wave = BuildEffectWave(effects[index].id);
    if (wave.empty()) return {};
    // Offsets must ascend. The check at the end of each round ensures that this resize only pads
    // and never cuts: with offsets 100 and 500, a wave of 380 bytes ends at 480 and gets 20 zeros,
    // while one of 420 ends at 520 and fails the build. The last effect has no limit.
    file.resize(effects[index].offset, 0);
    file.insert(file.end(), wave.begin(), wave.end());
    if (index + 1 < effects.size() && file.size() > effects[index + 1].offset) return {};
  }
  return file;
}

std::vector<uint8_t> BuildMusicFile() { return MakeAdpcmWave(EncodeAdpcm(SynthesiseMusic())); }

bool WriteSoundData(const std::filesystem::path& folder) {
  const std::vector<uint8_t> effects = BuildSfxFile();
  if (effects.empty()) return false;
  std::error_code error;
  // The error is not tested here, because without the folder the writes below fail.
  std::filesystem::create_directories(folder, error);
  return WriteBytes(folder / "sfx.dat", effects) && WriteBytes(folder / "music.dat", BuildMusicFile());
}

}  // namespace tools
