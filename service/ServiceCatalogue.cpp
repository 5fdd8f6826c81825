/*
 * Builds the service's stock of content items from a folder on disk and answers lookups by kind
 * and code. Load gathers the dates first, then walks the layout table kind by kind: matching files
 * are sorted, read whole, named from the record at their end and handed to Add. Find and FindFile
 * return pointers into the lists that Add fills, so take them again after an Add.
 */
#include "service/ServiceCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>

#include "content/ChampionshipFile.h"
#include "content/TableFile.h"
#include "content/TeamFile.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace service {
namespace {

struct KindLayout {
  ItemKind kind;
  const char* folder;
  const char* pattern;
  // Must be the kSize that ReadRecord parses for the same kind, because its size check relies on
  // it.
  std::size_t recordSize;
};

constexpr KindLayout kLayouts[] = {
    {ItemKind::kTeam, "Teams", "???_TEAM.DAT", TeamRecord::kSize},
    {ItemKind::kTable, "Tables", "???_TABLE.DAT", TableRecord::kSize},
    {ItemKind::kChampionship, "Champs", "???_CHAMP.DAT", ChampionshipRecord::kSize},
};

template <std::size_t N>
std::string TextOf(const std::array<uint8_t, N>& field) {
  // Without a NUL in the field, find gives field.end() and the text is all N bytes.
  const auto end = std::find(field.begin(), field.end(), uint8_t{0});
  return std::string(field.begin(), end);
}

// A file name of a championship's list: up to its NUL, ended by a byte of
// 0x80 or more in the first place.
template <std::size_t N>
void AppendNames(const std::array<std::array<uint8_t, 64>, N>& names, std::vector<std::string>& out) {
  for (const auto& name : names) {
    // A NUL in the first place ends the list too, so unused entries add no empty names.
    if (name[0] == 0 || name[0] >= 0x80) break;
    out.push_back(TextOf(name));
  }
}

bool ReadWhole(const std::filesystem::path& path, std::string& bytes) {
  // Binary mode keeps line ends untranslated; ReadRecord needs the bytes as they lie in the file.
  // An empty file still gives true and is refused there by its size.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The name (and a championship's lists) from the trailer record at the end.
bool ReadRecord(const KindLayout& layout, CatalogueItem& item) {
  // Keeps end minus the record size inside the buffer for the spans below.
  if (item.bytes.size() < 256 + layout.recordSize) return false;
  const auto* end = reinterpret_cast<const uint8_t*>(item.bytes.data() + item.bytes.size());
  switch (layout.kind) {
    case ItemKind::kTeam:
      item.name = TextOf(TeamRecord::Parse(std::span<const uint8_t, TeamRecord::kSize>(end - TeamRecord::kSize, TeamRecord::kSize)).name);
      break;
    case ItemKind::kTable:
      item.name = TextOf(TableRecord::Parse(std::span<const uint8_t, TableRecord::kSize>(end - TableRecord::kSize, TableRecord::kSize)).name);
      break;
    case ItemKind::kChampionship: {
      const ChampionshipRecord record = ChampionshipRecord::Parse(
          std::span<const uint8_t, ChampionshipRecord::kSize>(end - ChampionshipRecord::kSize, ChampionshipRecord::kSize));
      item.name = TextOf(record.name);
      AppendNames(record.teamFiles, item.teamFiles);
      AppendNames(record.tableFiles, item.tableFiles);
      break;
    }
  }
  // A name cannot break a list row.
  std::erase_if(item.name, [](char ch) { return ch == '\r' || ch == '\n'; });
  return true;
}

// Ignores case; texts of different lengths are unequal. The casts are needed because toupper is
// undefined for a negative char.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y)); });
}

}  // namespace

// Adds to what the catalogue already holds, so a second folder extends the first.
void ServiceCatalogue::Load(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  std::map<std::string, std::array<int, 3>> dates;
  std::ifstream list(folder / "catalogue.txt");
  for (std::string line; std::getline(list, line);) {
    char code[4] = {};
    int year = 0, month = 0, day = 0;
    // All four parts must be read: "ABC 2024-05-08" gives 2024, 5, 8, while a four-character code
    // stops the scan after the first part. A later line for the same code replaces the earlier
    // one.
    if (std::sscanf(line.c_str(), "%3s %d-%d-%d", code, &year, &month, &day) == 4) dates[code] = {year, month, day};
  }
  for (const KindLayout& layout : kLayouts) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With the error argument a missing subfolder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder / layout.folder, error)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && platform::MatchesWildcard(platform::Utf8ToUtf16(layout.pattern), platform::Utf8ToUtf16(name))) {
        files.push_back(entry.path());
      }
    }
    // Directory order is unspecified; sorting makes the item order, and so Find's first match,
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
      CatalogueItem item;
      item.kind = layout.kind;
      // "ABC_TEAM.DAT" gives "ABC".
      item.code = path.filename().string().substr(0, 3);
      if (!ReadWhole(path, item.bytes) || !ReadRecord(layout, item)) continue;
      if (const auto date = dates.find(item.code); date != dates.end()) {
        item.year = date->second[0];
        item.month = date->second[1];
        item.day = date->second[2];
      }
      Add(std::move(item));
    }
  }
}

void ServiceCatalogue::Add(CatalogueItem item) { items_[item.kind].push_back(std::move(item)); }

const std::vector<CatalogueItem>& ServiceCatalogue::Items(ItemKind kind) const {
  // Static, so the returned reference outlives the call; a const method cannot create the missing
  // list.
  static const std::vector<CatalogueItem> kNone;
  const auto found = items_.find(kind);
  return found == items_.end() ? kNone : found->second;
}

const CatalogueItem* ServiceCatalogue::Find(ItemKind kind, std::string_view code) const {
  for (const CatalogueItem& item : Items(kind)) {
    if (SameName(item.code, code)) return &item;
  }
  return nullptr;
}

// Just the first three characters are looked up: "abc_team.dat" finds the team "ABC", whatever
// follows the code.
const CatalogueItem* ServiceCatalogue::FindFile(ItemKind kind, std::string_view fileName) const {
  if (fileName.size() < 3) return nullptr;
  const CatalogueItem* item = Find(kind, fileName.substr(0, 3));
  return item;
}

}  // namespace service
