// Feeds arbitrary messages to the single-instance guard's holder, as second
// starts (or any program of the user) could send them: the input is cut at
// each '\n' into the bytes of one connection each, all sent before the holder
// looks, and some connections close without a byte.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/SingleInstance.h"

namespace {

const std::u16string& GuardName() {
  static const std::u16string name = [] {
    std::u16string text = u"fuzz_instance ";
    for (const char digit : std::to_string(::getpid())) text.push_back(static_cast<char16_t>(digit));
    return text;
  }();
  return name;
}

platform::SingleInstanceGuard& Holder() {
  static const auto guard = [] {
    auto made = std::make_unique<platform::SingleInstanceGuard>(GuardName());
    made->Acquire();
    return made;
  }();
  return *guard;
}

int Connect() {
  const std::string path = platform::SingleInstanceGuard::SocketPath(GuardName()).native();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

volatile int g_sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  platform::SingleInstanceGuard& holder = Holder();
  int sent = 0;
  for (const uint8_t* part = data; part <= data + size && sent < 32; ++sent) {
    const uint8_t* end = std::find(part, data + size, '\n');
    int fd = Connect();
    if (fd < 0) {
      // The holder's queue is full: it takes what waits, and the rest follows.
      while (holder.TakeBringToFrontRequest()) g_sink = g_sink + 1;
      fd = Connect();
    }
    if (fd < 0) break;
    if (end > part) (void)::send(fd, part, static_cast<std::size_t>(end - part), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd);
    part = end + 1;
  }
  // Every connection is taken, however many calls that needs.
  while (holder.TakeBringToFrontRequest()) g_sink = g_sink + 1;
  return 0;
}
