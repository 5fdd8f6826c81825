// A whole championship in the real game through the runner: keys and taps
// on the menus, the matches played by the runner's autoplay, the trophy,
// the statistics and the trophy room; then EXIT and a new start continue
// the championship saved before it. The screens go to the screens folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#if defined(RB_RBPLAY) && defined(RB_GAME_DIR) && defined(RB_SCREENS_DIR)

namespace {

namespace fs = std::filesystem;

// Tap points: the centres of the items' rectangles.
// PLAY on the group table or the bracket, and the match the runner plays.
constexpr const char* kPlayMatch = "+1 tap 541 435\n+1 await match\n+1 await menus\n";

std::string Walk() {
  std::string script = R"(
+3 await screen 12
+1 tap 100 437
+1 await screen 37
+1 tap 435 295
+1 await screen 1
# TROPHY ROOM before any trophy, then CHAMPIONSHIP by keys
+1 tap 230 408
+1 await screen 51
+3 shot screen_51.png
+1 tap 315 275
+1 await screen 1
+1 key down
+1 key return
+1 await screen 3
# "<" wraps to the last championship: the cup of eight
+1 tap 220 380
+3 shot screen_03.png
+1 tap 541 435
+1 await screen 9
+3 shot screen_09.png
+1 tap 541 435
+1 await screen 10
+3 shot screen_10.png
)";
  script += kPlayMatch;
  script += kPlayMatch;
  script += R"(+3 shot screen_10_next.png
+1 tap 541 435
+1 await screen 11
+3 shot screen_11.png
)";
  script += kPlayMatch;
  script += kPlayMatch;
  script += kPlayMatch;
  script += R"(+1 await screen 23
+3 shot screen_23.png
+1 tap 300 435
+1 await screen 40
+3 shot screen_40.png
+1 tap 250 285
+1 await screen 11
+3 shot screen_11_champion.png
+1 tap 100 435
+1 await screen 1
+1 tap 230 408
+1 await screen 50
+3 shot screen_50.png
+1 tap 364 428
+1 await screen 1
+1 tap 190 358
+1 await screen 6
+3 shot screen_06.png
+1 tap 100 435
+1 await screen 1
# A new championship, left on its group table, then EXIT
+1 tap 250 208
+1 await screen 3
+1 tap 541 435
+1 await screen 9
+1 tap 541 435
+1 await screen 10
+1 tap 100 435
+1 await screen 1
+1 tap 250 208
+1 await screen 8
+3 shot screen_08.png
+1 tap 325 217
+1 await screen 10
+3 shot screen_10_saved.png
+1 open 22
+3 shot screen_22.png
+1 open 10
+1 tap 100 435
+1 await screen 1
+1 key up
+1 key return
+10 quit
)";
  return script;
}

constexpr const char* kRestart = R"(
+3 await screen 1
+1 tap 250 208
+1 await screen 8
+1 tap 325 217
+1 await screen 10
+3 shot screen_10_restored.png
+1 tap 100 435
+1 await screen 1
+1 key up
+1 key return
+10 quit
)";

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int RunGame(const fs::path& game, const std::string& script, const fs::path& shots, bool autoplay) {
  const fs::path file = game / "championship.script";
  std::ofstream(file) << script;
  fs::create_directories(shots);
  const std::string command = "SDL_AUDIODRIVER=dummy " + std::string(RB_RBPLAY) + " --game " +
                              game.string() + " --script " + file.string() + " --shots " +
                              shots.string() + (autoplay ? " --autoplay" : "") + " > " +
                              (game / "rbplay.log").string() + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ChampionshipWalkTest, AChampionshipRunsToItsTrophyAndASavedOneSurvivesExit) {
  const fs::path game = fs::temp_directory_path() / ("rb_championship_walk_" + std::to_string(::getpid()));
  fs::remove_all(game);
  fs::copy(RB_GAME_DIR, game, fs::copy_options::recursive);
  fs::remove(game / "rodster.cfg");
  fs::remove(game / "trophies.dat");
  const fs::path shots = fs::path(RB_SCREENS_DIR);

  ASSERT_EQ(RunGame(game, Walk(), shots, true), 0) << Bytes(game / "rbplay.log");
  EXPECT_TRUE(fs::exists(game / "trophies.dat")) << "the final was won";
  for (const char* shot : {"screen_03.png", "screen_06.png", "screen_08.png", "screen_09.png",
                           "screen_10.png", "screen_11.png", "screen_22.png", "screen_23.png",
                           "screen_40.png", "screen_50.png", "screen_51.png"}) {
    EXPECT_TRUE(fs::exists(shots / shot)) << shot;
  }
  // A new start shows the saved championship as it was left.
  ASSERT_EQ(RunGame(game, kRestart, shots, false), 0) << Bytes(game / "rbplay.log");
  EXPECT_EQ(Bytes(shots / "screen_10_restored.png"), Bytes(shots / "screen_10_saved.png"));
  std::error_code error;
  fs::remove_all(game, error);
}

}  // namespace

#endif
