#pragma once
// Writes team, table and championship files and trophy records in the
// game's formats. Texts are bytes of the 8-bit code page. The writer writes
// what it is given, odd names included, so that tests can make broken files
// on purpose; it refuses only what does not fit a field.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// One named picture block: the cache name and the PNG bytes.
struct ContentPicture {
  std::string name;  // at most 127 bytes
  std::vector<uint8_t> png;
};

struct TeamContent {
  // Team picture, small picture, flag, figure sheet.
  std::array<ContentPicture, 4> pictures;
  std::optional<ContentPicture> figureAlpha;  // block 5
  int32_t kind = 1;                           // 1 ordinary, 2 bonus
  std::array<int32_t, 3> skills{};            // goalie, defence, attack rods
  std::string name;                           // at most 63 bytes
  std::string code;                           // exactly 3 bytes
};

struct TableContent {
  ContentPicture playfield;
  ContentPicture rods;
  ContentPicture preview;
  int32_t friction = 100;  // percent
  int32_t speed = 100;     // percent
  std::string name;        // at most 63 bytes
};

struct ChampionshipContent {
  // Chooser picture, cup, cup with champion, trophy.
  std::array<ContentPicture, 4> pictures;
  int32_t difficulty = 3;   // 0..2, 3 the player's option
  int32_t matchLength = 3;  // 0 5, 1 10, 2 20 minutes, 3 the player's option
  int32_t reserved = 0;
  std::string name;  // at most 63 bytes
  int32_t teamCount = 8;
  std::string bonusTeamFile;  // at most 63 bytes
  // File names without folder, each at most 64 bytes below 0x80; no entries
  // means every team (every table).
  std::vector<std::string> teamFiles;   // at most 128
  std::vector<std::string> tableFiles;  // at most 24
};

// The file's bytes; empty when a text does not fit its field.
std::vector<uint8_t> WriteTeamFile(const TeamContent& team);
std::vector<uint8_t> WriteTableFile(const TableContent& table);
std::vector<uint8_t> WriteChampionshipFile(const ChampionshipContent& championship);

// One record of "trophies.dat": the championship's name (at most 64) and the
// picture's cache name (at most 128) as 16-bit characters, then the PNG.
// Empty when a text does not fit.
std::vector<uint8_t> WriteTrophyRecord(std::u16string_view championshipName,
                                       std::u16string_view imageName, std::span<const uint8_t> png);

bool WriteBytesToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
bool AppendBytesToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace tools
