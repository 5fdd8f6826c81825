// The computer's pose and rod moves, on a seeded rand stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "match/ComputerPlayer.h"
#include "platform/Rand.h"

namespace {

constexpr int32_t kHumanLeft = 1;  // the computer plays the right side
constexpr int32_t kHumanRight = 0;

// The computer on the right with all rods at 180, difficulty 3.
ComputerPlayer RightComputer() {
  ComputerPlayer computer;
  computer.SetDifficulty(3);
  computer.SetGoalieSkill(2);
  computer.SetDefenceSkill(2);
  computer.SetAttackSkill(2);
  computer.SetRodSetPosition(180);
  computer.SetPose(16);
  return computer;
}

// The value rand gives first after the seed.
int FirstRand(unsigned seed) {
  platform::Srand(seed);
  return platform::Rand();
}

TEST(ComputerPlayer, StepPoseMovesAtMostTheLimit) {
  ComputerPlayer computer;
  computer.SetPose(16);
  EXPECT_EQ(computer.StepPose(8, 2), 14);
  EXPECT_EQ(computer.StepPose(13, 2), 13);
  EXPECT_EQ(computer.StepPose(13, 2), 13);
  EXPECT_EQ(computer.StepPose(16, 5), 16);
  EXPECT_EQ(computer.GetPose(), 16);
}

TEST(ComputerPlayer, KickOfSpeedEightSwingsAndReturns) {
  ComputerPlayer computer = RightComputer();
  // Far from every figure, moving: no kick starts of itself.
  computer.SetBallPosition(10000, 30000);
  computer.SetBallVelocity(100, 0);
  computer.kickActive = 1;
  computer.kickSpeed = 8;
  computer.kickPhase = 0;
  // Phases 8, 16, 24, 32, 40 (cut to 32, the end): targets 8, 0, 8, 16, 16.
  for (const int32_t want : {14, 12, 10, 12, 14}) {
    int32_t pose = -1;
    computer.UpdateRotation(pose, kHumanLeft);
    EXPECT_EQ(pose, want);
    computer.SetPose(pose);
  }
  EXPECT_EQ(computer.kickActive, 0);
  EXPECT_EQ(computer.kickPhase, 32);
  int32_t pose = -1;
  computer.UpdateRotation(pose, kHumanLeft);
  EXPECT_EQ(pose, 16);
}

TEST(ComputerPlayer, KickStartsWithinReach) {
  // The right goalie strikes at x 575 and stands at 180; the ball's reference
  // point is its image corner + (48, 23).
  struct Case {
    const char* what;
    int32_t ballX, ballY, vx;
    bool inReach;
  };
  const Case cases[] = {
      {"at rest, 15 px away", 52700, 17200, 0, true},
      {"at rest, 16 px away", 52700, 17300, 0, false},  // still kicks: vx 0
      {"speed 6000 reaches 915 px", 0, 0, 6000, true},
      {"speed 100 reaches 30 px", 52700, 18700, 100, true},
      {"speed 100, 31 px away", 52700, 18800, 100, false},
  };
  for (const Case& c : cases) {
    ComputerPlayer computer = RightComputer();
    computer.SetBallPosition(c.ballX, c.ballY);
    computer.SetBallVelocity(c.vx, 0);
    const unsigned seed = 7;
    const int r = FirstRand(seed);
    platform::Srand(seed);
    int32_t pose = 0;
    computer.UpdateRotation(pose, kHumanLeft);
    if (c.inReach) {
      EXPECT_EQ(computer.kickSpeed, 2 + r % 3) << c.what;
    } else if (c.vx == 0) {
      EXPECT_EQ(computer.kickSpeed, std::max(r % 8, 1)) << c.what;
    } else {
      EXPECT_EQ(computer.kickActive, 0) << c.what;
      continue;
    }
    EXPECT_EQ(computer.kickPhase, computer.kickSpeed) << c.what;
    // Direction 1 for a ball in the upper part (image top above 160).
    EXPECT_EQ(computer.kickDirection, c.ballY / 100 < 160 ? 1 : 0) << c.what;
  }
}

TEST(ComputerPlayer, OutOfReachFiguresReturnToRest) {
  ComputerPlayer computer = RightComputer();
  computer.SetPose(9);
  computer.SetBallPosition(10000, 30000);
  computer.SetBallVelocity(100, 0);
  int32_t pose = 0;
  computer.UpdateRotation(pose, kHumanLeft);
  EXPECT_EQ(pose, 11);
  EXPECT_EQ(computer.kickActive, 0);
}

TEST(ComputerPlayer, MovementSteersTheRodOfTheBallsRegion) {
  // Rods at 100, 200, 300 and skills 1, 2, 3 give each rod its own limit
  // (14, 19, 34 at difficulty 3), so the move tells which rod steers. The
  // ball's image top is 150: the upper figures of rods 2 and 3 (114, 237).
  struct Case {
    int32_t humanPlaysLeft;
    int32_t imageX;
    int32_t want;
  };
  const Case cases[] = {
      // Computer on the left: regions by the ball's left edge (x + 18).
      {kHumanRight, 152, 14},   // 170: goalie (150 - 100, limited)
      {kHumanRight, 153, 19},   // 171: rod 2 (150 - 114)
      {kHumanRight, 296, 19},   // 314: rod 2
      {kHumanRight, 297, -34},  // 315: rod 3 (150 - 237)
      // Computer on the right: by the right edge (x + 48).
      {kHumanLeft, 403, 14},  // 451: goalie
      {kHumanLeft, 402, 19},  // 450: rod 2
      {kHumanLeft, 269, 19},  // 317: rod 2
      {kHumanLeft, 268, -34},  // 316: rod 3
  };
  for (const Case& c : cases) {
    ComputerPlayer computer;
    computer.SetDifficulty(3);
    computer.SetGoalieSkill(1);
    computer.SetDefenceSkill(2);
    computer.SetAttackSkill(3);
    computer.SetRodPositions(100, 200, 300);
    computer.SetBallPosition(c.imageX * 100, 15000);
    EXPECT_EQ(computer.UpdateMovement(c.humanPlaysLeft), c.want) << c.imageX;
  }
}

TEST(ComputerPlayer, GoalieKeepsToTheMouthNearItsGoal) {
  // Goalie at 120, the ball's top at 50: clamped the target is 125 (move 5),
  // unclamped 50 (move -70, limited to -14).
  struct Case {
    int32_t humanPlaysLeft;
    int32_t imageX;
    int32_t want;
  };
  const Case cases[] = {
      {kHumanRight, 110, 5},   // left edge 128: within 50 px of the region's end
      {kHumanRight, 90, -14},  // 108
      {kHumanLeft, 451, 5},    // right edge 499
      {kHumanLeft, 452, -14},  // 500
  };
  for (const Case& c : cases) {
    ComputerPlayer computer;
    computer.SetDifficulty(3);
    computer.SetGoalieSkill(1);
    computer.SetRodPositions(120, 180, 180);
    computer.SetBallPosition(c.imageX * 100, 5000);
    EXPECT_EQ(computer.UpdateMovement(c.humanPlaysLeft), c.want) << c.imageX;
  }
}

TEST(ComputerPlayer, KickSwingShiftsTheTarget) {
  // Phase 4 (swing 24), 12 (6 x 4 = 24) and 16 (none), downward (direction 0)
  // and upward; the goalie at 180 follows a ball top at 180.
  struct Case {
    int32_t phase, direction, want;
  };
  for (const Case& c : {Case{4, 1, 24}, Case{12, 1, 24}, Case{16, 1, 0}, Case{4, 0, -24}}) {
    ComputerPlayer computer = RightComputer();
    computer.SetGoalieSkill(3);
    computer.SetBallPosition(50000, 18000);
    computer.kickActive = 1;
    computer.kickPhase = c.phase;
    computer.kickDirection = c.direction;
    EXPECT_EQ(computer.UpdateMovement(kHumanLeft), c.want) << c.phase;
  }
}

TEST(ComputerPlayer, StepLimitByDifficultyAndSkill) {
  struct Case {
    int32_t difficulty, skill, limit;
  };
  const Case cases[] = {
      {3, 3, 34}, {1, 1, 7}, {2, 2, 14}, {3, 4, 34},
      // Held within reason: skills above 4 count as 3, a difficulty outside
      // 1..3 as the nearest level, a negative skill only slows the rods.
      {3, 99, 34}, {0, 1, 7}, {9, 3, 34}, {3, -5, 7}, {3, INT32_MIN, 4},
  };
  for (const Case& c : cases) {
    ComputerPlayer computer;
    computer.SetDifficulty(c.difficulty);
    computer.SetGoalieSkill(c.skill);
    computer.SetRodPositions(0, 180, 180);
    computer.SetBallPosition(50000, 30000);  // goalie region, far below it
    EXPECT_EQ(computer.UpdateMovement(kHumanLeft), c.limit) << c.difficulty << "/" << c.skill;
    computer.SetRodPositions(340, 180, 180);
    computer.SetBallPosition(50000, 0);
    EXPECT_EQ(computer.UpdateMovement(kHumanLeft), -c.limit) << c.difficulty << "/" << c.skill;
  }
}

TEST(ComputerPlayer, NoMoveOnTarget) {
  ComputerPlayer computer = RightComputer();
  computer.SetBallPosition(50000, 18000);
  EXPECT_EQ(computer.UpdateMovement(kHumanLeft), 0);
}

TEST(ComputerPlayer, DifficultyZeroNeverDividesByZero) {
  ComputerPlayer computer = RightComputer();
  computer.SetDifficulty(0);
  computer.SetBallPosition(52700, 17200);
  computer.SetBallVelocity(0, 0);
  platform::Srand(1);
  int32_t pose = 0;
  computer.UpdateRotation(pose, kHumanLeft);
  EXPECT_EQ(computer.kickSpeed, 2);  // 2 + rand() % 1
}

}  // namespace
