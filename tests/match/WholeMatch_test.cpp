// Whole matches: on the engine with a simple human, over many seeds; and
// through the game's runner headless, which must repeat itself exactly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/Rand.h"
#include "tests/match/PlayFixture.h"

namespace {

class WholeMatch : public PlayFixture {
 protected:
  // A 5-minute friendly from READY to the full-time prompt, stepped and
  // updated as a running frame is (undrawn); the human's rods follow the
  // ball and the prompts are answered at once. Returns the frames played.
  int32_t Play(unsigned seed, int32_t frameLimit) {
    // Nothing of an earlier match goes on: no kick, no shot.
    computer = ComputerPlayer{};
    scene.CancelLeftMoves();
    scene.CancelRightMoves();
    ResetMatch();
    platform::Srand(seed);
    state.tableFriction = 99;
    state.ballInPlay = 0;
    state.readyCountdown = 30;
    int32_t frames = 0;
    while ((state.fullTimeMessage == 0 || state.fullTimeTap == 0) && frames < frameLimit) {
      if (state.halfTimeMessage != 0 && state.halfTimeTap != 0) engine.StartSecondHalf();
      const int32_t wanted = state.ballY / 100 + 1;
      state.upKeyHeld = state.humanRodSet > wanted + 2 ? 1 : 0;
      state.downKeyHeld = state.humanRodSet < wanted - 2 ? 1 : 0;
      if ((frames & 15) == 0) scene.StartLeftShot();
      engine.StepMatch();
      engine.DrawMatchFrame(nullptr, nullptr);
      Tick();
      ++frames;
      const int32_t cx = state.ballX / 100 + 33;
      const int32_t cy = state.ballY / 100 + 23;
      // Held within the walls, or inside a goal (at most one frame's
      // motion past the screen's edge).
      EXPECT_GE(cy, 15) << "seed " << seed << " frame " << frames;
      EXPECT_LE(cy, 365) << "seed " << seed << " frame " << frames;
      EXPECT_GE(cx, -29 - 80) << "seed " << seed << " frame " << frames;
      EXPECT_LE(cx, 641 + 80) << "seed " << seed << " frame " << frames;
      if (cx < 15 || cx > 597) {
        EXPECT_GE(cy - 15, 125) << "seed " << seed << " frame " << frames;
        EXPECT_LE(cy + 15, 260) << "seed " << seed << " frame " << frames;
      }
      if (HasFailure()) return frames;
    }
    return frames;
  }
};

TEST_F(WholeMatch, EverySeedEndsInTimeWithTheBallOnTheTable) {
  // 6000 frames of play, two READYs, the half-time break and full time's
  // 202, and 41 frames for each goal.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const int32_t frames = Play(seed, 20'000);
    ASSERT_FALSE(HasFailure()) << "seed " << seed;
    EXPECT_EQ(state.fullTimeTap, 1) << "seed " << seed;
    EXPECT_LE(frames, 6000 + 2 * 31 + 103 + 202 + 41 * (state.humanScore + state.computerScore) + 2)
        << "seed " << seed;
    EXPECT_EQ(state.secondHalf, 1);
  }
}

TEST_F(WholeMatch, SameSeedSameMatch) {
  Play(3, 20'000);
  const MatchState first = state;
  Play(3, 20'000);
  EXPECT_EQ(state.humanScore, first.humanScore);
  EXPECT_EQ(state.computerScore, first.computerScore);
  EXPECT_EQ(state.ballX, first.ballX);
  EXPECT_EQ(state.ballY, first.ballY);
}

// Tables far from the default ones: the table check lets a match start
// exactly where the step's numbers stay within 32 bits, whatever the ball
// does (the sanitizer build stops at any overflow). The cases run at the
// fastest level, whose cap is 7500 on a 100 % table.
TEST_F(WholeMatch, ExtremeTablesThatStartPlayWithoutOverflow) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const struct {
    int32_t friction, speed;
    bool playable;
  } cases[] = {
      {98, 100, true},      {150, 100, true},     {300, 5000, true},   {100, kMax, true},
      {-100, kMax, true},   {0, kMax, true},      {98, 0, true},       {286'331, 100, true},
      {286'332, 100, false}, {101, kMax, false},  {kMax, 100, false},  {kMin, 100, false},
      {-101, kMax, false},  {98, -1, false},      {98, kMin, false},   {kMax, kMax, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "friction " << c.friction << " speed " << c.speed);
    EXPECT_EQ(IsPlayableTable(c.friction, c.speed, 3), c.playable);
    if (!c.playable) continue;
    ResetMatch();
    platform::Srand(11);
    state.tableFriction = c.friction;
    state.tableSpeed = c.speed;
    state.difficultyLevel = 3;
    int64_t fastest = 0;
    for (int32_t frame = 0; frame < 3000; ++frame) {
      const int32_t wanted = state.ballY / 100 + 1;
      state.upKeyHeld = state.humanRodSet > wanted + 2 ? 1 : 0;
      state.downKeyHeld = state.humanRodSet < wanted - 2 ? 1 : 0;
      if ((frame & 15) == 0) scene.StartLeftShot();
      // Play goes on through goals and period ends.
      state.ballInPlay = state.celebration == 0 ? 1 : 0;
      engine.StepMatch();
      engine.DrawMatchFrame(nullptr, nullptr);
      Tick();
      fastest = std::max({fastest, std::abs(int64_t{state.ballVX}), std::abs(int64_t{state.ballVY})});
    }
    EXPECT_GT(fastest, 0) << "the ball was never struck";
  }
}

#ifdef RB_RBPLAY

struct RunResult {
  int exitCode = -1;
  std::string line;
  std::vector<char> settings;
};

// A fresh copy of the built game folder.
std::filesystem::path CopyGame(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("rb_whole_match_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::copy(RB_GAME_DIR, folder, std::filesystem::copy_options::recursive);
  std::filesystem::remove(folder / "rodster.cfg");
  return folder;
}

// frames 0: until the match is over and the menus are back.
RunResult RunFriendly(unsigned seed, bool draw, int frames = 0) {
  const std::filesystem::path game = CopyGame(std::to_string(seed) + (draw ? "d" : "n"));
  const std::string command = std::string(RB_RBPLAY) + " --game " + game.string() + " --seed " +
                              std::to_string(seed) +
                              " --friendly AML_TEAM.DAT ARW_TEAM.DAT CLS_TABLE.DAT --autoplay" +
                              (draw ? "" : " --no-draw") +
                              (frames > 0 ? " --frames " + std::to_string(frames) : "") + " 2>&1";
  RunResult result;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) result.line += buffer;
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream settings(game / "rodster.cfg", std::ios::binary);
  result.settings.assign(std::istreambuf_iterator<char>(settings), {});
  std::filesystem::remove_all(game);
  return result;
}

// frames=F score=H:C trace=X of a run's last line.
struct RunLine {
  long frames = -1;
  int human = -1;
  int computer = -1;
  std::string trace;
};

RunLine Parse(const std::string& output) {
  RunLine line;
  const std::size_t at = output.rfind("frames=");
  if (at == std::string::npos) return line;
  char trace[32] = {};
  if (std::sscanf(output.c_str() + at, "frames=%ld score=%d:%d trace=%31s", &line.frames,
                  &line.human, &line.computer, trace) == 4) {
    line.trace = trace;
  }
  return line;
}

TEST(WholeMatchRun, SameSeedRepeatsAndAnotherDiffers) {
  const RunResult first = RunFriendly(5, false);
  const RunResult again = RunFriendly(5, false);
  const RunResult other = RunFriendly(6, false);
  ASSERT_EQ(first.exitCode, 0) << first.line;
  const RunLine line = Parse(first.line);
  ASSERT_FALSE(line.trace.empty()) << first.line;
  EXPECT_NE(line.trace, "0");
  EXPECT_EQ(first.line, again.line);
  EXPECT_FALSE(first.settings.empty());
  EXPECT_EQ(first.settings, again.settings);
  EXPECT_NE(Parse(other.line).trace, line.trace);
}

TEST(WholeMatchRun, DrawnAndUndrawnAgree) {
  // Through half time and into the second half.
  const RunResult undrawn = RunFriendly(7, false, 9000);
  const RunResult drawn = RunFriendly(7, true, 9000);
  ASSERT_EQ(undrawn.exitCode, 0) << undrawn.line;
  EXPECT_NE(Parse(undrawn.line).trace, "0");
  EXPECT_EQ(drawn.line, undrawn.line);
}

// Twenty seeds in four groups, so that each test stays short under the
// sanitizers.
class WholeMatchSeeds : public ::testing::TestWithParam<unsigned> {};

TEST_P(WholeMatchSeeds, EachPlaysAWholeMatch) {
  for (unsigned seed = GetParam(); seed < GetParam() + 5; ++seed) {
    const RunResult run = RunFriendly(seed, false);
    ASSERT_EQ(run.exitCode, 0) << run.line;
    const RunLine line = Parse(run.line);
    ASSERT_GE(line.human, 0) << run.line;
    ASSERT_GE(line.computer, 0) << run.line;
    // The default length, 10 minutes of play; two READYs, half and full
    // time, 41 frames a goal, and the menus before and after.
    EXPECT_GT(line.frames, 12000) << run.line;
    EXPECT_LT(line.frames, 12000 + 1000 + 41 * (line.human + line.computer)) << run.line;
    EXPECT_FALSE(run.settings.empty()) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(WholeMatchRun, WholeMatchSeeds, ::testing::Values(10u, 15u, 20u, 25u));

#endif

}  // namespace
