#include "platform/SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/Text.h"

namespace platform {
namespace {

// An abstract-namespace address (leading zero byte): it needs no file and
// goes away with the process that holds it. The name is hashed so that any
// name fits the address.
std::string AddressFor(std::u16string_view name) {
  uint64_t hash = 14695981039346656037ULL;
  for (char byte : Utf16ToUtf8(name)) {
    hash ^= static_cast<uint8_t>(byte);
    hash *= 1099511628211ULL;
  }
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "rb-%u-%016llx", static_cast<unsigned>(::getuid()),
                static_cast<unsigned long long>(hash));
  return std::string(1, '\0') + text.data();
}

socklen_t MakeAddress(const std::string& address, sockaddr_un& out) {
  out = {};
  out.sun_family = AF_UNIX;
  std::memcpy(out.sun_path, address.data(), address.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
}

// A socket connected to the holder of the address, or -1.
int ConnectTo(const std::string& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un socketAddress;
  const socklen_t length = MakeAddress(address, socketAddress);
  int result;
  do {
    result = ::connect(fd, reinterpret_cast<const sockaddr*>(&socketAddress), length);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(std::u16string_view name) : address_(AddressFor(name)) {}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool SingleInstanceGuard::Acquire() {
  if (Held()) return true;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un socketAddress;
  const socklen_t length = MakeAddress(address_, socketAddress);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&socketAddress), length) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  return true;
}

bool SingleInstanceGuard::TakeBringToFrontRequest() {
  if (!Held()) return false;
  bool requested = false;
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      break;
    }
    std::array<char, 64> discard;
    while (::recv(fd, discard.data(), discard.size(), 0) > 0) {
    }
    ::close(fd);
    requested = true;
  }
  return requested;
}

bool SingleInstanceGuard::IsRunning(std::u16string_view name) {
  const int fd = ConnectTo(AddressFor(name));
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool SingleInstanceGuard::RequestBringToFront(std::u16string_view name) {
  const int fd = ConnectTo(AddressFor(name));
  if (fd < 0) return false;
  static constexpr char kMessage[] = "front";
  ssize_t sent;
  do {
    sent = ::send(fd, kMessage, sizeof kMessage - 1, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  ::close(fd);
  return sent == static_cast<ssize_t>(sizeof kMessage - 1);
}

}  // namespace platform
