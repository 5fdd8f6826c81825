#pragma once
// Files the game keeps between runs ("rodster.cfg", "trophies.dat"), written
// so that nothing else is ever written through them: no write follows a link
// planted at a name the game creates, a link at the file's own name is only
// followed to a regular file, and a replacement goes to a new file made
// exclusively beside the real file, flushed, and renamed over it.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The calls that make a write reach the disk, and the rename that publishes
// it. Tests replace them to make a step fail; fuzzers replace them so that no
// input waits for the disk.
class DurableFileLayer {
 public:
  virtual ~DurableFileLayer() = default;
  virtual bool SyncFile(int fd);
  virtual bool SyncFolder(const std::filesystem::path& folder);
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);

  static DurableFileLayer& Real();
};

// Every step succeeds without waiting for the disk (a fuzzer's folder in memory).
class UnsyncedFileLayer : public DurableFileLayer {
 public:
  bool SyncFile(int) override { return true; }
  bool SyncFolder(const std::filesystem::path&) override { return true; }
};

// What stands at a kept file's name.
struct KeptFile {
  enum class Kind {
    kMissing,       // nothing: the file may be created at path
    kFile,          // a regular file at path (the name itself or a link's target)
    kDanglingLink,  // a link to nothing
    kLinkLoop,      // a link that never ends, or a path that cannot be followed
    kNotAFile,      // a folder, device or pipe, or a link to one
  };
  Kind kind = Kind::kMissing;
  std::filesystem::path path;  // the file to read and replace
  int error = 0;               // errno of the failed look-up, if any
};
KeptFile FindKeptFile(const std::filesystem::path& name);

// Why a kept file cannot be used, as a few words for a message.
std::string DescribeUnusable(const KeptFile& file);

// An open file descriptor, closed with the object.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  int Release();

 private:
  int fd_ = -1;
};

// Opens a regular file for reading without following a link at its last
// name and without blocking on a pipe; errno tells why it failed.
FileHandle OpenRegularForReading(const std::filesystem::path& path);
// Reads at most limit bytes from the start into out; more tells whether the
// file holds more than that. False on a read error.
bool ReadUpTo(int fd, std::size_t limit, std::vector<uint8_t>& out, bool& more);

// Empty when the file (which may be missing) can be replaced or created: its
// folder is writable, and the file itself when it exists. Else why not.
std::string WhyNotWritable(const KeptFile& file);

// Replaces file.path by a new file holding the parts one after the other: the
// new file is created exclusively beside it under a name of its own
// (SideFilePath, platform/SideFiles.h, which the start-up sweep knows), written,
// synced, given the old file's permissions, renamed over it, and the folder is
// synced. False on any failure, with the old file as it was and no new file.
bool ReplaceDurably(const KeptFile& file, std::initializer_list<std::span<const uint8_t>> parts,
                    DurableFileLayer& layer);

// Cuts file.path to keep bytes, then appends bytes and syncs. A missing file
// is created exclusively. False on any failure, with the file cut to keep.
bool AppendDurably(const KeptFile& file, int64_t keep, std::span<const uint8_t> bytes,
                   DurableFileLayer& layer);

}  // namespace platform
