// Feeds arbitrary bytes to the readers of the service's replies: the status
// test, the three list readers and the number lines of a download.
#include <cstddef>
#include <cstdint>
#include <span>

#include "online/OnlineReplyReaders.h"

namespace {

template <typename List>
void CheckList(std::span<const uint8_t> reply) {
  List list;
  ReadRemoteList(reply, list);
  if (list.count < 0 || list.count > static_cast<int32_t>(List::kCapacity)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> reply(data, size);
  volatile bool ok = IsReplyOk(reply);
  volatile char digit = ReasonDigit(reply);
  (void)ok;
  (void)digit;
  CheckList<RemoteTeamList>(reply);
  CheckList<RemoteTableList>(reply);
  CheckList<RemoteChampionshipList>(reply);
  MemoryReplyStream stream(reply);
  while (ReadNumberLine(stream, true) || SkipSectionLine(stream)) {}
  return 0;
}
