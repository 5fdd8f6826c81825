#pragma once
// The program folder of a fuzz target: one per process, memory-backed where
// the machine has /dev/shm, since the readers under test work on real files.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/ProgramFolder.h"

inline const std::filesystem::path& FuzzProgramFolder(std::string_view target) {
  static const std::filesystem::path folder = [target] {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::filesystem::path path = base / (std::string(target) + "_" + std::to_string(::getpid()));
    platform::SetProgramFolder(path);
    return path;
  }();
  return folder;
}
