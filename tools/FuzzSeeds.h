#pragma once
// Small valid inputs from which the fuzz targets start. Each returns false
// when a file cannot be written.
#include <filesystem>

namespace tools {

// A few small packs (stored and compressed entries, odd names, an empty
// folder, deep nesting) into the folder, which is created.
bool WritePackSeeds(const std::filesystem::path& folder);

// PNGs (RGBA, palette with tRNS, grey, 16-bit) and BMPs (24, 8 and 32 bits)
// into folder/image.
bool WriteImageSeeds(const std::filesystem::path& folder);

// Settings files (the defaults, a short one, one with every list full and
// values out of range) into the folder, which is created.
bool WriteSettingsSeeds(const std::filesystem::path& folder);

// RIFF/WAVE files (an effect, small blocks with a partial one, a long format
// with another chunk, the file's own pairs, PCM) into folder/wave.
bool WriteSoundSeeds(const std::filesystem::path& folder);

// Content files (a team with and without its alpha sheet, a table, a
// championship) and a trophy file of two records into the folder, which is
// created.
bool WriteContentSeeds(const std::filesystem::path& folder);

// Service replies, download replies and request bodies into
// folder/online_readers, folder/online_download and folder/online_service.
bool WriteOnlineSeeds(const std::filesystem::path& folder);

// Inputs of the remaining readers, one subfolder each: folder_search
// (pattern and name), fonts (a kit-font and a glyph-font sheet), sfx (the
// default "sfx.dat") and instance (single-instance messages).
bool WriteReaderSeeds(const std::filesystem::path& folder);

}  // namespace tools
