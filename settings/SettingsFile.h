#pragma once
// The settings file. It is read whole when opened (the record and at most
// 64 KiB after it, which a later version may use), so a save never reads the
// old file again: the record and the kept bytes go to a new file made beside
// the real one, which is flushed and then takes its place in one step. A
// crash at any moment leaves the old file or the new one, whole, and no write
// ever goes through a link (see platform/SafeFile.h).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/KitResult.h"
#include "platform/SafeFile.h"

class SettingsFile {
 public:
  // Bytes after the record that are kept; a longer tail is dropped.
  static constexpr std::size_t kMaxTail = 64 * 1024;

  // Opens the file name in the program folder, creating it empty when it is
  // missing, and tells through existed whether it held anything (an empty
  // file, left by a kill before the first save, counts as missing). kEFail,
  // with existed untouched, when the program's path holds no '\'.
  // A file that can be read but not written is read, and saves then fail; a
  // file that cannot be read (a folder, a broken link, no permission) reads
  // as nothing. Each such case is said once on stderr.
  int32_t Open(std::u16string_view name, int32_t& existed);
  void Close();
  bool IsOpen() const { return open_; }
  bool CanSave() const { return open_ && writable_; }

  // Reads on from the position; Rewind goes back to the start. False or 0
  // when the file is not open.
  bool Rewind();
  std::size_t Read(std::span<uint8_t> buffer);

  // Writes image, then the kept bytes that followed the old record, in place
  // of the file. False, with the file as it was, on any failure.
  bool Save(std::span<const uint8_t> image);

  // Tests and fuzzers put in their own flushing and renaming.
  void UseFileLayer(platform::DurableFileLayer& layer) { layer_ = &layer; }

 private:
  enum Problem : uint32_t {
    kUnusable = 1,
    kUnreadable = 2,
    kCannotCreate = 4,
    kReadOnly = 8,
    kLongTail = 16,
  };
  // Says a problem on stderr, once per problem for the life of the object.
  void Report(Problem problem, const std::string& what, const char* consequence);

  std::filesystem::path path_;
  std::vector<uint8_t> contents_;
  std::size_t position_ = 0;
  bool open_ = false;
  bool writable_ = false;
  uint32_t reported_ = 0;
  platform::DurableFileLayer* layer_ = &platform::DurableFileLayer::Real();
};
