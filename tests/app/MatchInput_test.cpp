// Keys and stylus in a running friendly on the headless backend.
#include <gtest/gtest.h>

#include "kit/KeyList.h"
#include "tests/app/MatchFixture.h"

namespace {

using match_fixture::MatchFolder;
using match_fixture::MatchTest;
using match_fixture::ProbedGame;

// Checks how key codes, stylus drags and taps change a running match, by calling the game's input
// handlers directly and reading the match and scene state afterwards. The order of the helpers
// matters: the game files are written first, the options are stored next, and then a friendly is
// started whose frame 0 carries out the whole check. The pose helpers pick the human's side, so
// one check can serve both sides.
class MatchInputTest : public MatchTest {
 protected:
  // Rotation and movement options as stored; the match plays with them.
  void StoreOptions(int32_t rotation, int32_t movement) {
    MatchFolder::WithSettings(
        [&](Settings& settings) {
          // Six zeros mean that no key is stored, which is what lets the hardware key codes act.
          settings.SetControlKeys(0, 0, 0, 0, 0, 0);
          settings.SetRotationSpeed(rotation);
          settings.SetMovementSpeed(movement);
        },
        true);
  }
  // Runs a friendly and hands its first match frame to `act`, with the READY
  // countdown over so that pausing is allowed.
  void OnFirstMatchFrame(const std::function<void(ProbedGame&)>& act, int32_t humanSide = 0) {
    bool acted = false;
    PlayFriendly(
        12,
        [&](ProbedGame& game, int32_t frame) {
          if (frame != 0) return;
          game.Match().readyCountdown = 0;
          act(game);
          acted = true;
        },
        humanSide);
    // Without this, a friendly that never reached frame 0 would skip the checks in act and still
    // pass.
    EXPECT_TRUE(acted);
  }
  static const SidePoseState& HumanPose(ProbedGame& game) {
    return game.Match().humanPlaysLeft != 0 ? game.Scene()->LeftPoseState()
                                            : game.Scene()->RightPoseState();
  }
  static void SetHumanPose(ProbedGame& game, int32_t pose) {
    if (game.Match().humanPlaysLeft != 0) {
      game.Scene()->SetLeftPose(pose);
    } else {
      game.Scene()->SetRightPose(pose);
    }
  }
};

TEST_F(MatchInputTest, HardwareKeysServeWhereNoKeysAreStored) {
  WriteFriendlyFiles();
  StoreOptions(10, 8);
  OnFirstMatchFrame([](ProbedGame& game) {
    const KeyList& keys = game.Keys();
    MatchState& match = game.Match();
    game.OnKeyDown(vk::kUp, keys);
    EXPECT_EQ(match.upKeyHeld, 1);
    // Down while up is held: down alone, and it stays when up is released.
    game.OnKeyDown(vk::kDown, keys);
    game.OnKeyUp(vk::kUp, keys);
    EXPECT_EQ(match.upKeyHeld, 0);
    EXPECT_EQ(match.downKeyHeld, 1);
    game.StepMatch();
    // The rods start at 180 and one step with only down held adds 32 / 8 = 4, giving 184; the 8 is
    // the divisor for movement option 8.
    EXPECT_EQ(match.humanRodSet, 180 + 32 / 8);
    game.OnKeyUp(vk::kDown, keys);
    EXPECT_EQ(match.downKeyHeld, 0);

    game.OnKeyDown(vk::kLeft, keys);
    EXPECT_EQ(match.rotateLeftKeyHeld, 1);
    // The later key wins: pressing right clears the left flag although left was not released.
    game.OnKeyDown(vk::kRight, keys);
    EXPECT_EQ(match.rotateLeftKeyHeld, 0);
    EXPECT_EQ(match.rotateRightKeyHeld, 1);

    game.OnKeyDown(vk::kReturn, keys);
    EXPECT_EQ(game.Scene()->LeftPoseState().shotActive, 1);

    // Pausing toggles on the release, so no key down is sent: the first release pauses and the
    // second resumes.
    game.OnKeyUp(vk::kApp1, keys);
    EXPECT_EQ(match.paused, 1);
    game.OnKeyUp(vk::kApp1, keys);
    EXPECT_EQ(match.paused, 0);
  });
}

TEST_F(MatchInputTest, EveryReleaseOfARotateKeyKicksTheHumanSide) {
  WriteFriendlyFiles();
  for (const int32_t humanSide : {0, 1}) {
    SCOPED_TRACE(humanSide);
    OnFirstMatchFrame(
        [](ProbedGame& game) {
          // Released without a press in the match, as after one in the menus.
          for (const int32_t key : {vk::kLeft, vk::kRight}) {
            SetHumanPose(game, 12);
            // The right flag is set for both keys, so the pass with the left key shows that its
            // release clears the right flag too.
            game.Match().rotateRightKeyHeld = 1;
            game.OnKeyUp(key, game.Keys());
            EXPECT_EQ(HumanPose(game).kickActive, 1) << key;
            EXPECT_EQ(HumanPose(game).startPose, 12);
            EXPECT_EQ(game.Match().rotateRightKeyHeld, 0);
          }
        },
        humanSide);
  }
}

TEST_F(MatchInputTest, HorizontalDragTurnsOnePosePerDivisorAndHoldsTheEndPose) {
  WriteFriendlyFiles();
  StoreOptions(10, 8);  // rotation divisor 18
  // The rows form one drag, so their order matters. The distance from the anchor is divided by 18,
  // dropping the remainder, and added to the middle pose 8: x 317 gives 17 / 18 = 0 and pose 8, x
  // 443 gives 143 / 18 = 7 and pose 15. At 470 the distance 170 exceeds 144, so the anchor moves
  // to 470 - 144 = 326, and 452 is then 126 / 18 = 7, pose 15 again.
  const struct {
    int32_t x;
    int32_t pose;
    int32_t anchorX;
  } steps[] = {
      {317, 8, 300}, {318, 9, 300}, {336, 10, 300}, {443, 15, 300},
      // 8 x 18 = 144 pixels: the end pose, and the anchor follows the stylus.
      {444, 16, 300}, {470, 16, 326},
      // A drag back turns back at once.
      {452, 15, 326}, {300, 7, 326},
  };
  for (const int32_t humanSide : {0, 1}) {
    SCOPED_TRACE(humanSide);
    OnFirstMatchFrame(
        [&](ProbedGame& game) {
          game.OnStylusDown(300, 200);
          for (const auto& step : steps) {
            game.OnStylusMove(step.x, 200);
            // The right side turns the other way.
            EXPECT_EQ(HumanPose(game).sidePose, humanSide == 0 ? step.pose : 16 - step.pose)
                << step.x;
            EXPECT_EQ(HumanPose(game).rod3Pose, HumanPose(game).sidePose);
            EXPECT_EQ(game.Match().dragAnchorX, step.anchorX) << step.x;
            EXPECT_EQ(game.Match().humanRodSet, 180);
          }
        },
        humanSide);
  }
}

TEST_F(MatchInputTest, VerticalDragWithDivisorOneFollowsTheStylusAndReanchorsAtTheEnds) {
  WriteFriendlyFiles();
  StoreOptions(10, 15);  // movement divisor 1
  // Each row moves the rods by the distance from the previous y and limits the result to 0 to 340:
  // going from 200 to 250 turns 180 into 230, then 400 would give 380 and is held at 340. Because
  // the anchor goes to 400 as well, moving back to 390 gives 330 at once.
  const struct {
    int32_t y;
    int32_t rodSet;
    int32_t anchorY;
  } steps[] = {
      {250, 230, 250}, {400, 340, 400}, {390, 330, 390}, {0, 0, 0}, {30, 30, 30},
  };
  OnFirstMatchFrame([&](ProbedGame& game) {
    MatchState& match = game.Match();
    match.downKeyHeld = 1;
    game.OnStylusDown(100, 200);
    EXPECT_EQ(match.downKeyHeld, 0);
    EXPECT_EQ(match.dragAnchorY, 200);
    for (const auto& step : steps) {
      game.OnStylusMove(100, step.y);
      EXPECT_EQ(match.humanRodSet, step.rodSet) << step.y;
      EXPECT_EQ(match.dragAnchorY, step.anchorY) << step.y;
    }
  });
}

TEST_F(MatchInputTest, WhilePausedTheStylusDoesNothingButKeysAct) {
  WriteFriendlyFiles();
  StoreOptions(10, 15);
  OnFirstMatchFrame([](ProbedGame& game) {
    MatchState& match = game.Match();
    game.Scene()->SetLeftPose(12);
    game.Scene()->StartLeftKick();
    game.Engine()->PauseMatch();
    ASSERT_EQ(match.paused, 1);
    game.OnStylusDown(100, 100);
    game.OnStylusMove(300, 300);
    // With divisor 1 the move from 100 to 300 would take the rods to their limit of 340, so 180
    // shows that it was ignored.
    EXPECT_EQ(match.humanRodSet, 180);
    EXPECT_EQ(game.Scene()->LeftPoseState().sidePose, 12);
    EXPECT_EQ(game.Scene()->LeftPoseState().kickActive, 1) << "a stylus down cancelled the kick";
    EXPECT_NE(match.dragAnchorX, 100);

    game.OnKeyDown(vk::kUp, game.Keys());
    EXPECT_EQ(match.upKeyHeld, 1);
    game.OnKeyDown(vk::kReturn, game.Keys());
    EXPECT_EQ(game.Scene()->LeftPoseState().shotActive, 1);
  });
}

TEST_F(MatchInputTest, TapZonesIncludeTheirBounds) {
  enum class Outcome { kExit, kContinue, kPause, kKick, kNothing };
  // While paused, EXIT covers x 546 to 666 and the continue zone x 15 to 195, both at y 9 to 49;
  // in play the pause zone is x 268 to 386 and y 13 to 41. One pixel outside does nothing while
  // paused but kicks in play, and during a celebration a tap inside the pause zone kicks too.
  const struct {
    bool paused;
    bool celebration;
    int32_t x;
    int32_t y;
    Outcome outcome;
  } cases[] = {
      {true, false, 546, 9, Outcome::kExit},       {true, false, 666, 49, Outcome::kExit},
      {true, false, 545, 30, Outcome::kNothing},   {true, false, 600, 50, Outcome::kNothing},
      {true, false, 15, 9, Outcome::kContinue},    {true, false, 195, 49, Outcome::kContinue},
      {true, false, 14, 30, Outcome::kNothing},    {true, false, 100, 8, Outcome::kNothing},
      {false, false, 268, 13, Outcome::kPause},    {false, false, 386, 41, Outcome::kPause},
      {false, false, 267, 20, Outcome::kKick},     {false, false, 300, 42, Outcome::kKick},
      {false, true, 300, 20, Outcome::kKick},
  };
  WriteFriendlyFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.paused ? " paused" : ""));
    // Each case gets a friendly of its own, because an EXIT tap ends the match.
    OnFirstMatchFrame([&](ProbedGame& game) {
      MatchState& match = game.Match();
      game.Scene()->SetLeftPose(12);
      if (c.paused) game.Engine()->PauseMatch();
      match.celebration = c.celebration ? 1 : 0;
      game.OnStylusUp(c.x, c.y);
      EXPECT_EQ(game.InMatch(), c.outcome != Outcome::kExit);
      // A tap without effect keeps the pause state it found; of the other outcomes only kPause
      // ends paused.
      const bool paused = c.outcome == Outcome::kNothing ? c.paused : c.outcome == Outcome::kPause;
      EXPECT_EQ(match.paused, paused ? 1 : 0);
      EXPECT_EQ(game.Scene()->LeftPoseState().kickActive, c.outcome == Outcome::kKick ? 1 : 0);
      match.celebration = 0;
    });
  }
}

}  // namespace
