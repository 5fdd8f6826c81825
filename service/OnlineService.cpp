/*
 * Runs an HTTP server on the loopback address that picks a handler by the command in a posted body
 * and answers from a catalogue and in-memory accounts. Reply does this without a socket and can be
 * called directly; Start adds the server thread, the logging and the holds around it. Download
 * bodies are built whole and then sent through a content provider, so that WriteHeld can pause
 * them at a chosen byte. Accounts, records, scripts and holds share one mutex, and both kinds of
 * hold wait on one condition variable. The command handlers take the mutex themselves, so Reply
 * must not hold it when it calls them.
 */
#include "service/OnlineService.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

namespace service {
namespace {

constexpr char kOk[] = "OK\r\n";
// Failures are ten bytes with the reason digit last.
std::string Failure(char digit) { return std::string("FAILURE: ") + digit; }

// Covers several causes: an empty email or name, a code the catalogue lacks and a score row that
// does not parse. An unrecognised command gets '0' instead.
constexpr char kUnknown = '1';
constexpr char kEmailInUse = '4';
constexpr char kNotRegistered = '5';
constexpr char kNotActivated = '6';

// The result refers into the account, so use it only while lock_ is held.
std::set<std::string>& CodesOf(ServiceAccount& account, ItemKind kind) {
  switch (kind) {
    case ItemKind::kTeam: return account.teams;
    case ItemKind::kTable: return account.tables;
    case ItemKind::kChampionship: break;
  }
  return account.championships;
}

// Codes are upper-cased before insertion, so "ab" and "AB" become one entry. Lookups must pass
// through Upper to match.
std::set<std::string> CodeSet(std::string_view list) {
  std::set<std::string> codes;
  for (std::string& code : SplitCodes(list)) {
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char ch) { return std::toupper(ch); });
    codes.insert(std::move(code));
  }
  return codes;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
  return upper;
}

// The size line tells the reader where the bytes end, as they may contain line breaks themselves.
// No line break follows them; Download adds one where its format has it.
void AppendFile(std::string& body, const CatalogueItem& item) {
  body += item.code + "\r\n" + std::to_string(item.bytes.size()) + "\r\n";
  body += item.bytes;
}

// httplib puts these entries among the request headers itself; the client did not send them.
bool IsHeaderOfTheServer(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

}  // namespace

OnlineService::OnlineService(ServiceCatalogue catalogue) : catalogue_(std::move(catalogue)) {}

// The thread must be joined before the members go, since destroying a joinable std::thread ends
// the program.
OnlineService::~OnlineService() { Stop(); }

int OnlineService::Start(int port) {
  Stop();
  server_ = std::make_unique<httplib::Server>();
  // Replies go out as written: headers and body are two writes, which Nagle's
  // rule would hold back for the client's delayed acknowledgement.
  server_->set_socket_options([](socket_t socket) {
    // Setting this callback replaces the library's own, so its defaults are applied here first.
    httplib::default_socket_options(socket);
    int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  });
  server_->set_keep_alive_timeout(60);
  server_->set_keep_alive_max_count(1000);
  server_->set_payload_max_length(64 * 1024);
  // Bodies are read after the routing: POSTs are logged by their handlers.
  server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    if (request.method != "POST") Log(request);
    // Unhandled lets httplib go on to the routes below.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server_->Post(kServicePath, [this](const httplib::Request& request, httplib::Response& response) {
    Log(request);
    const ServiceRequest parsed = ParseServiceRequest(request.body);
    // Comes before Reply, so a held request changes nothing while it waits and is answered from
    // the state at its release.
    WaitWhileReplyHeld(parsed.command);
    // Shared, because the content provider runs after this handler has returned and still needs
    // the text.
    auto body = std::make_shared<std::string>(Reply(request.body));
    // Chosen by the command alone, so a failure or scripted reply to a GET command also goes
    // through the provider and can be held.
    const bool download = parsed.command.starts_with("GET ");
    if (!download) {
      response.set_content(*body, "text/plain");
      return;
    }
    response.set_content_provider(
        body->size(), "application/octet-stream",
        // The rest of the body in one write; a hold cuts it at its byte.
        [this, body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          WriteHeld(*body, offset, length, sink.write);
          return true;
        });
  });
  // Must be registered after the service path: httplib takes the first route that matches, and
  // this pattern matches every path.
  server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Log(request);
    response.status = 404;
  });
  const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0) {
    // With no server left, a later Stop returns at once instead of handling one that never ran.
    server_.reset();
    return -1;
  }
  port_ = bound;
  // Binding is already done, so a failure could be returned to the caller. The thread uses a raw
  // pointer, so server_ may be reset only after the join in Stop.
  thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
  return port_;
}

// The printer runs with lock_ held, so it must not call back into methods that take the lock, such
// as Requests.
void OnlineService::Log(const httplib::Request& request) {
  std::lock_guard lock(lock_);
  if (!logging_) return;
  LoggedRequest logged{request.method, request.target, {}, request.body,
                       request.remote_addr + ":" + std::to_string(request.remote_port)};
  for (const auto& [name, value] : request.headers) {
    if (!IsHeaderOfTheServer(name)) logged.headers.emplace_back(name, value);
  }
  // Must precede the push_back, which moves the contents out of logged.
  if (printer_) printer_(logged);
  requests_.push_back(std::move(logged));
}

// Holds are released first; otherwise the join could wait for a held request until its time limit.
// server_, thread_ and port_ are not guarded by lock_, so call Start and Stop from one controlling
// thread, never from a request handler.
void OnlineService::Stop() {
  if (server_ == nullptr) return;
  ReleaseDownloads();
  ReleaseReplies();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  port_ = -1;
}

// Called once for each piece of the body. With a hold at 100 and a body of 250, the first call
// writes bytes 0 to 99, and the second starts at 100, waits, and then writes the other 150. A body
// no longer than the hold is not stopped.
void OnlineService::WriteHeld(const std::string& body, std::size_t offset, std::size_t length,
                              const std::function<bool(const char*, std::size_t)>& write) {
  {
    std::unique_lock lock(lock_);
    if (holdAfter_ && offset + length > *holdAfter_) {
      // With a hold of 0 this is false at once, so the wait comes before the first body byte.
      if (offset < *holdAfter_) {
        length = *holdAfter_ - offset;
      } else {
        held_ = true;
        holdChanged_.notify_all();
        // The server's stop releases too.
        const uint64_t release = downloadReleases_;
        if (!holdChanged_.wait_for(lock, holdLongest_, [&] { return downloadReleases_ != release; })) {
          // On timeout the hold is dropped so that later pieces pass, and the new count frees
          // other downloads waiting on it.
          holdAfter_.reset();
          ++downloadReleases_;
          holdChanged_.notify_all();
        }
      }
    }
  }
  // Done outside the lock, so a slow client does not block other requests.
  write(body.data() + offset, length);
}

// A scripted reply wins over everything, even for an unknown command, and is used once. Neither
// logging nor reply holds happen here, so direct callers get neither.
std::string OnlineService::Reply(std::string_view body) {
  const ServiceRequest request = ParseServiceRequest(body);
  {
    std::lock_guard lock(lock_);
    if (const auto script = scripted_.find(request.command); script != scripted_.end()) {
      // Moved out before the erase, which destroys the stored string.
      std::string reply = std::move(script->second);
      scripted_.erase(script);
      return reply;
    }
  }
  const std::string& command = request.command;
  if (command == "ACTIVATE") return Activate(request);
  if (command == "CONNECT") return Connect(request);
  if (command == "LIST TEAMS") return List(ItemKind::kTeam, request);
  if (command == "LIST TABLES") return List(ItemKind::kTable, request);
  if (command == "LIST CHAMPIONSHIPS") return List(ItemKind::kChampionship, request);
  if (command == "GET TEAMS") return Download(ItemKind::kTeam, request);
  if (command == "GET TABLES") return Download(ItemKind::kTable, request);
  if (command == "GET CHAMPIONSHIPS") return Download(ItemKind::kChampionship, request);
  if (command == "SEND TEAMS" || command == "SEND TABLES" || command == "SEND CHAMPIONSHIPS") return Mail(request);
  if (command == "SAVE SCORES") return SaveScores(request);
  return Failure('0');
}

// Repeating an activation with the same name succeeds and keeps the stored code sets; another name
// for the same email is refused. Names are compared exactly, including case.
std::string OnlineService::Activate(const ServiceRequest& request) {
  const std::string email(request.Field(0));
  const std::string name(request.Field(1));
  if (email.empty() || name.empty()) return Failure(kUnknown);
  std::lock_guard lock(lock_);
  auto found = accounts_.find(email);
  if (found != accounts_.end() && found->second.name != name) return Failure(kEmailInUse);
  // Accounts are activated at once here; no mail is sent.
  ServiceAccount& account = accounts_[email];
  account.name = name;
  account.activated = true;
  return kOk;
}

// The caller must hold lock_ and keep it while using the returned pointer, which refers into
// accounts_.
ServiceAccount* OnlineService::Login(std::string_view email, std::string& failure) {
  const auto found = accounts_.find(std::string(email));
  if (found == accounts_.end()) {
    failure = Failure(kNotRegistered);
    return nullptr;
  }
  if (!found->second.activated) {
    failure = Failure(kNotActivated);
    return nullptr;
  }
  return &found->second;
}

std::string OnlineService::Connect(const ServiceRequest& request) {
  std::lock_guard lock(lock_);
  std::string failure;
  ServiceAccount* account = Login(request.Field(0), failure);
  if (account == nullptr) return failure;
  // The three sets are replaced, not merged. They decide what List leaves out and which parts a
  // championship download skips.
  account->teams = CodeSet(request.Field(1));
  account->tables = CodeSet(request.Field(2));
  account->championships = CodeSet(request.Field(3));
  return kOk;
}

// Lists only items whose code the account has not reported. Line breaks go between entries and not
// after the last, so with nothing to list the reply is just the OK line.
std::string OnlineService::List(ItemKind kind, const ServiceRequest& request) {
  std::lock_guard lock(lock_);
  std::string failure;
  ServiceAccount* account = Login(request.Field(0), failure);
  if (account == nullptr) return failure;
  const std::set<std::string>& local = CodesOf(*account, kind);
  std::string reply = kOk;
  bool first = true;
  for (const CatalogueItem& item : catalogue_.Items(kind)) {
    if (local.contains(Upper(item.code))) continue;
    if (!first) reply += "\r\n";
    first = false;
    reply += std::to_string(item.bytes.size()) + " " + item.code + " ";
    if (kind == ItemKind::kChampionship) {
      // Numbers are not padded: 7 March 2004 is written 2004-3-7.
      reply += std::to_string(item.year) + "-" + std::to_string(item.month) + "-" + std::to_string(item.day) + " ";
    }
    // The game's board font has capitals only.
    reply += Upper(item.name);
  }
  return reply;
}

std::string OnlineService::Download(ItemKind kind, const ServiceRequest& request) {
  std::lock_guard lock(lock_);
  std::string failure;
  ServiceAccount* account = Login(request.Field(0), failure);
  if (account == nullptr) return failure;
  const CatalogueItem* item = catalogue_.Find(kind, request.Field(1));
  if (item == nullptr) return Failure(kUnknown);
  // A single team or table is sent even if the account already has it. Five bytes under code T1
  // give the lines OK, 1, 5, T1, 5 and then the bytes.
  if (kind != ItemKind::kChampionship) {
    std::string reply = kOk;
    reply += "1\r\n" + std::to_string(item->bytes.size()) + "\r\n";
    AppendFile(reply, *item);
    return reply;
  }
  // The championship with the teams and tables it names that the login lacks.
  std::vector<const CatalogueItem*> sections[3];
  auto collect = [&](ItemKind part, const std::vector<std::string>& names, std::vector<const CatalogueItem*>& out) {
    for (const std::string& name : names) {
      const CatalogueItem* file = catalogue_.FindFile(part, name);
      // A name the catalogue lacks is left out without failing the download.
      if (file == nullptr || CodesOf(*account, part).contains(Upper(file->code))) continue;
      // Compares item addresses, so a file named twice is sent once.
      if (std::find(out.begin(), out.end(), file) == out.end()) out.push_back(file);
    }
  };
  collect(ItemKind::kTeam, item->teamFiles, sections[0]);
  collect(ItemKind::kTable, item->tableFiles, sections[1]);
  // Sent even when the account already has its code.
  sections[2].push_back(item);
  // Counted beforehand because both numbers precede the files. Teams of 100 and 200 bytes with a
  // championship of 50 give 3 and 350; the code and size lines are not included.
  std::size_t count = 0;
  std::size_t total = 0;
  for (const auto& section : sections) {
    count += section.size();
    for (const CatalogueItem* file : section) total += file->bytes.size();
  }
  std::string reply = kOk;
  reply += std::to_string(count) + "\r\n" + std::to_string(total) + "\r\n";
  const char* titles[] = {"TEAMS", "TABLES", "CHAMPIONSHIP"};
  for (int i = 0; i < 3; ++i) {
    // An empty section still writes its 0, but no title.
    reply += std::to_string(sections[i].size()) + "\r\n";
    if (!sections[i].empty()) reply += std::string(titles[i]) + "\r\n";
    for (const CatalogueItem* file : sections[i]) {
      AppendFile(reply, *file);
      reply += "\r\n";
    }
  }
  return reply;
}

std::string OnlineService::Mail(const ServiceRequest& request) {
  std::lock_guard lock(lock_);
  std::string failure;
  if (Login(request.Field(0), failure) == nullptr) return failure;
  // Reply lets only three commands through to here, so the last branch means SEND CHAMPIONSHIPS.
  const ItemKind kind = request.command == "SEND TEAMS"    ? ItemKind::kTeam
                        : request.command == "SEND TABLES" ? ItemKind::kTable
                                                           : ItemKind::kChampionship;
  if (catalogue_.Find(kind, request.Field(1)) == nullptr) return Failure(kUnknown);
  // The request is only recorded; nothing is sent.
  mailed_.push_back({std::string(request.Field(0)), request.command, std::string(request.Field(1))});
  return kOk;
}

std::string OnlineService::SaveScores(const ServiceRequest& request) {
  std::lock_guard lock(lock_);
  std::string failure;
  if (Login(request.Field(0), failure) == nullptr) return failure;
  ScoreUpload upload{std::string(request.Field(0)), {}};
  // Field 0 is the email, so rows start at 1.
  for (std::size_t i = 1; i < request.fields.size(); ++i) {
    const std::string& row = request.fields[i];
    if (row.empty() || row == "*") continue;
    ScoreRow score;
    // The upload is stored only after the loop, so one bad row discards all of it. An upload with
    // no rows is still recorded.
    if (!ParseScoreRow(row, score)) return Failure(kUnknown);
    upload.rows.push_back(std::move(score));
  }
  scores_.push_back(std::move(upload));
  return kOk;
}

void OnlineService::SetAccount(const std::string& email, ServiceAccount account) {
  std::lock_guard lock(lock_);
  // Replaces the whole account, including its code sets.
  accounts_[email] = std::move(account);
}

std::optional<ServiceAccount> OnlineService::Account(const std::string& email) const {
  std::lock_guard lock(lock_);
  const auto found = accounts_.find(email);
  if (found == accounts_.end()) return std::nullopt;
  return found->second;
}

void OnlineService::ScriptReply(const std::string& command, std::string body) {
  std::lock_guard lock(lock_);
  // One script is kept per command; a second call before it is used overwrites the first.
  scripted_[command] = std::move(body);
}

void OnlineService::HoldDownloadsAfter(std::size_t bytes, std::chrono::milliseconds longest) {
  std::lock_guard lock(lock_);
  holdAfter_ = bytes;
  holdLongest_ = longest;
  // Cleared only here, so DownloadHeld stays true after a release until the next hold is set.
  held_ = false;
}

void OnlineService::ReleaseDownloads() {
  std::lock_guard lock(lock_);
  holdAfter_.reset();
  // The count ends the current waits, while the reset above lets the remaining pieces through.
  ++downloadReleases_;
  holdChanged_.notify_all();
}

void OnlineService::HoldReplies(const std::string& command, int skip, std::chrono::milliseconds longest) {
  std::lock_guard lock(lock_);
  replyHold_ = ReplyHold{command, skip, longest};
}

void OnlineService::ReleaseReplies() {
  std::lock_guard lock(lock_);
  replyHold_.reset();
  ++replyReleases_;
  holdChanged_.notify_all();
}

// With a skip of 1 the first matching request passes and the second waits. The skip then stays at
// 0, so later ones wait too until the hold is released or times out.
void OnlineService::WaitWhileReplyHeld(const std::string& command) {
  std::unique_lock lock(lock_);
  if (!replyHold_ || replyHold_->command != command) return;
  if (replyHold_->skip > 0) {
    --replyHold_->skip;
    return;
  }
  // Read under the lock before waiting, so a release from here on changes the count and cannot be
  // missed.
  const uint64_t release = replyReleases_;
  if (!holdChanged_.wait_for(lock, replyHold_->longest, [&] { return replyReleases_ != release; })) {
    replyHold_.reset();
    ++replyReleases_;
    holdChanged_.notify_all();
  }
}

bool OnlineService::DownloadHeld() const {
  std::lock_guard lock(lock_);
  return held_;
}

void OnlineService::SetLogging(bool on, std::function<void(const LoggedRequest&)> printer) {
  std::lock_guard lock(lock_);
  // Turning logging off keeps the requests already recorded.
  logging_ = on;
  printer_ = std::move(printer);
}

std::vector<LoggedRequest> OnlineService::Requests() const {
  std::lock_guard lock(lock_);
  // Returns a copy made under the lock, so the caller can read it while the server goes on adding.
  return requests_;
}

std::vector<MailedItem> OnlineService::Mailed() const {
  std::lock_guard lock(lock_);
  return mailed_;
}

std::vector<ScoreUpload> OnlineService::Scores() const {
  std::lock_guard lock(lock_);
  return scores_;
}

}  // namespace service
