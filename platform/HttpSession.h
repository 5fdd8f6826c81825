#pragma once
// HttpConnection on libcurl's multi interface: the multi handle keeps the
// socket between the requests, and its wake-up lets Close() end a wait from
// another thread. No proxy, no redirects, no Accept, Content-Type or Expect
// header; the reply's status and headers are not looked at.
#include <memory>

#include "platform/HttpClient.h"

namespace platform {

class HttpSession : public HttpConnection {
 public:
  // nullptr when libcurl cannot make its handles.
  static std::unique_ptr<HttpSession> Open(const HttpEndpoint& endpoint);
  ~HttpSession() override;

  std::unique_ptr<HttpRequest> OpenRequest() override;

  struct Shared;

 private:
  explicit HttpSession(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
