// The online screens on a menu against the loopback service: the jobs the
// items start, their wait boxes, results and cancels, the remote lists with
// their keys, taps and views.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "gfx/GraphicsPack.h"
#include "online/DownloadListViews.h"
#include "online/OnlineClient.h"
#include "platform/HttpSession.h"
#include "service/OnlineService.h"
#include "tests/menu/MenuFixture.h"
#include "tests/online/OnlineFixture.h"
#include "tests/platform/RawHttpServer.h"

namespace {

using namespace std::chrono_literals;

// Runs the online screens end to end: a menu item starts a job, the client talks to a server on
// the loopback, and the outcome reaches the menu when Poll() is called. WaitForResult() repeats
// Poll() until the wait box is left, so a job has to be running before it is called. Two tests
// replace the catalogue service with a raw server, one that stalls and one that lists a chosen
// number of rows. The last test checks the texts of the lists without a menu or a server.
service::CatalogueItem Item(service::ItemKind kind, std::string code, std::string name, std::size_t size) {
  return {kind, std::move(code), std::move(name), std::string(size, 'x'), 0, 0, 0, {}, {}};
}

// The menu and the client refer to each other, so the order in which they are replaced and torn
// down matters here.
class OnlineClientTest : public MenuFixture {
 protected:
  void SetUp() override {
    service::ServiceCatalogue catalogue;
    for (int i = 0; i < 10; ++i) {
      catalogue.Add(Item(service::ItemKind::kTeam, "T" + std::to_string(i) + "X", "Team " + std::to_string(i), 1000 + i));
    }
    catalogue.Add(Item(service::ItemKind::kTable, "TB1", "Table", 300000));
    online_ = std::make_unique<service::OnlineService>(std::move(catalogue));
    online_->SetAccount("ann@example.org", {"Ann", true, {}, {}, {}});
    // Port 0 asks the system for any free port, and Port() then tells which one it was.
    ASSERT_GT(online_->Start(0), 0);
    UseService(static_cast<uint16_t>(online_->Port()));
    // The braces fill the array with zeros, so the 15 characters copied in are followed by the
    // zero that ends the text.
    std::array<char, kAccountTextLength> email{};
    std::copy_n("ann@example.org", 15, email.begin());
    menu_.LoadAccountEmail(email);
    std::array<char, kAccountTextLength> name{};
    std::copy_n("Ann", 3, name.begin());
    menu_.LoadAccountName(name);
  }
  // The menu was given a pointer to the client, so the menu is torn down first and the client goes
  // after it.
  void TearDown() override {
    MenuFixture::TearDown();
    client_.reset();
  }
  // Can be called again to move a test to another server. The menu is started with the new client
  // while client_ still holds the old one, so the menu is not left with a pointer to a client
  // already destroyed.
  void UseService(uint16_t port, std::chrono::milliseconds finishWait = OnlineJobRunner::kFinishWait) {
    auto client = std::make_unique<OnlineClient>(menu_, &services_, LoopbackConnection(port), finishWait);
    StartMenu(client.get());
    client_ = std::move(client);
  }
  // Polls as the menu frames do until the wait box gives way.
  ScreenId WaitForResult() {
    // The screen open at the call is taken for the wait box. If the job does not end within 10
    // seconds that same box is returned, so the caller's comparison fails and the test does not
    // hang.
    const ScreenId box = menu_.CurrentScreen();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (menu_.CurrentScreen() == box && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
      client_->Poll();
    }
    return menu_.CurrentScreen();
  }
  void Tap(int32_t x, int32_t y) {
    menu_.OnStylusDown(x, y);
    menu_.OnStylusUp(x, y);
  }

  std::unique_ptr<service::OnlineService> online_;
  std::unique_ptr<OnlineClient> client_;
};

TEST_F(OnlineClientTest, GetNewTeamsThenGetFilesNowThenTheRefreshedList) {
  menu_.SetScreen(ScreenId::kOnline);
  menu_.ActivateItem(0);  // GET NEW TEAMS
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kConnecting);
  ASSERT_EQ(WaitForResult(), ScreenId::kTeamDownloads);
  EXPECT_EQ(client_->RemoteTeams().count, 10);
  client_->Poll();
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kTeamDownloads) << "completed exactly once";

  // Row 3's GET column opens the get-or-send box; a tap elsewhere only selects.
  menu_.SetSelectedItem(1);
  // The tap lies at y 218 + 48 + 5 = 271, in row 2 counted from 0. Its x of 300 is outside the GET
  // column, while the 500 of the next tap is inside it.
  client_->ListTap(ScreenId::kTeamDownloads, 300, 218 + 24 * 2 + 5);
  EXPECT_EQ(client_->RemoteTeams().selection, 2);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kTeamDownloads);
  client_->ListTap(ScreenId::kTeamDownloads, 500, 218 + 24 * 3 + 5);
  EXPECT_EQ(client_->RemoteTeams().selection, 3);
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kGetOrSend);
  menu_.ActivateItem(0);  // GET FILES NOW
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kReceiving);
  // The job was started from the get-or-send box, yet the screen it belongs to is the list, which
  // is where OK leads back to.
  EXPECT_EQ(menu_.JobStartScreen(), ScreenId::kTeamDownloads);
  ASSERT_EQ(WaitForResult(), ScreenId::kFilesDownloaded);
  EXPECT_EQ(menu_.ItemText(ScreenId::kFilesDownloaded, 0), u"Files downloaded.");
  EXPECT_EQ(menu_.ItemRectOf(ScreenId::kFilesDownloaded, 0).x,
            319 - GraphicsPack::MeasureText(menu_.BigFont(), u"Files downloaded.") / 2);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Teams/T3X_TEAM.DAT"));

  // OK rescans and the list screen fetches its list again.
  menu_.ActivateItem(1);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kRefreshing);
  // Opening the list with the flag set starts the refresh and clears the flag, so opening it once
  // more would not fetch again.
  EXPECT_EQ(menu_.RefreshFlag(), 0);
  ASSERT_EQ(WaitForResult(), ScreenId::kTeamDownloads);
  EXPECT_EQ(client_->RemoteTeams().count, 9) << "the downloaded team is no longer offered";
}

// Each case scripts the service's reply to one command, runs a job and checks which box opens and,
// for the failure box, its text.
TEST_F(OnlineClientTest, ResultsOpenTheirScreens) {
  struct Case {
    // The command that gets the scripted reply, which need not be the job's own: saving scores
    // sends CONNECT first, so a failure there already decides the result.
    std::string command;
    std::string reply;
    OnlineJob job;
    ScreenId screen;
    // Left empty where the result has another box than the failure box, and then no text is
    // checked.
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {"ACTIVATE", "OK\r\n", OnlineJob::kActivate, ScreenId::kSucceeded, u""},
      {"ACTIVATE", "FAILURE: 4", OnlineJob::kActivate, ScreenId::kFailed, u"E-mail in use."},
      {"CONNECT", "FAILURE: 5", OnlineJob::kSaveScores, ScreenId::kFailed, u"Please register."},
      {"CONNECT", "FAILURE: 6", OnlineJob::kSaveScores, ScreenId::kActivateEmailFirst, u""},
      {"SAVE SCORES", "No", OnlineJob::kSaveScores, ScreenId::kFailed, u"Failed."},
      {"LIST TABLES", "OK\r\n", OnlineJob::kListTables, ScreenId::kNoNewData, u""},
  };
  menu_.SetFirstRun(1);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.reply);
    // A scripted reply serves one request only. The upload after the loop succeeds although
    // CONNECT and SAVE SCORES were both scripted to fail here.
    online_->ScriptReply(test.command, test.reply);
    menu_.SetScreen(ScreenId::kAccount);
    // The screens are set anew for each case, because the case before has left the menu on its
    // result box.
    menu_.SetSuccessScreen(ScreenId::kMainMenu);
    menu_.SetFailureReturnScreen(ScreenId::kAccount);
    client_->StartJob(test.job);
    EXPECT_EQ(WaitForResult(), test.screen);
    if (!test.text.empty()) {
      EXPECT_EQ(menu_.ItemText(ScreenId::kFailed, 0), test.text);
      // This box centres its text on x 321, whereas the box for downloaded files centres it on
      // 319.
      EXPECT_EQ(menu_.ItemRectOf(ScreenId::kFailed, 0).x, 321 - GraphicsPack::MeasureText(menu_.BigFont(), test.text) / 2);
    }
  }
  EXPECT_EQ(menu_.FirstRun(), 0) << "the activation's success ends the first run";

  // The upload sends the stored scores; OK on the activate-first box returns to the online menu.
  services_.settings.RecordOnlineScore(u"CUP", u"T1X", 3, 1, 2, 4, 9);
  menu_.SetScreen(ScreenId::kOnline);
  menu_.ActivateItem(3);
  EXPECT_EQ(WaitForResult(), ScreenId::kSucceeded);
  ASSERT_EQ(online_->Scores().size(), 1u);
  // The 9 is the last figure given to RecordOnlineScore(), so it has gone through the settings,
  // the request and the service's reading of it.
  EXPECT_EQ(online_->Scores()[0].rows[0].goalsScored, 9);
  menu_.ActivateItem(1);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kOnline);
}

TEST_F(OnlineClientTest, CancelReturnsToTheJobStartAndDropsTheResult) {
  // The handler sleeps for 1.5 seconds and sends nothing, so each job is still waiting for its
  // reply when it is cancelled.
  RawHttpServer stalling([](const RawHttpServer::Request&, const RawHttpServer::Reply&) {
    std::this_thread::sleep_for(1500ms);
    return false;
  });
  UseService(stalling.Port());
  // The first value says how the job starts: 0 activates that menu item, -1 calls StartJob()
  // directly, and -2 opens the table list with its refresh flag set. The last value is the box's
  // cancel item, which is 1 in the refreshing box and 2 in the others.
  for (const auto& [item, job, box, cancel] :
       {std::tuple{0, OnlineJob::kListTeams, ScreenId::kConnecting, 2},
        std::tuple{-1, OnlineJob::kGetTables, ScreenId::kReceiving, 2},
        std::tuple{-2, OnlineJob::kListTables, ScreenId::kRefreshing, 1}}) {
    SCOPED_TRACE(static_cast<int>(box));
    menu_.SetRefreshFlag(item == -2 ? 1 : 0);
    menu_.SetScreen(item == -2 ? ScreenId::kTableDownloads : ScreenId::kOnline);
    if (item == 0) menu_.ActivateItem(0);
    if (item == -1) {
      // No menu item runs before this job, so the screen to go back to has to be set by hand.
      menu_.SetFailureReturnScreen(ScreenId::kOnline);
      client_->StartJob(job);
    }
    ASSERT_EQ(menu_.CurrentScreen(), box);
    ASSERT_TRUE(client_->JobRunning());
    const auto start = std::chrono::steady_clock::now();
    menu_.ActivateItem(cancel);
    // The limit is well below the server's 1.5 seconds, so a cancel that waited for the reply
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(client_->JobRunning());
    EXPECT_EQ(menu_.CurrentScreen(), item == -2 ? ScreenId::kTableDownloads : ScreenId::kOnline);
    // A cancelled download leaves the flag set, since some files may already be in place and the
    // list would then be out of date. Cancelling a list or a refresh changes no files and leaves
    // it at 0.
    EXPECT_EQ(menu_.RefreshFlag(), box == ScreenId::kReceiving ? 1 : 0);
    EXPECT_EQ(client_->RemoteTeams().count, 0);
  }
  // Quitting while a job runs ends its worker with the menu.
  menu_.SetRefreshFlag(0);
  menu_.SetScreen(ScreenId::kOnline);
  menu_.ActivateItem(1);
  ASSERT_TRUE(client_->JobRunning());
  menu_.ReleaseMenu();
  // Releasing the menu must stop the job itself, as no cancel item was used.
  EXPECT_FALSE(client_->JobRunning());
}

TEST_F(OnlineClientTest, ListKeysLeaveTheListAtItsEnds) {
  menu_.SetScreen(ScreenId::kOnline);
  menu_.ActivateItem(0);
  ASSERT_EQ(WaitForResult(), ScreenId::kTeamDownloads);
  menu_.SetSelectedItem(1);
  const KeyList keys;
  services_.Take();
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(client_->ListKey(ScreenId::kTeamDownloads, keys.down, keys));
  EXPECT_EQ(client_->RemoteTeams().selection, 9);
  // Nine downs lead from row 0 to row 9, and with seven rows shown the list has to scroll to 9 - 6
  // = 3.
  EXPECT_EQ(client_->RemoteTeams().scroll, 3);
  EXPECT_TRUE(services_.Take().empty()) << "key scrolling is silent on the team list";
  client_->ListKey(ScreenId::kTeamDownloads, keys.down, keys);
  EXPECT_EQ(menu_.SelectedItem(), 2) << "past the last row the selection goes to BACK";
  // The result tells whether the list took the key. With BACK selected the start key is left for
  // the menu to handle.
  EXPECT_FALSE(client_->ListKey(ScreenId::kTeamDownloads, keys.start, keys)) << "BACK is no list";
  EXPECT_TRUE(client_->ListKey(ScreenId::kTeamDownloads, keys.up, keys));
  EXPECT_EQ(menu_.SelectedItem(), 1) << "up from BACK goes back onto the list";
}

// A key from another item onto the list sets its selected row: down to the
// top row, up to top + 6 within the list; the table and championship lists
// click for it, the team list is silent.
TEST_F(OnlineClientTest, KeysOntoTheListSetItsSelectedRow) {
  // The server's handler reads this by reference. It is declared before the server so that it
  // outlives it, and each case sets it before starting the job that asks for the list.
  int32_t rows = 0;
  RawHttpServer lists([&rows](const RawHttpServer::Request& request, const RawHttpServer::Reply& reply) {
    // Every job connects before it asks for its list, and a bare OK lets it go on.
    if (request.body.starts_with("CONNECT")) return reply.Whole("OK\r\n");
    const bool championships = request.body.starts_with("LIST CHAMPIONSHIPS");
    std::string body = "OK\r\n";
    // A row is a size, a three-letter code, a date for championships only, and a name, as in 1000
    // RAX Row. The line end goes before each row but the first, and with 0 rows only the OK is
    // sent, which opens the box for no new data.
    for (int32_t i = 0; i < rows; ++i) {
      body += (i > 0 ? "\r\n" : "") + std::string("1000 R") + static_cast<char>('A' + i) + "X " +
              (championships ? "2006-3-5 " : "") + "Row";
    }
    return reply.Whole(body);
  });
  UseService(lists.Port());
  const KeyList keys;
  struct Case {
    int32_t count;
    int32_t downsFirst;    // key downs in the list before BACK is selected
    int32_t rowFromAbove;  // the top row they leave
    // This is top + 6 or the last row, whichever comes first, and 0 for an empty list.
    int32_t rowFromBelow;
  };
  // With 20 rows nine downs select row 9 and scroll the top to 3, so down enters at row 3 and up
  // at 3 + 6 = 9. With 5 rows the top stays at 0, and up enters at the last row, 4, as there is no
  // row 6.
  const Case cases[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {5, 3, 0, 4}, {20, 9, 3, 9}};
  const std::pair<ScreenId, int32_t> screens[] = {
      {ScreenId::kTeamDownloads, 0}, {ScreenId::kTableDownloads, 1}, {ScreenId::kChampionshipDownloads, 2}};
  for (const Case& test : cases) {
    rows = test.count;
    for (const auto& [screen, onlineItem] : screens) {
      SCOPED_TRACE(testing::Message() << "screen " << static_cast<int>(screen) << ", " << test.count << " rows");
      menu_.SetScreen(ScreenId::kOnline);
      menu_.ActivateItem(onlineItem);
      ASSERT_EQ(WaitForResult(), test.count > 0 ? screen : ScreenId::kNoNewData);
      // With no rows the job ends in the box for no new data, so the list screen is opened by hand
      // to try the keys on an empty list.
      menu_.SetScreen(screen);
      const auto selection = [&] {
        return screen == ScreenId::kTeamDownloads    ? client_->RemoteTeams().selection
               : screen == ScreenId::kTableDownloads ? client_->RemoteTables().selection
                                                     : client_->RemoteChampionships().selection;
      };
      for (const bool up : {false, true}) {
        // The pass before has left its own row and scroll behind, so ups bring the list back to
        // row 0 before the downs are counted.
        menu_.SetSelectedItem(1);
        while (selection() > 0) menu_.OnKeyUp(keys.up, keys);
        for (int32_t i = 0; i < test.downsFirst; ++i) menu_.OnKeyUp(keys.down, keys);
        menu_.SetSelectedItem(2);  // BACK
        services_.Take();
        menu_.OnKeyUp(up ? keys.up : keys.down, keys);
        EXPECT_EQ(menu_.SelectedItem(), 1) << (up ? "up" : "down");
        EXPECT_EQ(selection(), up ? test.rowFromBelow : test.rowFromAbove) << (up ? "up" : "down");
        const std::vector<std::string> clicks =
            screen == ScreenId::kTeamDownloads ? std::vector<std::string>{} : std::vector<std::string>{"click"};
        EXPECT_EQ(services_.Take(), clicks) << (up ? "up" : "down");
      }
    }
  }
}

TEST(DownloadListViews, SizesDatesAndNames) {
  // Integer division drops the fraction: 1023 bytes count as 0 K, 300000 / 1024 is 292, and
  // 2147483647 / 1048576 is 2047.
  const std::pair<int32_t, std::u16string> sizes[] = {
      {512, u"0*0*0*0*K*B"}, {1023, u"0*0*0*0*K*B"}, {300000, u"0*2*9*2*K*B"},
      {2097152, u"0*0*0*2*M*B"}, {-5000, u"0*0*0*1*K*B"}, {2147483647, u"2*0*4*7*M*B"},
  };
  for (const auto& [size, text] : sizes) EXPECT_EQ(DownloadSizeText(size), text) << size;
  ChampionshipDownloadEntry cup;
  cup.hasDate = 1;
  cup.day = 5;
  cup.month = 3;
  cup.year = 2006;
  EXPECT_EQ(OnlineDateText(cup), u"0*5*.*0*3*.*2*0*0*6");
  // Day, month and year keep their values, so the flag alone decides between the date and OFFLINE.
  cup.hasDate = 0;
  EXPECT_EQ(OnlineDateText(cup), u"O*F*F*L*I*N*E");

  RemoteTableList tables;
  tables.count = 9;
  // With 9 entries and a scroll of 2, entries 2 to 8 fill exactly seven rows, and the first row
  // returned is entry 2.
  tables.scroll = 2;
  // Filling the whole array leaves no zero to end the name, so the text has to stop at its own
  // limit of 32 characters.
  for (char16_t& ch : tables.entries[2].name) ch = u'n';
  const auto rows = DownloadRows(tables);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0][0].size(), 63u) << "32 characters, the last without its spacer";
  // Entry 3 has an empty name, which must give an empty text and not a line of spacers.
  EXPECT_EQ(rows[1][0], u"");
  EXPECT_EQ(rows[0][2], u"G*E*T");
}

}  // namespace
