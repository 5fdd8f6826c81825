/*
 * Runs one job at a time on its own thread. Start makes the connection and request on the caller's
 * thread and gives the worker a share of the state that holds them; Finish takes the state back,
 * closes the request and joins or detaches the thread.
 */
#include "online/OnlineJobRunner.h"

#include "online/OnlineEndpoint.h"
#include "online/RunOnlineJob.h"
#include "platform/HttpSession.h"

OnlineJobRunner::OnlineJobRunner()
    : OnlineJobRunner([] { return std::unique_ptr<platform::HttpConnection>(platform::HttpSession::Open(OnlineServiceEndpoint())); },
                      kFinishWait) {}

OnlineJobRunner::OnlineJobRunner(ConnectionFactory connect, std::chrono::milliseconds finishWait)
    : connect_(std::move(connect)), finishWait_(finishWait) {}

OnlineJobRunner::~OnlineJobRunner() { Finish(); }

bool OnlineJobRunner::Start(OnlineJobInputs inputs) {
  // Ends an earlier job first: assigning to a std::thread that is still joinable would terminate
  // the program.
  Finish();
  std::unique_ptr<platform::HttpConnection> connection = connect_();
  if (connection == nullptr) return false;
  std::unique_ptr<platform::HttpRequest> request = connection->OpenRequest();
  if (request == nullptr) return false;
  job_ = std::make_shared<OnlineJobState>(std::move(inputs), std::move(connection), std::move(request));
  // Captures its own share and not the runner, which may be gone before a detached worker ends.
  worker_ = std::thread([job = job_] {
    RunOnlineJob(*job);
    job->MarkWorkerEnded();
  });
  return true;
}

std::shared_ptr<OnlineJobState> OnlineJobRunner::Finish() {
  std::shared_ptr<OnlineJobState> job = std::move(job_);
  job_.reset();
  if (job == nullptr) return nullptr;
  job->CloseRequest();
  if (worker_.joinable()) {
    if (job->WaitForWorkerEnd(finishWait_)) {
      worker_.join();
    } else {
      // Nothing is killed: the worker finishes on its own, owning its share.
      worker_.detach();
    }
  }
  return job;
}
