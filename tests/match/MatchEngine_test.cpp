// The engine's own operations: pause and resume, the second half's start,
// the wait before a match, the held keys, side rod sets and snapshots of the
// step, and undrawn frames.
#include <gtest/gtest.h>

#include "kit/KitDevice.h"
#include "kit/KitSurface.h"
#include "tests/match/PlayFixture.h"

namespace {

class MatchEngineTest : public PlayFixture {
 protected:
  MatchEngineTest() {
    state.ballInPlay = 0;  // the computer and the figures keep out of the way
    // The first value is the rotation divisor and the second the movement divisor, as the
    // held-keys test passes them.
    engine.SetControls({18, 8, 0});
  }
};

TEST_F(MatchEngineTest, PauseIsRefusedDuringReadyAndItsTimeIsTakenOutOfTheClock) {
  state.readyCountdown = 5;
  engine.PauseMatch();
  EXPECT_EQ(state.paused, 0);

  // With the countdown at 0 the same call is accepted, so the refusal above came from the
  // countdown.
  state.readyCountdown = 0;
  const MatchStamp start = state.matchStart;
  engine.PauseMatch();
  EXPECT_EQ(state.paused, 1);
  EXPECT_EQ(state.pauseStamp, clock.ms);
  Tick(100);
  engine.ResumeMatch();
  EXPECT_EQ(state.paused, 0);
  // The resume moves the start forward by the time since pauseStamp, so the clock reads the same
  // as when the pause began.
  EXPECT_EQ(state.matchStart, start + 100 * kFrameMs);

  // A pause inside a celebration: the celebration's own shift covers it.
  engine.PauseMatch();
  state.celebration = 1;
  Tick(100);
  engine.ResumeMatch();
  EXPECT_EQ(state.paused, 0);
  // 200 paused frames have passed, but the start has moved by 100. Adding the second pause here as
  // well would take that time out twice.
  EXPECT_EQ(state.matchStart, start + 100 * kFrameMs);
}

TEST_F(MatchEngineTest, SecondHalfChangesSidesCentresTheBallAndTakesTheBreakOut) {
  state.leftTeamCode = {u'A', u'*', u'A', u'*', u'A', 0};
  state.rightTeamCode = {u'B', u'*', u'B', u'*', u'B', 0};
  state.halfTimeMessage = 1;
  state.ballX = 100;
  state.ballVX = 250;
  // A stale last position that differs from the centre, so the check below shows that it is reset
  // too.
  state.lastBallY = 7;
  const MatchStamp start = state.matchStart;
  state.halfEndStamp = clock.ms;
  Tick(300);

  engine.StartSecondHalf();

  EXPECT_EQ(state.halfTimeMessage, 0);
  EXPECT_EQ(state.humanPlaysLeft, 0);
  EXPECT_EQ(state.leftTeamCode[0], u'B');
  EXPECT_EQ(state.rightTeamCode[0], u'A');
  // Positions are in hundredths of a pixel. The last position must move with the ball, because
  // collisions sweep from it to the current one; a stale value would give a path the ball did not
  // travel.
  EXPECT_EQ((std::array<int32_t, 6>{state.ballX, state.ballY, state.ballVX, state.ballVY,
                                    state.lastBallX, state.lastBallY}),
            (std::array<int32_t, 6>{27500, 17000, 0, 0, 27500, 17000}));
  // The break is measured from halfEndStamp to the call, here 300 frames.
  EXPECT_EQ(state.matchStart, start + 300 * kFrameMs);
  EXPECT_EQ(state.readyCountdown, 30);
  EXPECT_EQ(state.readyFinished, 0);
  EXPECT_EQ(state.resumeStamp, clock.ms);
}

TEST_F(MatchEngineTest, WaitSecondsSinceWaitsTheRestAndNeverMoreThanItsSeconds) {
  const struct {
    const char* name;
    // Negative values lie in the past: -1500 with 3 seconds leaves 3000 - 1500 = 1500 ms to wait.
    int64_t stampFromNowMs;
    int32_t seconds;
    uint64_t waitedMs;
  } cases[] = {
      {"stamp now", 0, 3, 3000},
      {"one second gone", -1000, 3, 2000},
      {"a part of a second gone", -1500, 3, 1500},
      {"all gone", -5000, 3, 0},
      {"no seconds", 0, 0, 0},
      // The system time went back after the stamp: an hour ahead of now.
      {"stamp in the future", 3'600'000, 3, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Read afresh for every case, because the wait itself moves the test clock on.
    const uint64_t before = clock.ms;
    // The sum is made in signed arithmetic, so that a negative offset gives an earlier stamp.
    WaitSecondsSince(static_cast<MatchStamp>(static_cast<int64_t>(before) + c.stampFromNowMs),
                     c.seconds);
    EXPECT_EQ(clock.ms - before, c.waitedMs);
  }
}

// A held key moves the rods by 32 / movementDivisor per step, cut to 0..340: from 2, up by 4 would
// be -2 and ends at 0; from 320, down by 32 would be 352 and ends at 340. Poses start at 8, and
// the same turn key changes them in opposite directions on the two sides.
TEST_F(MatchEngineTest, HeldKeysMoveAndTurnTheHumanRodsEveryFrame) {
  const struct {
    const char* name;
    int32_t humanPlaysLeft;
    int32_t rotationDivisor;
    int32_t movementDivisor;
    int32_t up, down, right, left;
    int32_t rodSet;
    int32_t rodSetAfter;
    int32_t humanPoseAfter;
  } cases[] = {
      {"down by 32 / 8", 1, 18, 8, 0, 1, 0, 0, 180, 184, 8},
      {"up stops at 0", 1, 18, 8, 1, 0, 0, 0, 2, 0, 8},
      {"down stops at 340", 1, 18, 1, 0, 1, 0, 0, 320, 340, 8},
      {"left side turns forward", 1, 18, 8, 0, 0, 1, 0, 180, 180, 9},
      {"left side turns back", 1, 18, 8, 0, 0, 0, 1, 180, 180, 7},
      {"right side turns back", 0, 18, 8, 0, 0, 1, 0, 180, 180, 7},
      {"right side turns forward", 0, 18, 8, 0, 0, 0, 1, 180, 180, 9},
      {"divisor 27 turns nothing", 1, 27, 8, 0, 0, 1, 0, 180, 180, 8},
      {"divisor 3 turns 8 poses", 1, 3, 8, 0, 0, 1, 0, 180, 180, 16},
      // Only options outside 0..15 give these; they must not divide by zero.
      {"divisors 0 move and turn nothing", 1, 0, 0, 0, 1, 1, 0, 180, 180, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, the pose and keys of one case would carry into the next. The fields are
    // set after it so that it cannot overwrite them.
    ResetMatch();
    state.ballInPlay = 0;
    state.humanPlaysLeft = c.humanPlaysLeft;
    state.humanRodSet = c.rodSet;
    state.upKeyHeld = c.up;
    state.downKeyHeld = c.down;
    state.rotateRightKeyHeld = c.right;
    state.rotateLeftKeyHeld = c.left;
    engine.SetControls({c.rotationDivisor, c.movementDivisor, 0});
    engine.StepMatch();
    EXPECT_EQ(state.humanRodSet, c.rodSetAfter);
    EXPECT_EQ(c.humanPlaysLeft != 0 ? scene.GetLeftPose() : scene.GetRightPose(), c.humanPoseAfter);
  }
}

TEST_F(MatchEngineTest, StepSetsTheSideRodSetsAndKeepsTheSnapshots) {
  for (const int32_t humanPlaysLeft : {1, 0}) {
    SCOPED_TRACE(humanPlaysLeft);
    ResetMatch();
    state.ballInPlay = 0;
    state.humanPlaysLeft = humanPlaysLeft;
    state.humanRodSet = 20;
    state.computerRodSet = 330;
    scene.SetLeftPose(5);
    // The two sides get different poses, so a snapshot taken from the wrong side would show.
    scene.SetRightPose(11);
    // The step gives the computer's side the computer's pose.
    computer.SetPose(humanPlaysLeft != 0 ? 11 : 5);
    engine.StepMatch();
    const int32_t left = humanPlaysLeft != 0 ? 20 : 330;
    const int32_t right = humanPlaysLeft != 0 ? 330 : 20;
    EXPECT_EQ(state.leftRodSet, left);
    EXPECT_EQ(state.rightRodSet, right);
    // Order: the goalie, then the upper and lower figures of rod 2 and of rod 3. The upper ones
    // stand at rodSet - 86 and rodSet - 63, cut to 0..168 and 0..214; the lower ones are 172 and
    // 126 further down. For 20, -66 and -43 become 0; for 330, 244 becomes 168 and 267 becomes
    // 214, which puts both lower figures at 340.
    const std::array<int32_t, 5> at20{20, 0, 172, 0, 126};
    const std::array<int32_t, 5> at330{330, 168, 340, 214, 340};
    EXPECT_EQ(state.lastLeft.figureY, left == 20 ? at20 : at330);
    EXPECT_EQ(state.lastRight.figureY, right == 20 ? at20 : at330);
    EXPECT_EQ(state.lastLeft.rodPose, (std::array<int32_t, 3>{5, 5, 5}));
    EXPECT_EQ(state.lastRight.rodPose, (std::array<int32_t, 3>{11, 11, 11}));
    // The next step's collision sweep starts from this position.
    EXPECT_EQ(state.lastBallX, state.ballX);
    EXPECT_EQ(state.lastBallY, state.ballY);
  }
}

TEST_F(MatchEngineTest, PausedFrameSetsTheSideRodSetsFromTheTeams) {
  state.paused = 1;
  state.humanPlaysLeft = 0;
  state.humanRodSet = 20;
  state.computerRodSet = 300;
  // StepMatch is not called here, so the paused frame itself must set both values, even without a
  // surface to draw on.
  engine.DrawMatchFrame(nullptr, nullptr);
  EXPECT_EQ(state.leftRodSet, 300);
  EXPECT_EQ(state.rightRodSet, 20);
}

// An undrawn frame changes the state as a drawn one does: the kicks and
// shots run on, and the scoreboard counts its frames.
TEST_F(MatchEngineTest, UndrawnFramesChangeTheStateAsDrawnOnes) {
  KitDevice device;
  KitSurface backBuffer(&device);
  KitSurface background(&device);
  ASSERT_EQ(backBuffer.Create(0, 640, 480), 0);
  ASSERT_EQ(background.Create(0, 640, 480), 0);

  struct Seen {
    std::vector<int32_t> leftPoses;
    std::vector<int32_t> rightPoses;
    int32_t readyCountdown;
    int32_t ballInPlay;
    // Compares the four members, so one EXPECT_EQ covers both pose lists and both state values.
    bool operator==(const Seen&) const = default;
  };
  // Both runs start from the same reset state and differ in the target alone; a null target makes
  // the frames undrawn.
  const auto run = [&](KitSurface* target) {
    ResetMatch();
    state.ballInPlay = 0;
    state.readyCountdown = 20;
    scene.SetLeftPose(16);
    scene.StartLeftKick();
    scene.StartRightShot();
    Seen seen;
    for (int32_t frame = 0; frame < 10; ++frame) {
      engine.StepMatch();
      engine.DrawMatchFrame(target, &background);
      // Read after both the step and the draw, so a change made by either one is in the list.
      seen.leftPoses.push_back(scene.GetLeftPose());
      seen.rightPoses.push_back(scene.GetRightPose());
      Tick();
    }
    seen.readyCountdown = state.readyCountdown;
    seen.ballInPlay = state.ballInPlay;
    return seen;
  };
  const Seen undrawn = run(nullptr);
  // The kick swings from 16 past upright to 5 and comes back to rest at 8; the shot goes from 8 up
  // to 16 and returns. The fixed lists also catch an error that drawn and undrawn frames share,
  // which the comparison below would miss.
  EXPECT_EQ(undrawn.leftPoses, (std::vector<int32_t>{16, 14, 11, 8, 6, 5, 6, 7, 8, 8}));
  EXPECT_EQ(undrawn.rightPoses, (std::vector<int32_t>{12, 16, 10, 8, 8, 8, 8, 8, 8, 8}));
  EXPECT_EQ(run(&backBuffer), undrawn);
}

}  // namespace
