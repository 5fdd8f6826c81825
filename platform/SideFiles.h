#pragma once
// The temporary files the game writes beside the files it keeps, and the
// start-up sweep that removes those a killed copy left behind. Their names are
// made and recognised here only, so that the two cannot drift apart:
//
//   "<kept name>.new-<pid>-<counter>-<attempt>"  a new "rodster.cfg" or
//                                                "trophies.dat" being written
//   ".<content name>.<pid>-<counter>.part"       a download being received
//
// <pid> is the writer's process id; each number is decimal.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The side file for a new copy of kept, in kept's folder; attempt counts the
// tries at a name no one else uses.
std::filesystem::path SideFilePath(const std::filesystem::path& kept, unsigned attempt);

// The temporary file of a download beside its final place (device paths, '\'
// separators). Its leading dot keeps it out of every list scan.
std::u16string DownloadTemporaryPath(std::u16string_view finalPath);

// True for a file name (no folder) of one of the two forms above.
bool IsLeftoverSideFileName(std::string_view name);

// Removes the leftovers of killed saves and downloads: in the program folder
// and in each of the named folders in it (device form, "Teams\"), every
// regular file whose name has one of the two forms and whose writer no longer
// runs. Only for a copy that holds the game folder, so that no other copy
// writes there. A named folder that is a link is not entered, and nothing but
// regular files is removed.
void RemoveLeftoverSideFiles(std::span<const std::u16string_view> folders);

}  // namespace platform
