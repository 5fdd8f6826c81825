#pragma once
// A catalogue for the loopback online service beyond the default content:
// teams, tables and championships of codes the game does not ship, made
// from the default files in other colours and under other names, and
// "catalogue.txt" with the closing dates of the online championships.
#include <filesystem>

namespace tools {

// Writes folder/Teams, Tables, Champs and catalogue.txt. 0, or nonzero when
// the default content cannot be made or a file cannot be written.
int WriteOnlineCatalogue(const std::filesystem::path& folder);

}  // namespace tools
