// What the menus call on the online client, and when.
#include <gtest/gtest.h>

#include "tests/menu/MenuFixture.h"

namespace {

// Stands in for the online client and turns each call into one line of text, in call order, so
// that a test can compare a whole sequence with a literal list.
class RecordingOnline : public OnlineScreens {
 public:
  explicit RecordingOnline(const MenuSystem& menu) : menu_(menu) {}
  void Opened(ScreenId id) override { Log("opened " + std::to_string(static_cast<int32_t>(id))); }
  void Activate(ScreenId id, int32_t item) override {
    Log("activate " + std::to_string(static_cast<int32_t>(id)) + " " + std::to_string(item));
  }
  bool ListKey(ScreenId, int32_t, const KeyList&) override {
    Log("key");
    return true;
  }
  void ListTap(ScreenId, int32_t x, int32_t y) override {
    Log("tap " + std::to_string(x) + " " + std::to_string(y));
  }
  void DrawView(KitSurface&, ScreenId id) override {
    Log("view " + std::to_string(static_cast<int32_t>(id)));
  }
  void StartJob(OnlineJob job) override {
    // The return screens are stored before the job starts.
    Log("start " + std::to_string(static_cast<int32_t>(job)) + " success " +
        std::to_string(static_cast<int32_t>(menu_.SuccessScreen())) + " failure " +
        std::to_string(static_cast<int32_t>(menu_.FailureReturnScreen())));
  }
  void Poll() override { Log("poll"); }
  void Finish() override { Log("finish"); }

  // Hands over the log and leaves it empty, so that each Take returns only the calls made since
  // the one before.
  std::vector<std::string> Take() { return std::exchange(calls_, {}); }

 private:
  void Log(std::string call) { calls_.push_back(std::move(call)); }
  // Read while a job starts, not copied at construction, so the logged return screens are the ones
  // the menu holds at that moment.
  const MenuSystem& menu_;
  std::vector<std::string> calls_;
};

class OnlineCallsTest : public MenuFixture {
 protected:
  void SetUp() override { StartMenu(&online_); }
  // Bound to the menu of the base fixture, which is built before this member and destroyed after
  // it, so the reference stays valid for the recorder's whole life.
  RecordingOnline online_{menu_};
};

TEST_F(OnlineCallsTest, OnlineScreensOpenAndActivateThroughTheClient) {
  online_.Take();
  menu_.SetScreen(ScreenId::kOnline);
  menu_.ActivateItem(2);  // GET NEW TOURNAMENTS
  // Leaves no "activate 27 5" in the log: the menu goes back to the options screen without asking
  // the client.
  menu_.ActivateItem(5);  // BACK is the menu's own
  EXPECT_EQ(online_.Take(), (std::vector<std::string>{"opened 27", "activate 27 2"}));
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kOptions);

  menu_.SetScreen(ScreenId::kTeamDownloads);
  menu_.OnKeyUp(KeyList{}.down, KeyList{});
  menu_.OnStylusUp(300, 250);  // on the list
  // The connecting screen has no view of its own in the log. Drawing it asks for the view of the
  // screen stored here, hence "view 28" and not "view 31", and then polls the job once for the
  // frame.
  menu_.SetJobStartScreen(ScreenId::kTeamDownloads);
  menu_.SetScreen(ScreenId::kConnecting);
  KitSurface frame(&device_);
  frame.Create(surface_option::kNone, 640, 480);
  menu_.DrawFrame(frame);
  EXPECT_EQ(online_.Take(), (std::vector<std::string>{"opened 28", "key", "tap 300 250",
                                                      "opened 31", "view 28", "poll"}));
}

TEST_F(OnlineCallsTest, SendStoresTheAccountAndItsScreensBeforeTheJobStarts) {
  menu_.OpenFirstScreen(1);
  online_.Take();
  menu_.ActivateItem(7);
  EXPECT_EQ(online_.Take(), (std::vector<std::string>{"start 0 success 1 failure 12"}));
  menu_.SetFirstRun(0);
  menu_.SetScreen(ScreenId::kAccount);
  menu_.ActivateItem(7);
  // Only the success screen depends on the first run: a first run goes on to the main menu (1), a
  // later visit returns to the account screen (12). Failure leads back to 12 in both cases.
  EXPECT_EQ(online_.Take(), (std::vector<std::string>{"start 0 success 12 failure 12"}));
  std::vector<std::string> calls = services_.Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetAccountName"), 2);
}

TEST_F(OnlineCallsTest, AJobIsFinishedFirstAtShutDownAndOnRelease) {
  // No job has been started, yet both calls reach the client. Finish therefore has to cope with
  // having nothing to do and with being called twice.
  menu_.FinishOnlineJob();
  menu_.ReleaseMenu();
  EXPECT_EQ(online_.Take(), (std::vector<std::string>{"finish", "finish"}));
}

}  // namespace
