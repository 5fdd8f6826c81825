#pragma once
// The online service on loopback: it answers the game's requests from its
// accounts and catalogue, records what is mailed and uploaded, and logs the
// requests when asked to. Tests set any account state and may script the
// reply of a command or hold a download part-way.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "service/ServiceCatalogue.h"
#include "service/ServiceRequest.h"

namespace httplib {
class Server;
struct Request;
}

namespace service {

inline constexpr char kServicePath[] = "/online/Rodsterball/OnlineUpdate.aspx";

struct ServiceAccount {
  std::string name;
  bool activated = true;
  // The local codes of the last login, per kind.
  std::set<std::string> teams;
  std::set<std::string> tables;
  std::set<std::string> championships;
};

struct LoggedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string connection;  // the client's address and port
};

struct MailedItem {
  std::string email;
  std::string command;
  std::string code;
};

struct ScoreUpload {
  std::string email;
  std::vector<ScoreRow> rows;
};

class OnlineService {
 public:
  explicit OnlineService(ServiceCatalogue catalogue = {});
  ~OnlineService();
  OnlineService(const OnlineService&) = delete;
  OnlineService& operator=(const OnlineService&) = delete;

  // Binds 127.0.0.1 (port 0: a free one) and serves on a thread of its own.
  // The bound port, or -1.
  int Start(int port = 0);
  void Stop();
  int Port() const { return port_; }

  // The body of a reply the service gives to a request; also what the
  // program's handler answers.
  std::string Reply(std::string_view body);

  void SetAccount(const std::string& email, ServiceAccount account);
  std::optional<ServiceAccount> Account(const std::string& email) const;
  // The next request with this command gets these bytes as its body.
  void ScriptReply(const std::string& command, std::string body);
  // Downloads stop after this many body bytes until ReleaseDownloads, or
  // for at most the given time.
  void HoldDownloadsAfter(std::size_t bytes, std::chrono::milliseconds longest = std::chrono::seconds(60));
  void ReleaseDownloads();
  // True once a held download has reached its hold.
  bool DownloadHeld() const;
  // Requests with this command, after the first skip of them, get their
  // replies only after ReleaseReplies, or after at most the given time.
  void HoldReplies(const std::string& command, int skip = 0, std::chrono::milliseconds longest = std::chrono::seconds(60));
  void ReleaseReplies();

  void SetLogging(bool on, std::function<void(const LoggedRequest&)> printer = nullptr);
  std::vector<LoggedRequest> Requests() const;
  std::vector<MailedItem> Mailed() const;
  std::vector<ScoreUpload> Scores() const;

 private:
  std::string Activate(const ServiceRequest& request);
  std::string Connect(const ServiceRequest& request);
  std::string List(ItemKind kind, const ServiceRequest& request);
  std::string Download(ItemKind kind, const ServiceRequest& request);
  std::string Mail(const ServiceRequest& request);
  std::string SaveScores(const ServiceRequest& request);
  // nullptr, with the failure reply in failure, for an unknown or inactive login.
  ServiceAccount* Login(std::string_view email, std::string& failure);
  void Log(const httplib::Request& request);
  void WriteHeld(const std::string& body, std::size_t offset, std::size_t length,
                 const std::function<bool(const char*, std::size_t)>& write);
  void WaitWhileReplyHeld(const std::string& command);

  struct ReplyHold {
    std::string command;
    int skip = 0;
    std::chrono::milliseconds longest;
  };

  ServiceCatalogue catalogue_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;

  mutable std::mutex lock_;
  std::condition_variable holdChanged_;
  std::map<std::string, ServiceAccount> accounts_;
  std::map<std::string, std::string> scripted_;
  std::optional<std::size_t> holdAfter_;
  std::chrono::milliseconds holdLongest_{60000};
  bool held_ = false;
  // Counted, so that a waiter ends on the release it waited for even when a
  // new hold is set before it wakes.
  uint64_t downloadReleases_ = 0;
  std::optional<ReplyHold> replyHold_;
  uint64_t replyReleases_ = 0;
  bool logging_ = false;
  std::function<void(const LoggedRequest&)> printer_;
  std::vector<LoggedRequest> requests_;
  std::vector<MailedItem> mailed_;
  std::vector<ScoreUpload> scores_;
};

}  // namespace service
