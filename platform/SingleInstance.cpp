/*
 * Decides by file locks whether this copy may run, and lets later copies reach the holder through
 * a local socket. Acquire tries the game folder's lock first, then the lock beside the socket, and
 * binds the socket only after that; a failure on the way gives back what was taken. A later copy
 * works out the same socket path from the same name and connects to it. The holder polls for such
 * connections without waiting. The descriptors kept in the object tell the destructor what there
 * is to undo.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/ProgramFolder.h"
#include "platform/Text.h"

namespace platform {
namespace {

// Connections taken, and bytes read of each, per look at the socket: a flood
// of them cannot hold up the frame.
constexpr int kRequestsPerCall = 16;
constexpr std::size_t kMessageBytes = 64;
// In the game folder, beside "rodster.cfg".
constexpr char16_t kGameFolderLockName[] = u"rodster.lock";

// A folder of the user's own that no one else can enter, made if missing.
bool IsPrivateFolder(const std::filesystem::path& folder, bool create) {
  // The result is ignored: the folder may exist already, and the check below judges whatever
  // stands there. lstat does not follow a link, so a link at the name is refused.
  if (create) ::mkdir(folder.c_str(), 0700);
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
    return false;
  }
  // A mode of 0755 leaves 055 under the mask, so the folder is narrowed to 0700; one that is 0700
  // already passes unchanged.
  return (info.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

std::string BaseName(std::u16string_view name) {
  // The name is hashed to 64 bits so that any length and any characters give a file name of 19
  // characters: "rb-" and 16 hex digits. That keeps the path short enough for a socket address and
  // free of separators.
  uint64_t hash = 14695981039346656037ULL;
  for (char byte : Utf16ToUtf8(name)) {
    hash ^= static_cast<uint8_t>(byte);
    hash *= 1099511628211ULL;
  }
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "rb-%016llx", static_cast<unsigned long long>(hash));
  return text.data();
}

bool MakeAddress(const std::filesystem::path& path, sockaddr_un& out) {
  out = {};
  out.sun_family = AF_UNIX;
  // The comparison keeps one byte for the ending zero, already there from the clearing above:
  // where sun_path has 108 bytes, 107 fit and 108 do not.
  if (path.native().size() >= sizeof out.sun_path) return false;
  std::memcpy(out.sun_path, path.c_str(), path.native().size());
  return true;
}

// A socket connected to a holder of the path that runs as this user, or -1.
int ConnectTo(const std::filesystem::path& path) {
  sockaddr_un address;
  // The path is empty when SocketPath found no private folder.
  if (path.empty() || !MakeAddress(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int result;
  do {
    result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (result != 0 && errno == EINTR);
  ucred peer{};
  socklen_t length = sizeof peer;
  // The kernel names the user at the other end; a listener of another user counts as no holder.
  if (result != 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
      peer.uid != ::getuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::filesystem::path LockPath(std::filesystem::path socketPath) {
  return socketPath.replace_extension(".lock");
}

// Opens the lock file without following a link at its name; read only where
// it cannot be written (a lock needs no more).
int OpenLockFile(const std::filesystem::path& path) {
  // O_NONBLOCK keeps a pipe at the name from holding up the start; LockGameFolder then refuses it
  // as not a regular file.
  constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
  if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS)) return fd;
  return ::open(path.c_str(), O_RDONLY | kFlags);
}

// The errors of a folder where nothing can be saved, or of a missing folder.
bool IsUnwritable(int error) {
  // LockGameFolder lets the game start without the lock on these errors; any other, such as ELOOP
  // for a link, refuses the start.
  return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOSPC ||
         error == EDQUOT;
}

}  // namespace

std::filesystem::path SingleInstanceGuard::PrivateFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    // The runtime folder is only checked, not created; if it does not qualify, the temporary
    // folder is tried.
    if (IsPrivateFolder(runtime, false)) return runtime;
  }
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path base = tmp && tmp[0] == '/' ? tmp : "/tmp";
  const std::string name = "rodster-" + std::to_string(::getuid());
  // For user 1000 the tries run from "rodster-1000" and "rodster-1000-1" up to "rodster-1000-15".
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path folder =
        base / (attempt == 0 ? name : name + "-" + std::to_string(attempt));
    if (IsPrivateFolder(folder, true)) return folder;
  }
  return {};
}

std::filesystem::path SingleInstanceGuard::SocketPath(std::u16string_view name) {
  const std::filesystem::path folder = PrivateFolder();
  return folder.empty() ? folder : folder / (BaseName(name) + ".sock");
}

SingleInstanceGuard::SingleInstanceGuard(std::u16string_view name) : name_(name) {}

// Undoes Acquire in reverse order. A guard held without a socket has -1 in both descriptors and
// skips the first two steps.
SingleInstanceGuard::~SingleInstanceGuard() {
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0) {
    ::unlink(LockPath(socketPath_).c_str());
    ::close(lockFd_);
  }
  ReleaseGameFolder();
}

// True does not prove that a lock was taken: it also covers a missing program folder, an
// unwritable one and a flock that fails for another reason than a holder. Only a lock that was
// taken sets folderLockFd_.
bool SingleInstanceGuard::LockGameFolder() {
  const std::optional<std::u16string> devicePath = PathInProgramFolder(kGameFolderLockName);
  if (!devicePath) return true;
  const std::filesystem::path path = ToHostPath(*devicePath);
  const int fd = OpenLockFile(path);
  if (fd < 0 && IsUnwritable(errno)) return true;
  struct stat info {};
  const int error = fd < 0 || ::fstat(fd, &info) != 0 ? errno : 0;
  if (error != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    std::fprintf(stderr, "rodster: cannot start: the lock file %s cannot be used (%s)\n", path.c_str(),
                 error == ELOOP ? "it is a link" : error != 0 ? std::strerror(error) : "not a regular file");
    refused_ = true;
    return false;
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Kept before close, which may change errno.
    const int lockError = errno;
    ::close(fd);
    // Another copy holds the lock; refused_ stays false, which tells this case from an unusable
    // lock file.
    if (lockError == EWOULDBLOCK) return false;
    std::fprintf(stderr, "rodster: the game folder cannot be locked (%s); a second copy can start on it\n",
                 std::strerror(lockError));
    return true;
  }
  folderLockFd_ = fd;
  return true;
}

void SingleInstanceGuard::ReleaseGameFolder() {
  // Closing the descriptor drops the lock, and the -1 makes a second call harmless.
  if (folderLockFd_ >= 0) ::close(folderLockFd_);
  folderLockFd_ = -1;
}

bool SingleInstanceGuard::Acquire() {
  // A new descriptor on the lock file would conflict with this object's own lock, so a guard
  // already held answers at once.
  if (Held()) return true;
  refused_ = false;
  if (!LockGameFolder()) return false;
  socketPath_ = SocketPath(name_);
  sockaddr_un address;
  if (socketPath_.empty() || !MakeAddress(socketPath_, address)) {
    std::fprintf(stderr, "rodster: no private folder for the single-instance guard; a second copy can start\n");
    // Any game folder lock taken above stays in force.
    held_ = true;
    return true;
  }
  const int lockFd = ::open(LockPath(socketPath_).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lockFd < 0) {
    ReleaseGameFolder();
    return false;
  }
  if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    ::close(lockFd);
    ReleaseGameFolder();
    return false;
  }
  // The lock is ours, so a socket at the path is a killed copy's: taken over.
  ::unlink(socketPath_.c_str());
  // bind fails while a file stands at the path, hence the removal before it. The socket does not
  // block, so that accept4 returns at once when no one is waiting.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 8) != 0) {
    if (fd >= 0) ::close(fd);
    ::close(lockFd);
    ReleaseGameFolder();
    return false;
  }
  // Set only after every step has succeeded, so that a failed try leaves the destructor nothing to
  // remove.
  lockFd_ = lockFd;
  listenFd_ = fd;
  held_ = true;
  return true;
}

bool SingleInstanceGuard::TakeBringToFrontRequest() {
  if (listenFd_ < 0) return false;
  bool requested = false;
  // Only accepted connections count, not interrupted calls. With 17 waiting, 16 are taken now and
  // the last on the next call.
  for (int taken = 0; taken < kRequestsPerCall;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      break;
    }
    ++taken;
    // Whatever was sent is read and dropped: a connection is the request.
    std::array<char, kMessageBytes> discard;
    (void)::recv(fd, discard.data(), discard.size(), 0);
    ::close(fd);
    requested = true;
  }
  return requested;
}

bool SingleInstanceGuard::IsRunning(std::u16string_view name) {
  const int fd = ConnectTo(SocketPath(name));
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool SingleInstanceGuard::RequestBringToFront(std::u16string_view name) {
  const int fd = ConnectTo(SocketPath(name));
  if (fd < 0) return false;
  static constexpr char kMessage[] = "front";
  ssize_t sent;
  do {
    // The ending zero is not sent, which leaves 5 bytes. MSG_NOSIGNAL turns a holder that has just
    // gone into an error instead of a SIGPIPE that would end this process.
    sent = ::send(fd, kMessage, sizeof kMessage - 1, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  ::close(fd);
  return sent == static_cast<ssize_t>(sizeof kMessage - 1);
}

}  // namespace platform
