// The real game through the runner against the loopback service: the online
// menu's team list, a row's GET, the download with its progress, the
// refreshed list and the new team among the game's teams; the activation's
// results; a cancel while connecting, refreshing or receiving, and quitting
// mid-download.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "service/OnlineService.h"
#include "tools/OnlineCatalogue.h"

#ifdef RB_RBPLAY

namespace {

namespace fs = std::filesystem;

class OnlineWalk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    catalogue_ = new fs::path(fs::temp_directory_path() / ("rb_online_walk_catalogue_" + std::to_string(::getpid())));
    ASSERT_EQ(tools::WriteOnlineCatalogue(*catalogue_), 0);
  }
  static void TearDownTestSuite() {
    std::error_code error;
    fs::remove_all(*catalogue_, error);
    delete catalogue_;
  }

  void SetUp() override {
    game_ = fs::temp_directory_path() / ("rb_online_walk_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(game_);
    fs::copy(RB_GAME_DIR, game_, fs::copy_options::recursive);
    fs::remove(game_ / "rodster.cfg");
    service::ServiceCatalogue catalogue;
    catalogue.Load(*catalogue_);
    online_ = std::make_unique<service::OnlineService>(std::move(catalogue));
    // A first run has no account yet: its login carries an empty e-mail.
    online_->SetAccount("", {"Walker", true, {}, {}, {}});
    online_->SetLogging(true);
    ASSERT_GT(online_->Start(0), 0);
  }
  void TearDown() override {
    online_->Stop();
    std::error_code error;
    fs::remove_all(game_, error);
  }

  // The runner's exit code; its output in output.
  int Walk(const std::string& script, std::string& output) {
    const fs::path file = game_ / "walk.script";
    std::ofstream(file) << script;
    const fs::path shots = fs::path(RB_SCREENS_DIR) / "online";
    fs::create_directories(shots);
    const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + RB_RBPLAY + " --game " + game_.string() +
                                " --script " + file.string() + " --shots " + shots.string() + " --online 127.0.0.1:" +
                                std::to_string(online_->Port()) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[512];
    output.clear();
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::size_t HiddenFiles() const {
    std::size_t hidden = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game_)) {
      if (entry.path().filename().string().starts_with(".")) ++hidden;
    }
    return hidden;
  }

  static fs::path* catalogue_;
  fs::path game_;
  std::unique_ptr<service::OnlineService> online_;
};

fs::path* OnlineWalk::catalogue_ = nullptr;

// From the online menu: GET NEW TEAMS, the first row's GET, GET FILES NOW.
constexpr char kToReceiving[] =
    "5 open 27\n+2 key return\n+0 await screen 28\n+2 shot online_28.png\n"
    "+1 tap 500 223\n+0 await screen 34\n+1 shot online_34.png\n+1 tap 300 170\n+0 await screen 35\n";

TEST_F(OnlineWalk, GetNewTeamsDownloadsTheFirstRowAndTheGameOffersIt) {
  online_->HoldDownloadsAfter(40000, std::chrono::milliseconds(1500));
  std::string output;
  const std::string script = std::string(kToReceiving) +
                             "+5 shot online_35.png\n+0 await screen 36\n+1 shot online_36.png\n+1 tap 300 270\n"
                             "+0 await screen 28\n+2 shot online_28_refreshed.png\n+1 open 2\n"
                             // Amber, Arctic, Blue, Bronze, then the new Byte Badgers.
                             "+2 tap 285 292\n+2 tap 285 292\n+2 tap 285 292\n+2 tap 285 292\n+2 shot online_2.png\n+1 quit\n";
  ASSERT_EQ(Walk(script, output), 0) << output;
  // The first row is the first code in the catalogue's order.
  EXPECT_TRUE(fs::exists(game_ / "Teams/BYT_TEAM.DAT"));
  EXPECT_EQ(HiddenFiles(), 0u);
  const auto requests = online_->Requests();
  ASSERT_EQ(requests.size(), 6u) << "login and list, login and GET, login and the refreshed list";
  EXPECT_EQ(requests[3].body, "GET TEAMS\r\n\r\nBYT");
  EXPECT_NE(requests[4].body.find("BYT"), std::string::npos) << "the refresh's login lists the new team";
}

TEST_F(OnlineWalk, ActivationResultsAndALoginNotYetActivated) {
  struct Case {
    const char* reply;
    int screen;
  };
  for (const Case& test : {Case{"OK\r\n", 33}, Case{"FAILURE: 1", 32}, Case{"FAILURE: 4", 32}}) {
    SCOPED_TRACE(test.reply);
    fs::remove(game_ / "rodster.cfg");
    online_->ScriptReply("ACTIVATE", test.reply);
    std::string output;
    const std::string screen = std::to_string(test.screen);
    ASSERT_EQ(Walk("5 open 12\n+2 tap 530 435\n+0 await screen " + screen + "\n+2 shot online_activate_" + screen +
                       ".png\n+1 quit\n",
                   output),
              0)
        << output;
  }
  online_->ScriptReply("CONNECT", "FAILURE: 6");
  std::string output;
  EXPECT_EQ(Walk("5 open 27\n+2 key return\n+0 await screen 41\n+2 shot online_41.png\n+1 quit\n", output), 0) << output;
  EXPECT_EQ(Walk("5 open 27\n+2 tap 200 340\n+0 await screen 33\n+1 quit\n", output), 0) << "the score upload: " << output;
  EXPECT_EQ(online_->Scores().size(), 1u);
}

TEST_F(OnlineWalk, CancelWhileReceivingAndQuittingMidDownloadLeaveNothingPartial) {
  online_->HoldDownloadsAfter(40000, std::chrono::seconds(20));
  std::string output;
  // CANCEL goes back to the list, which fetches itself again.
  ASSERT_EQ(Walk(std::string(kToReceiving) + "+5 tap 380 272\n+0 await screen 28\n+2 shot online_cancelled.png\n+1 quit\n", output), 0)
      << output;
  EXPECT_FALSE(fs::exists(game_ / "Teams/BYT_TEAM.DAT"));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Walk(std::string(kToReceiving) + "+5 quit\n", output), 0) << output;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "quitting does not wait for the hold";
  EXPECT_FALSE(fs::exists(game_ / "Teams/BYT_TEAM.DAT"));
  EXPECT_EQ(HiddenFiles(), 0u);
  online_->ReleaseDownloads();
}

// CANCEL on the Connecting box of GET NEW TEAMS and on the Refreshing box
// after a download, each while the service holds the login: the box gives
// way at once to the screen under it and no request follows. The held login
// itself may or may not have reached the service before the cancel.
TEST_F(OnlineWalk, CancelWhileConnectingOrRefreshingReturnsAtOnce) {
  struct Case {
    const char* box;
    int loginsLetBy;
    std::string script;
    std::vector<std::string> commands;
    bool downloaded;
  };
  const std::vector<Case> cases = {
      {"31", 0,
       "5 open 27\n+2 key return\n+0 await screen 31\n+2 shot online_31.png\n+1 tap 310 272\n+0 await screen 27\n"
       "+2 shot online_31_cancelled.png\n+1 quit\n",
       {}, false},
      // OK on Files downloaded opens the list, which refreshes itself.
      {"48", 2,
       std::string(kToReceiving) + "+0 await screen 36\n+1 tap 300 270\n+0 await screen 48\n+2 shot online_48.png\n"
                                   "+1 tap 310 272\n+0 await screen 28\n+2 shot online_48_cancelled.png\n+1 quit\n",
       {"CONNECT", "LIST TEAMS", "CONNECT", "GET TEAMS"}, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.box);
    const std::size_t before = online_->Requests().size();
    online_->HoldReplies("CONNECT", test.loginsLetBy, std::chrono::seconds(20));
    std::string output;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Walk(test.script, output), 0) << output;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "the cancel did not wait for the hold";
    online_->ReleaseReplies();
    std::vector<std::string> commands;
    const auto requests = online_->Requests();
    for (std::size_t i = before; i < requests.size(); ++i) {
      commands.push_back(requests[i].body.substr(0, requests[i].body.find("\r\n")));
    }
    if (commands.size() == test.commands.size() + 1 && commands.back() == "CONNECT") commands.pop_back();
    EXPECT_EQ(commands, test.commands);
    EXPECT_EQ(fs::exists(game_ / "Teams/BYT_TEAM.DAT"), test.downloaded);
    EXPECT_EQ(HiddenFiles(), 0u);
  }
}

}  // namespace

#endif
