#pragma once
// The program's own path in the device's form (folders separated by '\'), and
// the paths built from it. File names in the formats keep their backslashes;
// ToHostPath turns them into paths of this machine.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Full path of the program file with '\' separators, e.g. "\opt\rodster\rodster".
// By default the running executable's; empty when there is no program folder.
std::u16string ProgramPath();

// Tests (and tools) put the program somewhere else. An empty folder means that
// the program has no folder: its path then holds no '\'.
void SetProgramFolder(const std::filesystem::path& folder);
// Back to the running executable's folder.
void ResetProgramFolder();

// The program's path cut after its last '\' with name appended ("Teams\A.DAT").
// std::nullopt when the program's path holds no '\'.
std::optional<std::u16string> PathInProgramFolder(std::u16string_view name);

// A device path ('\' separators; "\a\b" absolute) as a path of this machine.
std::filesystem::path ToHostPath(std::u16string_view devicePath);

// True for a name used unchanged rather than relative to the program folder:
// one that begins with '\' or with a drive letter, a colon and '\'.
bool IsAbsoluteDevicePath(std::u16string_view name);

}  // namespace platform
