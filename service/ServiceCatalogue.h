#pragma once
// What the service offers: the content files of a catalogue folder laid out
// as the game's (Teams\, Tables\, Champs\), with the names read from their
// trailer records, and the closing dates of online championships from the
// folder's "catalogue.txt" ("CODE YYYY-MM-DD" a line).
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace service {

enum class ItemKind { kTeam, kTable, kChampionship };

struct CatalogueItem {
  ItemKind kind = ItemKind::kTeam;
  std::string code;  // three characters
  std::string name;  // 8-bit text, as in the file
  std::string bytes; // the whole file
  int year = 0;      // championships: the closing date, 0-0-0 offline
  int month = 0;
  int day = 0;
  std::vector<std::string> teamFiles;   // championships: "ABC_TEAM.DAT", ...
  std::vector<std::string> tableFiles;
};

class ServiceCatalogue {
 public:
  // Reads every content file of the folder; files that do not read are
  // passed over. An empty path gives an empty catalogue.
  void Load(const std::filesystem::path& folder);
  void Add(CatalogueItem item);

  const std::vector<CatalogueItem>& Items(ItemKind kind) const;
  // nullptr when the catalogue has no such code of that kind.
  const CatalogueItem* Find(ItemKind kind, std::string_view code) const;
  // The item behind a file name of a championship ("ABC_TEAM.DAT").
  const CatalogueItem* FindFile(ItemKind kind, std::string_view fileName) const;

 private:
  std::map<ItemKind, std::vector<CatalogueItem>> items_;
};

}  // namespace service
