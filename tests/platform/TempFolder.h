/*
 * Gives a test a directory of its own under the system's temporary folder; the process id and a
 * counter form the name, so neither parallel processes nor several objects in one process share
 * it.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Text.h"

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("rb-platform-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A run killed earlier may have left a folder under a reused process id.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // The folder in the device's form, with '\' separators.
  std::u16string Device() const {
    std::u16string device = platform::Utf8ToUtf16(path_.native());
    for (char16_t& ch : device) {
      if (ch == u'/') ch = u'\\';
    }
    return device;
  }

  void Write(const std::string& name, std::string_view content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }

 private:
  std::filesystem::path path_;
};
