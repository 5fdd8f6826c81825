// The client against a hostile service and against cancels: oversized,
// truncated, slow and malformed replies; cancels during a download, during
// the login, and with a transport that ignores them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "service/OnlineService.h"
#include "tests/online/OnlineFixture.h"
#include "tests/platform/RawHttpServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Answers the login with OK and the job's own request with respond().
RawHttpServer::Handler AfterLogin(std::function<bool(const RawHttpServer::Reply&)> respond) {
  // The handler keeps its own copy of respond, so a temporary lambda may be passed in. The login
  // is told from the job's request by the first word of its body.
  return [respond](const RawHttpServer::Request& request, const RawHttpServer::Reply& reply) {
    if (request.body.starts_with("CONNECT")) return reply.Whole("OK\r\n");
    return respond(reply);
  };
}

std::string TeamReply(const std::string& data) {
  // The lines are status, file count, total size, code and the file's own size, then the raw data.
  // With one file the total and the file's size are equal. The cut positions in the truncation
  // test depend on this layout.
  return "OK\r\n1\r\n" + std::to_string(data.size()) + "\r\nNEW\r\n" + std::to_string(data.size()) + "\r\n" + data;
}

bool NoTemporaryFile(const ProgramFolder& folder) {
  for (const std::string& file : folder.Files()) {
    // A leading dot in the file name marks a temporary file. Only the last part of the path is
    // looked at, so folder names do not matter.
    if (std::filesystem::path(file).filename().string().starts_with(".")) return false;
  }
  return true;
}

TEST(HostileService, OversizedRepliesAreCutToTheirRoom) {
  std::string longList = "OK\r\n";
  // 300 short rows come to 4092 bytes with the status line, so they stay below 4096 and the limit
  // of 128 rows is the one that shows. The codes repeat every ten rows, and repeated codes still
  // count.
  for (int i = 0; i < 300; ++i) longList += (i ? "\r\n" : "") + std::to_string(i) + " C" + std::to_string(i % 10) + "X Name";
  std::string wideList = "OK\r\n";
  // Here the bytes run out first: rows take 48 to 50 bytes with their line break, so far fewer
  // than 128 begin within 4096.
  for (int i = 0; i < 200; ++i) wideList += (i ? "\r\n" : "") + std::to_string(i) + " CCC " + std::string(40, 'w');
  ASSERT_GT(wideList.size(), 4096u);
  // Rows that begin inside the first 4096 bytes.
  int wideRows = 0;
  // Starts at 4, behind "OK" and its line break, and steps from row start to row start. Ten rows
  // of 48 bytes lead to 484, then rows of 49 bytes follow; the last start below 4096 is 4061,
  // which makes 84 rows. That last row is cut by the limit and still counts.
  for (std::size_t at = 4; at < 4096; at = wideList.find("\r\n", at) + 2) {
    ++wideRows;
    // Without this exit a missing line break would wrap npos + 2 round to 1 and the walk would
    // begin again.
    if (wideList.find("\r\n", at) == std::string::npos) break;
  }
  for (const auto& [reply, rows] : {std::pair{longList, 128}, std::pair{wideList, wideRows}}) {
    RawHttpServer server(AfterLogin([reply = reply](const RawHttpServer::Reply& out) { return out.Whole(reply); }));
    ProgramFolder folder;
    auto job = RunJob(server.Port(), JobInputs(OnlineJob::kListTeams, folder));
    EXPECT_EQ(job->LastResult(), OnlineResult::kListReceived);
    EXPECT_EQ(job->RemoteTeams().count, rows);
  }
}

TEST(HostileService, TruncatedSlowAndMalformedRepliesFailAndLeaveNoFile) {
  // At least 10000 and, by the check below, under 100000 bytes: the size always has five digits,
  // which fixes where each field of the reply begins.
  const std::string data = WholeTeamFile("NEW", 10000);
  ASSERT_LT(data.size(), 100000u) << "the cuts below fall in the same fields";
  const std::string whole = TeamReply(data);
  struct Case {
    const char* what;
    std::function<bool(const RawHttpServer::Reply&)> respond;
    OnlineResult result;
  };
  auto cutAt = [&](std::size_t bytes) {
    // The head announces the full length but only the first bytes follow, so the client can tell
    // that the body is short. The closing "&& false" makes the handler return false however the
    // writes went.
    return [&, bytes](const RawHttpServer::Reply& out) { return out.Head(whole.size()) && out.Write(whole.substr(0, bytes)) && false; };
  };
  // With a five-digit size the fields begin at 0 (status), 4 (count), 7 (total), 14 (code), 19
  // (size) and 26 (data). Cutting at 22 therefore leaves three digits of the size. A reply that
  // breaks before the data gives kFailed; one that breaks inside the data gives kFileCorrupted.
  const std::vector<Case> cases = {
      {"cut in the status", cutAt(2), OnlineResult::kFailed},
      {"cut in the count", cutAt(5), OnlineResult::kFailed},
      {"cut in the total", cutAt(9), OnlineResult::kFailed},
      {"cut in the code", cutAt(15), OnlineResult::kFailed},
      {"cut in the size", cutAt(22), OnlineResult::kFailed},
      {"cut in the data", cutAt(whole.size() - 1), OnlineResult::kFileCorrupted},
      {"a file past its total", [](const RawHttpServer::Reply& out) { return out.Whole("OK\r\n1\r\n5\r\nNEW\r\n10\r\n0123456789"); }, OnlineResult::kFailed},
      {"an endless count line", [](const RawHttpServer::Reply& out) {
         // Announces 1 GiB and then sends sevens with no line break. The loop ends only when a
         // write fails, so the client has to give up on the line and hang up by itself.
         out.Head(1 << 30);
         out.Write("OK\r\n");
         while (out.Write(std::string(4096, '7'))) {}
         return false;
       }, OnlineResult::kFailed},
      {"a stall in the data", [&](const RawHttpServer::Reply& out) {
         out.Head(whole.size());
         out.Write(whole.substr(0, 5000));
         // Longer than both the 300 ms idle limit and the 1200 ms allowed for the job, so the job
         // passes only if the client's own limit ends the wait, not the server's return.
         std::this_thread::sleep_for(1500ms);
         return false;
       }, OnlineResult::kFileCorrupted},
      {"bytes that are not HTTP", [](const RawHttpServer::Reply& out) { return out.Write("SSH-2.0-nothing\r\n\r\nOK\r\n") && false; }, OnlineResult::kFailed},
      {"a drip, byte runs every few milliseconds", [&](const RawHttpServer::Reply& out) {
         out.Head(whole.size());
         // Gaps of 2 ms stay far below the idle limit, so a slow but steady reply must succeed. A
         // reply of 10026 bytes goes out in 15 runs, the last one shorter.
         for (std::size_t at = 0; at < whole.size(); at += 700) {
           std::this_thread::sleep_for(2ms);
           if (!out.Write(whole.substr(at, 700))) return false;
         }
         return true;
       }, OnlineResult::kFilesDownloaded},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    RawHttpServer server(AfterLogin(test.respond));
    ProgramFolder folder;
    // The player already has a file of this code, so a failed download can be seen to leave it as
    // it was. Only the drip case may replace it.
    folder.Write("Teams/NEW_TEAM.DAT", "old");
    const auto start = Clock::now();
    auto job = RunJob(server.Port(), JobInputs(OnlineJob::kGetTeams, folder, u"NEW"), 300ms);
    EXPECT_LT(Clock::now() - start, 1200ms) << "the idle limit ends a stall";
    EXPECT_EQ(job->LastResult(), test.result);
    EXPECT_EQ(folder.Read("Teams/NEW_TEAM.DAT"), test.result == OnlineResult::kFilesDownloaded ? data : "old");
    // One file means that the download went under the existing name and that no temporary file
    // stayed behind, whatever the result.
    EXPECT_EQ(folder.Files().size(), 1u);
  }
}

// A download takes the place of a file the player has only when the game
// reads it whole as a file of its kind; a file of a new name is stored as it
// came.
TEST(HostileService, ADownloadReplacesAFileOnlyWithOneTheGameReads) {
  std::string garbage(700, '\0');
  // A fixed pattern, 11, 48, 85 and so on modulo 256, so every run sends the same bytes.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 37 + 11);
  const std::string oldTeam = WholeTeamFile("OLD");
  // Same code and name as the old file but at least 100 bytes longer, so the final comparison can
  // tell a replacement from a file left alone.
  const std::string newTeam = WholeTeamFile("OLD", oldTeam.size() + 100);
  tools::TeamContent notPng = Team("OLD", "Team");
  // Picture 3 is the figure sheet, the same one WholeTeamFile pads. The rest of the team is left
  // as built, so the sheet is the only reason to refuse this file.
  notPng.pictures[3].png = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::string oldTable = WholeTableFile("OLD");
  const std::string oldCup = WholeChampionshipFile("OLD");
  struct Case {
    const char* what;
    OnlineJob job;
    std::string path;      // the player's file of that code
    std::string existing;  // empty: the player has none
    std::string sent;
    OnlineResult result;
  };
  // The check looks at the incoming file, not at the one it replaces: "old" is no table, yet a
  // whole table may take its place. In the lower-case row the service sends OLD while the disk has
  // old_team.dat, and the job must still see that the player has the file. Seven teams are refused
  // in a championship and 36 are accepted.
  const std::vector<Case> cases = {
      {"garbage under a team the player has", OnlineJob::kGetTeams, "Teams/OLD_TEAM.DAT", oldTeam, garbage,
       OnlineResult::kFileCorrupted},
      {"a team file cut short", OnlineJob::kGetTeams, "Teams/OLD_TEAM.DAT", oldTeam, newTeam.substr(0, newTeam.size() - 1),
       OnlineResult::kFileCorrupted},
      {"a team whose figure sheet is no PNG", OnlineJob::kGetTeams, "Teams/OLD_TEAM.DAT", oldTeam,
       AsString(tools::WriteTeamFile(notPng)), OnlineResult::kFileCorrupted},
      {"a table file under a team's code", OnlineJob::kGetTeams, "Teams/OLD_TEAM.DAT", oldTeam, oldTable,
       OnlineResult::kFileCorrupted},
      {"garbage under another case of the name", OnlineJob::kGetTeams, "Teams/old_team.dat", oldTeam, garbage,
       OnlineResult::kFileCorrupted},
      {"a whole team replaces the old one", OnlineJob::kGetTeams, "Teams/OLD_TEAM.DAT", oldTeam, newTeam,
       OnlineResult::kFilesDownloaded},
      {"garbage under a new name is stored", OnlineJob::kGetTeams, "Teams/OLD_TEAM.DAT", "", garbage,
       OnlineResult::kFilesDownloaded},
      {"garbage under a table the player has", OnlineJob::kGetTables, "Tables/OLD_TABLE.DAT", oldTable, garbage,
       OnlineResult::kFileCorrupted},
      {"a whole table replaces the old one", OnlineJob::kGetTables, "Tables/OLD_TABLE.DAT", "old", oldTable,
       OnlineResult::kFilesDownloaded},
      {"a championship of seven teams", OnlineJob::kGetChampionships, "Champs/OLD_CHAMP.DAT", oldCup,
       WholeChampionshipFile("OLD", 7), OnlineResult::kFileCorrupted},
      {"a whole championship replaces the old one", OnlineJob::kGetChampionships, "Champs/OLD_CHAMP.DAT", "old",
       WholeChampionshipFile("OLD", 36), OnlineResult::kFilesDownloaded},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string size = std::to_string(test.sent.size());
    const std::string record = "OLD\r\n" + size + "\r\n" + test.sent;
    // A championship reply has three more number lines and a SECTION line before the record, and a
    // line break after it. Team and table replies go straight from the total to the record.
    const std::string reply = test.job == OnlineJob::kGetChampionships
                                  ? "OK\r\n1\r\n" + size + "\r\n0\r\n0\r\n1\r\nSECTION\r\n" + record + "\r\n"
                                  : "OK\r\n1\r\n" + size + "\r\n" + record;
    // The handler refers to reply, which is declared before the server and so outlives it.
    RawHttpServer server(AfterLogin([&](const RawHttpServer::Reply& out) { return out.Whole(reply); }));
    ProgramFolder folder;
    if (!test.existing.empty()) folder.Write(test.path, test.existing);
    EXPECT_EQ(RunJob(server.Port(), JobInputs(test.job, folder, u"OLD"))->LastResult(), test.result);
    const bool replaced = test.result == OnlineResult::kFilesDownloaded;
    // Comparing the whole list also proves that no second file appeared beside the old one under
    // another spelling of its name.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{test.path}) << "one file, no temporary one";
    // Comparing inside EXPECT_TRUE keeps binary file contents out of the failure message.
    EXPECT_TRUE(folder.Read(test.path) == (replaced ? test.sent : test.existing)) << "byte for byte";
  }
}

TEST(HostileService, ALoginThatIsNotHttpFails) {
  RawHttpServer server([](const RawHttpServer::Request&, const RawHttpServer::Reply& reply) {
    return reply.Write("220 mail ready\r\n") && false;
  });
  ProgramFolder folder;
  EXPECT_EQ(RunJob(server.Port(), JobInputs(OnlineJob::kListTeams, folder))->LastResult(), OnlineResult::kFailed);
  // The single request is the login: it is not repeated, and the list request is not sent after
  // it.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(OnlineCancel, MidDownloadKeepsEarlierFilesAndLeavesNothingPartial) {
  service::ServiceCatalogue catalogue;
  service::CatalogueItem team{service::ItemKind::kTeam, "TM1", "Team", std::string(20000, 'a'), 0, 0, 0, {}, {}};
  service::CatalogueItem table{service::ItemKind::kTable, "TB1", "Table", std::string(50000, 'b'), 0, 0, 0, {}, {}};
  // The cup names the team and the table, and the folder has neither, so the service sends both
  // ahead of the cup. That gives the cancel a finished file before it and an unfinished one under
  // it.
  service::CatalogueItem cup{service::ItemKind::kChampionship, "CUP", "Cup", std::string(300, 'c'), 0, 0, 0,
                             {"TM1_TEAM.DAT"}, {"TB1_TABLE.DAT"}};
  catalogue.Add(team);
  catalogue.Add(table);
  catalogue.Add(cup);
  service::OnlineService online(std::move(catalogue));
  online.SetAccount("ann@example.org", {"Ann", true, {}, {}, {}});
  ASSERT_GT(online.Start(0), 0);
  online.HoldDownloadsAfter(30000);  // past the team, inside the table

  ProgramFolder folder;
  folder.Write("Champs/CUP_CHAMP.DAT", "old cup");
  OnlineJobRunner runner(LoopbackConnection(static_cast<uint16_t>(online.Port())), OnlineJobRunner::kFinishWait);
  ASSERT_TRUE(runner.Start(JobInputs(OnlineJob::kGetChampionships, folder, u"CUP")));
  // Both conditions are needed: the service may hold the reply before the client has stored the
  // team, and the team's file shows that the first download is complete.
  const auto deadline = Clock::now() + 5s;
  while (!(online.DownloadHeld() && folder.Exists("Teams/TM1_TEAM.DAT")) && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(folder.Exists("Teams/TM1_TEAM.DAT"));
  ASSERT_TRUE(online.DownloadHeld());
  // Gives the client time to read what was sent before the hold. The count must then exceed the
  // team's 20000 bytes, which proves that the cancel falls inside the table.
  std::this_thread::sleep_for(50ms);
  EXPECT_GT(runner.BytesReceived(), 20000);
  const auto start = Clock::now();
  // Called while the worker waits for bytes that will not come, so Finish itself has to break off
  // the read.
  runner.Finish();
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_EQ(folder.Read("Teams/TM1_TEAM.DAT"), std::string(20000, 'a'));
  EXPECT_EQ(folder.Read("Champs/CUP_CHAMP.DAT"), "old cup");
  // The two are the finished team and the old cup; the table that was under way has left no trace.
  EXPECT_EQ(folder.Files().size(), 2u) << "no partial or temporary file: " << testing::PrintToString(folder.Files());
  online.Stop();
}

TEST(OnlineCancel, DuringTheLoginEndsTheJobAtOnce) {
  RawHttpServer server([](const RawHttpServer::Request&, const RawHttpServer::Reply&) {
    // The login reply is held back far longer than the 500 ms allowed below, so Finish can pass
    // only by cutting the wait short.
    std::this_thread::sleep_for(2s);
    return false;
  });
  ProgramFolder folder;
  OnlineJobRunner runner(LoopbackConnection(server.Port()), OnlineJobRunner::kFinishWait);
  ASSERT_TRUE(runner.Start(JobInputs(OnlineJob::kListTeams, folder)));
  // Time for the login to reach the server, so that the cancel meets a request under way and the
  // count of one below holds.
  std::this_thread::sleep_for(100ms);
  const auto start = Clock::now();
  auto job = runner.Finish();
  EXPECT_LT(Clock::now() - start, 500ms);
  EXPECT_FALSE(runner.Running());
  EXPECT_EQ(server.Requests().size(), 1u) << "no request after the cancel";
}

// A transport that takes its time over the download and ignores Close.
class DeafConnection : public platform::HttpConnection {
 public:
  class Request : public platform::HttpRequest {
   public:
    Request(std::string reply, bool slow) : reply_(std::move(reply)), slow_(slow) {}
    bool Send(std::span<const uint8_t>) override { return true; }
    std::size_t Read(std::span<uint8_t> buffer) override {
      // Only the first read is slow. The job is cancelled during this pause and the worker then
      // gets the rest without delay.
      if (slow_) std::this_thread::sleep_for(400ms);
      slow_ = false;
      // Hands out at most what is left; once everything is read, take is 0, which marks the end of
      // the body.
      const std::size_t take = std::min(buffer.size(), reply_.size() - position_);
      std::memcpy(buffer.data(), reply_.data() + position_, take);
      position_ += take;
      return take;
    }
    void Close() override {}

   private:
    std::string reply_;
    bool slow_;
    std::size_t position_ = 0;
  };
  std::unique_ptr<platform::HttpRequest> OpenRequest() override {
    // Requests are told apart by order and not by content: the first is taken for the login and
    // answered at once, later ones get the slow team file. This relies on the job logging in first
    // on the same connection.
    return opened_++ == 0 ? std::make_unique<Request>("OK\r\n", false)
                          : std::make_unique<Request>(TeamReply(WholeTeamFile("NEW")), true);
  }

 private:
  int opened_ = 0;
};

TEST(OnlineCancel, AWorkerThatIgnoresTheCancelIsLeftAndRenamesNothing) {
  ProgramFolder folder;
  folder.Write("Teams/NEW_TEAM.DAT", "old");
  // The short finish wait against the 400 ms read is what makes Finish give up: called at about
  // 100 ms, it returns near 150 ms while the worker sleeps on.
  OnlineJobRunner runner([] { return std::make_unique<DeafConnection>(); }, 50ms);
  ASSERT_TRUE(runner.Start(JobInputs(OnlineJob::kGetTeams, folder, u"NEW")));
  std::this_thread::sleep_for(100ms);
  const auto start = Clock::now();
  std::shared_ptr<OnlineJobState> left = runner.Finish();
  EXPECT_LT(Clock::now() - start, 300ms) << "the wait is limited";
  // Finish hands back a job that is still running; the worker shares its state, so that state must
  // not be tied to the runner's life.
  EXPECT_FALSE(left->IsFinished());
  // A weak pointer watches the job without keeping it alive. It expires only when the runner and
  // the worker have both let go.
  std::weak_ptr<OnlineJobState> watch = left;
  left.reset();  // the worker alone holds the job now
  const auto deadline = Clock::now() + 5s;
  while (!watch.expired() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(watch.expired()) << "the worker finished and let go of its job";
  // Checked only after the worker is gone, since a late rename could otherwise follow the check.
  // The worker did receive a whole, valid team file, so the cancel alone keeps the old one in
  // place.
  EXPECT_EQ(folder.Read("Teams/NEW_TEAM.DAT"), "old");
  EXPECT_TRUE(NoTemporaryFile(folder));
  EXPECT_EQ(folder.Files().size(), 1u);
}

}  // namespace
