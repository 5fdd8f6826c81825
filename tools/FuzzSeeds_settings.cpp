/*
 * Writes three settings files: the default image, its first 100 bytes, and an image with filled
 * lists and extreme numbers followed by extra bytes. The values are set in a SettingsBlocks
 * structure and EncodeImage lays them out, so the seeds follow the layout code when it changes.
 */
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

#include "settings/SettingsLayout.h"
#include "tools/FuzzSeeds.h"

namespace tools {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Image(const SettingsBlocks& blocks) {
  // The span has a fixed extent, so the vector must have exactly this size before it is wrapped.
  Bytes image(kSettingsFileSize);
  settings_layout::EncodeImage(blocks, std::span<uint8_t, kSettingsFileSize>(image));
  return image;
}

template <std::size_t N>
void Fill(std::array<char16_t, N>& text, char16_t first) {
  for (std::size_t i = 0; i < N; ++i) text[i] = static_cast<char16_t>(first + i % 7);
}

// Every list full, every text filling its field, and values beyond their
// ranges, with bytes after the image.
Bytes FullImage() {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Starts from the structure's initial values; fields not assigned below keep them.
  auto blocks = std::make_unique<SettingsBlocks>();
  blocks->controlOptions = {5, -1, 99, -7};
  blocks->gameplayOptions = {3, kMax};
  blocks->soundOptions = {-1, 6};
  // Fills the arrays to the last element, again without a terminator.
  blocks->account.name.fill('N');
  blocks->account.email.fill('E');
  SavedChampionship& c = blocks->championship;
  c.saved = 1;
  Fill(c.championshipPath, u'C');
  c.teamCount = {1000, -5, 9, 10};
  c.pairingIndex = {kMax, -2, 0, 99};
  for (SettingsPath& path : c.rowPath) Fill(path, u'R');
  c.knockoutStarted = 1;
  c.knockoutLevel = 99;
  for (SettingsPath& path : c.quarterFinalPath) Fill(path, u'Q');
  for (UnlockedName& name : blocks->unlockedTeams.names) Fill(name, u'U');
  TeamStats& stats = blocks->teamStats;
  for (std::size_t i = 0; i < stats.path.size(); ++i) {
    // The first letter changes with the entry and repeats after 26, so entry 26 has the same path
    // as entry 0.
    Fill(stats.path[i], static_cast<char16_t>(u'A' + i % 26));
    Fill(stats.code[i], u'X');
    stats.minutes[i] = 59;
    // The largest int32_t, where adding one more would overflow.
    stats.hours[i] = stats.matches[i] = stats.wins[i] = stats.goalsFor[i] = kMax;
  }
  OnlineScoreList& scores = blocks->onlineScores;
  for (std::size_t i = 0; i < scores.championshipCode.size(); ++i) {
    Fill(scores.championshipCode[i], static_cast<char16_t>(u'A' + i));
    Fill(scores.teamCode[i], u'T');
    scores.wins[i] = kMax;
  }
  Bytes image = Image(*blocks);
  // Must come after encoding, as the image itself has a fixed size; the file ends up 100 bytes
  // longer.
  image.resize(image.size() + 100, 0xEE);
  return image;
}

bool WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

bool WriteSettingsSeeds(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  // The temporary blocks live until the end of this statement, and Image returns its own bytes.
  const Bytes defaults = Image(*std::make_unique<SettingsBlocks>());
  // Needs an image of at least 100 bytes; the cut ignores field boundaries.
  const Bytes shortFile(defaults.begin(), defaults.begin() + 100);
  return WriteBytes(folder / "default.cfg", defaults) &&
         WriteBytes(folder / "short.cfg", shortFile) &&
         WriteBytes(folder / "full.cfg", FullImage());
}

}  // namespace tools
