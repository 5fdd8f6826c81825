/*
 * Turns a sound's name into a path; the length limit holds for full paths too, so 511 characters
 * pass and 512 give an empty result.
 */
#include "sound/SoundFilePath.h"

#include <optional>

#include "platform/ProgramFolder.h"

namespace sound {

std::u16string MakeSoundFilePath(std::u16string_view name) {
  std::u16string path;
  if (!name.empty() && name.front() == u'\\') {
    path = name;
  } else {
    std::optional<std::u16string> inFolder = platform::PathInProgramFolder(name);
    if (!inFolder) return {};
    path = std::move(*inFolder);
  }
  if (path.size() >= kSoundPathCapacity) return {};
  return path;
}

}  // namespace sound
