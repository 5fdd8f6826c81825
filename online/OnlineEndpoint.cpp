/*
 * Keeps the address of the online service in two globals behind one mutex, so a thread that builds
 * an endpoint never gets a new host with an old port.
 */
#include "online/OnlineEndpoint.h"

#include <charconv>
#include <mutex>

namespace {

std::mutex g_lock;
std::string g_host = RB_ONLINE_HOST;
uint16_t g_port = RB_ONLINE_PORT;

}  // namespace

platform::HttpEndpoint OnlineServiceEndpoint() {
  std::lock_guard lock(g_lock);
  platform::HttpEndpoint endpoint;
  endpoint.agent = kOnlineAgent;
  endpoint.host = g_host;
  endpoint.port = g_port;
  endpoint.object = kOnlineObject;
  return endpoint;
}

void SetOnlineServiceAddress(std::string host, uint16_t port) {
  std::lock_guard lock(g_lock);
  g_host = std::move(host);
  g_port = port;
}

bool SetOnlineServiceAddress(const std::string& hostAndPort) {
  // Splits at the last colon: "localhost:8080" gives host "localhost" and port 8080.
  const std::size_t colon = hostAndPort.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string host = hostAndPort.substr(0, colon);
  if (host.find_first_of("/@ ") != std::string::npos) return false;
  unsigned port = 0;
  const char* first = hostAndPort.data() + colon + 1;
  const char* last = hostAndPort.data() + hostAndPort.size();
  const auto [end, error] = std::from_chars(first, last, port);
  // Parsing stops at the first non-digit, so "80x" leaves end before last and is refused.
  if (error != std::errc() || end != last || first == last || port == 0 || port > 65535) return false;
  // The call takes g_lock itself, so the lock must not be held here.
  SetOnlineServiceAddress(host, static_cast<uint16_t>(port));
  return true;
}
