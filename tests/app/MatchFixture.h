/*
 * Builds the files a match needs and drives the game into it. The Make functions turn small specs
 * into content, the Write functions store it below a program folder, and MatchFolder owns such a
 * folder for one test. ProbedGame hands control to a test's hook before each frame. MatchTest
 * joins them: WriteFriendlyFiles must come first, since it records the team paths that
 * PlayFriendly passes on with the match request; PlayFriendly then runs the game and calls the
 * test back once the match is on.
 */
#pragma once
// The game headless in a program folder of its own, with writer-made teams
// and tables, for tests of the match start, end and input. A test hooks
// itself in before any frame; frames 0 and 1 load, the menus are up from
// frame 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "kit/ImageCodec.h"
#include "kit/headless/HeadlessBackend.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "tools/ContentWriter.h"
#include "tools/PackWriter.h"
#include "tools/SoundData.h"

namespace match_fixture {

// The colour is a COLORREF with red in the low byte, so 0x0000F8 is red and 0xF80000 blue. Each
// pixel is opaque and takes four bytes.
inline image_codec::RgbaImage Filled(int32_t width, int32_t height, uint32_t colour) {
  image_codec::RgbaImage image{width, height, {}};
  for (int32_t i = 0; i < width * height; ++i) {
    image.rgba.insert(image.rgba.end(),
                      {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                       static_cast<uint8_t>(colour >> 16), 0xFF});
  }
  return image;
}

inline std::vector<uint8_t> Png(int32_t width, int32_t height, uint32_t colour) {
  return image_codec::EncodePng(Filled(width, height, colour));
}

// A team of the writer with pictures named after its code, so that no two
// teams share a cached picture.
struct TeamSpec {
  std::string code = "AAA";
  std::string name = "Alpha";
  std::array<int32_t, 3> skills{1, 2, 3};
  int32_t sheetWidth = 392;
  int32_t sheetHeight = 544;
  bool alphaSheet = false;
  std::string fileCode{};  // of the file name; empty: the code
};

// Picture names start with the code, not with fileCode, so two specs sharing a code also share
// picture names whatever their files are called.
inline tools::TeamContent MakeTeam(const TeamSpec& spec) {
  tools::TeamContent team;
  const std::string prefix = "Team " + spec.code;
  team.pictures = {tools::ContentPicture{prefix + "/team.png", Png(8, 8, 0x0000F8)},
                   tools::ContentPicture{prefix + "/small.png", Png(4, 4, 0x00FC00)},
                   tools::ContentPicture{prefix + "/flag.png", Png(4, 4, 0xF80000)},
                   tools::ContentPicture{prefix + "/figures.png",
                                         Png(spec.sheetWidth, spec.sheetHeight, 0x00FCF8)}};
  if (spec.alphaSheet) {
    // The alpha sheet is as high as the default figure sheet and a quarter as wide, 98 to 392; it
    // does not follow sheetWidth or sheetHeight.
    team.figureAlpha = tools::ContentPicture{prefix + "/alpha.png", Png(98, 544, 0xFFFFFF)};
  }
  team.skills = spec.skills;
  team.name = spec.name;
  team.code = spec.code;
  return team;
}

struct TableSpec {
  std::string code = "TBL";
  std::string name = "Green";
  int32_t friction = 98;
  int32_t speed = 100;
};

inline tools::TableContent MakeTable(const TableSpec& spec) {
  tools::TableContent table;
  const std::string prefix = "Table " + spec.code;
  table.playfield = {prefix + "/playfield.png", Png(32, 32, 0x00FC00)};
  table.rods = {prefix + "/rods.png", Png(30, 1, 0xF8F8F8)};
  table.preview = {prefix + "/preview.png", Png(8, 8, 0x00FC00)};
  table.friction = spec.friction;
  table.speed = spec.speed;
  table.name = spec.name;
  return table;
}

// "Teams\CODE_TEAM.DAT" in a program folder; its device path.
inline std::u16string WriteTeam(const std::filesystem::path& programFolder, const TeamSpec& spec) {
  // The file is written through the host's path while the result uses a backslash: code BBB with
  // an empty fileCode returns Teams\BBB_TEAM.DAT. A failed write is an EXPECT, since ASSERT cannot
  // be used in a function returning a value.
  const std::string file = (spec.fileCode.empty() ? spec.code : spec.fileCode) + "_TEAM.DAT";
  std::filesystem::create_directories(programFolder / "Teams");
  EXPECT_TRUE(tools::WriteBytesToFile(programFolder / "Teams" / file,
                                      tools::WriteTeamFile(MakeTeam(spec))));
  return platform::Utf8ToUtf16("Teams\\" + file);
}

inline void WriteTable(const std::filesystem::path& programFolder, const TableSpec& spec) {
  std::filesystem::create_directories(programFolder / "Tables");
  EXPECT_TRUE(tools::WriteBytesToFile(programFolder / "Tables" / (spec.code + "_TABLE.DAT"),
                                      tools::WriteTableFile(MakeTable(spec))));
}

// A program folder holding a small graphics pack and the content folders.
class MatchFolder {
 public:
  // Installs the folder program-wide, so it must be built before the game. The pack holds just the
  // loading picture and the menu background.
  MatchFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("rb-match-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    for (const char* folder : {"Teams", "Tables", "Champs"}) {
      std::filesystem::create_directories(path_ / folder);
    }
    platform::SetProgramFolder(path_);
    tools::PackNode root = tools::MakeRoot();
    tools::AddFile(root, "/Data/loading.png", Png(kScreenWidth, kScreenHeight, 0x0000F8), false);
    tools::AddFile(root, "/Data/Menu/menu_background.png", Png(kScreenWidth, kScreenHeight, 0xF80000), false);
    EXPECT_TRUE(tools::WritePackFile(path_ / "gfx.dat", root));
  }
  ~MatchFolder() {
    platform::ResetProgramFolder();
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  MatchFolder(const MatchFolder&) = delete;
  MatchFolder& operator=(const MatchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The qualified name is needed: inside the class, WriteTeam finds the member, which hides the
  // free function.
  std::u16string WriteTeam(const TeamSpec& spec) const { return match_fixture::WriteTeam(path_, spec); }
  void WriteTable(const TableSpec& spec) const { match_fixture::WriteTable(path_, spec); }
  void WriteChampionship(int32_t difficulty, int32_t matchLength) const {
    tools::ChampionshipContent championship;
    for (std::size_t i = 0; i < championship.pictures.size(); ++i) {
      championship.pictures[i] = {"Cup " + std::to_string(i), Png(4, 4, 0xF8F8F8)};
    }
    championship.difficulty = difficulty;
    championship.matchLength = matchLength;
    championship.name = "Cup";
    EXPECT_TRUE(tools::WriteBytesToFile(path_ / "Champs" / "CUP_CHAMP.DAT",
                                        tools::WriteChampionshipFile(championship)));
  }
  // The default "music.dat", made once per test program.
  void WriteMusic() const {
    static const std::vector<uint8_t> music = tools::BuildMusicFile();
    EXPECT_TRUE(tools::WriteBytesToFile(path_ / "music.dat", music));
  }
  std::filesystem::path SettingsFile() const { return path_ / "rodster.cfg"; }
  // Opens the settings file (made with the defaults when there is none),
  // hands it to `use` and saves it when `save`.
  static void WithSettings(const std::function<void(Settings&)>& use, bool save) {
    // Load comes before use, so the callback sees the stored values and a save keeps what it does
    // not change. Acts on the program folder in force, not on a given MatchFolder.
    Settings settings;
    settings.SetDefaults();
    int32_t existed = 0;
    settings.Open(existed);
    settings.Load();
    use(settings);
    if (save) settings.Save();
    settings.Close();
  }
  std::vector<char> SettingsBytes() const {
    std::ifstream in(SettingsFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  std::filesystem::path path_;
};

// The game with a look inside each frame before it runs.
class ProbedGame : public GameApplication {
 public:
  using GameApplication::GameApplication;

  std::function<void(int32_t frame)> beforeFrame;
  int32_t frames = 0;
  int32_t restores = 0;

  // The hook gets the count before it goes up, so the first call passes 0, and what the hook
  // requests is in place when the base class runs the same frame.
  int32_t OnFrame(KitSurface& backBuffer, FrameFlags flags) override {
    if (beforeFrame) beforeFrame(frames);
    ++frames;
    return GameApplication::OnFrame(backBuffer, flags);
  }
  // Counted before the base class acts, so a restore that fails is counted too.
  int32_t OnSurfacesRestored() override {
    ++restores;
    return GameApplication::OnSurfacesRestored();
  }
};

class MatchTest : public ::testing::Test {
 protected:
  static constexpr int32_t kMenusFrame = 2;

  // The clock member already exists when the constructor body runs. The destructor takes the clock
  // away before the members go, so the game is destroyed without the virtual clock.
  MatchTest() { platform::SetClock(&clock_); }
  ~MatchTest() override { platform::SetClock(nullptr); }

  static AppConfig Config() {
    AppConfig config = GameConfig();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    config.windowTitle = platform::Utf8ToUtf16(std::string("MatchTest ") + info->name() + " " +
                                               std::to_string(::getpid()));
    return config;
  }

  ProbedGame& MakeGame(int32_t frameLimit) {
    auto backend = std::make_unique<HeadlessBackend>();
    backend->SetFrameLimit(frameLimit);
    game_ = std::make_unique<ProbedGame>(Config(), std::move(backend),
                                         platform::MakeNullAudioOutput());
    return *game_;
  }

  // Two teams and a table; the teams' device paths.
  void WriteFriendlyFiles(const TeamSpec& first = {}, const TeamSpec& second = {"BBB", "Bravo"},
                          const TableSpec& table = {}) {
    // The codes differ by default because the code names both the file and the pictures: with two
    // equal ones the second team would overwrite the first one's file.
    firstPath_ = folder_.WriteTeam(first);
    secondPath_ = folder_.WriteTeam(second);
    folder_.WriteTable(table);
  }
  // Runs the game; at the menus' first frame a friendly is requested, and
  // from the frame the match runs `inMatch` is called with the match frame.
  void PlayFriendly(int32_t frameLimit, const std::function<void(ProbedGame&, int32_t)>& inMatch,
                    int32_t humanSide = 0) {
    // The hook refers to matchFrame and inMatch of this call, so the game is not to be run again
    // after it returns.
    ProbedGame& game = MakeGame(frameLimit);
    int32_t matchFrame = -1;
    game.beforeFrame = [&](int32_t frame) {
      if (frame == kMenusFrame) {
        game.SetFirstTeam(firstPath_);
        game.SetSecondTeam(secondPath_);
        game.RequestMatchStart(humanSide, 0);
      }
      // Set once, at the first frame whose hook finds the match running. If that is frame 5,
      // inMatch gets 0 there and 2 at frame 7; it goes on being called even if the match ends.
      if (matchFrame < 0 && game.InMatch()) matchFrame = frame;
      if (matchFrame >= 0) inMatch(game, frame - matchFrame);
    };
    EXPECT_EQ(game.Run(), 0);
    // Without this a match that did not start would pass unnoticed, since the checks inside
    // inMatch would not run.
    EXPECT_GE(matchFrame, 0) << "the match did not start";
  }

  platform::VirtualClock clock_{1000};
  MatchFolder folder_;
  std::unique_ptr<ProbedGame> game_;
  std::u16string firstPath_;
  std::u16string secondPath_;
};

}  // namespace match_fixture
