/*
 * Provides file access on POSIX calls, passing device paths through ToHostPath first. A File owns
 * one descriptor, with -1 for none; moving hands it over, and opening again or destruction closes
 * it. FindFiles lists a single folder and keeps the names MatchesWildcard accepts. MappedFile
 * holds a read-only mapping for as long as a shared pointer to it lives.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/ProgramFolder.h"
#include "platform/Text.h"

namespace platform {
namespace {

// Only the two create modes make a missing file. kCreateAlways empties an existing one, while
// kOpenAlways keeps its contents.
int OpenFlags(File::Mode mode) {
  switch (mode) {
    case File::Mode::kRead: return O_RDONLY;
    case File::Mode::kReadWrite: return O_RDWR;
    case File::Mode::kCreateAlways: return O_RDWR | O_CREAT | O_TRUNC;
    case File::Mode::kOpenAlways: return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

// Upper case of ASCII and Latin-1 letters, so that names compare in any case.
char16_t FoldCase(char16_t ch) {
  if (ch >= u'a' && ch <= u'z') return static_cast<char16_t>(ch - 0x20);
  // 0xF7 is the division sign, not a letter. 0xFF stays as it is because its capital lies outside
  // Latin-1.
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<char16_t>(ch - 0x20);
  return ch;
}

}  // namespace

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the file it is meant to keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

File::~File() { Close(); }

bool File::Open(std::u16string_view devicePath, Mode mode) { return Open(ToHostPath(devicePath), mode); }

bool File::Open(const std::filesystem::path& hostPath, Mode mode) {
  // The old file is closed even if the new one then fails to open.
  Close();
  do {
    // The mode bits matter only when a file is created, and the process umask reduces them.
    fd_ = ::open(hostPath.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  return fd_ >= 0;
}

void File::Close() {
  // The field becomes -1 before the close, so a second Close does nothing.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

std::size_t File::Read(std::span<uint8_t> buffer) {
  if (fd_ < 0) return 0;
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = ::read(fd_, buffer.data() + done, buffer.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // An end of file and an error both stop here, and the bytes read so far are still returned; a
    // short count does not tell them apart.
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool File::Write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A failure can leave the first part of the bytes in the file.
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool File::Seek(int64_t offset) { return fd_ >= 0 && ::lseek(fd_, offset, SEEK_SET) >= 0; }

// Moving by 0 from the current place reports the offset without changing it.
int64_t File::Position() const { return fd_ >= 0 ? ::lseek(fd_, 0, SEEK_CUR) : -1; }

int64_t File::Size() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return -1;
  return info.st_size;
}

bool File::Sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool FileExists(std::u16string_view devicePath) {
  struct stat info {};
  return ::stat(ToHostPath(devicePath).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DeleteFile(std::u16string_view devicePath) { return ::unlink(ToHostPath(devicePath).c_str()) == 0; }

bool ReplaceFile(std::u16string_view from, std::u16string_view to) {
  // rename puts the new file in place of an existing one in a single step, but only within one
  // file system.
  return std::rename(ToHostPath(from).c_str(), ToHostPath(to).c_str()) == 0;
}

uint64_t FreeSpace(std::u16string_view devicePath) {
  // The folder is asked because the file itself may not exist yet, and statvfs needs an existing
  // path.
  std::filesystem::path folder = ToHostPath(devicePath).parent_path();
  if (folder.empty()) folder = ".";
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return 0;
  // Counts the blocks open to ordinary users. The widening comes before the multiplication so that
  // large disks do not overflow; a failed query returns 0, the same as a full disk.
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

std::vector<std::u16string> FindFiles(std::u16string_view devicePattern) {
  const std::size_t cut = devicePattern.rfind(u'\\');
  // The folder keeps its closing '\', so "\x" searches the root.
  const std::filesystem::path folder =
      cut == std::u16string_view::npos ? std::filesystem::path(".") : ToHostPath(devicePattern.substr(0, cut + 1));
  const std::u16string_view pattern =
      cut == std::u16string_view::npos ? devicePattern : devicePattern.substr(cut + 1);

  std::vector<std::u16string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  // A missing or unreadable folder gives an empty list, not an error.
  if (error) return names;
  for (const auto& entry : entries) {
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    std::u16string name = Utf8ToUtf16(entry.path().filename().native());
    if (MatchesWildcard(pattern, name)) names.push_back(std::move(name));
  }
  // Directory order is unspecified; sorting makes the result repeatable for callers that take only
  // the first names.
  std::sort(names.begin(), names.end());
  return names;
}

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name) {
  // Greedy match that backs up to the last '*' on a mismatch.
  std::size_t p = 0, n = 0;
  std::size_t starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      // A '*' first stands for nothing, and its place is noted for a later retry.
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string_view::npos) {
      // Lets the last '*' take one more character and tries again after it. For "*AB" and "AAB"
      // the 'B' fails at the second 'A', the star takes the first 'A', and the rest matches.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // Once the name is used up, only trailing stars may remain; "AB?" does not match "AB".
  return p == pattern.size();
}

std::shared_ptr<const MappedFile> MappedFile::Map(const std::filesystem::path& hostPath) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  // Empty files are refused because mmap rejects a length of 0.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
    ::close(fd);
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (data == MAP_FAILED) return nullptr;
  // The constructor is private, so make_shared cannot reach it.
  return std::shared_ptr<const MappedFile>(new MappedFile(static_cast<const uint8_t*>(data), size));
}

// Map creates the object only after mmap has succeeded, so there is a real mapping of size_ bytes
// to release here.
MappedFile::~MappedFile() { ::munmap(const_cast<uint8_t*>(data_), size_); }

}  // namespace platform
