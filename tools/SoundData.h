#pragma once
// The game's sound files: "sfx.dat" with the six effects as RIFF/WAVE files at
// their fixed offsets (zeros before and between them), and "music.dat" with
// the looping tune at offset 0.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tools {

// Where effect id k + 1 starts in "sfx.dat"; each must end before the next.
inline constexpr std::array<uint32_t, 6> kEffectOffsets = {288, 13694, 57820, 58938, 61080, 62710};

// The effect's RIFF/WAVE file (empty for an id outside 1..6).
std::vector<uint8_t> BuildEffectWave(int id);
// Empty when an effect does not fit before the next one's offset.
std::vector<uint8_t> BuildSfxFile();
std::vector<uint8_t> BuildMusicFile();

// Writes folder/sfx.dat and folder/music.dat; false on failure.
bool WriteSoundData(const std::filesystem::path& folder);

}  // namespace tools
