/*
 * Replaces or appends to a file and reports success only after the file's data has been synced.
 * FindKeptFile comes first: it sorts a name into a KeptFile, following a link to its target, and
 * the writing functions take that result. ReplaceDurably writes a side file and renames it over
 * the old one, so a reader finds either the old or the new content whole; AppendDurably writes in
 * place after a kept length. Both sync through the DurableFileLayer they are given.
 */
#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/SideFiles.h"

namespace platform {
namespace {

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// pwrite may take only a part: if 4 of 10 bytes go in at offset 100, the loop writes the other 6
// at 104. A result of 0 counts as failure, so the loop cannot spin.
bool WriteAll(int fd, std::span<const uint8_t> bytes, int64_t at) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
    at += written;
  }
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

bool DurableFileLayer::SyncFile(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Syncing a folder puts its entries on the disk, such as a new or renamed file's name; syncing the
// file alone need not cover them.
bool DurableFileLayer::SyncFolder(const std::filesystem::path& folder) {
  const FileHandle handle(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
  return handle.IsOpen() && SyncFile(handle.Get());
}

bool DurableFileLayer::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

DurableFileLayer& DurableFileLayer::Real() {
  static DurableFileLayer layer;
  return layer;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

int FileHandle::Release() { return std::exchange(fd_, -1); }

KeptFile FindKeptFile(const std::filesystem::path& name) {
  struct stat at {};
  if (::lstat(name.c_str(), &at) != 0) {
    const int error = errno;
    if (error == ENOENT) return {KeptFile::Kind::kMissing, name, 0};
    // kLinkLoop also covers other failures, such as a folder that may not be searched; the error
    // number is kept so that DescribeUnusable can name the cause.
    return {KeptFile::Kind::kLinkLoop, name, error};
  }
  if (S_ISREG(at.st_mode)) return {KeptFile::Kind::kFile, name, 0};
  if (!S_ISLNK(at.st_mode)) return {KeptFile::Kind::kNotAFile, name, 0};

  struct stat target {};
  if (::stat(name.c_str(), &target) != 0) {
    const int error = errno;
    return {error == ENOENT ? KeptFile::Kind::kDanglingLink : KeptFile::Kind::kLinkLoop, name, error};
  }
  if (!S_ISREG(target.st_mode)) return {KeptFile::Kind::kNotAFile, name, 0};
  // The link stays a link: its target is read and replaced, in its own folder.
  char real[PATH_MAX];
  if (::realpath(name.c_str(), real) == nullptr) return {KeptFile::Kind::kLinkLoop, name, errno};
  return {KeptFile::Kind::kFile, real, 0};
}

std::string DescribeUnusable(const KeptFile& file) {
  switch (file.kind) {
    case KeptFile::Kind::kMissing:
    case KeptFile::Kind::kFile: return {};
    case KeptFile::Kind::kDanglingLink: return "is a link to a file that does not exist";
    case KeptFile::Kind::kLinkLoop:
      return std::string("cannot be followed (") + std::strerror(file.error) + ")";
    case KeptFile::Kind::kNotAFile: return "is not a regular file";
  }
  return {};
}

FileHandle OpenRegularForReading(const std::filesystem::path& path) {
  // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps the open from
  // waiting on a pipe that has no writer. The type check below uses the descriptor, so it is about
  // the very file that was opened.
  FileHandle handle(OpenRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
  if (!handle.IsOpen()) return handle;
  struct stat info {};
  if (::fstat(handle.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return {};
  }
  return handle;
}

bool ReadUpTo(int fd, std::size_t limit, std::vector<uint8_t>& out, bool& more) {
  // One byte over the limit tells a file that just fits from a longer one: with limit 100, a
  // 100-byte file leaves more false, while a 250-byte one stops at 101, sets more and keeps 100
  // bytes.
  out.resize(limit + 1);
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  more = done > limit;
  out.resize(std::min(done, limit));
  return true;
}

std::string WhyNotWritable(const KeptFile& file) {
  if (::faccessat(AT_FDCWD, FolderOf(file.path).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return std::string("its folder is read-only (") + std::strerror(errno) + ")";
  }
  // A rename needs write permission on the folder, not on the file it replaces, so a read-only
  // file has to be looked for separately.
  if (file.kind == KeptFile::Kind::kFile &&
      ::faccessat(AT_FDCWD, file.path.c_str(), W_OK, AT_EACCESS) != 0) {
    return std::string("it is read-only (") + std::strerror(errno) + ")";
  }
  return {};
}

bool ReplaceDurably(const KeptFile& file, std::initializer_list<std::span<const uint8_t>> parts,
                    DurableFileLayer& layer) {
  if (file.kind != KeptFile::Kind::kFile && file.kind != KeptFile::Kind::kMissing) return false;
  std::optional<mode_t> mode;
  if (struct stat old {}; file.kind == KeptFile::Kind::kFile && ::stat(file.path.c_str(), &old) == 0) {
    // Put back with fchmod later, since the side file's own mode comes from 0666 and the umask.
    mode = old.st_mode & 07777;
  }

  std::filesystem::path side;
  FileHandle handle;
  for (unsigned attempt = 0; attempt < 100 && !handle.IsOpen(); ++attempt) {
    side = SideFilePath(file.path, attempt);
    // O_EXCL makes a taken name fail with EEXIST, and the next attempt tries another, so no
    // existing file is written over.
    handle = FileHandle(OpenRetrying(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
    if (!handle.IsOpen() && errno != EEXIST) return false;
  }
  if (!handle.IsOpen()) return false;

  bool written = true;
  int64_t at = 0;
  for (std::span<const uint8_t> part : parts) {
    written = written && WriteAll(handle.Get(), part, at);
    at += static_cast<int64_t>(part.size());
  }
  // The order matters: the data must be on the disk before the rename, or a power loss could leave
  // the name on an incomplete file. The first failure skips the rest, the rename included.
  written = written && (!mode || ::fchmod(handle.Get(), *mode) == 0) && layer.SyncFile(handle.Get()) &&
            ::close(handle.Release()) == 0 && layer.Rename(side, file.path);
  if (!written) {
    ::unlink(side.c_str());
    return false;
  }
  // The rename is done; a folder that cannot be synced leaves it in the cache.
  layer.SyncFolder(FolderOf(file.path));
  return true;
}

bool AppendDurably(const KeptFile& file, int64_t keep, std::span<const uint8_t> bytes,
                   DurableFileLayer& layer) {
  FileHandle handle;
  if (file.kind == KeptFile::Kind::kMissing) {
    // A missing file has no bytes to keep.
    if (keep != 0) return false;
    handle = FileHandle(OpenRetrying(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
  } else if (file.kind == KeptFile::Kind::kFile) {
    handle = FileHandle(OpenRetrying(file.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (handle.IsOpen() && (::fstat(handle.Get(), &info) != 0 || !S_ISREG(info.st_mode))) return false;
  }
  if (!handle.IsOpen()) return false;
  // Cuts off what lies beyond keep before writing: with keep 100, a 130-byte file given 20 bytes
  // ends at 120.
  const bool written = ::ftruncate(handle.Get(), static_cast<off_t>(keep)) == 0 &&
                       WriteAll(handle.Get(), bytes, keep) && layer.SyncFile(handle.Get());
  if (!written) {
    // Tries to take a half-written tail off again; the call fails either way.
    if (::ftruncate(handle.Get(), static_cast<off_t>(keep)) == 0) layer.SyncFile(handle.Get());
    return false;
  }
  // Only a new file adds an entry to the folder.
  if (file.kind == KeptFile::Kind::kMissing) layer.SyncFolder(FolderOf(file.path));
  return true;
}

}  // namespace platform
