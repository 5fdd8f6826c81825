/*
 * Carries one online job from its first request to its stored result. RunOnlineJob builds a
 * Conversation over the job state, which sends and reads through the state's current request.
 * Activation is a single exchange; the other jobs first log in with CONNECT, reopen the request
 * and then follow their own branch. List replies and plain answers are read into one shared
 * buffer, while downloads are streamed from the request.
 */
#include "online/RunOnlineJob.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "online/ContentDownload.h"
#include "online/OnlineReplyReaders.h"
#include "online/OnlineRequestTexts.h"

namespace {

// Lets ReadDownload pull a reply in pieces, so a download is not bound to the size of the
// conversation's buffer. It holds only a reference, so the request must outlive it.
class RequestReplyStream : public ReplyStream {
 public:
  explicit RequestReplyStream(platform::HttpRequest& request) : request_(request) {}
  std::size_t Read(std::span<uint8_t> buffer) override { return request_.Read(buffer); }

 private:
  platform::HttpRequest& request_;
};

// Every row the reader finds, in order.
template <typename List, typename Add>
void ForEachRow(std::span<const uint8_t> reply, Add add) {
  List rows;
  ReadRemoteList(reply, rows);
  // Only the first count entries are passed on. The list is local, so a row reference is valid
  // only during the add call.
  for (const auto& row : std::span(rows.entries).first(static_cast<std::size_t>(rows.count))) add(row);
}

// Converts the account fields once, when it is built, so every request of the conversation carries
// the same e-mail.
class Conversation {
 public:
  explicit Conversation(OnlineJobState& state)
      : state_(state),
        email_(AccountTextFromSpaced(state.GetAccountEmail())),
        name_(AccountTextFromSpaced(state.GetAccountName())) {}

  OnlineResult Run() {
    const OnlineJob job = state_.GetOnlineJob();
    // Activation comes before the login and sends no code lists.
    if (job == OnlineJob::kActivate) {
      if (!Send(ActivateRequest(email_, name_))) return OnlineResult::kFailed;
      const std::span<const uint8_t> reply = ReadReply();
      if (IsReplyOk(reply)) return OnlineResult::kSucceeded;
      // The digit is consulted only once the reply is known not to be OK; any digit but '4' counts
      // as a plain failure.
      return ReasonDigit(reply) == '4' ? OnlineResult::kEmailInUse : OnlineResult::kFailed;
    }

    // The local codes are part of the login, so they are gathered for every job that reaches this
    // point, whatever its kind.
    const std::string teams = state_.ListLocalTeamCodes();
    const std::string tables = state_.ListLocalTableCodes();
    const std::string championships = state_.ListLocalChampionshipCodes();
    if (!Send(ConnectRequest(email_, teams, tables, championships))) return OnlineResult::kFailed;
    const std::span<const uint8_t> login = ReadReply();
    if (!IsReplyOk(login)) {
      const char digit = ReasonDigit(login);
      if (digit == '5') return OnlineResult::kNotRegistered;
      if (digit == '6') return OnlineResult::kNotActivated;
      return OnlineResult::kFailed;
    }
    // The login used the request for one exchange, and the job's own command needs a fresh one.
    // Send and ReadReply ask the state for the handle each time, so they work with whatever handle
    // it gives after the reopening.
    state_.ReopenRequest();

    switch (job) {
      case OnlineJob::kConnect: return OnlineResult::kSucceeded;
      case OnlineJob::kListTeams:
      case OnlineJob::kListTables:
      case OnlineJob::kListChampionships: return ReceiveList(job);
      case OnlineJob::kGetTeams:
      case OnlineJob::kGetTables:
      case OnlineJob::kGetChampionships: return ReceiveFiles(job);
      case OnlineJob::kSendTeams:
      case OnlineJob::kSendTables:
      case OnlineJob::kSendChampionships: {
        if (!Send(JobRequest(job, email_, SelectedCode(job)))) return OnlineResult::kFailed;
        return IsReplyOk(ReadReply()) ? OnlineResult::kSucceeded : OnlineResult::kFailed;
      }
      case OnlineJob::kSaveScores: return UploadScores();
      case OnlineJob::kActivate: break;
    }
    return OnlineResult::kFailed;
  }

 private:
  // The text goes out by its length, without a closing 0. A missing request counts as a failed
  // send.
  bool Send(std::string_view text) {
    platform::HttpRequest* request = state_.GetRequestHandle();
    return request != nullptr &&
           request->Send(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }

  // One read of at most the buffer's size.
  std::span<const uint8_t> ReadReply() {
    // The returned span points into buffer_, so the next ReadReply overwrites it: finish with one
    // reply before reading another. Without a request the span is empty.
    platform::HttpRequest* request = state_.GetRequestHandle();
    if (request == nullptr) return {};
    return std::span(buffer_.data(), request->Read(buffer_));
  }

  std::string SelectedCode(OnlineJob job) const {
    switch (job) {
      case OnlineJob::kGetTeams:
      case OnlineJob::kSendTeams: return CodeText(state_.GetSelectedRemoteTeam());
      case OnlineJob::kGetTables:
      case OnlineJob::kSendTables: return CodeText(state_.GetSelectedRemoteTable());
      // Reached for the championship get and send jobs, the only others that ask for a code.
      default: return CodeText(state_.GetSelectedRemoteChampionship());
    }
  }

  OnlineResult ReceiveList(OnlineJob job) {
    if (!Send(JobRequest(job, email_, {}))) return OnlineResult::kFailed;
    const std::span<const uint8_t> reply = ReadReply();
    // Checked before any list is cleared, so a failed send or a refused reply leaves the rows of
    // an earlier list in place.
    if (!IsReplyOk(reply)) return OnlineResult::kFailed;
    switch (job) {
      case OnlineJob::kListTeams:
        state_.ClearRemoteTeams();
        ForEachRow<RemoteTeamList>(reply, [this](const DownloadEntry& row) { state_.AddRemoteTeam(row.code, row.name, row.size); });
        break;
      case OnlineJob::kListTables:
        state_.ClearRemoteTables();
        ForEachRow<RemoteTableList>(reply, [this](const DownloadEntry& row) { state_.AddRemoteTable(row.code, row.name, row.size); });
        break;
      default:
        state_.ClearRemoteChampionships();
        ForEachRow<RemoteChampionshipList>(reply, [this](const ChampionshipDownloadEntry& row) {
          state_.AddRemoteChampionship(row.code, row.name, row.size, row.day, row.month, row.year);
        });
        break;
    }
    // By now the old rows are gone, so a short reply reports kNoNewData with the list already
    // cleared.
    return reply.size() <= 4 ? OnlineResult::kNoNewData : OnlineResult::kListReceived;
  }

  OnlineResult ReceiveFiles(OnlineJob job) {
    if (!Send(JobRequest(job, email_, SelectedCode(job)))) return OnlineResult::kFailed;
    platform::HttpRequest* request = state_.GetRequestHandle();
    if (request == nullptr) return OnlineResult::kFailed;
    // The reply is handed over from its first byte. A ReadReply before this would take the start
    // of the download away from ReadDownload.
    RequestReplyStream reply(*request);
    return ReadDownload(reply, job, state_.ProgramPath(), state_);
  }

  OnlineResult UploadScores() {
    std::vector<OnlineScoreRow> rows;
    // The rows are gathered in a vector because ScoreUploadBody takes one contiguous span.
    for (int32_t i = 0; i < state_.GetOnlineScoreCount(); ++i) rows.push_back(state_.GetOnlineScore(i));
    const std::optional<std::string> body = ScoreUploadBody(email_, rows);
    // A body over the buffer limit fails the job before anything is sent. An empty score list is
    // still sent, as a body with '*'.
    if (!body || !Send(*body)) return OnlineResult::kFailed;
    return IsReplyOk(ReadReply()) ? OnlineResult::kSucceeded : OnlineResult::kFailed;
  }

  OnlineJobState& state_;
  const std::string email_;
  const std::string name_;
  std::array<uint8_t, kRequestBufferSize> buffer_{};
};

}  // namespace

void RunOnlineJob(OnlineJobState& state) {
  Conversation conversation(state);
  // The result must be stored before the job is marked done, or a reader that waits for the mark
  // could pick up the previous job's result.
  state.SetLastResult(conversation.Run());
  state.MarkOnlineJobDone();
}
