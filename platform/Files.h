#pragma once
// Files as the game uses them: open, read, write, seek, size, flush, close;
// folder search with wildcards; a read-only mapping of a whole file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class File {
 public:
  enum class Mode {
    kRead,          // existing file, read only
    kReadWrite,     // existing file, read and write
    kCreateAlways,  // new or truncated file, read and write
    kOpenAlways,    // existing or new file, read and write
  };

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Device path ('\' separators). Returns false when the file cannot be opened.
  bool Open(std::u16string_view devicePath, Mode mode);
  bool Open(const std::filesystem::path& hostPath, Mode mode);
  // A path can be made from UTF-16 text too: these keep such text a device path.
  bool Open(const std::u16string& devicePath, Mode mode) { return Open(std::u16string_view(devicePath), mode); }
  bool Open(const char16_t* devicePath, Mode mode) { return Open(std::u16string_view(devicePath), mode); }
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Bytes read (0 at the end or on failure).
  std::size_t Read(std::span<uint8_t> buffer);
  // True when every byte was written.
  bool Write(std::span<const uint8_t> bytes);
  bool Seek(int64_t offset);
  int64_t Position() const;
  int64_t Size() const;
  // Flushes the file's data to the disk.
  bool Sync();

 private:
  int fd_ = -1;
};

bool FileExists(std::u16string_view devicePath);
bool DeleteFile(std::u16string_view devicePath);
// Replaces 'to' by 'from' in one step (both device paths, same folder).
bool ReplaceFile(std::u16string_view from, std::u16string_view to);
// Free bytes on the volume that holds the device path (0 when unknown).
uint64_t FreeSpace(std::u16string_view devicePath);

// Names (without folder) of the files in a folder that match a pattern with
// '?' and '*', compared without regard to case. Files only, sorted by name.
// The pattern is a device path: "\game\Teams\*_TEAM.DAT".
std::vector<std::u16string> FindFiles(std::u16string_view devicePattern);
// True when name matches pattern ('?' one character, '*' any run), any case.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);

// A whole file mapped read-only; it stays valid while any copy of the
// shared pointer lives, so data handed out from it cannot dangle.
class MappedFile {
 public:
  // nullptr when the file is missing, empty or cannot be mapped.
  static std::shared_ptr<const MappedFile> Map(const std::filesystem::path& hostPath);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const uint8_t> Bytes() const { return {data_, size_}; }

 private:
  MappedFile(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  const uint8_t* data_;
  std::size_t size_;
};

}  // namespace platform
