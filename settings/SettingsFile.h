#pragma once
// The open settings file. A save never rewrites it in place: the new contents
// go to a side file beside it, which is flushed to the disk and then takes the
// file's place in one step, so a crash at any moment leaves the old file or
// the new one, whole.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kit/KitResult.h"
#include "platform/Files.h"

class SettingsFile {
 public:
  // Opens the file name in the program folder, creating it empty when it is
  // missing, and tells through existed whether it was there. kEFail, with
  // existed untouched, when the program's path holds no '\'. A file that does
  // not open is not reported: every later read and write then fails.
  int32_t Open(std::u16string_view name, int32_t& existed);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }

  // Reads on from the position; Rewind goes back to the start. False or 0
  // when the file is not open.
  bool Rewind();
  std::size_t Read(std::span<uint8_t> buffer);

  // Writes image, then whatever the file holds beyond image.size(), into the
  // side file and flushes it; the file itself is not touched. False (and no
  // side file) on any failure.
  bool WriteSideFile(std::span<const uint8_t> image);
  // The side file takes the file's place; the handle then holds the new file.
  bool ReplaceBySideFile();

 private:
  bool CopyTail(platform::File& to, int64_t from);

  std::u16string path_;
  std::u16string sidePath_;
  platform::File file_;
};
