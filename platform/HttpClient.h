#pragma once
// The small HTTP client the online jobs speak through: a connection to one
// service object, on which POST requests are opened one after another. The
// real one is HttpSession (libcurl); tests put in their own.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

struct HttpTimeouts {
  std::chrono::milliseconds connect{30000};
  // A Send or Read that waits this long without a byte of the reply fails.
  std::chrono::milliseconds idle{30000};
};

// Where the requests go: POST http://host:port/object.
struct HttpEndpoint {
  std::string agent;
  std::string host;
  uint16_t port = 80;
  std::string object;  // without the leading '/'
  HttpTimeouts timeouts;
};

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  // Sends the body as it stands (with its Content-Length) and returns once
  // the reply's headers are in. False when the request cannot be sent or no
  // reply begins. One Send per request.
  virtual bool Send(std::span<const uint8_t> body) = 0;
  // Up to buffer.size() bytes of the reply's body; fewer only at its end or
  // on an error.
  virtual std::size_t Read(std::span<uint8_t> buffer) = 0;
  // From any thread: a Send or Read that waits fails at once, and every later
  // one fails.
  virtual void Close() = 0;
};

class HttpConnection {
 public:
  virtual ~HttpConnection() = default;
  // A new request on this connection; the requests of one connection share
  // one socket where the service keeps it open. Requests are used and
  // destroyed on one thread, before their connection.
  virtual std::unique_ptr<HttpRequest> OpenRequest() = 0;
};

}  // namespace platform
