/*
 * Builds a small team, table, championship and trophy file with synthetic pictures and writes them
 * into one folder. Picture makes a PNG from a computed pattern, the content structures carry those
 * PNGs with fixed field values, and the ContentWriter functions turn each structure into bytes.
 * Nothing is read from disk.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kit/ImageCodec.h"
#include "tools/ContentWriter.h"
#include "tools/FuzzSeeds.h"

namespace tools {
namespace {

ContentPicture Picture(const std::string& name, int32_t width, int32_t height, uint8_t alpha) {
  image_codec::RgbaImage image{width, height, {}};
  for (int32_t i = 0; i < width * height; ++i) {
    // Red steps by 37 a pixel and wraps at 256, so pixel 6 has 222 and pixel 7 has 3; neighbours
    // differ while alpha stays constant.
    image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(i * 37), 90, 200, alpha});
  }
  return {name, image_codec::EncodePng(image)};
}

TeamContent SeedTeam(bool alphaSheet) {
  TeamContent team;
  const char* names[4] = {"T picture", "T small", "T flag", "T figures"};
  for (int i = 0; i < 4; ++i) team.pictures[static_cast<std::size_t>(i)] = Picture(names[i], 3, 2, 128);
  if (alphaSheet) team.figureAlpha = Picture("T alpha", 2, 2, 255);
  team.kind = alphaSheet ? 2 : 1;
  team.skills = {4, 0, 10};
  team.name = "Seed \xE9quipe";
  team.code = "SED";
  return team;
}

}  // namespace

bool WriteContentSeeds(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;

  TableContent table{Picture("P field", 4, 4, 255), Picture("P rods", 6, 1, 100),
                     Picture("P preview", 3, 3, 50), 98, 110, "Seed table"};
  ChampionshipContent championship;
  const char* names[4] = {"C picture", "C cup", "C cup won", "C trophy"};
  for (int i = 0; i < 4; ++i) championship.pictures[static_cast<std::size_t>(i)] = Picture(names[i], 2, 3, 200);
  championship.name = "Cup";
  championship.teamCount = 36;
  championship.bonusTeamFile = "SED_TEAM.DAT";
  // An exact file name, a name with wildcard characters and an empty name.
  championship.teamFiles = {"SED_TEAM.DAT", "?ED_*", ""};
  championship.tableFiles = {"SED_TABLE.DAT"};

  // The trophy file is plain records laid end to end. They reuse the championship's PNGs, so this
  // has to follow the loop that fills the pictures.
  std::vector<uint8_t> trophies = WriteTrophyRecord(u"Cup", u"C trophy", championship.pictures[3].png);
  const std::vector<uint8_t> second = WriteTrophyRecord(u"Other", u"C other", championship.pictures[0].png);
  trophies.insert(trophies.end(), second.begin(), second.end());

  // The chain stops at the first failed write; files written before it stay in the folder.
  return WriteBytesToFile(folder / "team.dat", WriteTeamFile(SeedTeam(false))) &&
         WriteBytesToFile(folder / "team_alpha.dat", WriteTeamFile(SeedTeam(true))) &&
         WriteBytesToFile(folder / "table.dat", WriteTableFile(table)) &&
         WriteBytesToFile(folder / "championship.dat", WriteChampionshipFile(championship)) &&
         WriteBytesToFile(folder / "trophies.dat", trophies);
}

}  // namespace tools
