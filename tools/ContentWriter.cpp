/*
 * Serialises teams, tables, championships and trophy records into byte vectors and puts such bytes
 * on disk. Each public writer first checks its texts against their fields and returns an empty
 * vector on a misfit, then appends to one Bytes buffer in file order. A content file is a 256-byte
 * header, its picture blocks and a fixed-size record; a trophy record has no header. The helpers
 * that emit fields don't check lengths themselves, so the checks must come first.
 */
#include "tools/ContentWriter.h"

#include <algorithm>
#include <fstream>

namespace tools {
namespace {

constexpr std::size_t kHeaderSize = 256;
constexpr std::size_t kKindOffset = 15;
constexpr std::size_t kBlockNameSize = 128;
constexpr std::size_t kTextSize = 64;
constexpr std::size_t kTeamEntries = 128;
constexpr std::size_t kTableEntries = 24;
// Fills unused name space of a championship's lists; any byte of 0x80 or
// more ends a name and, first in an entry, the list.
constexpr uint8_t kListFiller = 0xFF;
// Bytes 0..14 of the header: not read by the game.
constexpr std::string_view kHeaderText = "RODSTER CONTENT";

class Bytes {
 public:
  // Little-endian whatever the host: 300 becomes 2C 01 00 00, and -1 becomes FF FF FF FF.
  void Int32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
  }
  // The text, then filler up to the field's size.
  void Text(std::string_view text, std::size_t field, uint8_t filler = 0) {
    for (const char ch : text) out_.push_back(static_cast<uint8_t>(ch));
    // The subtraction is unsigned, so a text longer than the field would wrap to a huge count;
    // callers must have checked the length.
    out_.insert(out_.end(), field - text.size(), filler);
  }
  void Raw(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  // Low byte first, padded with zero characters; a text longer than chars would be cut here
  // without notice.
  void Wide(std::u16string_view text, std::size_t chars) {
    for (std::size_t i = 0; i < chars; ++i) {
      const char16_t ch = i < text.size() ? text[i] : u'\0';
      out_.push_back(static_cast<uint8_t>(ch));
      out_.push_back(static_cast<uint8_t>(ch >> 8));
    }
  }
  // Moves the buffer out, so it comes last, after every field has been appended.
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

void Header(Bytes& out, char kind) {
  std::array<uint8_t, kHeaderSize> header{};
  std::copy(kHeaderText.begin(), kHeaderText.end(), header.begin());
  header[kKindOffset] = static_cast<uint8_t>(kind);
  out.Raw(header);
}

// Strictly less, so that at least one zero byte of padding ends the name.
bool FitsBlockName(const ContentPicture& picture) { return picture.name.size() < kBlockNameSize; }

// 128 bytes of name, 4 of size, then the PNG unpadded, so the next block starts 132 + size bytes
// after this one.
void Block(Bytes& out, const ContentPicture& picture) {
  out.Text(picture.name, kBlockNameSize);
  out.Int32(static_cast<int32_t>(picture.png.size()));
  out.Raw(picture.png);
}

// A NUL-terminated record text.
bool FitsText(std::string_view text) { return text.size() < kTextSize; }

// A list entry: every byte below 0x80, so that only the filler ends it.
bool FitsEntry(std::string_view name) {
  // A full 64 bytes is allowed here, unlike in FitsText: such an entry has no terminator. The cast
  // matters where char is signed, as bytes from 0x80 up would compare as negative.
  return name.size() <= kTextSize &&
         std::none_of(name.begin(), name.end(), [](char ch) { return static_cast<uint8_t>(ch) >= 0x80; });
}

// Always writes capacity * 64 bytes, which keeps whatever follows at a fixed offset.
// "AML_TEAM.DAT" becomes 12 characters, a NUL and 51 filler bytes; an empty list is filler
// throughout.
void Entries(Bytes& out, const std::vector<std::string>& names, std::size_t capacity) {
  for (std::size_t i = 0; i < capacity; ++i) {
    if (i >= names.size()) {
      out.Text({}, kTextSize, kListFiller);
      continue;
    }
    // An empty name keeps its NUL, so that it is an empty name and not the
    // end of the list.
    const std::string& name = names[i];
    const std::string terminated = name.size() < kTextSize ? name + '\0' : name;
    out.Text(terminated, kTextSize, kListFiller);
  }
}

}  // namespace

std::vector<uint8_t> WriteTeamFile(const TeamContent& team) {
  if (!FitsText(team.name) || team.code.size() != 3) return {};
  if (!std::all_of(team.pictures.begin(), team.pictures.end(), FitsBlockName)) return {};
  if (team.figureAlpha && !FitsBlockName(*team.figureAlpha)) return {};
  Bytes out;
  Header(out, '1');
  for (const ContentPicture& picture : team.pictures) Block(out, picture);
  // Without this block the record directly follows the fourth picture.
  if (team.figureAlpha) Block(out, *team.figureAlpha);
  // The record is 84 bytes: 4 for the kind, 12 for the skills, 64 for the name, 3 for the code and
  // 1 of padding.
  out.Int32(team.kind);
  for (const int32_t skill : team.skills) out.Int32(skill);
  out.Text(team.name, kTextSize);
  out.Text(team.code, 3);
  out.Text({}, 1);  // padding; nothing may follow the record
  return out.Take();
}

std::vector<uint8_t> WriteTableFile(const TableContent& table) {
  if (!FitsText(table.name) || !FitsBlockName(table.playfield) || !FitsBlockName(table.rods) ||
      !FitsBlockName(table.preview)) {
    return {};
  }
  Bytes out;
  Header(out, '2');
  Block(out, table.playfield);
  Block(out, table.rods);
  Block(out, table.preview);
  out.Int32(table.friction);
  out.Int32(table.speed);
  out.Text(table.name, kTextSize);
  return out.Take();
}

std::vector<uint8_t> WriteChampionshipFile(const ChampionshipContent& championship) {
  const auto& c = championship;
  // The list sizes are checked too, since Entries would silently drop names beyond its capacity.
  if (!FitsText(c.name) || !FitsText(c.bonusTeamFile) || c.teamFiles.size() > kTeamEntries ||
      c.tableFiles.size() > kTableEntries ||
      !std::all_of(c.teamFiles.begin(), c.teamFiles.end(), FitsEntry) ||
      !std::all_of(c.tableFiles.begin(), c.tableFiles.end(), FitsEntry) ||
      !std::all_of(c.pictures.begin(), c.pictures.end(), FitsBlockName)) {
    return {};
  }
  Bytes out;
  Header(out, '3');
  for (const ContentPicture& picture : c.pictures) Block(out, picture);
  out.Int32(c.difficulty);
  out.Int32(c.matchLength);
  out.Int32(c.reserved);
  out.Text(c.name, kTextSize);
  out.Int32(c.teamCount);
  out.Text(c.bonusTeamFile, kTextSize);
  Entries(out, c.teamFiles, kTeamEntries);
  Entries(out, c.tableFiles, kTableEntries);
  return out.Take();
}

std::vector<uint8_t> WriteTrophyRecord(std::u16string_view championshipName,
                                       std::u16string_view imageName, std::span<const uint8_t> png) {
  constexpr std::size_t kNameChars = 64;
  constexpr std::size_t kImageNameChars = 128;
  // Names may fill their fields completely, and then no zero character ends them.
  if (championshipName.size() > kNameChars || imageName.size() > kImageNameChars) return {};
  Bytes out;
  out.Wide(championshipName, kNameChars);
  out.Wide(imageName, kImageNameChars);
  out.Int32(static_cast<int32_t>(png.size()));
  out.Raw(png);
  return out.Take();
}

bool WriteBytesToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing before the test brings out errors in buffered writes; a failed open also ends up here
  // as false.
  return static_cast<bool>(file.flush());
}

bool AppendBytesToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  // Appending keeps the records already there, and creates the file when there is none.
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace tools
