#pragma once
// The game's own default content: ordinary and bonus teams with their
// pictures and figure sheets in their colours, tables with their playfields,
// rod bars and previews, and championships with their cups and trophies.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct ContentFileBytes {
  std::string folder;    // "Teams", "Tables" or "Champs"
  std::string fileName;  // "ABC_TEAM.DAT"
  std::vector<uint8_t> bytes;
};

// Every default content file. 0, or nonzero when the font file is missing
// or the catalogue breaks a rule of the formats (a text too long, a block
// name used twice or of the pack's own form).
int MakeDefaultContent(std::vector<ContentFileBytes>& files);

// Writes them into gameFolder/Teams, Tables and Champs, made when missing.
// Other files in those folders are left alone.
int WriteDefaultContent(const std::filesystem::path& gameFolder);

}  // namespace tools
