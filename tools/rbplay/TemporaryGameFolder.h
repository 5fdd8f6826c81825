#pragma once
// A copy of a game folder in a new folder of its own under the temporary
// folder, removed with everything in it when the object goes: a run on it
// leaves the original's settings, trophies and content as they were.
#include <filesystem>
#include <string>

namespace rbplay {

class TemporaryGameFolder {
 public:
  TemporaryGameFolder() = default;
  ~TemporaryGameFolder();
  TemporaryGameFolder(const TemporaryGameFolder&) = delete;
  TemporaryGameFolder& operator=(const TemporaryGameFolder&) = delete;

  // Copies the folder with everything in it. False with a message when it
  // cannot; what was copied is removed.
  bool CopyFrom(const std::filesystem::path& source, std::string& error);
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace rbplay
