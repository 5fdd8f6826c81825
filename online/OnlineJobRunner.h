#pragma once
// The UI thread's handle on the running job: start opens the request and the
// worker, finish closes the request and waits for the worker at most a limit
// (30 s), after which the worker is left to finish on its own, holding its
// share of the job's state.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "online/OnlineJobInputs.h"
#include "online/OnlineJobState.h"
#include "platform/HttpClient.h"

class OnlineJobRunner {
 public:
  using ConnectionFactory = std::function<std::unique_ptr<platform::HttpConnection>()>;
  static constexpr std::chrono::milliseconds kFinishWait{30000};

  // The default connects to OnlineServiceEndpoint() with libcurl.
  OnlineJobRunner();
  OnlineJobRunner(ConnectionFactory connect, std::chrono::milliseconds finishWait);
  ~OnlineJobRunner();
  OnlineJobRunner(const OnlineJobRunner&) = delete;
  OnlineJobRunner& operator=(const OnlineJobRunner&) = delete;

  // Opens the connection and the first request and starts the worker. False,
  // with nothing started, when either cannot be made.
  bool Start(OnlineJobInputs inputs);
  // Closes the request and ends the worker; safe when nothing runs. Returns
  // the job's state, whose result and list are valid when it had finished.
  std::shared_ptr<OnlineJobState> Finish();

  bool Running() const { return job_ != nullptr; }
  // Blocks until the worker has ended, at most the limit; true when it has.
  // For tools and tests: the menus poll the flag instead.
  bool WaitForWorkerEnd(std::chrono::milliseconds limit) const {
    return job_ != nullptr && job_->WaitForWorkerEnd(limit);
  }
  // The job-finished flag.
  bool IsFinished() const { return job_ != nullptr && job_->IsFinished(); }
  int32_t BytesReceived() const { return job_ ? job_->BytesReceived() : 0; }
  int32_t BytesExpected() const { return job_ ? job_->BytesExpected() : 0; }

 private:
  ConnectionFactory connect_;
  std::chrono::milliseconds finishWait_;
  std::shared_ptr<OnlineJobState> job_;
  std::thread worker_;
};
