#pragma once
// One job's state, shared by the UI thread and the worker: the inputs copied
// at the start, the request in use with its lock, and what the worker
// produces (its list, its result, the byte counters, the file it writes).
// Both threads hold it, so a worker that outlives its wait still owns all it
// touches.
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "online/DownloadEntry.h"
#include "online/DownloadSink.h"
#include "online/OnlineCodes.h"
#include "online/OnlineJobInputs.h"
#include "platform/HttpClient.h"

class OnlineJobState : public DownloadSink {
 public:
  OnlineJobState(OnlineJobInputs inputs, std::unique_ptr<platform::HttpConnection> connection,
                 std::unique_ptr<platform::HttpRequest> request);
  ~OnlineJobState() override;

  // The worker's side.
  OnlineJob GetOnlineJob() const { return inputs_.job; }
  // The request in use; null once the job was cancelled. Only the worker's
  // ReopenRequest replaces it, so the pointer stays valid for the worker.
  platform::HttpRequest* GetRequestHandle();
  // A new POST request on the same connection in place of the one in use;
  // none after a cancel.
  void ReopenRequest();
  const SpacedField& GetAccountName() const { return inputs_.name; }
  const SpacedField& GetAccountEmail() const { return inputs_.email; }
  std::string ListLocalTeamCodes() const;
  std::string ListLocalTableCodes() const;
  std::string ListLocalChampionshipCodes() const;
  void ClearRemoteTeams() { teams_.Clear(); }
  void ClearRemoteTables() { tables_.Clear(); }
  void ClearRemoteChampionships() { championships_.Clear(); }
  // Rows past the list's capacity are dropped.
  void AddRemoteTeam(const RemoteCode& code, const RemoteName& name, int32_t size);
  void AddRemoteTable(const RemoteCode& code, const RemoteName& name, int32_t size);
  void AddRemoteChampionship(const RemoteCode& code, const RemoteName& name, int32_t size, int32_t day,
                             int32_t month, int32_t year);
  // The chosen row of the job's kind, as the job started.
  const RemoteCode& GetSelectedRemoteTeam() const { return inputs_.selectedCode; }
  const RemoteCode& GetSelectedRemoteTable() const { return inputs_.selectedCode; }
  const RemoteCode& GetSelectedRemoteChampionship() const { return inputs_.selectedCode; }
  int32_t GetOnlineScoreCount() const { return static_cast<int32_t>(inputs_.scores.size()); }
  const OnlineScoreRow& GetOnlineScore(int32_t index) const { return inputs_.scores[static_cast<std::size_t>(index)]; }
  const std::u16string& ProgramPath() const { return inputs_.programPath; }
  void SetLastResult(OnlineResult result) { lastResult_ = result; }
  // Raises the job-finished flag, after the result and the list are stored.
  void MarkOnlineJobDone() { finished_.store(1, std::memory_order_release); }
  // The worker's very last step.
  void MarkWorkerEnded();

  // DownloadSink.
  void SetDownloadProgress(int32_t received, int32_t expected) override;
  void SetDownloadFile(std::u16string_view code, ContentFileKind kind, bool open) override;
  bool CommitDownloadFile(std::u16string_view temporaryPath, std::u16string_view finalPath) override;

  // The UI thread's side.
  // Closes the request in use, so that a waiting call fails at once.
  void CloseRequest();
  bool WaitForWorkerEnd(std::chrono::milliseconds limit);
  bool IsFinished() const { return finished_.load(std::memory_order_acquire) != 0; }
  // Valid once IsFinished().
  OnlineResult LastResult() const { return lastResult_; }
  const RemoteTeamList& RemoteTeams() const { return teams_; }
  const RemoteTableList& RemoteTables() const { return tables_; }
  const RemoteChampionshipList& RemoteChampionships() const { return championships_; }
  int32_t BytesReceived() const { return bytesReceived_.load(std::memory_order_relaxed); }
  int32_t BytesExpected() const { return bytesExpected_.load(std::memory_order_relaxed); }

 private:
  const OnlineJobInputs inputs_;
  std::unique_ptr<platform::HttpConnection> connection_;

  std::mutex requestLock_;  // guards request_ and requestClosed_
  std::unique_ptr<platform::HttpRequest> request_;
  bool requestClosed_ = false;

  RemoteTeamList teams_;
  RemoteTableList tables_;
  RemoteChampionshipList championships_;
  OnlineResult lastResult_ = OnlineResult::kFailed;
  std::atomic<int32_t> finished_{0};
  std::atomic<int32_t> bytesReceived_{0};
  std::atomic<int32_t> bytesExpected_{0};
  std::u16string currentFile_;  // the worker's alone
  bool currentFileOpen_ = false;

  std::mutex endLock_;
  std::condition_variable endSignal_;
  bool workerEnded_ = false;
};
