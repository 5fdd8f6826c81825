/*
 * Sends POST requests over libcurl and hands out the reply as it streams in. Send joins an easy
 * handle to the session's multi handle and pumps until the headers are in; Read copies from
 * pending_, which OnBody fills, and pumps again when that runs dry. The transfer moves only inside
 * these calls, and curl's callbacks run there on the same thread, so of the request's flags only
 * closed_, which Close sets from other threads, is atomic. The session and its requests own Shared
 * together, so the multi handle outlives each request.
 */
#include "platform/HttpSession.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/HttpSessionCurl.h"

namespace platform {

struct HttpSession::Shared {
  explicit Shared(const CurlFunctions& functions) : curl(functions) {}

  const CurlFunctions& curl;
  CURLM* multi = nullptr;
  HttpEndpoint endpoint;
  std::string url;

  ~Shared() {
    if (multi != nullptr) curl.multiCleanup(multi);
  }
};

namespace {

using SteadyClock = std::chrono::steady_clock;

// Reply bytes held ahead of the reader; beyond this the transfer pauses, so
// an endless reply costs no more memory than this.
constexpr std::size_t kMaxPending = 64 * 1024;
// A poll never sleeps longer, so a deadline is checked at least this often.
constexpr std::chrono::milliseconds kMaxPoll{1000};

// What a request is without libcurl: it fails as one to a service that
// cannot be reached.
class UnsentRequest : public HttpRequest {
 public:
  bool Send(std::span<const uint8_t>) override { return false; }
  std::size_t Read(std::span<uint8_t>) override { return 0; }
  void Close() override {}
};

class CurlRequest : public HttpRequest {
 public:
  explicit CurlRequest(std::shared_ptr<HttpSession::Shared> shared)
      : shared_(std::move(shared)), curl_(shared_->curl) {}

  // libcurl wants an easy handle taken off the multi handle before it is cleaned up, and the
  // header list alive until then, hence this order. shared_ is released only after this body, so
  // the multi handle still exists here.
  ~CurlRequest() override {
    if (easy_ != nullptr) {
      if (added_) curl_.multiRemoveHandle(shared_->multi, easy_);
      curl_.easyCleanup(easy_);
    }
    curl_.slistFreeAll(headers_);
  }

  bool Init() {
    easy_ = curl_.easyInit();
    if (easy_ == nullptr) return false;
    // A name with nothing after its colon makes curl leave out the header it would otherwise add
    // itself.
    for (const char* header : {"Accept:", "Content-Type:", "Expect:"}) {
      curl_slist* grown = curl_.slistAppend(headers_, header);
      if (grown == nullptr) return false;
      headers_ = grown;
    }
    return true;
  }

  bool Send(std::span<const uint8_t> body) override {
    if (sent_ || closed_.load()) return false;
    sent_ = true;
    // curl keeps only a pointer to the POST data, so this copy has to live as long as the
    // transfer; the caller may drop its buffer once Send returns.
    body_.assign(body.begin(), body.end());
    const HttpEndpoint& endpoint = shared_->endpoint;
    // data() of an empty vector may be null, and with null POSTFIELDS curl would ask a read
    // callback for the body instead of sending zero bytes.
    static const char kEmpty[] = "";
    const char* data = body_.empty() ? kEmpty : reinterpret_cast<const char*>(body_.data());
    bool ok = curl_.easySetopt(easy_, CURLOPT_URL, shared_->url.c_str()) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1) == CURLE_OK &&
              // The service's address is the setting alone: no proxy, whatever the environment says.
              curl_.easySetopt(easy_, CURLOPT_PROXY, "") == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              // A download arrives in a few large receives rather than many 16 KB ones.
              curl_.easySetopt(easy_, CURLOPT_BUFFERSIZE, static_cast<long>(kMaxPending)) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_USERAGENT, endpoint.agent.c_str()) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_HTTPHEADER, headers_) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_POST, 1L) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_POSTFIELDS, data) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(body_.size())) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                               static_cast<long>(endpoint.timeouts.connect.count())) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_PREREQFUNCTION, &CurlRequest::OnConnected) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_PREREQDATA, this) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_HEADERFUNCTION, &CurlRequest::OnHeader) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_HEADERDATA, this) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody) == CURLE_OK &&
              curl_.easySetopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK;
    if (!ok || curl_.multiAddHandle(shared_->multi, easy_) != CURLM_OK) return false;
    added_ = true;
    lastActivity_ = SteadyClock::now();
    Pump([this] { return headersIn_; });
    // True also when the transfer has already ended or failed after the headers; Read then hands
    // out what arrived.
    return headersIn_;
  }

  std::size_t Read(std::span<uint8_t> buffer) override {
    if (!added_ || closed_.load()) return 0;
    std::size_t copied = 0;
    // Time the caller spent between two reads does not count as silence.
    lastActivity_ = SteadyClock::now();
    while (copied < buffer.size()) {
      const std::size_t take = std::min(buffer.size() - copied, pending_.size() - pendingRead_);
      if (take > 0) std::memcpy(buffer.data() + copied, pending_.data() + pendingRead_, take);
      copied += take;
      pendingRead_ += take;
      if (copied == buffer.size() || closed_.load()) break;
      if (paused_) {
        // Cleared first, because OnBody may run inside easyPause and pause the transfer again.
        paused_ = false;
        // Delivers what curl held back, through OnBody, before it returns.
        if (curl_.easyPause(easy_, CURLPAUSE_CONT) != CURLE_OK) break;
        continue;
      }
      // Checked after the copy, so bytes that came before the end or a failure still reach the
      // caller.
      if (done_ || failed_) break;
      Pump([this] { return pendingRead_ < pending_.size() || paused_; });
    }
    return copied;
  }

  void Close() override {
    // The flag goes up before the wake-up, so the woken Pump sees it. A wake-up sent while no poll
    // waits makes the next poll return at once, so a Close between Pump's check and its poll is
    // not lost.
    closed_.store(true);
    curl_.multiWakeup(shared_->multi);
  }

 private:
  // Runs the transfer until ready() holds, the transfer ends, the request is
  // closed or no byte came for the idle time.
  template <typename Ready>
  void Pump(Ready ready) {
    const auto idle = shared_->endpoint.timeouts.idle;
    while (!ready() && !done_ && !failed_) {
      if (closed_.load()) {
        failed_ = true;
        return;
      }
      int running = 0;
      if (curl_.multiPerform(shared_->multi, &running) != CURLM_OK) {
        failed_ = true;
        return;
      }
      CollectDone();
      if (ready() || done_) return;
      auto wait = kMaxPoll;
      // Before the socket is connected, curl's own connect time-out rules.
      if (connected_) {
        // With idle at 30000 ms and 29400 ms of quiet, the poll waits at most 600 ms rather than
        // kMaxPoll's 1000, so the failure is not late; at 30000 ms of quiet the request fails.
        const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - lastActivity_);
        if (quiet >= idle) {
          failed_ = true;
          return;
        }
        wait = std::min(wait, idle - quiet);
      }
      curl_.multiPoll(shared_->multi, nullptr, 0, static_cast<int>(std::max<int64_t>(wait.count(), 1)), nullptr);
    }
  }

  void CollectDone() {
    int left = 0;
    while (CURLMsg* message = curl_.multiInfoRead(shared_->multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
        done_ = true;
        if (message->data.result != CURLE_OK) failed_ = true;
      }
    }
  }

  // curl calls this once the connection stands and before it sends the request, on a reused socket
  // too; from here on Pump's idle limit applies.
  static int OnConnected(void* self, char*, char*, int, int) {
    auto* request = static_cast<CurlRequest*>(self);
    request->connected_ = true;
    request->lastActivity_ = SteadyClock::now();
    return CURL_PREREQFUNC_OK;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<CurlRequest*>(self);
    const std::size_t length = size * count;
    if (request->closed_.load()) return 0;
    request->lastActivity_ = SteadyClock::now();
    // curl passes one header line per call, and a line with nothing but its line end closes the
    // headers.
    if ((length == 2 && data[0] == '\r' && data[1] == '\n') || (length == 1 && data[0] == '\n')) {
      request->headersIn_ = true;
    }
    return length;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<CurlRequest*>(self);
    const std::size_t length = size * count;
    if (request->closed_.load()) return 0;  // ends the transfer with an error
    request->headersIn_ = true;
    std::vector<uint8_t>& pending = request->pending_;
    // curl keeps the refused bytes and delivers them again after Read resumes the transfer, so
    // none may be stored here.
    if (pending.size() - request->pendingRead_ >= kMaxPending) {
      request->paused_ = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    // Drops the read part only once it is at least half of the buffer, which limits the moving:
    // with 65536 bytes held, 30000 read ones stay, while 40000 are erased and the other 25536 move
    // to the front.
    if (request->pendingRead_ > 0 && request->pendingRead_ * 2 >= pending.size()) {
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(request->pendingRead_));
      request->pendingRead_ = 0;
    }
    pending.insert(pending.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + length);
    request->lastActivity_ = SteadyClock::now();
    return length;
  }

  std::shared_ptr<HttpSession::Shared> shared_;
  const CurlFunctions& curl_;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::vector<uint8_t> body_;
  std::vector<uint8_t> pending_;
  std::size_t pendingRead_ = 0;
  bool sent_ = false;
  bool added_ = false;
  bool connected_ = false;
  bool headersIn_ = false;
  bool done_ = false;
  bool failed_ = false;
  bool paused_ = false;
  std::atomic<bool> closed_{false};
  SteadyClock::time_point lastActivity_;
};

}  // namespace

std::unique_ptr<HttpSession> HttpSession::Open(const HttpEndpoint& endpoint) {
  return Open(endpoint, kCurlLibrary);
}

std::unique_ptr<HttpSession> HttpSession::Open(const HttpEndpoint& endpoint, const char* curlLibrary) {
  const CurlFunctions* curl = LoadCurl(curlLibrary);
  // The session still opens; its null shared_ makes OpenRequest give out UnsentRequest objects.
  if (curl == nullptr) return std::unique_ptr<HttpSession>(new HttpSession(nullptr));
  auto shared = std::make_shared<Shared>(*curl);
  shared->multi = curl->multiInit();
  if (shared->multi == nullptr) return nullptr;
  shared->endpoint = endpoint;
  shared->url = "http://" + endpoint.host + ":" + std::to_string(endpoint.port) + "/" + endpoint.object;
  return std::unique_ptr<HttpSession>(new HttpSession(std::move(shared)));
}

HttpSession::~HttpSession() = default;

std::unique_ptr<HttpRequest> HttpSession::OpenRequest() {
  if (shared_ == nullptr) return std::make_unique<UnsentRequest>();
  auto request = std::make_unique<CurlRequest>(shared_);
  if (!request->Init()) return nullptr;
  return request;
}

}  // namespace platform
