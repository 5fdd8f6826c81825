#pragma once
// Seed inputs for the pack reader's fuzz target.
#include <filesystem>

namespace tools {

// Writes a few small packs (stored and compressed entries, odd names, an empty
// folder, deep nesting) into the folder, which is created. False on failure.
bool WritePackSeeds(const std::filesystem::path& folder);

}  // namespace tools
