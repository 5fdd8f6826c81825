// rbservice: the online service on loopback.
//   rbservice [--port N] [--catalogue FOLDER] [--account EMAIL NAME] [--log]
//             [--hold-after BYTES MS] [--reply COMMAND BODY]...
// Port 0 (the default) takes a free port. The bound address is printed as
// "listening on 127.0.0.1:PORT". --log prints every request. --hold-after
// holds the first download after BYTES of its reply for MS milliseconds, so
// the progress and a cancel can be watched. --reply gives the first request
// of a command ("ACTIVATE", "CONNECT", ...) that body as its reply.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "service/OnlineService.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void PrintRequest(const service::LoggedRequest& request) {
  std::printf("%s %s from %s\n", request.method.c_str(), request.target.c_str(), request.connection.c_str());
  for (const auto& [name, value] : request.headers) std::printf("  %s: %s\n", name.c_str(), value.c_str());
  std::string body;
  for (unsigned char ch : request.body) {
    if (ch == '\r') body += "\\r";
    else if (ch == '\n') body += "\\n";
    else if (ch < 0x20 || ch >= 0x7F) body += "\\x" + std::string(1, "0123456789abcdef"[ch >> 4]) + "0123456789abcdef"[ch & 15];
    else body += static_cast<char>(ch);
  }
  std::printf("  body (%zu bytes): %s\n", request.body.size(), body.c_str());
  std::fflush(stdout);
}

int Usage() {
  std::fprintf(stderr, "usage: rbservice [--port N] [--catalogue FOLDER] [--account EMAIL NAME] [--log]\n"
                       "                 [--hold-after BYTES MS] [--reply COMMAND BODY]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  bool log = false;
  std::size_t holdBytes = 0;
  int holdMilliseconds = 0;
  service::ServiceCatalogue catalogue;
  std::vector<std::pair<std::string, std::string>> accounts;
  std::vector<std::pair<std::string, std::string>> replies;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (option == "--catalogue" && i + 1 < argc) {
      catalogue.Load(argv[++i]);
    } else if (option == "--account" && i + 2 < argc) {
      accounts.emplace_back(argv[i + 1], argv[i + 2]);
      i += 2;
    } else if (option == "--hold-after" && i + 2 < argc) {
      holdBytes = std::strtoull(argv[i + 1], nullptr, 10);
      holdMilliseconds = std::atoi(argv[i + 2]);
      i += 2;
    } else if (option == "--reply" && i + 2 < argc) {
      replies.emplace_back(argv[i + 1], argv[i + 2]);
      i += 2;
    } else if (option == "--log") {
      log = true;
    } else {
      return Usage();
    }
  }
  service::OnlineService online(std::move(catalogue));
  for (const auto& [email, name] : accounts) online.SetAccount(email, {name, true, {}, {}, {}});
  for (const auto& [command, body] : replies) online.ScriptReply(command, body);
  if (log) online.SetLogging(true, PrintRequest);
  if (holdMilliseconds > 0) online.HoldDownloadsAfter(holdBytes, std::chrono::milliseconds(holdMilliseconds));
  const int bound = online.Start(port);
  if (bound < 0) {
    std::fprintf(stderr, "rbservice: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("listening on 127.0.0.1:%d\n", bound);
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) ::pause();
  online.Stop();
  return 0;
}
