#pragma once
// Where a sound file lies: a name that begins with '\' is a full path already;
// any other name lies in the program's folder.
#include <cstddef>
#include <string>
#include <string_view>

namespace sound {

// Paths of this many characters or more are not supported.
inline constexpr std::size_t kSoundPathCapacity = 512;

// The device path of the sound file, or empty when there is none (no program
// folder, or a path too long).
std::u16string MakeSoundFilePath(std::u16string_view name);

}  // namespace sound
