/*
 * Runs the game on a headless backend and checks it from outside: pixels of kept frames, files in
 * the program folder, exit codes, and state read by a hook that runs before each frame. The
 * fixture gives each test a virtual clock and a temporary program folder; a test writes packs,
 * sounds or settings there first, then builds a game with a frame limit and runs it. Frames count
 * from 0, and the menus draw from frame 2. Since the hook precedes its frame, what frame 1 does is
 * first seen by the hook of frame 2.
 */
#include "app/GameApplication.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "kit/ImageCodec.h"
#include "kit/headless/HeadlessBackend.h"
#include "menu/MenuSystem.h"
#include "platform/CaptureAudioOutput.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "sound/SoundEngine.h"
#include "sound/SoundMixer.h"
#include "tools/PackWriter.h"
#include "tools/SoundData.h"
#include "tests/app/MatchFixture.h"

namespace {

// Colours that survive RGB565 unchanged, as COLORREFs.
constexpr uint32_t kLoadingColour = 0x0000F8;     // red
constexpr uint32_t kBackgroundColour = 0xF80000;  // blue
constexpr uint32_t kTitleColour = 0x00FCF8;       // yellow
constexpr uint32_t kBoxColour = 0x00FC00;         // green
constexpr uint32_t kBlack = 0;

// Points that only one picture covers: the title strip of a menu frame
// (18, 54), the title of the pre-match screen (60, 54), the rotating notice's
// box (174, 166).
constexpr int32_t kBackgroundX = 5, kBackgroundY = 5;
// The 100 by 20 title spans x 18 to 117 and y 54 to 73 on a menu frame but starts at x 60 before a
// match, so (30, 60) tells the two screens apart.
constexpr int32_t kMenuTitleX = 30, kMenuTitleY = 60;
constexpr int32_t kBoxX = 180, kBoxY = 170;

using match_fixture::Filled;

// Packs a pixel as a COLORREF, red in the low byte, and drops alpha. A null frame gives
// 0xFFFFFFFF, which no pixel can equal because the top byte is otherwise zero.
uint32_t PixelAt(const image_codec::RgbaImage* frame, int32_t x, int32_t y) {
  if (frame == nullptr) return 0xFFFFFFFF;
  const uint8_t* at = frame->rgba.data() + (static_cast<std::size_t>(y) * frame->width + x) * 4;
  return at[0] | (at[1] << 8) | (at[2] << 16);
}

// A program folder of its own holding a small graphics pack.
class GameFolder {
 public:
  // The process id separates test programs running at once, the counter separates folders within
  // one. The program folder is a program-wide setting, so constructing a second GameFolder
  // redirects what follows to it.
  GameFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("rb-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    platform::SetProgramFolder(path_);
  }
  ~GameFolder() {
    platform::ResetProgramFolder();
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  // Each picture is one flat colour, so a single pixel shows which picture covers a point. A
  // failing ASSERT returns from this function only; the calling test goes on.
  void WritePack() const {
    tools::PackNode root = tools::MakeRoot();
    const auto add = [&](std::string_view path, const image_codec::RgbaImage& image) {
      tools::AddFile(root, path, image_codec::EncodePng(image), false);
    };
    add("/Data/loading.png", Filled(kScreenWidth, kScreenHeight, kLoadingColour));
    add("/Data/Menu/menu_background.png", Filled(kScreenWidth, kScreenHeight, kBackgroundColour));
    add("/Data/Menu/title.png", Filled(100, 20, kTitleColour));
    add("/Data/Menu/new_continue_tournament.png", Filled(292, 148, kBoxColour));
    ASSERT_TRUE(tools::WritePackFile(path_ / "gfx.dat", root));
  }
  void WriteGarbagePack() const { std::ofstream(path_ / "gfx.dat") << "not a pack"; }

  // The default "sfx.dat" and "music.dat", made once per test program.
  void WriteSounds() const {
    static const std::vector<uint8_t> sfx = tools::BuildSfxFile();
    static const std::vector<uint8_t> music = tools::BuildMusicFile();
    const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
      std::ofstream(path_ / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("sfx.dat", sfx);
    write("music.dat", music);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path SettingsFile() const { return path_ / "rodster.cfg"; }
  std::vector<char> SettingsBytes() const {
    std::ifstream in(SettingsFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Stores options as an earlier run would have left them.
  static void StoreSettings(const std::function<void(Settings&)>& change) {
    // Loads before changing, so options the callback leaves alone keep the values already stored.
    // Works on the program folder in force, so a GameFolder must exist first.
    Settings settings;
    settings.SetDefaults();
    int32_t existed = 0;
    settings.Open(existed);
    settings.Load();
    change(settings);
    settings.Save();
    settings.Close();
  }
  static int32_t StoredOrientation() {
    Settings settings;
    settings.SetDefaults();
    int32_t existed = 0;
    settings.Open(existed);
    settings.Load();
    settings.Close();
    return settings.GetScreenOrientation();
  }

 private:
  std::filesystem::path path_;
};

using match_fixture::ProbedGame;

class GameApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetClock(&clock_); }
  // Both are program-wide switches, put back here so that a test that fails midway does not pass
  // them on to the next.
  void TearDown() override {
    platform::SetClock(nullptr);
    platform::SetProgramMemoryRefused(false);
  }

  // A title of its own per test, so that tests may run side by side.
  static AppConfig Config() {
    AppConfig config = GameConfig();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    config.windowTitle = platform::Utf8ToUtf16(std::string("GameApplicationTest ") + info->name() +
                                               " " + std::to_string(::getpid()));
    return config;
  }

  // Ownership of the backend moves into the game, so a raw pointer is kept for looking at its
  // frames afterwards. A second call replaces the game: references returned earlier must no longer
  // be used.
  ProbedGame& MakeGame(int32_t frameLimit,
                       platform::CaptureAudioOutput::Options audio = {}) {
    auto backend = std::make_unique<HeadlessBackend>();
    backend_ = backend.get();
    backend_->SetFrameLimit(frameLimit);
    backend_->KeepAllFrames();
    game_ = std::make_unique<ProbedGame>(Config(), std::move(backend),
                                         std::make_unique<platform::CaptureAudioOutput>(audio));
    return *game_;
  }
  HeadlessBackend& backend() { return *backend_; }
  uint32_t Pixel(int32_t frame, int32_t x, int32_t y) {
    return PixelAt(backend().KeptFrame(frame), x, y);
  }

  platform::VirtualClock clock_{1000};
  GameFolder folder_;
  std::unique_ptr<ProbedGame> game_;
  HeadlessBackend* backend_ = nullptr;
};

// Four frames, one step each: frame 0 shows the loading picture, frame 1 loads behind it, frame 2
// is the first menu frame, and frame 3 still has no notice box.
TEST_F(GameApplicationTest, LoadingFramesShowThePictureThenLoadThenTheMenusDraw) {
  folder_.WritePack();
  ProbedGame& game = MakeGame(4);

  EXPECT_EQ(game.Run(), 0);

  EXPECT_FALSE(game.StartupFailed());
  EXPECT_EQ(Pixel(0, kBackgroundX, kBackgroundY), kLoadingColour);
  // The loading frame draws nothing: the loading picture stays.
  EXPECT_EQ(Pixel(1, kBackgroundX, kBackgroundY), kLoadingColour);
  EXPECT_EQ(Pixel(2, kBackgroundX, kBackgroundY), kBackgroundColour);
  EXPECT_EQ(Pixel(2, kMenuTitleX, kMenuTitleY), kTitleColour);
  EXPECT_EQ(Pixel(3, kBoxX, kBoxY), kBackgroundColour);
  EXPECT_EQ(backend().CursorChanges(), (std::vector<KitCursor>{KitCursor::kWait, KitCursor::kHidden}));
}

// Two runs share one folder. The first finds no settings file and opens the account screen; the
// second finds the file the first wrote and opens the main menu.
TEST_F(GameApplicationTest, FirstRunOpensTheAccountScreenAndWritesTheSettingsWhenLoadingEnds) {
  folder_.WritePack();
  {
    ProbedGame& game = MakeGame(3);
    std::vector<std::uintmax_t> sizes;  // before frames 0 and 2
    game.beforeFrame = [&](int32_t frame) {
      if (frame == 0) {
        EXPECT_EQ(game.Menu()->FirstRun(), 1);
        EXPECT_EQ(game.Menu()->CurrentScreen(), ScreenId::kAccount);
      }
      if (frame != 1) sizes.push_back(std::filesystem::file_size(folder_.SettingsFile()));
    };
    EXPECT_EQ(game.Run(), 0);
    // Made empty at start-up, written whole when the music starts at the end of loading.
    EXPECT_EQ(sizes, (std::vector<std::uintmax_t>{0, kSettingsFileSize}));
  }
  ProbedGame& later = MakeGame(1);
  later.beforeFrame = [&](int32_t) {
    EXPECT_EQ(later.Menu()->FirstRun(), 0);
    EXPECT_EQ(later.Menu()->CurrentScreen(), ScreenId::kMainMenu);
  };
  EXPECT_EQ(later.Run(), 0);
}

// Good values must come through unchanged while 9 and -1 fall back to their defaults without
// spoiling their neighbours. The orientation is not set here, so the expected 1 is the default.
TEST_F(GameApplicationTest, StoredOptionsReachTheMenuAndOutOfRangeOnesTheirDefaults) {
  folder_.WritePack();
  GameFolder::StoreSettings([](Settings& settings) {
    settings.SetControlKeys(1, 2, 3, 4, 5, 6);
    settings.SetInvertRotation(1);
    settings.SetRotationSpeed(4);
    settings.SetMovementSpeed(7);
    settings.SetDifficulty(9);  // out of range
    settings.SetMatchLength(2);
    settings.SetMusicVolume(1);
    settings.SetEffectsVolume(-1);  // out of range
    const std::u16string name = u"A*B*C*";
    settings.SetAccountName(name);
  });
  const MenuOptionValues defaults = [] {
    MenuOptionValues values;
    Settings settings;
    settings.SetDefaults();
    values.difficulty = settings.GetDifficulty();
    values.soundVolume = settings.GetEffectsVolume();
    return values;
  }();
  ProbedGame& game = MakeGame(1);
  game.beforeFrame = [&](int32_t) {
    const MenuOptionValues& values = game.Menu()->OptionValues();
    EXPECT_EQ(values.rotationInverted, 1);
    EXPECT_EQ(values.orientation, 1);
    EXPECT_EQ(values.rotateStep, 4);
    EXPECT_EQ(values.moveSensitivity, 7);
    EXPECT_EQ(values.difficulty, defaults.difficulty);
    EXPECT_EQ(values.matchTime, 2);
    EXPECT_EQ(values.musicVolume, 1);
    EXPECT_EQ(values.soundVolume, defaults.soundVolume);
    EXPECT_EQ(game.Menu()->ControlKeyCodes(), (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(game.Menu()->AccountName(), u"A*B*C*");
  };
  EXPECT_EQ(game.Run(), 0);
}

// Option 0 gives code 2 and option 1 gives code 4; the out-of-range 7 ends up with the same code
// as 1. A single run starting at frame 0 shows that the stored choice is in force from the first
// frame presented.
TEST_F(GameApplicationTest, StoredOrientationOptionPicksTheKitOrientation) {
  folder_.WritePack();
  const struct {
    int32_t option;
    int32_t code;
  } cases[] = {{0, 2}, {1, 4}, {7, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    GameFolder::StoreSettings([&](Settings& settings) { settings.SetScreenOrientation(c.option); });
    ProbedGame& game = MakeGame(3);
    EXPECT_EQ(game.Run(), 0);
    EXPECT_EQ(backend().FramesPresented(), 3);
    EXPECT_EQ(backend().PresentedOrientations(), (std::vector<HeadlessBackend::OrientationRun>{{0, c.code}}));
  }
}

// Asking for 1 at frame 3 changes nothing, as it is in force. Asking for 0 at frame 5 leaves
// frames 5 and 6 in the old orientation; by the hook of frame 7 the surfaces were restored once,
// and frame 7 is the first one turned.
TEST_F(GameApplicationTest, DisplayTurnWaitsTwoFramesThenSavesAndReloadsTurned) {
  folder_.WritePack();
  ProbedGame& game = MakeGame(9);
  int32_t restoresBeforeTurn = 0;
  game.beforeFrame = [&](int32_t frame) {
    if (frame == 3) {
      game.RequestScreenOrientation(1);  // already in force
      restoresBeforeTurn = game.restores;
    }
    if (frame == 5) {
      EXPECT_EQ(game.restores, restoresBeforeTurn) << "a turn to the orientation in force reloads";
      game.RequestScreenOrientation(0);
    }
    if (frame == 7) {
      EXPECT_EQ(game.restores, restoresBeforeTurn + 1);
    }
  };

  EXPECT_EQ(game.Run(), 0);

  EXPECT_EQ(Pixel(3, kBoxX, kBoxY), kBackgroundColour);
  EXPECT_EQ(Pixel(4, kBoxX, kBoxY), kBackgroundColour);
  // The box shows on frames 5 and 6; its absence on frame 7, with background and title in place,
  // tells a freshly drawn menu from a leftover frame.
  EXPECT_EQ(Pixel(5, kBoxX, kBoxY), kBoxColour);
  EXPECT_EQ(Pixel(6, kBoxX, kBoxY), kBoxColour);
  EXPECT_EQ(Pixel(7, kBoxX, kBoxY), kBackgroundColour);
  EXPECT_EQ(Pixel(7, kMenuTitleX, kMenuTitleY), kTitleColour);
  EXPECT_EQ(backend().FramesPresented(), 9);
  EXPECT_EQ(backend().PresentedOrientations(), (std::vector<HeadlessBackend::OrientationRun>{{0, 4}, {7, 2}}));
  EXPECT_EQ(GameFolder::StoredOrientation(), 0);
}

// The request at frame 3 puts the pre-match screen on frames 3 and 4, and the menus stay active
// through both. The hook of frame 5 is the first to find them inactive.
TEST_F(GameApplicationTest, MatchRequestShowsThePreMatchScreenTwiceThenLeavesTheMenus) {
  folder_.WritePack();
  const std::u16string first = match_fixture::WriteTeam(folder_.Path(), {});
  const std::u16string second = match_fixture::WriteTeam(folder_.Path(), {"BBB", "Bravo"});
  match_fixture::WriteTable(folder_.Path(), {});
  ProbedGame& game = MakeGame(6);
  std::vector<bool> menusActive;
  game.beforeFrame = [&](int32_t frame) {
    menusActive.push_back(game.Menu()->IsActive());
    if (frame == 3) {
      game.SetFirstTeam(first);
      game.SetSecondTeam(second);
      game.RequestMatchStart(0, 0);
    }
  };

  EXPECT_EQ(game.Run(), 0);

  EXPECT_EQ(Pixel(2, kMenuTitleX, kMenuTitleY), kTitleColour);
  // The pre-match screen covers the menu frame and puts its title at (60, 54).
  for (int32_t frame : {3, 4}) {
    EXPECT_EQ(Pixel(frame, kMenuTitleX, kMenuTitleY), kBackgroundColour) << frame;
    // The point (70, 60) lies inside the title on both screens, so this check counts only together
    // with the one above, which rules out a menu frame.
    EXPECT_EQ(Pixel(frame, 70, 60), kTitleColour) << frame;
  }
  EXPECT_EQ(menusActive, (std::vector<bool>{true, true, true, true, true, false}));
  // The match frame begins with the (still empty) match background.
  EXPECT_EQ(Pixel(5, kBackgroundX, kBackgroundY), kBlack);
}

// The first round has no pack at all, the second a file that is not one. Run returns 0 either way,
// so its result alone does not tell the failure.
TEST_F(GameApplicationTest, MissingOrInvalidPackEndsStartUpWithNothingDrawnOrWritten) {
  for (const bool garbage : {false, true}) {
    SCOPED_TRACE(garbage);
    if (garbage) folder_.WriteGarbagePack();
    ProbedGame& game = MakeGame(3);
    EXPECT_EQ(game.Run(), 0);
    EXPECT_TRUE(game.StartupFailed());
    EXPECT_EQ(backend().FramesPresented(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder_.SettingsFile()));
  }
}

// Unlike Run in the test above, RunProgram turns a failed start into an exit code: 1 without a
// pack, kEFail when memory is refused.
TEST_F(GameApplicationTest, ProgramExitCodes) {
  const struct {
    const char* name;
    bool pack;
    bool memoryRefused;
    int32_t exitCode;
    bool settingsWritten;
  } cases[] = {
      {"normal run", true, false, 0, true},
      {"no pack", false, false, 1, false},
      {"memory refused", true, true, kEFail, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder per case takes over as program folder; otherwise the settings file of the
    // normal run would still be there when the later cases check that none was written.
    GameFolder folder;
    if (c.pack) folder.WritePack();
    platform::SetProgramMemoryRefused(c.memoryRefused);
    auto backend = std::make_unique<HeadlessBackend>();
    backend->SetFrameLimit(3);
    EXPECT_EQ(RunProgram(Config(), std::move(backend), platform::MakeNullAudioOutput()), c.exitCode);
    EXPECT_EQ(std::filesystem::exists(folder.SettingsFile()), c.settingsWritten);
  }
}

// The second run starts from the hook of frame 3, when loading is over and the settings have been
// written. It uses the same Config, hence the same window title, and must leave with 0 while the
// first is brought to the front.
TEST_F(GameApplicationTest, SecondStartEndsWithZeroWithoutTouchingTheSettings) {
  folder_.WritePack();
  ProbedGame& game = MakeGame(6);
  int32_t secondResult = -1;
  bool settingsUnchanged = false;
  game.beforeFrame = [&](int32_t frame) {
    if (frame != 3) return;
    const std::vector<char> before = folder_.SettingsBytes();
    const auto stamp = std::filesystem::last_write_time(folder_.SettingsFile());
    auto second = std::make_unique<HeadlessBackend>();
    second->SetFrameLimit(3);
    secondResult = RunProgram(Config(), std::move(second), platform::MakeNullAudioOutput());
    // The time stamp is compared as well, since rewriting the same bytes would leave the content
    // equal.
    settingsUnchanged = folder_.SettingsBytes() == before &&
                        std::filesystem::last_write_time(folder_.SettingsFile()) == stamp;
  };

  EXPECT_EQ(game.Run(), 0);

  EXPECT_EQ(secondResult, 0);
  EXPECT_TRUE(settingsUnchanged);
  EXPECT_GE(backend().BringToFrontCount(), 1);
}

// Saves and downloads that a kill cut short leave their side files behind;
// the next start removes them before the first frame.
TEST_F(GameApplicationTest, StartUpRemovesTheSideFilesOfKilledSavesAndDownloads) {
  folder_.WritePack();
  // The child exits at once, by _exit so that it runs none of the test program's exit handlers,
  // and is waited for. Its process id then names a writer that no longer runs, while the id of
  // this process would name a live one.
  const pid_t killed = ::fork();
  if (killed == 0) ::_exit(0);
  ::waitpid(killed, nullptr, 0);
  const std::string writer = std::to_string(killed);
  std::filesystem::create_directories(folder_.Path() / "Teams");
  const std::filesystem::path side = folder_.Path() / ("rodster.cfg.new-" + writer + "-0-0");
  const std::filesystem::path part = folder_.Path() / "Teams" / (".ABC_TEAM.DAT." + writer + "-0.part");
  std::ofstream(side) << "side";
  std::ofstream(part) << "part";

  ProbedGame& game = MakeGame(1);
  bool goneAtTheFirstFrame = false;
  game.beforeFrame = [&](int32_t) {
    goneAtTheFirstFrame = !std::filesystem::exists(side) && !std::filesystem::exists(part);
  };
  EXPECT_EQ(game.Run(), 0);
  EXPECT_TRUE(goneAtTheFirstFrame);
}

// The clip volume of a loaded id, or -1.
int32_t ClipVolume(const sound::SoundEngine& engine, int id) {
  const int slot = engine.FindClipSlot(id);
  const sound::SoundClip* clip = slot < 0 ? nullptr : engine.Mixer().Slot(slot);
  return clip == nullptr ? -1 : clip->Volume();
}

// A stored effects volume of 2 must arrive as clip volume 23 on ids 1 to 6 before the first frame.
// The music is looked up as id 8, with -1 meaning that it has no slot yet.
TEST_F(GameApplicationTest, StartUpLoadsTheEffectsAtTheStoredVolumeAndTheMusicStartsWhenLoadingEnds) {
  folder_.WritePack();
  folder_.WriteSounds();
  GameFolder::StoreSettings([](Settings& settings) { settings.SetEffectsVolume(2); });
  ProbedGame& game = MakeGame(3);
  std::vector<int> musicSlotBeforeFrame;
  game.beforeFrame = [&](int32_t frame) {
    const sound::SoundEngine& engine = *game.Sound();
    if (frame == 0) {
      for (int id = 1; id <= 6; ++id) EXPECT_EQ(ClipVolume(engine, id), 23) << "effect " << id;
    }
    musicSlotBeforeFrame.push_back(engine.FindClipSlot(8));
  };
  EXPECT_EQ(game.Run(), 0);
  // Loaded on the second loading frame, so only the third frame finds it.
  ASSERT_EQ(musicSlotBeforeFrame.size(), 3u);
  EXPECT_EQ(musicSlotBeforeFrame[0], -1);
  EXPECT_EQ(musicSlotBeforeFrame[1], -1);
  EXPECT_GE(musicSlotBeforeFrame[2], 0);
}

// With no audio device start-up fails before the first frame: the frame counter stays 0 and no
// settings file is left behind.
TEST_F(GameApplicationTest, AudioOutputThatDoesNotOpenFailsStartUp) {
  folder_.WritePack();
  ProbedGame& game = MakeGame(3, {.devices = 0});
  EXPECT_EQ(game.Run(), 0);
  EXPECT_TRUE(game.StartupFailed());
  EXPECT_EQ(game.frames, 0);
  EXPECT_FALSE(std::filesystem::exists(folder_.SettingsFile()));
}

// A pair is the rod set minus and plus the half spacing, shifted whole when an end leaves 0 to
// 340. For 20 and 86, -66 and 106 move up by 66 to 0 and 172; for 330 and 86, 244 and 416 move
// down by 76 to 168 and 340. The last case touches 0 without shifting.
TEST(RodPairTest, PairsKeepTheirSpacingInsideTheRodRange) {
  const struct {
    int32_t rodSet;
    int32_t halfSpacing;
    RodPair pair;
  } cases[] = {
      {20, 86, {0, 172}},  {20, 63, {0, 126}},   {180, 86, {94, 266}},
      {330, 86, {168, 340}}, {340, 63, {214, 340}}, {86, 86, {0, 172}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RodPairAround(c.rodSet, c.halfSpacing), c.pair) << c.rodSet << " " << c.halfSpacing;
  }
}

}  // namespace
