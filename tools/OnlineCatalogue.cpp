/*
 * Makes new team, table and championship files by taking default content files apart, turning the
 * colours of their pictures and writing them back under new codes and names. WriteOnlineCatalogue
 * builds the defaults in memory, groups them by folder, then passes each entry through Split,
 * Recolour, a file writer and Save. Teams and tables come first because the online cup lists the
 * file names gathered while saving them. A source that cannot be split or a file that cannot be
 * saved ends the run with 1, and files already written stay on disk.
 */
#include "tools/OnlineCatalogue.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kit/ImageCodec.h"
#include "tools/ContentWriter.h"
#include "tools/DefaultContent.h"

namespace tools {
namespace {

constexpr std::size_t kHeaderSize = 256;
constexpr std::size_t kBlockNameSize = 128;

// The pictures and trailer record of a content file.
struct ContentParts {
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<uint8_t> record;
};

// The top byte is widened before its shift, since a value of 128 or more would not fit a signed
// int. Four readable bytes are required.
uint32_t ReadLe32(const uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// Reads a 256-byte header, then blocks of a 128-byte name, a 4-byte size and that many bytes, then
// a record of exactly recordSize. One 1000-byte picture with an 84-byte record makes 256 + 132 +
// 1000 + 84 = 1472 bytes. Pictures are appended, so parts should come in empty; on false it may be
// partly filled.
bool Split(const std::vector<uint8_t>& file, std::size_t recordSize, ContentParts& parts) {
  if (file.size() < kHeaderSize + recordSize) return false;
  std::size_t at = kHeaderSize;
  // At least recordSize bytes remain after at on every pass, which keeps these unsigned
  // subtractions from wrapping.
  while (file.size() - at > recordSize) {
    if (file.size() - at < kBlockNameSize + 4 + recordSize) return false;
    const uint32_t size = ReadLe32(file.data() + at + kBlockNameSize);
    at += kBlockNameSize + 4;
    if (size > file.size() - at - recordSize) return false;
    parts.pictures.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  parts.record.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
  return true;
}

// The picture with its colour channels turned: red to green to blue, turns times.
std::vector<uint8_t> Recolour(const std::vector<uint8_t>& png, int turns) {
  image_codec::RgbaImage image;
  // A picture that cannot be decoded is passed on unchanged instead of failing the run.
  if (image_codec::Decode(png, image) != 0) return png;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    // One turn makes (200, 50, 10) into (10, 200, 50), a second (50, 10, 200), and a third would
    // restore the original. Alpha stays as it is.
    for (int t = 0; t < turns; ++t) {
      const uint8_t red = image.rgba[i];
      image.rgba[i] = image.rgba[i + 2];
      image.rgba[i + 2] = image.rgba[i + 1];
      image.rgba[i + 1] = red;
    }
  }
  return image_codec::EncodePng(image);
}

int32_t RecordInt(const std::vector<uint8_t>& record, std::size_t offset) {
  return static_cast<int32_t>(ReadLe32(record.data() + offset));
}

struct NewTeam {
  const char* code;
  const char* name;
  int from;  // index of the default team it is drawn from
  int turns;
};

constexpr NewTeam kNewTeams[] = {
    {"ONA", "Online Aces", 0, 1},   {"NRV", "Net Rovers", 1, 2},      {"CLK", "Cloud Kings", 2, 1},
    {"SRV", "Server Stars", 3, 2},  {"PKT", "Packet Pumas", 4, 1},    {"STR", "Stream Sprinters", 5, 2},
    {"BYT", "Byte Badgers", 6, 1},  {"PNG", "Ping Panthers", 7, 2},
};

struct NewTable {
  const char* code;
  const char* name;
  // Index among the default tables, in the order MakeDefaultContent delivers them; reordering
  // those changes the source picture set.
  int from;
  int32_t friction;
  int32_t speed;
};

constexpr NewTable kNewTables[] = {
    {"ICE", "Ice Rink", 0, 99, 125},
    {"SND", "Sand Court", 2, 95, 80},
};

// Names in capitals, as the default content has them.
std::string Capitals(std::string text) {
  // toupper is undefined for negative values, hence the unsigned cast.
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// Empty bytes count as a failure and are caught before the disk is touched.
bool Save(const std::filesystem::path& folder, const std::string& sub, const std::string& name,
          const std::vector<uint8_t>& bytes) {
  return !bytes.empty() && WriteBytesToFile(folder / sub / name, bytes);
}

}  // namespace

int WriteOnlineCatalogue(const std::filesystem::path& folder) {
  std::vector<ContentFileBytes> defaults;
  if (MakeDefaultContent(defaults) != 0) return 1;
  std::map<std::string, std::vector<const ContentFileBytes*>> byFolder;
  // The map holds pointers into defaults, which must not grow or go away while the map is in use.
  for (const ContentFileBytes& file : defaults) byFolder[file.folder].push_back(&file);
  std::error_code error;
  for (const char* sub : {"Teams", "Tables", "Champs"}) std::filesystem::create_directories(folder / sub, error);
  if (error) return 1;

  std::vector<std::string> teamFiles;
  for (const NewTeam& entry : kNewTeams) {
    ContentParts parts;
    // A missing folder yields an empty list here, which the size check below turns into a failure.
    const auto& teams = byFolder["Teams"];
    if (teams.size() <= static_cast<std::size_t>(entry.from) || !Split(teams[static_cast<std::size_t>(entry.from)]->bytes, 84, parts) ||
        parts.pictures.size() < 4) {
      return 1;
    }
    TeamContent team;
    for (std::size_t i = 0; i < 4; ++i) {
      team.pictures[i] = {std::string("Team ") + entry.code + " " + std::to_string(i + 1), Recolour(parts.pictures[i], entry.turns)};
    }
    // The fifth picture is optional and is carried over without a colour turn.
    if (parts.pictures.size() > 4) team.figureAlpha = ContentPicture{std::string("Team ") + entry.code + " 5", parts.pictures[4]};
    team.kind = 1;
    // Skills are copied from the source team's record, so a new team plays with the same three
    // values.
    team.skills = {RecordInt(parts.record, 4), RecordInt(parts.record, 8), RecordInt(parts.record, 12)};
    team.name = Capitals(entry.name);
    team.code = entry.code;
    const std::string name = std::string(entry.code) + "_TEAM.DAT";
    if (!Save(folder, "Teams", name, WriteTeamFile(team))) return 1;
    teamFiles.push_back(name);
  }

  std::vector<std::string> tableFiles;
  for (const NewTable& entry : kNewTables) {
    ContentParts parts;
    const auto& tables = byFolder["Tables"];
    if (tables.size() <= static_cast<std::size_t>(entry.from) || !Split(tables[static_cast<std::size_t>(entry.from)]->bytes, 72, parts) ||
        parts.pictures.size() < 3) {
      return 1;
    }
    TableContent table;
    const std::string prefix = std::string("Table ") + entry.code + " ";
    // Playfield and preview take the same single turn so that they match, while the rods keep
    // their colours. Friction and speed come from the entry, not from the source table's record.
    table.playfield = {prefix + "playfield", Recolour(parts.pictures[0], 1)};
    table.rods = {prefix + "rods", parts.pictures[1]};
    table.preview = {prefix + "preview", Recolour(parts.pictures[2], 1)};
    table.friction = entry.friction;
    table.speed = entry.speed;
    table.name = Capitals(entry.name);
    const std::string name = std::string(entry.code) + "_TABLE.DAT";
    if (!Save(folder, "Tables", name, WriteTableFile(table))) return 1;
    tableFiles.push_back(name);
  }

  // An online cup of the new teams and tables, and an offline one of
  // default teams on a new table.
  const auto& championships = byFolder["Champs"];
  ContentParts cupParts;
  // Both cups draw on the first default championship, so its four pictures are split out once.
  if (championships.empty() || !Split(championships.front()->bytes, 9872, cupParts) || cupParts.pictures.size() < 4) return 1;
  struct NewChampionship {
    const char* code;
    const char* name;
    const char* date;
    std::vector<std::string> teams;
    std::vector<std::string> tables;
    int turns;
  };
  // Built after the loops above, because it copies the finished lists of file names.
  const NewChampionship cups[] = {
      {"WEB", "Web Cup", "2027-06-30", teamFiles, tableFiles, 1},
      {"LAN", "Lan Trophy", "0-0-0", {"AML_TEAM.DAT", "ARW_TEAM.DAT", "BLH_TEAM.DAT", "BRB_TEAM.DAT",
                                       "CNH_TEAM.DAT", "CDO_TEAM.DAT", "CBS_TEAM.DAT", "CPF_TEAM.DAT"},
       {"SND_TABLE.DAT"}, 2},
  };
  // A failed open is not tested here: the stream stays in its failed state through the writes, and
  // the final return reports it.
  std::ofstream dates(folder / "catalogue.txt");
  for (const NewChampionship& entry : cups) {
    ChampionshipContent cup;
    const char* parts[] = {"picture", "cup", "cup won", "trophy"};
    for (std::size_t i = 0; i < 4; ++i) {
      cup.pictures[i] = {std::string("Championship ") + entry.code + " " + parts[i], Recolour(cupParts.pictures[i], entry.turns)};
    }
    cup.difficulty = 3;
    cup.matchLength = 3;
    cup.name = Capitals(entry.name);
    // Fixed at eight, matching both team lists above; a list of another length needs this changed
    // too.
    cup.teamCount = 8;
    cup.bonusTeamFile = "GLD_TEAM.DAT";
    cup.teamFiles = entry.teams;
    cup.tableFiles = entry.tables;
    if (!Save(folder, "Champs", std::string(entry.code) + "_CHAMP.DAT", WriteChampionshipFile(cup))) return 1;
    dates << entry.code << ' ' << entry.date << '\n';
  }
  return dates ? 0 : 1;
}

}  // namespace tools
