// One figure's foot swept against the ball over a frame. The figure is the
// left side's rod 3 (rod x 409) at position 180 (figure y 187): its upright
// foot stands at (457, 202), at pose 12 at (483, 202), at 16 at (497, 202).
#include <gtest/gtest.h>

#include "tests/match/PlayFixture.h"

namespace {

constexpr int32_t kRodX = 409;
constexpr int32_t kFigureY = 187;

struct SweepCase {
  const char* name;
  int32_t lastCentreX, lastCentreY;  // ball centre at the end of the last frame
  int32_t centreX, centreY;          // and now
  int32_t vx, vy;
  int32_t lastPose, pose;
  int32_t lastFigureY, figureY;
  bool contact;
  int32_t wantX = 0, wantY = 0, wantVX = 0, wantVY = 0;
};

class Sweep : public PlayFixture, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(Sweep, StrikesTheBall) {
  const SweepCase& c = GetParam();
  state.lastBallX = (c.lastCentreX - 33) * 100;
  state.lastBallY = (c.lastCentreY - 23) * 100;
  state.ballX = (c.centreX - 33) * 100;
  state.ballY = (c.centreY - 23) * 100;
  state.ballVX = c.vx;
  state.ballVY = c.vy;
  const int32_t unchangedX = state.ballX;
  const int32_t unchangedY = state.ballY;
  engine.CollideBallWithFigure(c.lastPose, c.lastFigureY, c.pose, c.figureY, kRodX, 0);
  if (!c.contact) {
    EXPECT_EQ(state.ballX, unchangedX);
    EXPECT_EQ(state.ballY, unchangedY);
    EXPECT_EQ(state.ballVX, c.vx);
    EXPECT_EQ(state.ballVY, c.vy);
    EXPECT_TRUE(effects.empty());
    return;
  }
  EXPECT_EQ(state.ballX, c.wantX);
  EXPECT_EQ(state.ballY, c.wantY);
  EXPECT_EQ(state.ballVX, c.wantVX);
  EXPECT_EQ(state.ballVY, c.wantVY);
  EXPECT_EQ(effects, std::vector<int32_t>{3});
}

INSTANTIATE_TEST_SUITE_P(
    Collision, Sweep,
    ::testing::Values(
        // Pose 8 to 12 against a ball at rest at (470, 202): contact at
        // sub-step 0 (of 26, 3 % each); pushed from 13 to 27 px (x 484, right
        // column); 80 % of the foot's 2600; the foot's rest of 26 x 78.
        SweepCase{"SwingIntoBallAtRest", 470, 202, 470, 202, 0, 0, 8, 12, kFigureY, kFigureY, true,
                  47128, 17900, 2080, 0},
        // Static foot, ball from 510 to 475: 35 sub-steps of 2 % reach only
        // 485.5, so the end position's overlap is never tested.
        SweepCase{"SweepCoversOnlyPartOfThePath", 510, 205, 475, 205, -3500, 0, 8, 8, kFigureY,
                  kFigureY, false},
        // Static foot, ball from 520 to 470: contact at k 39 (centre 481,
        // 205); d = sqrt(585), push (-2.79, -0.35) rounds half away from zero to
        // (-3, 0) (truncation would end at x 45000); right
        // column, lower row: the components change places, and the rest of
        // the path (11 x -100) turns down.
        SweepCase{"CornerSwapsTheComponents", 520, 205, 470, 205, -5000, 0, 8, 8, kFigureY,
                  kFigureY, true, 45100, 19300, 0, 4500},
        // Foot moving right into a ball at rest on its left: the impulse is
        // reversed (-2600), the ball pushed 20 px left into the left column.
        SweepCase{"BallAtRestBehindTheFoot", 450, 202, 450, 202, 0, 0, 8, 12, kFigureY, kFigureY,
                  true, 41728, 17900, -2080, 0},
        // Foot moving right, ball moving left and 2 px left of it: no x impulse;
        // pushed 25 px left; -abs(vx) x 90 %; the rest of both paths added.
        SweepCase{"BallComingFromTheFootsBack", 455, 202, 445, 202, -1000, 0, 8, 12, kFigureY,
                  kFigureY, true, 40948, 17900, -900, 0},
        // Swinging back (12 to 8) against a ball resting on its right: the
        // foot's -2600 reversed; and against a ball moving right, no impulse.
        SweepCase{"BackSwingIntoBallAtRest", 490, 202, 490, 202, 0, 0, 12, 8, kFigureY, kFigureY,
                  true, 45672, 17900, 2080, 0},
        SweepCase{"BackSwingBehindMovingBall", 485, 202, 495, 202, 1000, 0, 12, 8, kFigureY,
                  kFigureY, true, 46452, 17900, 900, 0},
        // The figure moving down 10 px into a ball at rest above its foot: the
        // y impulse reversed, the ball pushed 15 px up into the upper row.
        SweepCase{"FootMovingDownUnderTheBall", 457, 190, 457, 190, 0, 0, 8, 8, kFigureY,
                  kFigureY + 10, true, 42400, 16200, 0, -800},
        // Neither moves (n 0): the one test at the last positions.
        SweepCase{"RestingOverlap", 470, 202, 470, 202, 0, 0, 8, 8, kFigureY, kFigureY, true,
                  45100, 17900, 0, 0},
        SweepCase{"RestingApart", 500, 202, 500, 202, 0, 0, 8, 8, kFigureY, kFigureY, false},
        // A path over 100 px: step 0, only the last positions are tested.
        SweepCase{"LongPathTestsTheStartOnly", 600, 202, 470, 202, -13000, 0, 8, 8, kFigureY,
                  kFigureY, false},
        // Held flat at 16 (or 0) the figure lets the ball pass; turning to 16
        // strikes it.
        SweepCase{"FlatFigureLetsThrough", 505, 202, 505, 202, 0, 0, 16, 16, kFigureY, kFigureY,
                  false},
        SweepCase{"FlatAtZeroLetsThrough", 430, 202, 430, 202, 0, 0, 0, 0, kFigureY, kFigureY,
                  false},
        // Pose 15 to 16 (foot 493 to 497, 4 sub-steps of 25 %) into a ball at
        // rest at (505, 202): pushed 15 px right, 80 % of the foot's 400, and
        // the foot's rest 4 x 100.
        SweepCase{"TurningToFlatStrikes", 505, 202, 505, 202, 0, 0, 15, 16, kFigureY, kFigureY,
                  true, 49100, 17900, 320, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CirclesOverlap, TouchingCirclesOverlap) {
  EXPECT_TRUE(CirclesOverlap(0, 0, 15, 25, 0, 10));
  EXPECT_TRUE(CirclesOverlap(0, 0, 15, 15, 20, 10));
  EXPECT_FALSE(CirclesOverlap(0, 0, 15, 26, 0, 10));
  EXPECT_FALSE(CirclesOverlap(0, 0, 15, 18, 18, 10));  // 648 > 625
}

TEST_F(PlayFixture, EveryContactOfAFrameSounds) {
  // Both upper figures of the left rod 3 pair and the ball between: each call
  // sees the ball as the one before left it.
  state.ballX = state.lastBallX = (470 - 33) * 100;
  state.ballY = state.lastBallY = (202 - 23) * 100;
  engine.CollideBallWithFigure(8, kFigureY, 8, kFigureY, kRodX, 0);
  engine.CollideBallWithFigure(8, kFigureY, 8, kFigureY, kRodX, 0);
  EXPECT_EQ(effects, (std::vector<int32_t>{3, 3}));
}

TEST_F(PlayFixture, RightSideFeetMirrorTheLeft) {
  // The right side's rod 3 (x 102) at pose 8: foot at (150, 202); at pose 4
  // it stands at 176, toward the left-hand goal.
  state.ballX = state.lastBallX = (163 - 33) * 100;
  state.ballY = state.lastBallY = (202 - 23) * 100;
  // Static at 4: the ball at 163 is 13 px left of the foot: pushed to 149.
  engine.CollideBallWithFigure(4, kFigureY, 4, kFigureY, 102, 1);
  EXPECT_EQ(state.ballX, (149 - 33) * 100);
  EXPECT_EQ(effects, std::vector<int32_t>{3});
}

}  // namespace
