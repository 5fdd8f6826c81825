// Feeds arbitrary bytes to the service as a request body: its parser and
// every command's reply, on a small catalogue and one account.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "service/OnlineService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A fresh service each time, so the accounts the inputs make do not pile up.
  service::ServiceCatalogue catalogue;
  catalogue.Add({service::ItemKind::kTeam, "TM1", "Team", "team bytes", 0, 0, 0, {}, {}});
  catalogue.Add({service::ItemKind::kTable, "TB1", "Table", "table bytes", 0, 0, 0, {}, {}});
  catalogue.Add({service::ItemKind::kChampionship, "CUP", "Cup", "cup", 2004, 10, 31, {"TM1_TEAM.DAT"}, {"TB1_TABLE.DAT"}});
  service::OnlineService online(std::move(catalogue));
  online.SetAccount("a@b.c", {"Ann", true, {}, {}, {}});
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const service::ServiceRequest request = service::ParseServiceRequest(body);
  if (request.fields.size() > service::kMaxFields) __builtin_trap();
  // Two requests, so a login's codes meet the list and download that follow.
  for (int i = 0; i < 2; ++i) {
    const std::string reply = online.Reply(body);
    if (reply.size() < 4) __builtin_trap();
  }
  return 0;
}
