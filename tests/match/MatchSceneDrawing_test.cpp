// The scene's drawing with white masks, so each masked blit copies its
// source: where the background pieces, rods, figures, shadows, ball and goals
// land, how they are cut at the screen's edges, and what lies over what.
#include <gtest/gtest.h>

#include <string>

#include "tests/match/SceneFixture.h"

namespace scene_test {
namespace {

class MatchSceneDrawingTest : public SceneFixture {
 protected:
  MatchSceneDrawingTest() : SceneFixture(true) {
    LoadFixedImages();
    scene_.LoadLeftPlayerSprites(&sheet_, &alphaSheet_);
    scene_.LoadRightPlayerSprites(&sheet_, nullptr);
    scene_.ResetTeamSprites();
    FillPattern(rodBar_, 54, 1, kRodBar);
    FillSolid(rodMask_, 54, 1, kWhite, surface_option::kAlphaMask);
    scene_.SetRodBarImages(&rodBar_, &rodMask_);
    FillSolid(screen_, 640, 480, 0);
  }

  // The picture's pixel (x, y) at screen (atX + x, atY + y) for the whole
  // picture, or its part inside (width, height).
  ::testing::AssertionResult Shows(int32_t atX, int32_t atY, const KitSurface* picture,
                                   int32_t width = 0, int32_t height = 0) const {
    if (picture == nullptr) return ::testing::AssertionFailure() << "no picture";
    width = width > 0 ? width : picture->GetWidth();
    height = height > 0 ? height : picture->GetHeight();
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        if (screen_.Row(atY + y)[atX + x] != picture->Row(y)[x]) {
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " at " << atX
                                               << "," << atY;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  uint16_t At(int32_t x, int32_t y) const { return screen_.Row(y)[x]; }

  KitSurface rodBar_{&device_};
  KitSurface rodMask_{&device_};
  KitSurface screen_{&device_};
};

TEST_F(MatchSceneDrawingTest, RodPairsStayInsideTheTableForBothSides) {
  struct Case {
    int32_t rodSet;
    int32_t upper2, lower2, upper3, lower3;
  };
  for (const Case c : {Case{0, 0, 172, 0, 126}, Case{20, 0, 172, 0, 126},
                       Case{180, 94, 266, 117, 243}, Case{340, 168, 340, 214, 340}}) {
    SCOPED_TRACE(c.rodSet);
    const ScenePair& right = scene_.RightSideSprites().poses[8];
    FillSolid(screen_, 640, 480, 0);
    scene_.DrawRightTeam(&screen_, 14, 90, c.rodSet);
    EXPECT_TRUE(Shows(14 + 510, 97 + c.rodSet, right[0]));
    for (const auto& [x, y] : {std::pair{306, c.upper2}, {306, c.lower2}, {102, c.upper3},
                              {102, c.lower3}}) {
      EXPECT_TRUE(Shows(14 + x, 97 + y, right[0]));
    }
    // The left side gets the upper figures unshifted, as its caller has them.
    const ScenePair& left = scene_.LeftSideSprites().poses[8];
    FillSolid(screen_, 640, 480, 0);
    scene_.DrawLeftTeam(&screen_, 14, 90, c.rodSet, c.rodSet - 86, c.rodSet - 63);
    EXPECT_TRUE(Shows(14 + 1, 97 + c.rodSet, left[0]));
    for (const auto& [x, y] : {std::pair{205, c.upper2}, {205, c.lower2}, {409, c.upper3},
                              {409, c.lower3}}) {
      EXPECT_TRUE(Shows(14 + x, 97 + y, left[0]));
    }
  }
}

TEST_F(MatchSceneDrawingTest, EachFigureDrawsItsPoseOverItsShadowCutAtTheScreenBottom) {
  scene_.SetRightPose(13);
  scene_.DrawRightTeam(&screen_, 14, 90, 340);
  // The goalie at 340 stands at screen y 437; its shadow starts 7 rows higher
  // and takes 50 rows, down to the screen's last row.
  const KitSurface* figure = scene_.RightSideSprites().poses[13][0];
  EXPECT_EQ(figure, scene_.SecondTeamRightSet().poses[13][0]);
  EXPECT_TRUE(Shows(524, 437, figure));
  const KitSurface* shadow = Cached(u"/Data/players_shadow_bl.png");
  EXPECT_EQ(At(512, 430), shadow->Row(0)[0]);
  EXPECT_EQ(At(512, 479), shadow->Row(49)[0]);
  EXPECT_EQ(At(512 + 110, 479), shadow->Row(49)[110]);
  EXPECT_EQ(At(512 + 111, 479), 0);
  EXPECT_EQ(At(511, 479), 0);
  // Lower still: nothing of it is on the screen, and nothing goes wrong.
  FillSolid(screen_, 640, 480, 0);
  EXPECT_EQ(scene_.DrawLeftFigure(&screen_, 100, 487, 8), 0);
  EXPECT_EQ(scene_.DrawLeftFigure(&screen_, 100, 600, 8), 0);
  for (const uint16_t pixel : screen_.Pixels()) ASSERT_EQ(pixel, 0);
}

TEST_F(MatchSceneDrawingTest, BallIsCutToTheScreen) {
  const KitSurface* ball = Cached(u"/Data/ball.png");
  ASSERT_NE(ball, nullptr);
  // Screen positions of the ball's corner; the table origin is (14, 90).
  for (const auto& [sx, sy] : {std::pair{-25, 200}, {600, 200}, {300, -10}, {300, 450},
                              {-49, -48}, {639, 479}, {-50, 200}, {640, 200}, {300, 480},
                              {300, -49}, {0, 0}, {590, 431}}) {
    SCOPED_TRACE(std::to_string(sx) + "," + std::to_string(sy));
    FillSolid(screen_, 640, 480, 0);
    EXPECT_EQ(scene_.DrawBall(&screen_, 14, 90, sx - 14, sy - 90), 0);
    int32_t onScreen = 0;
    for (int32_t y = 0; y < 49; ++y) {
      for (int32_t x = 0; x < 50; ++x) {
        if (sx + x < 0 || sx + x >= 640 || sy + y < 0 || sy + y >= 480) continue;
        ++onScreen;
        ASSERT_EQ(At(sx + x, sy + y), ball->Row(y)[x]) << x << "," << y;
      }
    }
    int32_t drawn = 0;
    for (const uint16_t pixel : screen_.Pixels()) drawn += pixel != 0 ? 1 : 0;
    EXPECT_EQ(drawn, onScreen);
  }
  // Half off the left edge: its right 25 columns at screen x 0; at 600 its
  // left 40 columns.
  FillSolid(screen_, 640, 480, 0);
  scene_.DrawBall(&screen_, 14, 90, -39, 110);
  EXPECT_EQ(At(0, 200), ball->Row(0)[25]);
  EXPECT_EQ(At(25, 200), 0);
}

TEST_F(MatchSceneDrawingTest, FrameOrderPutsBallUnderRodsAndFiguresAndGoalsOverThem) {
  // Frame order: ball, rod bars, right team, left team, goals. The left
  // goalie at 150 stands where the right attack rod's upper figure does.
  scene_.DrawBall(&screen_, 14, 90, 30, 100);
  scene_.DrawRodBars(&screen_, 14, 90);
  scene_.DrawRightTeam(&screen_, 14, 90, 213);
  scene_.DrawLeftTeam(&screen_, 14, 90, 150, 64, 87);
  scene_.DrawGoals(&screen_, 0, 0);

  const KitSurface* ball = Cached(u"/Data/ball.png");
  const KitSurface* handle = Cached(u"/Data/uchyt_tycky_top.png");
  const KitSurface* shadow = Cached(u"/Data/players_shadow_bl.png");
  const KitSurface* leftGoal = Cached(u"/Data/branka.png", 0, 1);
  const KitSurface* goalie = scene_.LeftSideSprites().poses[8][0];
  EXPECT_EQ(At(92, 190), ball->Row(0)[48]);           // beside the bar
  EXPECT_EQ(At(50, 200), rodBar_.Row(0)[13]);         // the bar over the ball
  EXPECT_EQ(At(52, 90), handle->Row(0)[0]);           // the handle over the bar
  EXPECT_EQ(At(60, 252), goalie->Row(5)[45]);         // the figure over its bar and shadow
  EXPECT_EQ(At(110, 257), goalie->Row(10)[95]);       // the left team over the right's shadow
  EXPECT_EQ(At(112, 257), shadow->Row(17)[109]);      // and its own shadow over it too
  EXPECT_EQ(At(114, 257), shadow->Row(17)[10]);       // past that, the right one's shadow
  EXPECT_EQ(At(116, 257),
            scene_.RightSideSprites().poses[8][0]->Row(10)[0]);  // and its figure
  EXPECT_EQ(At(20, 250), leftGoal->Row(44)[20]);      // the goal over the figure
  EXPECT_EQ(At(0, 201), Cached(u"/Data/branka_shadow.png", 0, 1)->Row(0)[0]);
  EXPECT_TRUE(Shows(616, 206, Cached(u"/Data/branka.png")));
}

TEST_F(MatchSceneDrawingTest, RodBarsRepeatTheirRowWithHandlesAtBothEnds) {
  scene_.DrawRodBars(&screen_, 14, 90);
  const KitSurface* bottom = Cached(u"/Data/uchyt_tycky_bottom.png");
  for (const int32_t barX : {38, 140, 242, 344, 446, 548}) {
    SCOPED_TRACE(barX);
    const int32_t x = 14 + barX;
    for (const int32_t row : {100, 300, 90 + 383 - 13}) EXPECT_TRUE(Shows(x - 15, row, &rodBar_));
    EXPECT_EQ(At(x - 15, 90 + 384), 0);
    EXPECT_EQ(At(x - 16, 200), 0);
    EXPECT_TRUE(Shows(x, 90, Cached(u"/Data/uchyt_tycky_top.png")));
    EXPECT_TRUE(Shows(x, 90 + 377, bottom));
  }
}

TEST_F(MatchSceneDrawingTest, BackgroundPiecesAndTexts) {
  KitSurface playfield(&device_);
  FillPattern(playfield, 128, 128, kPlayfield);
  scene_.BuildTableSurface(&playfield);
  EXPECT_EQ(scene_.DrawTable(&screen_, 14, 90), 0);
  EXPECT_EQ(scene_.DrawStadium(&screen_, 0, 0), 0);
  // The right side covers the table's last two columns, the bottom the
  // sides' last rows.
  EXPECT_TRUE(Shows(14, 90, scene_.TableSurface(), 612, 384));
  EXPECT_TRUE(Shows(0, 0, Cached(u"/Data/scoreboard_top.png")));
  EXPECT_TRUE(Shows(0, 90, Cached(u"/Data/stadion_leftside.png")));
  EXPECT_TRUE(Shows(626, 90, Cached(u"/Data/stadion_rightside.png"), 14, 384));
  EXPECT_TRUE(Shows(14, 474, Cached(u"/Data/stadion_bottom.png")));
  // The line shadow's mask is black here: it leaves the table as it was.
  EXPECT_EQ(scene_.DrawLineShadows(&screen_, 14, 90), 0);
  EXPECT_TRUE(Shows(14, 90, scene_.TableSurface(), 612, 384));
  EXPECT_EQ(scene_.DrawTable(nullptr, 14, 90), 1);
  EXPECT_EQ(scene_.DrawStadium(nullptr, 0, 0), 1);
  EXPECT_EQ(scene_.DrawLineShadows(nullptr, 14, 90), 1);
  MatchScene bare(&device_, &pack_);
  EXPECT_EQ(bare.DrawTable(&screen_, 14, 90), 1);
  EXPECT_EQ(bare.DrawStadium(&screen_, 0, 0), 1);

  FillSolid(screen_, 640, 480, 0);
  for (int32_t font = 1; font <= 3; ++font) {
    EXPECT_EQ(scene_.DrawText(u"1*:*0*", &screen_, 100, 20 + 50 * (font - 1), font), 0);
  }
  EXPECT_EQ(scene_.DrawText(u"1*:*0*", &screen_, 100, 200, 4), 1);
  int32_t drawn = 0;
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 640; ++x) drawn += At(x, y) != 0 ? 1 : 0;
  }
  EXPECT_GT(drawn, 0);
  for (int32_t y = 200; y < 480; ++y) {
    for (int32_t x = 0; x < 640; ++x) ASSERT_EQ(At(x, y), 0);
  }
}

}  // namespace
}  // namespace scene_test
