#include "kit/sdl/SdlBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/KeyList.h"
#include "kit/KitApplication.h"
#include "kit/KitSurface.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "tests/platform/TempFolder.h"

namespace {

class RecordingSink : public KitEventSink {
 public:
  std::vector<std::string> events;

  void OnBackendKeyDown(int32_t key) override { events.push_back("KeyDown " + std::to_string(key)); }
  void OnBackendKeyUp(int32_t key) override { events.push_back("KeyUp " + std::to_string(key)); }
  void OnBackendStylusDown(int32_t x, int32_t y) override { Point("StylusDown", x, y); }
  void OnBackendStylusUp(int32_t x, int32_t y) override { Point("StylusUp", x, y); }
  void OnBackendStylusMove(int32_t x, int32_t y) override { Point("StylusMove", x, y); }
  void OnBackendActivate(bool active) override { events.push_back(active ? "Active" : "Inactive"); }
  void OnBackendQuit() override { events.push_back("Quit"); }

 private:
  void Point(const char* name, int32_t x, int32_t y) {
    events.push_back(std::string(name) + " " + std::to_string(x) + " " + std::to_string(y));
  }
};

// Sets an environment variable for the scope, or removes it (nullopt).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Keeps third-party memory out of the leak checker's reports: SDL unloads its
// helper libraries (the GL driver among them) when its video part shuts down,
// after which what they still point to looks lost, so the display tests hold
// the video part for the process; and without a session bus libdbus tries to
// start one through the X server and leaks on the way, so it is given an
// address that fails at once.
void HoldSdlVideo() {
  static const bool held = [] {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 0);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  (void)held;
}

bool HasDisplay() { return std::getenv("DISPLAY") != nullptr; }

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kYellow = 0xFFE0;

uint32_t Rgb(uint16_t pixel) {
  switch (pixel) {
    case kRed: return 0xFF0000;
    case kGreen: return 0x00FF00;
    case kBlue: return 0x0000FF;
    case kWhite: return 0xFFFFFF;
    case kYellow: return 0xFFFF00;
    default: return 0;
  }
}

TEST(SdlBackendNoDisplayTest, OpenFailsCleanlyWithoutADisplay) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    GTEST_SKIP() << "an earlier test in this process holds SDL's video part";
  }
  const ScopedEnv noDisplay("DISPLAY", std::nullopt);
  const ScopedEnv x11Only("SDL_VIDEODRIVER", "x11");
  SdlBackend backend;
  AppConfig config;
  config.windowTitle = u"SdlBackendTest";
  EXPECT_NE(backend.Open(config), kKitOk);

  // Nothing else may touch the missing display.
  RecordingSink sink;
  backend.PumpEvents(sink);
  KitDevice device;
  KitSurface surface(&device);
  backend.Present(surface, orientation::kUpright);
  backend.SetCursor(KitCursor::kWait);
  backend.Close();
  EXPECT_TRUE(sink.events.empty());
}

// The start skips X's compose table and the launch of a session bus for
// itself only: the environment the process sees afterwards is the one it had.
TEST(SdlBackendStartTest, TheStartsOwnSettingsAreLeftAsTheyWere) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  for (const char* name : {"XCOMPOSEFILE", "DBUS_SESSION_BUS_ADDRESS"}) {
    for (const std::optional<std::string>& setting : {std::optional<std::string>(), std::optional<std::string>("own")}) {
      const ScopedEnv variable(name, setting);
      SdlBackend backend;
      AppConfig config;
      config.windowTitle = u"SdlBackendStartTest";
      ASSERT_EQ(backend.Open(config), kKitOk) << SDL_GetError();
      const char* after = std::getenv(name);
      EXPECT_EQ(after != nullptr ? std::optional<std::string>(after) : std::nullopt, setting) << name;
      backend.Close();
    }
  }
}

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) {
      GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    HoldSdlVideo();
    AppConfig config;
    config.windowTitle = u"SdlBackendTest";
    ASSERT_EQ(backend_.Open(config), kKitOk) << SDL_GetError();
    Settle();
  }

  // Takes in what the X server sends after the window appears (exposure,
  // focus), so that the pushed events come first in the queue; whatever the
  // server sends later (other tests' windows take the focus) queues behind.
  void Settle() {
    RecordingSink ignored;
    for (int i = 0; i < 10; ++i) {
      SDL_Delay(20);
      backend_.PumpEvents(ignored);
    }
  }

  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void PushKey(uint32_t type, SDL_Keycode key, uint8_t repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = backend_.WindowId();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    Push(event);
  }
  void PushButton(uint32_t type, uint8_t button, int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = backend_.WindowId();
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    Push(event);
  }
  void PushMotion(int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = backend_.WindowId();
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
  }
  void PushWindowEvent(uint8_t what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = backend_.WindowId();
    event.window.event = what;
    Push(event);
  }

  // The colour shown at a point of the window, each channel rounded to 0x00
  // or 0xFF: renderers widen the 16-bit channels slightly differently.
  uint32_t WindowPixel(int32_t x, int32_t y) {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(backend_.ReadWindowPixels(pixels, width, height)) << SDL_GetError();
    if (x >= width || y >= height) return 0xDEADBEEF;
    const uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
    uint32_t rounded = 0;
    for (const int shift : {0, 8, 16}) {
      if (((pixel >> shift) & 0xFF) >= 0x80) rounded |= 0xFFu << shift;
    }
    return rounded;
  }

  // The first events the backend delivered: those pushed by the test.
  std::vector<std::string> Pump(std::size_t count) {
    RecordingSink sink;
    backend_.PumpEvents(sink);
    sink.events.resize(std::min(sink.events.size(), count));
    return sink.events;
  }

  SdlBackend backend_;
};

// Quadrants red, green / blue, white, and one yellow pixel in the top left.
void DrawPattern(KitSurface& surface) {
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    uint16_t* row = surface.Row(y);
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      const bool right = x >= kScreenWidth / 2;
      const bool bottom = y >= kScreenHeight / 2;
      row[x] = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    }
  }
  surface.Row(0)[0] = kYellow;
}

TEST_F(SdlBackendTest, ShowsTheBackBufferUprightAndTurned) {
  KitDevice device;
  KitSurface surface(&device);
  ASSERT_EQ(surface.Create(surface_option::kNone, kScreenWidth, kScreenHeight), kKitOk);
  DrawPattern(surface);

  struct Probe {
    int32_t x, y;
    uint16_t upright, turned;
  };
  const Probe probes[] = {
      {0, 0, kYellow, kWhite},    {1, 0, kRed, kWhite},      {319, 0, kRed, kWhite},
      {320, 0, kGreen, kBlue},    {639, 0, kGreen, kBlue},   {0, 479, kBlue, kGreen},
      {639, 479, kWhite, kYellow}, {638, 479, kWhite, kRed}, {320, 240, kWhite, kRed},
  };

  backend_.Present(surface, orientation::kUpright);
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "upright " << p.x << "," << p.y);
    EXPECT_EQ(WindowPixel(p.x, p.y), Rgb(p.upright));
  }
  backend_.Present(surface, orientation::kTurned180);
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "turned " << p.x << "," << p.y);
    EXPECT_EQ(WindowPixel(p.x, p.y), Rgb(p.turned));
  }
}

TEST_F(SdlBackendTest, KeysMapToTheHandheldsCodesAndRepeatsAreDropped) {
  const std::pair<SDL_Keycode, int32_t> keys[] = {
      {SDLK_UP, vk::kUp},         {SDLK_DOWN, vk::kDown},      {SDLK_LEFT, vk::kLeft},
      {SDLK_RIGHT, vk::kRight},   {SDLK_RETURN, vk::kReturn},  {SDLK_KP_ENTER, vk::kReturn},
      {SDLK_SPACE, vk::kSpace},   {SDLK_BACKSPACE, vk::kBack}, {SDLK_a, 'A'},
      {SDLK_z, 'Z'},              {SDLK_0, '0'},               {SDLK_9, '9'},
      {SDLK_ESCAPE, vk::kApp1},   {SDLK_F1, vk::kApp1},        {SDLK_F2, vk::kApp2},
      {SDLK_F3, vk::kApp3},
  };
  std::vector<std::string> expected;
  for (const auto& [sdlKey, code] : keys) {
    PushKey(SDL_KEYDOWN, sdlKey);
    PushKey(SDL_KEYDOWN, sdlKey, 1);
    PushKey(SDL_KEYUP, sdlKey);
    expected.push_back("KeyDown " + std::to_string(code));
    expected.push_back("KeyUp " + std::to_string(code));
  }
  PushKey(SDL_KEYDOWN, SDLK_F5);
  PushKey(SDL_KEYUP, SDLK_TAB);
  // An end mark: the ignored keys would have come before it.
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  expected.push_back("Quit");

  EXPECT_EQ(Pump(expected.size()), expected);
}

TEST_F(SdlBackendTest, LeftButtonIsTheStylusWithMovesOnlyWhileHeld) {
  PushMotion(10, 10);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
  PushMotion(700, -3);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6);
  PushMotion(20, 20);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);  // end mark

  EXPECT_EQ(Pump(4), (std::vector<std::string>{"StylusDown 100 50", "StylusMove 639 0",
                                               "StylusUp 5 6", "Quit"}));
}

TEST_F(SdlBackendTest, StylusPointsFollowTheScaledWindow) {
  SDL_Window* window = SDL_GetWindowFromID(backend_.WindowId());
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 2 * kScreenWidth, 2 * kScreenHeight);
  RecordingSink ignored;
  int width = 0;
  int height = 0;
  for (int i = 0; i < 100 && width != 2 * kScreenWidth; ++i) {
    SDL_Delay(10);
    backend_.PumpEvents(ignored);
    SDL_GetWindowSize(window, &width, &height);
  }
  if (width != 2 * kScreenWidth || height != 2 * kScreenHeight) {
    GTEST_SKIP() << "the X server did not resize the window";
  }
  Settle();

  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 201, 101);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1279, 959);
  EXPECT_EQ(Pump(3), (std::vector<std::string>{"StylusDown 100 50", "StylusUp 639 479"}));

  KitDevice device;
  KitSurface surface(&device);
  ASSERT_EQ(surface.Create(surface_option::kNone, kScreenWidth, kScreenHeight), kKitOk);
  DrawPattern(surface);
  backend_.Present(surface, orientation::kUpright);
  EXPECT_EQ(WindowPixel(1, 1), Rgb(kYellow));
  EXPECT_EQ(WindowPixel(2, 2), Rgb(kRed));
  EXPECT_EQ(WindowPixel(1279, 959), Rgb(kWhite));
}

TEST_F(SdlBackendTest, WindowEventsBecomeActivationAndClose) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);

  EXPECT_EQ(Pump(5),
            (std::vector<std::string>{"Inactive", "Active", "Inactive", "Active", "Quit"}));
}

TEST_F(SdlBackendTest, CursorCanBeHiddenOrShownAsWait) {
  backend_.SetCursor(KitCursor::kHidden);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  backend_.SetCursor(KitCursor::kWait);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
}

TEST(SdlApplicationTest, AnApplicationWithoutABackendRunsInTheDesktopWindow) {
  if (!HasDisplay()) {
    GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  }
  HoldSdlVideo();
  class ThreeFrames : public KitApplication {
   public:
    using KitApplication::KitApplication;
    int32_t frames = 0;
    int32_t OnFrame(KitSurface& backBuffer, FrameFlags) override {
      EXPECT_EQ(backBuffer.GetWidth(), kScreenWidth);
      if (++frames == 3) Quit();
      return 0;
    }
  };
  AppConfig config;
  config.windowTitle = platform::Utf8ToUtf16("SdlApplicationTest " + std::to_string(::getpid()));
  // Windows of tests running beside this one may take the focus.
  config.framesWhileInactive = true;
  // The guard locks the game folder: the test has one of its own.
  const TempFolder game;
  platform::SetProgramFolder(game.Path());
  ThreeFrames app(config);
  EXPECT_EQ(app.Run(), 0);
  platform::ResetProgramFolder();
  EXPECT_EQ(app.frames, 3);
}

}  // namespace
