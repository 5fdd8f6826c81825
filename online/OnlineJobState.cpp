/*
 * Holds what the UI thread and the worker of one job share. One lock orders cancelling against
 * fetching, replacing and committing, a second one carries the end of the worker, and the lists
 * and result have no lock because they are read only after the finished flag is raised.
 */
#include "online/OnlineJobState.h"

#include "online/ContentDownload.h"
#include "online/OnlineRequestTexts.h"

namespace {

template <typename List>
void AddRow(List& list, const RemoteCode& code, const RemoteName& name, int32_t size) {
  if (list.Full()) return;
  auto& entry = list.entries[static_cast<std::size_t>(list.count++)];
  entry.code = code;
  entry.name = name;
  entry.size = size;
}

}  // namespace

OnlineJobState::OnlineJobState(OnlineJobInputs inputs, std::unique_ptr<platform::HttpConnection> connection,
                               std::unique_ptr<platform::HttpRequest> request)
    : inputs_(std::move(inputs)), connection_(std::move(connection)), request_(std::move(request)) {}

// The request goes before its connection.
OnlineJobState::~OnlineJobState() { request_.reset(); }

platform::HttpRequest* OnlineJobState::GetRequestHandle() {
  std::lock_guard lock(requestLock_);
  return requestClosed_ ? nullptr : request_.get();
}

void OnlineJobState::ReopenRequest() {
  std::lock_guard lock(requestLock_);
  if (requestClosed_ || request_ == nullptr) return;
  // The old request is gone before the next one is opened. If OpenRequest gives null,
  // GetRequestHandle returns null from then on, since a null request is never replaced.
  request_.reset();
  request_ = connection_->OpenRequest();
}

std::string OnlineJobState::ListLocalTeamCodes() const {
  return BuildLocalCodeList(inputs_.programPath, ContentFileKind::kTeam);
}
std::string OnlineJobState::ListLocalTableCodes() const {
  return BuildLocalCodeList(inputs_.programPath, ContentFileKind::kTable);
}
std::string OnlineJobState::ListLocalChampionshipCodes() const {
  return BuildLocalCodeList(inputs_.programPath, ContentFileKind::kChampionship);
}

void OnlineJobState::AddRemoteTeam(const RemoteCode& code, const RemoteName& name, int32_t size) {
  AddRow(teams_, code, name, size);
}
void OnlineJobState::AddRemoteTable(const RemoteCode& code, const RemoteName& name, int32_t size) {
  AddRow(tables_, code, name, size);
}
void OnlineJobState::AddRemoteChampionship(const RemoteCode& code, const RemoteName& name, int32_t size,
                                           int32_t day, int32_t month, int32_t year) {
  // Without this test a full list would drop the row in AddRow, and the date below would overwrite
  // that of the last row kept.
  if (championships_.Full()) return;
  AddRow(championships_, code, name, size);
  auto& entry = championships_.entries[static_cast<std::size_t>(championships_.count - 1)];
  entry.day = day;
  entry.month = month;
  entry.year = year;
  // Year 0 stands for no date, whatever the day and month are.
  entry.hasDate = year != 0 ? 1 : 0;
}

void OnlineJobState::MarkWorkerEnded() {
  // Setting the flag under the lock keeps a waiter from missing the signal between its test and
  // its sleep.
  std::lock_guard lock(endLock_);
  workerEnded_ = true;
  endSignal_.notify_all();
}

void OnlineJobState::SetDownloadProgress(int32_t received, int32_t expected) {
  // The counters are stored one after the other, so a reader may briefly pair a new received count
  // with the previous expected one.
  bytesReceived_.store(received, std::memory_order_relaxed);
  bytesExpected_.store(expected, std::memory_order_relaxed);
}

void OnlineJobState::SetDownloadFile(std::u16string_view code, ContentFileKind kind, bool open) {
  currentFile_ = ContentFileName(kind, code);
  currentFileOpen_ = open;
}

bool OnlineJobState::CommitDownloadFile(std::u16string_view temporaryPath, std::u16string_view finalPath) {
  // Under the lock, so that a cancel either comes first and nothing is
  // renamed, or waits for the rename.
  std::lock_guard lock(requestLock_);
  if (requestClosed_) return false;
  return ReplaceContentFile(temporaryPath, finalPath);
}

void OnlineJobState::CloseRequest() {
  std::lock_guard lock(requestLock_);
  // Closes the request but does not destroy it, as the worker may still be inside a call on it.
  // The lock keeps ReopenRequest from swapping it meanwhile, and the flag then stops any later
  // reopening.
  if (request_ != nullptr) request_->Close();
  requestClosed_ = true;
}

bool OnlineJobState::WaitForWorkerEnd(std::chrono::milliseconds limit) {
  std::unique_lock lock(endLock_);
  // The predicate covers a worker that ended before the wait began as well as spurious wakeups;
  // the result is false when the limit passes first.
  return endSignal_.wait_for(lock, limit, [this] { return workerEnded_; });
}
