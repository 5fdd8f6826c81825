/*
 * Runs whole applications on a headless backend and a virtual clock and checks which handlers were
 * called, in what order and at which tick. A test builds a RecordingApp with MakeApp, scripts
 * input and a frame limit on the backend, then calls Run, which returns when the limit, a Quit or
 * a negative handler result ends the loop. Hooks in the RecordingApp act from inside a handler,
 * and its log is compared with the expected sequence. The backend shows the other side: frames
 * presented, error boxes and requests to come to the front. Tests of the single-copy guard fork a
 * child that starts a second application in the same program folder.
 */
#include "kit/KitApplication.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kit/ImageCodec.h"
#include "kit/headless/HeadlessBackend.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "tests/platform/TempFolder.h"

namespace {

// What OnFrame saw on entry, stored before the hook runs, so a hook that advances the clock does
// not change its own frame's tick.
struct FrameRecord {
  uint32_t tick = 0;
  uint32_t flags = 0;
  int32_t orientation = 0;
};

// Logs every handler call; the hooks let a test act inside a handler.
class RecordingApp : public KitApplication {
 public:
  RecordingApp(const AppConfig& config, std::unique_ptr<HeadlessBackend> backend)
      : KitApplication(config, std::move(backend)) {}

  std::vector<std::string> log;
  std::vector<FrameRecord> frames;
  // One entry for each key handler call, down or up, in order of arrival.
  std::vector<KeyList> keyLists;
  // A hook's result becomes the handler's result, so a negative one stops the run; an empty hook
  // counts as 0.
  std::function<int32_t()> onInit;
  std::function<int32_t()> onSurfacesRestored;
  std::function<int32_t(int32_t frame)> onFrame;
  KitSurface* backBuffer = nullptr;  // in OnFrame: the surface being drawn

  int32_t OnInit() override { return Record("Init", onInit); }
  int32_t OnExit() override { return Record("Exit", nullptr); }
  int32_t OnDisplayCreated() override { return Record("DisplayCreated", nullptr); }
  int32_t OnSurfacesRestored() override { return Record("SurfacesRestored", onSurfacesRestored); }
  int32_t OnSuspend() override { return Record("Suspend", nullptr); }
  int32_t OnResume() override { return Record("Resume", nullptr); }
  int32_t OnFrame(KitSurface& surface, FrameFlags flags) override {
    // Taken before the record is added, so the hook counts frames from 0.
    const auto frame = static_cast<int32_t>(frames.size());
    log.push_back("Frame");
    frames.push_back({platform::TickCount(), flags.bits, Orientation()});
    backBuffer = &surface;
    return onFrame ? onFrame(frame) : 0;
  }
  int32_t OnKeyDown(int32_t key, const KeyList& keys) override {
    keyLists.push_back(keys);
    return Record("KeyDown " + std::to_string(key), nullptr);
  }
  int32_t OnKeyUp(int32_t key, const KeyList& keys) override {
    keyLists.push_back(keys);
    return Record("KeyUp " + std::to_string(key), nullptr);
  }
  int32_t OnStylusDown(int32_t x, int32_t y) override { return Point("StylusDown", x, y); }
  int32_t OnStylusUp(int32_t x, int32_t y) override { return Point("StylusUp", x, y); }
  int32_t OnStylusMove(int32_t x, int32_t y) override { return Point("StylusMove", x, y); }

  // The log without the frames' lines, for tests of input.
  std::vector<std::string> InputLog() const {
    std::vector<std::string> input;
    for (const std::string& line : log) {
      if (line.starts_with("Key") || line.starts_with("Stylus")) input.push_back(line);
    }
    return input;
  }

 private:
  // The line is logged before the hook runs, so whatever the hook sets off comes after it in the
  // log. A null hook turns into an empty function and gives 0.
  int32_t Record(std::string line, const std::function<int32_t()>& hook) {
    log.push_back(std::move(line));
    return hook ? hook() : 0;
  }
  int32_t Point(const char* name, int32_t x, int32_t y) {
    return Record(std::string(name) + " " + std::to_string(x) + " " + std::to_string(y), nullptr);
  }
};

class KitApplicationTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kStartTick = 1000;

  // The guard locks the game folder: each test has one of its own.
  void SetUp() override {
    platform::SetClock(&clock_);
    platform::SetProgramFolder(folder_.Path());
  }
  // Members of the fixture are destroyed only after TearDown, so the clock is detached while
  // clock_ still exists.
  void TearDown() override {
    platform::ResetProgramFolder();
    platform::SetClock(nullptr);
  }

  // A title of its own per test, so that tests may run side by side.
  static std::u16string UniqueTitle() {
    // There is a current test only while one runs, so titles have to be made inside a test body.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return platform::Utf8ToUtf16(std::string("KitApplicationTest ") + info->name() + " " +
                                 std::to_string(::getpid()));
  }

  // A new application on a new headless backend; backend() reaches it.
  RecordingApp& MakeApp(int32_t framesPerSecond = 20, bool framesWhileInactive = false) {
    AppConfig config;
    config.windowTitle = UniqueTitle();
    config.framesPerSecond = framesPerSecond;
    config.framesWhileInactive = framesWhileInactive;
    auto backend = std::make_unique<HeadlessBackend>();
    // The application takes ownership in the next line; this plain pointer is good for as long as
    // app_ holds that application.
    backend_ = backend.get();
    // A second MakeApp in the same test destroys the earlier application and its backend, so
    // references obtained before it must not be used afterwards.
    app_ = std::make_unique<RecordingApp>(config, std::move(backend));
    return *app_;
  }
  HeadlessBackend& backend() { return *backend_; }

  // Declared first and so destroyed last, after the application that ran on it.
  platform::VirtualClock clock_{kStartTick};
  TempFolder folder_;
  std::unique_ptr<RecordingApp> app_;
  HeadlessBackend* backend_ = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(KitApplicationTest, StartUpCallsHandlersInOrderAndFramesUntilClosed) {
  RecordingApp& app = MakeApp();
  app.onInit = [&] {
    app.SetCursor(KitCursor::kWait);
    return 0;
  };
  // Ends the run after three frames, as closing the window would; with no other stop in this test,
  // the loop depends on it.
  backend().SetFrameLimit(3);

  EXPECT_EQ(app.Run(), 0);

  EXPECT_EQ(app.log, (Log{"Init", "DisplayCreated", "SurfacesRestored", "Frame", "Frame", "Frame",
                          "Exit"}));
  EXPECT_EQ(backend().FramesPresented(), 3);
  // A run holds its first frame and an orientation code, not a length: three frames give {0, 4}
  // here.
  EXPECT_EQ(backend().PresentedOrientations(), (std::vector<HeadlessBackend::OrientationRun>{{0, 4}}));
  EXPECT_EQ(backend().OpenCount(), 1);
  EXPECT_FALSE(backend().IsOpen());
  EXPECT_EQ(backend().CursorChanges(), std::vector<KitCursor>{KitCursor::kWait});
  EXPECT_TRUE(backend().ErrorBoxes().empty());
  EXPECT_EQ(app.ClassName(), app.Config().windowTitle + u" WndCls");
}

TEST_F(KitApplicationTest, QuitOrNegativeResultStopsTheRunButOnExitFollows) {
  enum class Where { kInit, kSurfacesRestored, kFrame1 };
  struct Case {
    const char* name;
    Where where;
    bool byQuit;  // else by a negative result
    Log log;
  };
  const Log startAndTwoFrames{"Init", "DisplayCreated", "SurfacesRestored", "Frame", "Frame",
                              "Exit"};
  // Nothing but OnExit follows a stop in OnInit, and no frame follows a stop in
  // OnSurfacesRestored. Frame 1 is the second frame, so both of its cases log two.
  const Case cases[] = {
      {"quit in OnInit", Where::kInit, true, {"Init", "Exit"}},
      {"OnInit fails", Where::kInit, false, {"Init", "Exit"}},
      {"quit in OnSurfacesRestored", Where::kSurfacesRestored, true,
       {"Init", "DisplayCreated", "SurfacesRestored", "Exit"}},
      {"OnSurfacesRestored fails", Where::kSurfacesRestored, false,
       {"Init", "DisplayCreated", "SurfacesRestored", "Exit"}},
      {"quit in frame 1", Where::kFrame1, true, startAndTwoFrames},
      {"frame 1 fails", Where::kFrame1, false, startAndTwoFrames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingApp& app = MakeApp();
    // Well above the two frames expected, so a stop that went unheeded would show up as extra log
    // lines and not as an endless loop.
    backend().SetFrameLimit(10);
    // Uses one way of stopping at a time: after Quit the result is 0, and a negative result comes
    // without Quit.
    auto stop = [&app, &c] {
      if (c.byQuit) app.Quit();
      return c.byQuit ? 0 : -1;
    };
    if (c.where == Where::kInit) app.onInit = stop;
    if (c.where == Where::kSurfacesRestored) app.onSurfacesRestored = stop;
    if (c.where == Where::kFrame1) app.onFrame = [stop](int32_t frame) { return frame == 1 ? stop() : 0; };

    // A handler's failure is not passed on; Run gives 0 in all of these cases.
    EXPECT_EQ(app.Run(), 0);

    EXPECT_EQ(app.log, c.log);
    // The frame that stops the loop is still shown.
    EXPECT_EQ(backend().FramesPresented(), static_cast<int32_t>(app.frames.size()));
    EXPECT_FALSE(backend().IsOpen());
  }
}

TEST_F(KitApplicationTest, OrientationChangeRecreatesTheDisplayBeforeTheNextFrame) {
  RecordingApp& app = MakeApp();
  app.onFrame = [&](int32_t frame) {
    if (frame == 0) {
      // An unknown code is refused and has no effect: the log below shows a single change of
      // display, the one asked for in frame 1.
      EXPECT_EQ(app.ChangeOrientation(3), kKitErrInvalidParams);
    }
    if (frame == 1) {
      // Only a request at this point. Frame 1 is still presented upright, and the display is
      // created again before frame 2, hence the run {2, 2} below.
      EXPECT_EQ(app.ChangeOrientation(orientation::kTurned180), kKitOk);
    }
    return 0;
  };
  backend().SetFrameLimit(4);

  app.Run();

  EXPECT_EQ(app.log, (Log{"Init", "DisplayCreated", "SurfacesRestored", "Frame", "Frame",
                          "DisplayCreated", "SurfacesRestored", "Frame", "Frame", "Exit"}));
  EXPECT_EQ(backend().FramesPresented(), 4);
  EXPECT_EQ(backend().PresentedOrientations(), (std::vector<HeadlessBackend::OrientationRun>{{0, 4}, {2, 2}}));
  EXPECT_EQ(app.frames[2].orientation, orientation::kTurned180);
}

TEST_F(KitApplicationTest, FramesTickAtTheConfiguredRateAndResynchroniseWhenLate) {
  RecordingApp& app = MakeApp(20);
  app.onFrame = [&](int32_t frame) {
    // Frame 3 starts at 150 and ends at 270, while frame 4 was due at 200. It starts at once, and
    // the schedule counts on from there: 320, not 250.
    if (frame == 3) clock_.Advance(120);  // frame 4 starts 70 ms late
    if (frame == 6) {
      // Refused rates leave the current one alone. The accepted 10 a second applies from the next
      // frame, which moves from 370 to 470.
      EXPECT_EQ(app.SetFrameRate(0), kKitErrInvalidParams);
      EXPECT_EQ(app.SetFrameRate(1001), kKitErrInvalidParams);
      EXPECT_EQ(app.SetFrameRate(10), kKitOk);
    }
    return 0;
  };
  backend().SetFrameLimit(8);

  app.Run();

  const uint32_t expectedOffsets[] = {0, 50, 100, 150, 270, 320, 370, 470};
  ASSERT_EQ(app.frames.size(), std::size(expectedOffsets));
  for (std::size_t n = 0; n < app.frames.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(app.frames[n].tick, kStartTick + expectedOffsets[n]);
    // The flag tells of the frame before: frame 4 was late, so frame 5 carries it.
    const bool previousLate = n == 5;
    EXPECT_EQ((app.frames[n].flags & FrameFlags::kPreviousFrameLate) != 0, previousLate);
  }

  // A configured rate of 0 selects the default of 30 a second, unlike SetFrameRate(0), which is
  // refused. The interval is cut to whole milliseconds: 1000 / 30 = 33.
  RecordingApp& defaultRate = MakeApp(0);
  backend().SetFrameLimit(2);
  defaultRate.Run();
  ASSERT_EQ(defaultRate.frames.size(), 2u);
  EXPECT_EQ(defaultRate.frames[1].tick - defaultRate.frames[0].tick, 1000u / 30);
}

TEST_F(KitApplicationTest, NoFramesWhileInactiveAndTheFirstAfterwardsIsFlagged) {
  RecordingApp& app = MakeApp();
  // All three events belong to the point after frames 0 to 2. The stylus move falls in the
  // inactive stretch and must neither draw a frame nor leave a line in the log.
  backend().DeactivateAt(3);
  backend().StylusMoveAt(3, 5, 5, 100);
  backend().ActivateAt(3, 500);
  backend().SetFrameLimit(5);

  app.Run();

  EXPECT_EQ(app.log, (Log{"Init", "DisplayCreated", "SurfacesRestored", "Frame", "Frame", "Frame",
                          "Suspend", "Resume", "Frame", "Frame", "Exit"}));
  ASSERT_EQ(app.frames.size(), 5u);
  // At least the 500 ms of inactivity lie between the two frames; the exact start of frame 3 is
  // left open.
  EXPECT_GE(app.frames[3].tick, app.frames[2].tick + 500);
  for (std::size_t n = 0; n < app.frames.size(); ++n) {
    SCOPED_TRACE(n);
    // Frame 0 follows no pause and is not flagged; only the first frame after OnResume is.
    EXPECT_EQ((app.frames[n].flags & FrameFlags::kFirstAfterIdle) != 0, n == 3);
  }

  // With framesWhileInactive the handler still hears of the suspension, but frames go on although
  // nothing activates the window again.
  RecordingApp& always = MakeApp(20, true);
  backend().DeactivateAt(1);
  backend().SetFrameLimit(3);
  always.Run();
  EXPECT_EQ(always.log, (Log{"Init", "DisplayCreated", "SurfacesRestored", "Frame", "Suspend",
                             "Frame", "Frame", "Exit"}));
}

TEST_F(KitApplicationTest, TurnedDisplayTurnsStylusPointsAndDirectionKeys) {
  RecordingApp& app = MakeApp();
  // The turn is only noted in OnInit, so the events of frame 0 still count as upright.
  app.onInit = [&] { return app.ChangeOrientation(orientation::kTurned180); };
  // Frame 0's events arrive before the first step applies the turn.
  backend().StylusDownAt(0, 10, 20);
  backend().KeyDownAt(0, vk::kUp);
  backend().StylusDownAt(1, 10, 20);
  backend().StylusMoveAt(1, 0, 479);
  backend().StylusUpAt(1, 639, 0);
  backend().KeyUpAt(1, vk::kUp);
  backend().SetFrameLimit(2);

  app.Run();

  // Half a turn maps x to 639 - x and y to 479 - y: (10, 20) becomes (629, 459). The key code
  // stays 38 both times; the turn shows only in the KeyList passed along with it.
  EXPECT_EQ(app.InputLog(), (Log{"StylusDown 10 20", "KeyDown 38", "StylusDown 629 459",
                                 "StylusMove 639 0", "StylusUp 0 479", "KeyUp 38"}));
  ASSERT_EQ(app.keyLists.size(), 2u);
  const KeyList& upright = app.keyLists[0];
  EXPECT_EQ(upright.up, vk::kUp);
  EXPECT_EQ(upright.left, vk::kLeft);
  // Directions change places with their opposites, while start and a, which have no direction,
  // keep their keys.
  const KeyList& turned = app.keyLists[1];
  EXPECT_EQ(turned.up, vk::kDown);
  EXPECT_EQ(turned.down, vk::kUp);
  EXPECT_EQ(turned.left, vk::kRight);
  EXPECT_EQ(turned.right, vk::kLeft);
  EXPECT_EQ(turned.start, vk::kReturn);
  EXPECT_EQ(turned.a, vk::kApp1);
  EXPECT_EQ(app.Keys().up, vk::kDown);
}

TEST_F(KitApplicationTest, AutoRepeatedKeyDownsAreDropped) {
  RecordingApp& app = MakeApp();
  // The second press of the left key has no release before it and is dropped. Space is tracked
  // separately and gets through, and after the release in frame 3 the left key counts as new
  // again.
  backend().KeyDownAt(1, vk::kLeft);
  backend().KeyDownAt(2, vk::kLeft);
  backend().KeyDownAt(2, vk::kSpace);
  backend().KeyUpAt(3, vk::kLeft);
  backend().KeyDownAt(4, vk::kLeft);
  backend().SetFrameLimit(5);

  app.Run();

  EXPECT_EQ(app.InputLog(), (Log{"KeyDown 37", "KeyDown 32", "KeyUp 37", "KeyDown 37"}));
}

TEST_F(KitApplicationTest, ErrorBoxAfterTheLoopWhenAnErrorTextWasSet) {
  RecordingApp& app = MakeApp();
  app.onFrame = [&](int32_t frame) {
    if (frame == 1) {
      // The text and the negative result are separate: -1 stops the loop, the text brings up the
      // box, and Run still gives 0.
      app.SetErrorMessage(u"Broken.");
      return -1;
    }
    return 0;
  };
  backend().SetFrameLimit(10);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.log.back(), "Exit");
  EXPECT_EQ(backend().ErrorBoxes(), std::vector<std::u16string>{u"Broken."});

  RecordingApp& noDisplay = MakeApp();
  // The display is opened before any handler is called, so a failure leaves the log empty, without
  // even an Exit. The application supplies the error text itself, and here Run does report the
  // failure.
  backend().SetOpenFails(true);
  EXPECT_EQ(noDisplay.Run(), kEFail);
  EXPECT_TRUE(noDisplay.log.empty());
  EXPECT_EQ(backend().ErrorBoxes(), std::vector<std::u16string>{u"Could not open the display."});
}

TEST_F(KitApplicationTest, HeadlessBackendKeepsTheFramesAskedForAndWritesThemAsPng) {
  RecordingApp& app = MakeApp();
  // Each frame marks pixel (n, 0) with its own colour; earlier marks stay.
  app.onFrame = [&](int32_t frame) {
    // Reds are multiples of 8, which the five red bits of a 16-bit pixel hold without loss: frame
    // 1 gives 80 and frame 3 gives 160.
    app.backBuffer->Row(0)[frame] = Rgb565(static_cast<uint8_t>(40 * (frame + 1)), 0, 255);
    return 0;
  };
  // Frames have to be asked for before the run; the others give a null pointer afterwards and
  // cannot be written as PNG.
  backend().KeepFrames({1, 3});
  backend().SetFrameLimit(4);
  app.Run();

  EXPECT_EQ(backend().KeptFrame(0), nullptr);
  EXPECT_EQ(backend().KeptFrame(2), nullptr);
  const image_codec::RgbaImage* first = backend().KeptFrame(1);
  const image_codec::RgbaImage* last = backend().KeptFrame(3);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(first->width, kScreenWidth);
  ASSERT_EQ(first->height, kScreenHeight);
  auto redAt = [](const image_codec::RgbaImage& image, int32_t x) {
    return image.rgba[static_cast<std::size_t>(x) * 4];
  };
  EXPECT_EQ(redAt(*first, 1), 80);
  // The surface is drawn on again later, so a 0 here proves that the kept frame is a copy made
  // when frame 1 was presented.
  EXPECT_EQ(redAt(*first, 2), 0) << "frame 1 was kept before frame 2 drew";
  EXPECT_EQ(redAt(*last, 3), 160);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kitapp_png_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "frame3.png";
  EXPECT_FALSE(backend().WriteFramePng(2, file));
  ASSERT_TRUE(backend().WriteFramePng(3, file));
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  image_codec::RgbaImage decoded;
  EXPECT_EQ(image_codec::Decode(bytes, decoded), kKitOk);
  EXPECT_EQ(decoded.rgba, last->rgba);
  std::filesystem::remove_all(folder);
}

TEST_F(KitApplicationTest, SecondCopyBringsTheFirstToFrontAndEnds) {
  RecordingApp& app = MakeApp();
  // The child uses this copy, so both applications have the same title and the second one looks
  // for the first under the right name.
  const AppConfig config = app.Config();
  int childStatus = -1;
  bool runningSeen = false;
  app.onFrame = [&](int32_t frame) {
    if (frame == 1) {
      // Forked from inside a frame, while the first copy is running. The parent then stays in
      // waitpid, so the second copy must end without waiting for an answer from the first.
      const pid_t child = ::fork();
      if (child == 0) {
        int exitCode = 1;
        {
          // The inner block destroys the second application before _exit, which runs no
          // destructors. _exit also keeps the child from going on with the rest of the test
          // program.
          RecordingApp second(config, std::make_unique<HeadlessBackend>());
          if (second.Run() == 0 && second.log.empty()) exitCode = 0;
        }
        ::_exit(exitCode);
      }
      ::waitpid(child, &childStatus, 0);
    }
    // The request shows up in some later frame, not in the one that forked; the limit of 100
    // frames ends the run if it never comes.
    if (backend().BringToFrontCount() > 0) {
      runningSeen = KitApplication::IsAlreadyRunning(app.ClassName(), config.windowTitle);
      app.Quit();
    }
    return 0;
  };
  backend().SetFrameLimit(100);

  EXPECT_EQ(app.Run(), 0);

  ASSERT_TRUE(WIFEXITED(childStatus));
  EXPECT_EQ(WEXITSTATUS(childStatus), 0) << "the second copy ran its handlers";
  EXPECT_EQ(backend().BringToFrontCount(), 1);
  EXPECT_TRUE(runningSeen);
  // The guard is given up when Run ends, even though the application object still exists.
  EXPECT_FALSE(KitApplication::IsAlreadyRunning(app.ClassName(), config.windowTitle));
}

// The loop asks the guard a few times a second, not on every pass: a second
// start on every frame for two seconds brings the window to the front a few
// times a second, each start within half a second.
TEST_F(KitApplicationTest, SecondStartsAreAnsweredWithinHalfASecondWithoutAskingEveryFrame) {
  RecordingApp& app = MakeApp();
  const AppConfig config = app.Config();
  constexpr int32_t kStarts = 40;
  std::vector<uint32_t> ticks;            // of each frame
  std::vector<int32_t> broughtToFront;  // the count before each frame's second start
  app.onFrame = [&](int32_t frame) {
    // Both values are noted before the fork, so the entry of a frame does not include the answer
    // to its own second start.
    ticks.push_back(platform::TickCount());
    broughtToFront.push_back(backend().BringToFrontCount());
    if (frame >= 1 && frame <= kStarts) {
      const pid_t child = ::fork();
      if (child == 0) {
        {
          RecordingApp second(config, std::make_unique<HeadlessBackend>());
          second.Run();
        }
        ::_exit(0);
      }
      ::waitpid(child, nullptr, 0);
    }
    return 0;
  };
  // The 20 frames after the last start add a second at 50 ms each, time enough for its answer to
  // be seen.
  backend().SetFrameLimit(kStarts + 20);
  app.Run();

  ASSERT_EQ(ticks.size(), static_cast<std::size_t>(kStarts + 20));
  for (int32_t start = 1; start <= kStarts; ++start) {
    SCOPED_TRACE("second start at frame " + std::to_string(start));
    // Looks for the first later frame in which the count has grown; one answer may serve several
    // starts.
    std::size_t answered = static_cast<std::size_t>(start) + 1;
    while (answered < ticks.size() && broughtToFront[answered] == broughtToFront[start]) ++answered;
    ASSERT_LT(answered, ticks.size());
    EXPECT_LE(ticks[answered] - ticks[start], 500u);
  }
  // At most five looks a second (and one at the start).
  const uint32_t elapsedMs = ticks.back() - ticks.front();
  // With 60 frames 50 ms apart, 2950 ms pass, which allows 14 + 1 = 15 answers to the 40 starts.
  EXPECT_LE(backend().BringToFrontCount(), static_cast<int32_t>(elapsedMs * 5 / 1000 + 1));
}

// Something other than a file at the lock file's name: no copy starts.
TEST_F(KitApplicationTest, AFolderAtTheLockFilesNameStopsTheStart) {
  std::filesystem::create_directory(folder_.Path() / "rodster.lock");
  RecordingApp& app = MakeApp();
  // An unusable lock gives kEFail and is thus told apart from a copy already running, where Run
  // gives 0; no handler is called in either case.
  EXPECT_EQ(app.Run(), kEFail);
  EXPECT_TRUE(app.log.empty());
}

}  // namespace
