/*
 * Makes a uniquely named folder, copies the game folder into it, and deletes it again on
 * destruction or when the copy fails. A non-empty path_ marks a folder that this object has to
 * remove.
 */
#include "tools/rbplay/TemporaryGameFolder.h"

#include <stdlib.h>

#include <system_error>

namespace rbplay {

TemporaryGameFolder::~TemporaryGameFolder() {
  if (path_.empty()) return;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool TemporaryGameFolder::CopyFrom(const std::filesystem::path& source, std::string& error) {
  std::error_code failure;
  if (!std::filesystem::is_directory(source, failure)) {
    error = "no game folder " + source.string() + "; build the game or give --game DIR";
    return false;
  }
  const std::filesystem::path base = std::filesystem::temp_directory_path(failure);
  // mkdtemp makes the folder the user's own, with a name no one else holds.
  std::string pattern = ((failure ? std::filesystem::path("/tmp") : base) / "rbplay-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a temporary folder like " + pattern;
    return false;
  }
  // mkdtemp has replaced the X's in place, so pattern now holds the real name.
  path_ = pattern;
  std::filesystem::copy(source, path_, std::filesystem::copy_options::recursive, failure);
  if (failure) {
    error = "cannot copy " + source.string() + " to " + path_.string() + ": " + failure.message();
    std::filesystem::remove_all(path_, failure);
    path_.clear();
    return false;
  }
  return true;
}

}  // namespace rbplay
