/*
 * Makes the names of temporary files and, from the same mark and suffix, reads the writer's
 * process id back out of such names. The sweep opens the program folder, reaches the named folders
 * relative to that descriptor, and in each collects the names that parse and whose writer has
 * ended before it removes them. Parsing is strict, so a name that only resembles one of the forms
 * stays.
 */
#include "platform/SideFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"
#include "platform/Text.h"

namespace platform {
namespace {

constexpr std::string_view kSideMark = ".new-";
constexpr std::string_view kPartSuffix = ".part";

// "<digits>" that fits T, all of text.
template <typename T>
bool IsNumber(std::string_view text, T& value) {
  // from_chars takes a minus sign for a signed type such as pid_t, so the first character must be
  // a digit.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for T sets error, and "12x" leaves end before the "x"; both are refused.
  return error == std::errc() && end == text.data() + text.size();
}

// The writer of "<pid>-<n>" (count 2) or "<pid>-<n>-<n>" (count 3).
std::optional<pid_t> WriterOfNumbers(std::string_view text, int count) {
  pid_t pid = 0;
  for (int i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    // "812-3-0" with count 3 is read as "812", "3", "0". The last pass takes all the rest, so
    // "812-3-0-7" fails on "0-7".
    const std::size_t end = last ? text.size() : text.find('-');
    if (end == std::string_view::npos) return std::nullopt;
    unsigned number = 0;
    if (!(i == 0 ? IsNumber(text.substr(0, end), pid) : IsNumber(text.substr(0, end), number))) {
      return std::nullopt;
    }
    text.remove_prefix(last ? end : end + 1);
  }
  return pid;
}

// The writer's process id when name has one of the two forms.
std::optional<pid_t> WriterOf(std::string_view name) {
  // The last mark counts, because the kept name may contain ".new-" itself.
  if (const std::size_t mark = name.rfind(kSideMark); mark != std::string_view::npos && mark > 0) {
    if (const std::optional<pid_t> writer = WriterOfNumbers(name.substr(mark + kSideMark.size()), 3)) {
      return writer;
    }
  }
  if (name.size() > 1 && name.front() == '.' && name.ends_with(kPartSuffix)) {
    // ".song.812-4.part" gives "song.812-4", and its last dot parts the content name from the
    // numbers.
    const std::string_view inner = name.substr(1, name.size() - 1 - kPartSuffix.size());
    const std::size_t dot = inner.rfind('.');
    if (dot != std::string_view::npos && dot > 0) return WriterOfNumbers(inner.substr(dot + 1), 2);
  }
  return std::nullopt;
}

bool IsRunning(pid_t pid) {
  if (pid <= 0 || pid == ::getpid()) return false;  // this copy has written nothing yet
  // Signal 0 sends nothing and only checks the process; EPERM means that it exists but belongs to
  // another user.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the leftovers of a folder that is open as fd (and closes it).
void SweepFolder(int fd) {
  // On success the stream owns fd and closedir closes it; only a failure leaves fd to be closed
  // here.
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    ::close(fd);
    return;
  }
  // Names are gathered first, so that the folder does not change while readdir walks it.
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(folder)) {
    const std::optional<pid_t> writer = WriterOf(entry->d_name);
    if (writer && !IsRunning(*writer)) leftovers.emplace_back(entry->d_name);
  }
  for (const std::string& name : leftovers) {
    struct stat info {};
    if (::fstatat(::dirfd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      ::unlinkat(::dirfd(folder), name.c_str(), 0);
    }
  }
  ::closedir(folder);
}

}  // namespace

std::filesystem::path SideFilePath(const std::filesystem::path& kept, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  std::string name = kept.filename().native();
  name += std::string(kSideMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
          std::to_string(attempt);
  return kept.parent_path() / name;
}

std::u16string DownloadTemporaryPath(std::u16string_view finalPath) {
  static std::atomic<uint32_t> counter{0};
  // Without a separator rfind gives npos, and cut + 1 wraps to 0: the folder part is empty and the
  // whole path is the name.
  const std::size_t cut = finalPath.rfind(u'\\');
  std::u16string name(finalPath.substr(0, cut + 1));
  name += u'.';
  name.append(finalPath.substr(cut + 1));
  name += Utf8ToUtf16("." + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                      std::string(kPartSuffix));
  return name;
}

bool IsLeftoverSideFileName(std::string_view name) { return WriterOf(name).has_value(); }

void RemoveLeftoverSideFiles(std::span<const std::u16string_view> folders) {
  const std::optional<std::u16string> programFolder = PathInProgramFolder(u"");
  if (!programFolder) return;
  const FileHandle game(::open(ToHostPath(*programFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!game.IsOpen()) return;
  // SweepFolder closes its descriptor, so the folder is opened a second time and game stays open
  // for the loop below.
  SweepFolder(::openat(game.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (std::u16string_view folder : folders) {
    while (!folder.empty() && folder.back() == u'\\') folder.remove_suffix(1);
    // A trailing separator would have the link followed.
    const int fd = ::openat(game.Get(), ToHostPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) SweepFolder(fd);
  }
}

}  // namespace platform
