// Every job against the loopback service: the requests byte for byte, the
// connection, and the results.
#include <gtest/gtest.h>

#include <set>

#include "service/OnlineService.h"
#include "tests/online/OnlineFixture.h"

namespace {

using service::CatalogueItem;
using service::ItemKind;

CatalogueItem Item(ItemKind kind, std::string code, std::string name, std::size_t size, char fill) {
  CatalogueItem item;
  item.kind = kind;
  item.code = std::move(code);
  item.name = std::move(name);
  // The content is one repeated character, so a test can name the expected file by length and
  // letter. Date and file lists stay at their defaults, as for an item without them.
  item.bytes = std::string(size, fill);
  return item;
}

// Each test gets a running service with a fixed catalogue and a program folder that has some of
// its content. AAA is on both sides while NEW, SEC and NTB are only at the service; the lists, the
// logins and the championship download are all judged by that difference.
class OnlineJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    service::ServiceCatalogue catalogue;
    catalogue.Add(Item(ItemKind::kTeam, "AAA", "Known Team", 100, 'a'));
    catalogue.Add(Item(ItemKind::kTeam, "NEW", "New Team", 5000, 'n'));
    catalogue.Add(Item(ItemKind::kTeam, "SEC", "Second Team", 10, 's'));
    catalogue.Add(Item(ItemKind::kTable, "NTB", "New Table", 9000, 't'));
    CatalogueItem cup = Item(ItemKind::kChampionship, "CUP", "Summer Cup", 0, 'c');
    cup.bytes = WholeChampionshipFile("CUP");  // it replaces a file the player has
    cup.year = 2004;
    cup.month = 10;
    cup.day = 31;
    // Names one team the folder has and two it lacks, so a download of the cup shows which files
    // are brought along and which are left alone.
    cup.teamFiles = {"NEW_TEAM.DAT", "AAA_TEAM.DAT", "SEC_TEAM.DAT"};
    cup.tableFiles = {"NTB_TABLE.DAT"};
    catalogue.Add(cup);
    catalogue.Add(Item(ItemKind::kChampionship, "OFF", "Offline Cup", 20, 'o'));
    online_ = std::make_unique<service::OnlineService>(std::move(catalogue));
    online_->SetAccount("ann@example.org", {"Ann", true, {}, {}, {}});
    // The tests read the requests back through online_->Requests(), so logging is on before the
    // first job runs.
    online_->SetLogging(true);
    // A failure here ends SetUp, and GoogleTest then skips the test body, so no job runs against a
    // service that did not start.
    ASSERT_GT(online_->Start(0), 0);
    WriteLocalFiles();
  }

  // Two teams, a table and a name that is no code; nothing else.
  void WriteLocalFiles() {
    // Clears the folder first, because a job may have added files. The login lists the local
    // codes, so one leftover download would change the next expected request.
    for (const std::string& file : folder_.Files()) std::filesystem::remove(folder_.Path() / file);
    folder_.Write("Teams/AAA_TEAM.DAT", "old");
    folder_.Write("Teams/BBB_TEAM.DAT", "old");
    folder_.Write("Teams/A-B_TEAM.DAT", "not a code");
    folder_.Write("Tables/TTT_TABLE.DAT", "old");
  }

  std::shared_ptr<OnlineJobState> Run(OnlineJob job, std::u16string_view code = u"") {
    return RunJob(static_cast<uint16_t>(online_->Port()), JobInputs(job, folder_, code));
  }

  std::unique_ptr<service::OnlineService> online_;
  ProgramFolder folder_;
};

// The command, the email, the team codes and the table codes, each on its own line. AAA and BBB
// come from the names of the files in Teams; A-B_TEAM.DAT is left out because A-B is no code.
constexpr char kLogin[] = "CONNECT\r\nann@example.org\r\nAAA BBB\r\nTTT\r\n";

TEST_F(OnlineJobs, EveryJobSendsItsRequestsByteForByteOnOneConnection) {
  struct Case {
    OnlineJob job;
    std::u16string code;
    std::vector<OnlineScoreRow> scores;
    std::vector<std::string> bodies;
    OnlineResult result;
  };
  // The numbers go out in the order of the row's fields: this one becomes "CUP NEW 3 1 2 4 9". The
  // second row has a code of two letters, which is sent as "OF" without padding.
  const OnlineScoreRow first{Code(u"CUP"), Code(u"NEW"), 3, 1, 2, 4, 9};
  const OnlineScoreRow second{Code(u"OF"), Code(u"AAA"), 0, 0, 7, 21, 0};
  // Activation and the plain connect send one request; the other jobs send the login first and
  // then their own. With no scores to save the body ends in a star, and with scores each row is a
  // line closed by a line break.
  const std::vector<Case> cases = {
      {OnlineJob::kActivate, u"", {}, {"ACTIVATE\r\nann@example.org\r\nAnn\r\nDeviceID"}, OnlineResult::kSucceeded},
      {OnlineJob::kConnect, u"", {}, {kLogin}, OnlineResult::kSucceeded},
      {OnlineJob::kListTeams, u"", {}, {kLogin, "LIST TEAMS\r\nann@example.org"}, OnlineResult::kListReceived},
      {OnlineJob::kListTables, u"", {}, {kLogin, "LIST TABLES\r\nann@example.org"}, OnlineResult::kListReceived},
      {OnlineJob::kListChampionships, u"", {}, {kLogin, "LIST CHAMPIONSHIPS\r\nann@example.org"}, OnlineResult::kListReceived},
      {OnlineJob::kGetTeams, u"SEC", {}, {kLogin, "GET TEAMS\r\nann@example.org\r\nSEC"}, OnlineResult::kFilesDownloaded},
      {OnlineJob::kGetTables, u"NTB", {}, {kLogin, "GET TABLES\r\nann@example.org\r\nNTB"}, OnlineResult::kFilesDownloaded},
      {OnlineJob::kGetChampionships, u"OFF", {}, {kLogin, "GET CHAMPIONSHIPS\r\nann@example.org\r\nOFF"}, OnlineResult::kFilesDownloaded},
      {OnlineJob::kSendTeams, u"NEW", {}, {kLogin, "SEND TEAMS\r\nann@example.org\r\nNEW"}, OnlineResult::kSucceeded},
      {OnlineJob::kSendTables, u"NTB", {}, {kLogin, "SEND TABLES\r\nann@example.org\r\nNTB"}, OnlineResult::kSucceeded},
      {OnlineJob::kSendChampionships, u"CUP", {}, {kLogin, "SEND CHAMPIONSHIPS\r\nann@example.org\r\nCUP"}, OnlineResult::kSucceeded},
      {OnlineJob::kSaveScores, u"", {}, {kLogin, "SAVE SCORES\r\nann@example.org\r\n*"}, OnlineResult::kSucceeded},
      {OnlineJob::kSaveScores, u"", {first, second},
       {kLogin, "SAVE SCORES\r\nann@example.org\r\nCUP NEW 3 1 2 4 9\r\nOF AAA 0 0 7 21 0\r\n"}, OnlineResult::kSucceeded},
  };
  // The service's log grows over all cases, so seen marks where the current case's requests begin.
  std::size_t seen = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.job));
    // Without this the SEC download would turn the next login's "AAA BBB" into a longer list.
    WriteLocalFiles();
    OnlineJobInputs inputs = JobInputs(test.job, folder_, test.code);
    inputs.scores = test.scores;
    auto job = RunJob(static_cast<uint16_t>(online_->Port()), std::move(inputs));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->LastResult(), test.result);

    const auto requests = online_->Requests();
    // An exact count rules out extra or repeated requests and keeps the index seen + i within the
    // log.
    ASSERT_EQ(requests.size(), seen + test.bodies.size());
    std::set<std::string> connections;
    for (std::size_t i = 0; i < test.bodies.size(); ++i) {
      const service::LoggedRequest& request = requests[seen + i];
      EXPECT_EQ(request.method, "POST");
      EXPECT_EQ(request.target, "/online/Rodsterball/OnlineUpdate.aspx");
      EXPECT_EQ(request.body, test.bodies[i]);
      connections.insert(request.connection);
      // Looking up a missing header in the map yields an empty string, so its absence shows up as
      // a mismatch below.
      std::map<std::string, std::string> headers(request.headers.begin(), request.headers.end());
      EXPECT_EQ(headers["User-Agent"], "Rodsterball");
      // The length counts the bytes of the body: the login is 9 + 17 + 9 + 5 = 40 with its line
      // breaks.
      EXPECT_EQ(headers["Content-Length"], std::to_string(test.bodies[i].size()));
      // libcurl adds the first two to a POST by itself, and Expect to some larger ones, so they
      // stay away only if the client suppresses them.
      for (const char* absent : {"Accept", "Content-Type", "Expect"}) EXPECT_FALSE(headers.contains(absent)) << absent;
    }
    EXPECT_EQ(connections.size(), 1u) << "both requests of a job on one connection";
    seen = requests.size();
  }
  // One mail for each of the three send jobs, in the order of the cases, so index 2 is the
  // championship.
  ASSERT_EQ(online_->Mailed().size(), 3u);
  EXPECT_EQ(online_->Mailed()[2].command, "SEND CHAMPIONSHIPS");
  ASSERT_EQ(online_->Scores().size(), 2u);
  ASSERT_EQ(online_->Scores()[1].rows.size(), 2u);
  // The second save is the one with rows; 21 is the fourth number of its second row.
  EXPECT_EQ(online_->Scores()[1].rows[1].goalsConceded, 21);
}

TEST_F(OnlineJobs, RepliesMapToTheirResults) {
  struct Case {
    OnlineJob job;
    const char* command;
    std::string reply;
    OnlineResult result;
  };
  // A reply passes when its first letter is O or its second is K: "xK" and "Ox" succeed, while
  // "NO" and "Nope" have neither in its place. The digit of a failure is the tenth byte, and its
  // meaning depends on the command: 4 is an email in use for an activation but a plain failure for
  // a login, and 5 is the reverse, unknown to the activation and "not registered" for the login. A
  // list without rows is no new data, and a download of zero files counts as success.
  const std::vector<Case> cases = {
      {OnlineJob::kActivate, "ACTIVATE", "OK\r\n", OnlineResult::kSucceeded},
      {OnlineJob::kActivate, "ACTIVATE", "FAILURE: 4", OnlineResult::kEmailInUse},
      {OnlineJob::kActivate, "ACTIVATE", "FAILURE: 5", OnlineResult::kFailed},
      {OnlineJob::kConnect, "CONNECT", "FAILURE: 5", OnlineResult::kNotRegistered},
      {OnlineJob::kConnect, "CONNECT", "FAILURE: 6 and more", OnlineResult::kNotActivated},
      {OnlineJob::kListTeams, "CONNECT", "FAILURE: 4", OnlineResult::kFailed},
      {OnlineJob::kConnect, "CONNECT", "FAILURE:5", OnlineResult::kFailed},  // nine bytes: no digit
      {OnlineJob::kConnect, "CONNECT", "xK", OnlineResult::kSucceeded},
      {OnlineJob::kConnect, "CONNECT", "Ox", OnlineResult::kSucceeded},
      {OnlineJob::kConnect, "CONNECT", "", OnlineResult::kFailed},
      {OnlineJob::kListTeams, "LIST TEAMS", "OK\r\n", OnlineResult::kNoNewData},
      {OnlineJob::kListTeams, "LIST TEAMS", "NO", OnlineResult::kFailed},
      {OnlineJob::kGetTeams, "GET TEAMS", "OK\r\n0\r\n", OnlineResult::kSucceeded},
      {OnlineJob::kSendTeams, "SEND TEAMS", "FAILURE: 1", OnlineResult::kFailed},
      {OnlineJob::kSaveScores, "SAVE SCORES", "Nope", OnlineResult::kFailed},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.reply);
    // A scripted reply has to be used up by one request: the list case that follows the empty
    // CONNECT reply needs an ordinary login again.
    online_->ScriptReply(test.command, test.reply);
    const std::size_t before = online_->Requests().size();
    auto job = Run(test.job, u"NEW");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->LastResult(), test.result);
    if (test.result == OnlineResult::kNotRegistered) {
      EXPECT_EQ(online_->Requests().size(), before + 1) << "no second request after a failed login";
    }
  }
  // The folder is not reset between these cases, so this shows that none of them stored or removed
  // a file. Files sorts by bytes, which puts A-B before AAA.
  EXPECT_TRUE(folder_.Files() == (std::vector<std::string>{"Tables/TTT_TABLE.DAT", "Teams/A-B_TEAM.DAT",
                                                           "Teams/AAA_TEAM.DAT", "Teams/BBB_TEAM.DAT"}));

  // The service's own accounts.
  online_->SetAccount("ann@example.org", {"Ann", false, {}, {}, {}});
  // The login's own result ends the job: a list request reports that the account is not activated.
  EXPECT_EQ(Run(OnlineJob::kListTables)->LastResult(), OnlineResult::kNotActivated);
  // The next three runs build on each other. The email is unknown at first, the activation then
  // registers it under Ann, and a later activation with another name finds it taken. Passing other
  // as it stands copies it, so it can be changed and used again.
  OnlineJobInputs other = JobInputs(OnlineJob::kConnect, folder_);
  other.email = Spaced(u"bob@example.org");
  EXPECT_EQ(RunJob(static_cast<uint16_t>(online_->Port()), other)->LastResult(), OnlineResult::kNotRegistered);
  other.job = OnlineJob::kActivate;
  EXPECT_EQ(RunJob(static_cast<uint16_t>(online_->Port()), other)->LastResult(), OnlineResult::kSucceeded);
  other.name = Spaced(u"Someone Else");
  EXPECT_EQ(RunJob(static_cast<uint16_t>(online_->Port()), other)->LastResult(), OnlineResult::kEmailInUse);

  // Refused: nothing listens any more.
  const uint16_t port = static_cast<uint16_t>(online_->Port());
  online_->Stop();
  EXPECT_EQ(RunJob(port, JobInputs(OnlineJob::kActivate, folder_))->LastResult(), OnlineResult::kFailed);
}

// Without libcurl on the machine a job ends as against a service out of
// reach: it runs, sends nothing and fails.
TEST_F(OnlineJobs, WithoutCurlAJobFailsAsAgainstNoService) {
  const uint16_t port = static_cast<uint16_t>(online_->Port());
  // RunJob always opens the session with the usual library, so this test builds its own runner and
  // gives Open a library name that cannot be loaded.
  OnlineJobRunner runner(
      [port] {
        return std::unique_ptr<platform::HttpConnection>(
            platform::HttpSession::Open(LoopbackEndpoint(port, std::chrono::seconds(30)), "librb-no-such-curl.so.4"));
      },
      OnlineJobRunner::kFinishWait);
  const std::shared_ptr<OnlineJobState> job = RunToEnd(runner, JobInputs(OnlineJob::kConnect, folder_));
  // The job must have started: a missing library shows in the result and not as a refusal by
  // Start.
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->LastResult(), OnlineResult::kFailed);
  // A failed load must not stick: the next session in the same process has to work.
  EXPECT_EQ(Run(OnlineJob::kConnect)->LastResult(), OnlineResult::kSucceeded) << "the real library serves";
}

TEST_F(OnlineJobs, ListsOfferWhatTheLoginLacks) {
  auto teams = Run(OnlineJob::kListTeams);
  ASSERT_EQ(teams->LastResult(), OnlineResult::kListReceived);
  const RemoteTeamList& list = teams->RemoteTeams();
  ASSERT_EQ(list.count, 2);  // AAA is local
  // The entries follow the order of the catalogue, with AAA skipped because the folder has it.
  EXPECT_EQ(list.entries[0].code, Code(u"NEW"));
  EXPECT_EQ(list.entries[0].size, 5000);
  // Built from the bare pointer, so the text ends at the first zero and the unused rest of the
  // name field does not count.
  EXPECT_EQ(std::u16string(list.entries[0].name.data()), u"NEW TEAM") << "names in capitals for the board font";
  EXPECT_EQ(list.entries[1].code, Code(u"SEC"));

  auto championships = Run(OnlineJob::kListChampionships);
  const RemoteChampionshipList& cups = championships->RemoteChampionships();
  ASSERT_EQ(cups.count, 2);
  EXPECT_EQ(cups.entries[0].year, 2004);
  EXPECT_EQ(cups.entries[0].month, 10);
  EXPECT_EQ(cups.entries[0].day, 31);
  EXPECT_EQ(cups.entries[0].hasDate, 1);
  // OFF was added without a date, and the flag must say so instead of offering an empty date as a
  // real one.
  EXPECT_EQ(cups.entries[1].hasDate, 0);

  // NTB is the only table in the catalogue. Once a file of that name exists nothing is left to
  // offer; its content "x" plays no part.
  folder_.Write("Tables/NTB_TABLE.DAT", "x");
  EXPECT_EQ(Run(OnlineJob::kListTables)->LastResult(), OnlineResult::kNoNewData);
}

TEST_F(OnlineJobs, DownloadsWriteTheFilesWhole) {
  auto team = Run(OnlineJob::kGetTeams, u"NEW");
  ASSERT_EQ(team->LastResult(), OnlineResult::kFilesDownloaded);
  EXPECT_EQ(folder_.Read("Teams/NEW_TEAM.DAT"), std::string(5000, 'n'));
  // Both counters cover file data only: the status, count, code and size lines of the reply are
  // not in the 5000.
  EXPECT_EQ(team->BytesReceived(), 5000);
  EXPECT_EQ(team->BytesExpected(), 5000);

  // A championship brings the teams and tables it names that the device
  // lacks, and replaces an older copy of itself.
  folder_.Write("Champs/CUP_CHAMP.DAT", "older");
  // NEW was stored by the first download and AAA was there from the start, so only SEC and NTB
  // come along with the cup.
  auto cup = Run(OnlineJob::kGetChampionships, u"CUP");
  ASSERT_EQ(cup->LastResult(), OnlineResult::kFilesDownloaded);
  EXPECT_EQ(folder_.Read("Teams/SEC_TEAM.DAT"), std::string(10, 's'));
  EXPECT_EQ(folder_.Read("Tables/NTB_TABLE.DAT"), std::string(9000, 't'));
  EXPECT_TRUE(folder_.Read("Champs/CUP_CHAMP.DAT") == WholeChampionshipFile("CUP"));
  // The service has its own AAA of 100 bytes, but a team that merely belongs to a championship
  // does not overwrite the player's file.
  EXPECT_EQ(folder_.Read("Teams/AAA_TEAM.DAT"), "old");
  // 10 bytes of SEC and 9000 of NTB make 9010, plus the cup itself; teams that were not sent add
  // nothing.
  EXPECT_EQ(cup->BytesReceived(), static_cast<int32_t>(9010 + WholeChampionshipFile("CUP").size()));
  // The four files from SetUp, then NEW, SEC, NTB and the cup.
  EXPECT_EQ(folder_.Files().size(), 8u) << "no temporary file left";

  // The catalogue has no ZZZ, so asking for it is a failure and not an empty success.
  EXPECT_EQ(Run(OnlineJob::kGetTeams, u"ZZZ")->LastResult(), OnlineResult::kFailed);
}

}  // namespace
