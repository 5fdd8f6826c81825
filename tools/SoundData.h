#pragma once
// The game's sound files: "sfx.dat" with the six effects as RIFF/WAVE files at
// the offsets the game loads them from (sound::kEffectClips; zeros before and
// between them), and "music.dat" with the looping tune at offset 0.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "sound/SoundId.h"

namespace tools {

// The effect's RIFF/WAVE file (empty for the music).
std::vector<uint8_t> BuildEffectWave(sound::SoundId id);
// Empty when an effect does not fit before the next one's offset.
std::vector<uint8_t> BuildSfxFile();
std::vector<uint8_t> BuildMusicFile();

// Writes folder/sfx.dat and folder/music.dat; false on failure.
bool WriteSoundData(const std::filesystem::path& folder);

}  // namespace tools
