#pragma once
// HttpConnection on libcurl's multi interface: the multi handle keeps the
// socket between the requests, and its wake-up lets Close() end a wait from
// another thread. No proxy, no redirects, no Accept, Content-Type or Expect
// header; the reply's status and headers are not looked at. libcurl is loaded
// at the first session; without it every request fails to send, as one to a
// service that cannot be reached.
#include <memory>

#include "platform/HttpClient.h"

namespace platform {

class HttpSession : public HttpConnection {
 public:
  // nullptr when libcurl cannot make its handles.
  static std::unique_ptr<HttpSession> Open(const HttpEndpoint& endpoint);
  // The same with another library in libcurl's place: tests name one that
  // does not exist to see the game without it.
  static std::unique_ptr<HttpSession> Open(const HttpEndpoint& endpoint, const char* curlLibrary);
  ~HttpSession() override;

  std::unique_ptr<HttpRequest> OpenRequest() override;

  struct Shared;

 private:
  explicit HttpSession(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
