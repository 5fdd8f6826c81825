// The match step's ball: speed cap, friction, motion, both wall passes,
// goals, the celebration and the blocking of the human's figures.
#include <gtest/gtest.h>

#include <array>

#include "tests/match/PlayFixture.h"

namespace {

class BallStep : public PlayFixture {
 protected:
  // A step whose motion (friction 100, below the cap) ends at (x, y): the
  // walls then see the ball there, moving at (vx, vy).
  void StepTo(int32_t x, int32_t y, int32_t vx, int32_t vy) {
    state.ballX = state.lastBallX = x - vx;
    state.ballY = state.lastBallY = y - vy;
    state.ballVX = vx;
    state.ballVY = vy;
    engine.StepMatch();
  }
};

struct CapCase {
  const char* name;
  int32_t level;
  int32_t tableSpeed;
  int32_t friction;
  int32_t vx, vy;
  int32_t wantVX, wantVY;
};

class SpeedCap : public BallStep, public ::testing::WithParamInterface<CapCase> {};

TEST_P(SpeedCap, ScalesThenLosesFriction) {
  const CapCase& c = GetParam();
  state.ballInPlay = 0;  // no figures, no computer
  state.difficultyLevel = c.level;
  state.tableSpeed = c.tableSpeed;
  state.tableFriction = c.friction;
  state.ballVX = c.vx;
  state.ballVY = c.vy;
  engine.StepMatch();
  EXPECT_EQ(state.ballVX, c.wantVX);
  EXPECT_EQ(state.ballVY, c.wantVY);
  EXPECT_EQ(state.ballX, 27500 + c.wantVX);
  EXPECT_EQ(state.ballY, 17000 + c.wantVY);
}

INSTANTIATE_TEST_SUITE_P(
    Ball, SpeedCap,
    ::testing::Values(
        // 9000 at level 2 on a 100 % table: cap 6000, then 95 % of it.
        CapCase{"Level2Full", 2, 100, 100, 9000, 0, 6000, 0},
        CapCase{"Level2Friction95", 2, 100, 95, 9000, 0, 5700, 0},
        CapCase{"DirectionKept", 2, 100, 100, 5400, -7200, 3600, -4800},
        CapCase{"HalfSpeedTable", 2, 50, 100, 9000, 0, 3000, 0},
        CapCase{"Level1", 1, 100, 100, 0, 9000, 0, 4500},
        CapCase{"Level3", 3, 100, 100, -9000, 0, -7500, 0},
        CapCase{"BelowCapUntouched", 2, 100, 100, 3000, 4000, 3000, 4000},
        // Friction truncates toward zero: -5 x 95 / 100 = -4.
        CapCase{"FrictionTowardZero", 2, 100, 95, -5, 5, -4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct WallCase {
  const char* name;
  int32_t x, y, vx, vy;  // after the motion
  int32_t wantX, wantY, wantVX, wantVY;
};

class FirstWallPass : public BallStep, public ::testing::WithParamInterface<WallCase> {};

TEST_P(FirstWallPass, BouncesOffTheWalls) {
  const WallCase& c = GetParam();
  state.ballInPlay = 0;
  state.ballX = c.x;
  state.ballY = c.y;
  state.ballVX = c.vx;
  state.ballVY = c.vy;
  engine.BounceOffWalls();
  EXPECT_EQ(state.ballX, c.wantX);
  EXPECT_EQ(state.ballY, c.wantY);
  EXPECT_EQ(state.ballVX, c.wantVX);
  EXPECT_EQ(state.ballVY, c.wantVY);
}

INSTANTIATE_TEST_SUITE_P(
    Ball, FirstWallPass,
    ::testing::Values(
        // Left = -2: put back to 0; the x velocity forced positive.
        WallCase{"Left", -2050, 5000, -3000, 1000, -1850, 5000, 2550, 850},
        WallCase{"LeftMovingAway", -2050, 5000, 3000, 1000, -1850, 5000, 2550, 850},
        // Right = 615: put back; the x velocity negated, whatever its sign.
        WallCase{"Right", 56700, 5000, 1000, -100, 56400, 5000, -850, -85},
        WallCase{"RightMovingAway", 56700, 5000, -1000, -100, 56400, 5000, 850, -85},
        // Top = -5, bottom = 385.
        WallCase{"Top", 10000, -1300, 1000, -1000, 10000, -800, 850, 850},
        WallCase{"Bottom", 10000, 34700, 1000, 1000, 10000, 34200, 850, -850},
        // The post: top 124 bounces off the end wall.
        WallCase{"LeftPost", -3300, 11600, -100, 0, -1800, 11600, 85, 0},
        // Wholly in the mouth, out of play: no goal, no bounce.
        WallCase{"LeftMouth", -3300, 11700, -100, 0, -3300, 11700, -100, 0},
        // Bottom 261 bounces, 260 passes.
        WallCase{"RightBottomPost", 58000, 22300, 100, 0, 56400, 22300, -85, 0},
        WallCase{"RightMouth", 58000, 22200, 100, 0, 58000, 22200, 100, 0},
        // Past the screen the ball stops in the goal: centre -29 and 641.
        WallCase{"LeftStop", -6200, 17000, -500, 100, -6200, 17000, 0, 0},
        WallCase{"LeftRollsOn", -6100, 17000, -500, 100, -6100, 17000, -500, 100},
        WallCase{"RightStop", 60800, 17000, 500, 100, 60800, 17000, 0, 0},
        WallCase{"RightRollsOn", 60700, 17000, 500, 100, 60700, 17000, 500, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallStep, FastBallIsCappedWithoutOverflow) {
  // Speed 100000: its squares overflow 32 bits. Level 3 on a 1000 % table
  // caps it at 75000: (60000, 45000), which carries the ball to (87500,
  // 62000), off the right wall to 56400 (velocity -51000, 38250) and off the
  // bottom to 34200 (-43350, -32512).
  state.ballInPlay = 0;
  state.difficultyLevel = 3;
  state.tableSpeed = 1000;
  state.ballVX = 80000;
  state.ballVY = 60000;
  engine.StepMatch();
  EXPECT_EQ(state.ballX, 56400);
  EXPECT_EQ(state.ballY, 34200);
  EXPECT_EQ(state.ballVX, -43350);
  EXPECT_EQ(state.ballVY, -32512);
}

TEST_F(BallStep, SecondPassHoldsTheCentreAndSetsTheLimits) {
  struct Case {
    int32_t x, y;
    int32_t wantX, wantY, wantTop, wantBottom;
  };
  const Case cases[] = {
      {56500, 5000, 56300, 5000, 0, 380},  // centre 598 goes back to 596
      {56400, 5000, 56400, 5000, 0, 380},  // 597 stays
      {-2000, 5000, -1800, 5000, 0, 380},  // centre 13 goes to 15
      {10000, -1000, 10000, -800, 32, 380},   // centre y 13 goes to 15
      {10000, -800, 10000, -800, 32, 380},    // 15: the top limit only
      {10000, 34300, 10000, 34200, 0, 348},   // 366 goes to 365
  };
  for (const Case& c : cases) {
    state.ballX = c.x;
    state.ballY = c.y;
    state.ballVX = 100;
    const MatchEngine::WallLimits limits = engine.HoldInsideWalls();
    EXPECT_EQ(state.ballX, c.wantX) << c.x << ", " << c.y;
    EXPECT_EQ(state.ballY, c.wantY) << c.x << ", " << c.y;
    EXPECT_EQ(limits.top, c.wantTop) << c.x << ", " << c.y;
    EXPECT_EQ(limits.bottom, c.wantBottom) << c.x << ", " << c.y;
    EXPECT_EQ(state.ballVX, 100);
  }
}

TEST_F(BallStep, GoalInTheLeftMouthCountsForTheComputer) {
  // Centre x 0, top 125: wholly in the mouth.
  StepTo(-3300, 11700, -100, 0);
  EXPECT_EQ(state.computerScore, 1);
  EXPECT_EQ(state.humanScore, 0);
  EXPECT_EQ(state.celebration, 1);
  EXPECT_EQ(state.ballInPlay, 0);
  EXPECT_EQ(state.goalStamp, clock.ms);
  EXPECT_EQ(effects, (std::vector<int32_t>{6, 2}));
}

TEST_F(BallStep, GoalsCountForTheTeamWhoseGoalItIsNot) {
  state.humanPlaysLeft = 0;
  StepTo(-3300, 11700, -100, 0);
  EXPECT_EQ(state.humanScore, 1);

  ResetMatch();
  StepTo(57900, 17000, 100, 0);  // centre 612
  EXPECT_EQ(state.humanScore, 1);
  EXPECT_EQ(effects, (std::vector<int32_t>{6, 2}));
}

TEST_F(BallStep, NoGoalOffThePostOrOutOfPlay) {
  StepTo(-3300, 11600, -100, 0);  // top 124
  EXPECT_EQ(state.computerScore, 0);
  EXPECT_EQ(state.ballVX, 85);

  ResetMatch();
  state.ballInPlay = 0;
  StepTo(-3300, 11700, -100, 0);
  EXPECT_EQ(state.computerScore, 0);
  EXPECT_EQ(state.celebration, 0);
  EXPECT_TRUE(effects.empty());
}

TEST_F(BallStep, CelebrationRecentresOnTheFortyFirstFrame) {
  state.ballX = 20000;
  state.ballVX = 300;
  engine.ScoreGoal(2);
  const MatchStamp start = state.matchStart;
  for (int frame = 1; frame <= 40; ++frame) {
    Tick();
    engine.StepMatch();
    ASSERT_EQ(state.celebration, 1) << frame;
    ASSERT_EQ(state.celebrationFrames, frame);
  }
  Tick();
  engine.StepMatch();
  EXPECT_EQ(state.celebration, 0);
  EXPECT_EQ(state.ballInPlay, 1);
  EXPECT_EQ(state.ballX, 27500);
  EXPECT_EQ(state.ballY, 17000);
  // The celebration leaves the clock: 41 frames of 50 ms.
  EXPECT_EQ(state.matchStart, start + 41 * kFrameMs);
}

TEST_F(BallStep, CelebrationDuringAMessageLeavesTheBallOutOfPlay) {
  engine.ScoreGoal(1);
  state.fullTimeMessage = 1;
  for (int frame = 0; frame < 41; ++frame) engine.StepMatch();
  EXPECT_EQ(state.celebration, 0);
  EXPECT_EQ(state.ballInPlay, 0);
}

TEST_F(BallStep, GoalOnlyWhileInPlay) {
  state.ballInPlay = 0;
  engine.ScoreGoal(1);
  EXPECT_EQ(state.computerScore, 0);
  EXPECT_EQ(state.celebration, 0);
  EXPECT_TRUE(effects.empty());
}

TEST_F(BallStep, BallPinnedAtTheTopWallBlocksTheHumansFigures) {
  // Both rod sets 0 (pairs 0/172 and 0/126); the ball's centre ends at y 15
  // (top limit 32) in front of one rod's upright foot (rod x + 48).
  struct Case {
    int32_t humanPlaysLeft;
    int32_t centreX;
    std::array<int32_t, 5> wantLeft;
    std::array<int32_t, 5> wantRight;
  };
  const std::array<int32_t, 5> free = {0, 0, 172, 0, 126};
  const Case cases[] = {
      {1, 49, {32, 0, 172, 0, 126}, free},   // goalie
      {1, 59, {32, 0, 172, 0, 126}, free},   // foot x + 10
      {1, 60, free, free},                   // beyond it
      {1, 253, {0, 32, 204, 0, 126}, free},  // rod 2
      {1, 457, {0, 0, 172, 32, 158}, free},  // rod 3
      {1, 558, free, free},                  // the computer's goalie is not held
      {0, 558, free, {32, 0, 172, 0, 126}},  // the human on the right
  };
  for (const Case& c : cases) {
    ResetMatch();
    state.ballInPlay = 0;
    state.humanPlaysLeft = c.humanPlaysLeft;
    state.humanRodSet = state.computerRodSet = 0;
    computer.SetRodSetPosition(0);
    StepTo((c.centreX - 33) * 100, -1300, 0, 0);
    EXPECT_EQ(state.ballY, -800);
    EXPECT_EQ(state.lastLeft.figureY, c.wantLeft) << c.centreX;
    EXPECT_EQ(state.lastRight.figureY, c.wantRight) << c.centreX;
  }
}

}  // namespace
