// The real game through the runner: keys and taps walk every menu screen,
// the screens are kept as pictures, and the options survive an exit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kit/ImageCodec.h"
#include "tools/ContactSheet.h"

#ifdef RB_RBPLAY

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A copy of the built game folder; content: which content folders keep their files.
class GameCopy {
 public:
  GameCopy(const std::string& name, bool teams, bool tables, bool championships) {
    path_ = fs::temp_directory_path() / ("rb_menu_walk_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(path_);
    fs::copy(RB_GAME_DIR, path_, fs::copy_options::recursive);
    fs::remove(path_ / "rodster.cfg");
    const std::array<std::pair<const char*, bool>, 3> folders{
        {{"Teams", teams}, {"Tables", tables}, {"Champs", championships}}};
    for (const auto& [folder, keep] : folders) {
      if (keep) continue;
      fs::remove_all(path_ / folder);
      fs::create_directories(path_ / folder);
    }
  }
  ~GameCopy() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  GameCopy(const GameCopy&) = delete;
  GameCopy& operator=(const GameCopy&) = delete;

  const fs::path& Path() const { return path_; }

  // Runs the script; the exit code, and the output in output.
  int Run(const std::string& script, const fs::path& shots, std::string& output) const {
    const fs::path file = path_ / "walk.script";
    std::ofstream(file) << script;
    fs::create_directories(shots);
    const std::string command = std::string(RB_RBPLAY) + " --game " + path_.string() +
                                " --script " + file.string() + " --shots " + shots.string() +
                                " --online 127.0.0.1:1 2>&1";
    output.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) output += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<uint8_t> Settings() const;

 private:
  fs::path path_;
};

std::vector<uint8_t> GameCopy::Settings() const { return Bytes(path_ / "rodster.cfg"); }

// Script lines, each after the one before.
class Script {
 public:
  // The first screen: the account screen of a first run, else the main menu.
  explicit Script(int32_t first = 12) : text_("1 await screen " + std::to_string(first) + "\n") {}
  Script& Tap(int32_t x, int32_t y) { return Line("+1 tap " + Pair(x, y)); }
  Script& Key(const std::string& name, int32_t after = 1) {
    return Line("+" + std::to_string(after) + " key " + name);
  }
  Script& Await(int32_t screen) { return Line("+1 await screen " + std::to_string(screen)); }
  // Waits for the screen and keeps it as screen_N.png.
  Script& Reach(int32_t screen) {
    Await(screen);
    return Line("+2 shot screen_" + std::to_string(screen) + ".png");
  }
  Script& Line(const std::string& line) {
    text_ += line + "\n";
    return *this;
  }
  const std::string& Text() const { return text_; }

 private:
  static std::string Pair(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }
  std::string text_;
};

// Item centres of the screens walked.
constexpr int32_t kBackX = 100, kBackY = 435;     // BACK at 51,420,97,30
constexpr int32_t kNextX = 250, kNextY = 435;     // help NEXT at 201,420,103,30
constexpr int32_t kRightX = 540, kRightY = 435;   // NEXT / EXIT at 490,420,103,30
constexpr int32_t kSkipX = 100, kSkipY = 437;     // SKIP / BACK of the account screen
constexpr int32_t kBoxOkX = 315, kBoxOkY = 275;   // OK of the not-found boxes

fs::path ScreensDir() { return fs::path(RB_SCREENS_DIR); }


// From the first run's account screen to the main menu.
void SkipAccount(Script& script) {
  script.Tap(kSkipX, kSkipY).Await(37).Tap(435, 295).Await(1);
}

TEST(MenuWalkTest, KeysAndTapsReachAndLeaveEveryScreenAndFriendlyReachesThePreMatchScreen) {
  GameCopy game("all", true, true, true);
  Script script;
  script.Line("+2 shot screen_12.png").Tap(kSkipX, kSkipY).Reach(37);
  script.Tap(175, 295).Await(12);  // BACK to the account screen
  script.Tap(kSkipX, kSkipY).Await(37).Tap(435, 295).Reach(1);
  script.Key("down").Key("down").Key("return").Reach(4);  // OPTIONS by keys
  script.Tap(300, 175).Await(12).Tap(kSkipX, kSkipY).Await(4);  // ACCOUNT and back
  script.Tap(290, 225).Reach(13);
  script.Tap(180, 190).Reach(14);
  // Each prompt takes its key once the last one's debounce has run out.
  const std::array<const char*, 6> keys{"0x51", "0x57", "0x45", "0x52", "0x54", "0x59"};
  for (int32_t prompt = 0; prompt < 6; ++prompt) {
    script.Key(keys[static_cast<std::size_t>(prompt)], prompt == 0 ? 1 : 11);
    if (prompt < 5) script.Reach(15 + prompt);
  }
  script.Await(13).Tap(kBackX, kBackY).Await(4);
  script.Tap(260, 275).Reach(20).Tap(kBackX, kBackY).Await(4);
  script.Tap(195, 325).Reach(21).Tap(kBackX, kBackY).Await(4);
  script.Tap(175, 375).Reach(27).Tap(kBackX, kBackY).Await(4);
  script.Key("return").Await(1);  // BACK is selected on the options menu
  script.Tap(298, 308).Reach(5);
  for (int32_t page : {38, 39, 42, 43, 44, 45, 47}) script.Tap(kNextX, kNextY).Reach(page);
  script.Tap(kNextX, kNextY).Await(45).Tap(kRightX, kRightY).Await(1);  // BACK, EXIT
  script.Tap(214, 158).Reach(2);
  script.Tap(290, 300).Tap(587, 300).Tap(kRightX, kRightY).Reach(7);
  script.Tap(432, 380).Tap(kRightX, kRightY).Line("+1 shot prematch.png");
  script.Line("+1 await match").Line("+1 quit");

  std::string output;
  ASSERT_EQ(game.Run(script.Text(), ScreensDir(), output), 0) << output;
  EXPECT_NE(output.find("frames="), std::string::npos) << output;

  GameCopy empty("none", false, false, false);
  Script none;
  SkipAccount(none);
  none.Tap(214, 158).Reach(25).Tap(kBoxOkX, kBoxOkY).Await(1);
  none.Tap(250, 208).Reach(24).Tap(kBoxOkX, kBoxOkY).Await(1).Line("+1 quit");
  ASSERT_EQ(empty.Run(none.Text(), ScreensDir(), output), 0) << output;

  GameCopy teamsOnly("teams", true, false, true);
  Script noTables;
  SkipAccount(noTables);
  noTables.Tap(214, 158).Reach(26).Tap(kBoxOkX, kBoxOkY).Await(1).Line("+1 quit");
  ASSERT_EQ(teamsOnly.Run(noTables.Text(), ScreensDir(), output), 0) << output;

  // Every screen kept, and the pre-match screen is not the table screen it
  // was asked from.
  std::vector<tools::Picture> pictures;
  for (int32_t id : {1, 2, 4, 5, 7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 37,
                     38, 39, 42, 43, 44, 45, 47}) {
    const std::string name = "screen_" + std::to_string(id) + ".png";
    tools::Picture picture{name, {}, false};
    ASSERT_EQ(image_codec::Decode(Bytes(ScreensDir() / name), picture.image), 0) << name;
    pictures.push_back(std::move(picture));
  }
  tools::Picture prematch{"prematch.png", {}, false};
  ASSERT_EQ(image_codec::Decode(Bytes(ScreensDir() / "prematch.png"), prematch.image), 0);
  EXPECT_NE(prematch.image.rgba, pictures[4].image.rgba);
  pictures.push_back(std::move(prematch));
  image_codec::RgbaImage sheet;
  ASSERT_EQ(tools::MakeContactSheet(pictures, sheet), 0);
  EXPECT_TRUE(image_codec::WritePngFile(ScreensDir() / "contact_sheet.png", sheet));
}

TEST(MenuWalkTest, EveryScreenOpensByItsId) {
  GameCopy game("open", true, true, true);
  Script script;
  for (int32_t id = 1; id <= 51; ++id) {
    if (id == 46) continue;
    script.Line("+1 open " + std::to_string(id)).Line("+2 shot open_" + std::to_string(id) + ".png");
  }
  script.Line("+1 quit");
  std::string output;
  ASSERT_EQ(game.Run(script.Text(), ScreensDir(), output), 0) << output;
  for (int32_t id = 1; id <= 51; ++id) {
    if (id == 46) continue;
    EXPECT_TRUE(fs::exists(ScreensDir() / ("open_" + std::to_string(id) + ".png"))) << id;
  }
}

// The settings file as its format lays it out, built apart from the code:
// the defaults, with the options and account the walk below sets.
std::vector<uint8_t> ExpectedSettings() {
  std::vector<uint8_t> image(70668, 0);
  const auto putInt = [&](std::size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  };
  const auto putText = [&](std::size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
  };
  putText(0, "CFGRODSTERBALL01");
  putText(16, std::string(16, ' '));
  const std::array<int32_t, 5> positions{61, 85, 101, 109, 117};
  for (std::size_t i = 0; i < positions.size(); ++i) putInt(32 + 4 * i, positions[i]);
  for (std::size_t offset : {508, 524, 556}) {
    for (std::size_t g = 0; g < 4; ++g) putInt(offset + 4 * g, -1);
  }
  for (std::size_t offset = 9804; offset <= 10668; offset += 144) {
    for (std::size_t row = 0; row < 36; ++row) putInt(offset + 4 * row, -1);
  }
  // Keys Q W E R T Y; rotation inverted, orientation left, rotation 11,
  // movement 14; hard, 20 minutes; music 2, effects 4; the account.
  const std::array<int32_t, 14> values{'Q', 'W', 'E', 'R', 'T', 'Y', 1, 0, 11, 14, 2, 2, 2, 4};
  for (std::size_t i = 0; i < values.size(); ++i) putInt(60 + 4 * i, values[i]);
  putText(116, "AB");
  putText(180, "C@");
  return image;
}

TEST(MenuWalkTest, OptionsChangedOnTheScreensAreStoredExactlyAndComeBack) {
  GameCopy game("options", true, true, true);
  Script script;
  // The option screens as the defaults show them.
  script.Line("+1 open 20").Line("+2 shot before_20.png").Line("+1 open 13");
  script.Line("+2 shot before_13.png").Line("+1 open 12");
  // The account by the keyboard: A B enter C @ enter, then SEND.
  constexpr int32_t kx = 85, ky = 252;  // the keyboard's origin + 5
  script.Tap(kx + 28, ky + 87).Tap(kx + 207, ky + 130).Tap(kx + 406, ky + 87);
  script.Tap(kx + 123, ky + 130).Tap(kx + 417, ky + 130).Tap(kx + 406, ky + 87);
  // SEND fails (nothing listens on the port); the job runs on real time, so
  // its end is awaited before the walk goes on.
  script.Tap(540, 437).Await(32).Line("+1 open 12").Await(12);
  SkipAccount(script);
  script.Tap(370, 258).Await(4);
  script.Tap(260, 275).Await(20).Tap(609, 195).Tap(609, 245).Tap(609, 245);  // HARD, 20 min
  script.Tap(kBackX, kBackY).Await(4);
  script.Tap(195, 325).Await(21).Tap(433, 195).Tap(433, 245);  // music 2, effects 4
  script.Tap(kBackX, kBackY).Await(4);
  script.Tap(290, 225).Await(13).Tap(180, 190).Await(14);
  const std::array<const char*, 6> keys{"0x51", "0x57", "0x45", "0x52", "0x54", "0x59"};
  for (std::size_t prompt = 0; prompt < keys.size(); ++prompt) {
    script.Key(keys[prompt], prompt == 0 ? 1 : 12);
  }
  script.Await(13);
  script.Tap(609, 245).Tap(433, 290).Tap(433, 340).Tap(609, 390);  // inverted, left, 14, 11
  // BACK stores them and turns the display; the points of the upright
  // screen are then turned, so BACK and EXIT lie in the opposite corners.
  script.Tap(kBackX, kBackY).Await(4).Line("+0 shot rotating.png").Line("+4 shot turned.png");
  script.Tap(639 - kBackX, 479 - kBackY).Await(1).Tap(639 - 540, 479 - 428);

  std::string output;
  ASSERT_EQ(game.Run(script.Text(), ScreensDir() / "options", output), 0) << output << script.Text();
  const std::vector<uint8_t> expected = ExpectedSettings();
  const std::vector<uint8_t> stored = game.Settings();
  ASSERT_EQ(stored.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(stored[i], expected[i]) << "byte " << i;
  }

  // The next start shows them: the labels of the option screens.
  Script again(1);
  again.Line("+1 open 20").Line("+2 shot after_20.png").Line("+1 open 13");
  again.Line("+2 shot after_13.png");
  // Keys still work on the turned display: Return chooses FRIENDLY.
  again.Line("+1 open 1").Key("return").Await(2).Line("+1 quit");
  ASSERT_EQ(game.Run(again.Text(), ScreensDir() / "options", output), 0) << output;
  for (const char* screen : {"20", "13"}) {
    EXPECT_NE(Bytes(ScreensDir() / "options" / ("before_" + std::string(screen) + ".png")),
              Bytes(ScreensDir() / "options" / ("after_" + std::string(screen) + ".png")))
        << screen;
  }
  EXPECT_EQ(game.Settings(), expected) << "a run that changes nothing keeps the file";
}

TEST(MenuWalkTest, QuittingWhileLoadingStillSavesTheSettingsWhole) {
  GameCopy game("loading", true, true, true);
  std::string output;
  ASSERT_EQ(game.Run("1 quit\n", ScreensDir() / "loading", output), 0) << output;
  EXPECT_EQ(game.Settings().size(), 70668u);
}

}  // namespace

#endif
