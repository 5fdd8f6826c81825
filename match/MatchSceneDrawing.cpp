// Drawing of the match screen: the background once per match, then every
// frame the ball, rod bars, both teams with their shadows and the goals.
#include "kit/AppConfig.h"
#include "match/MatchRules.h"
#include "match/MatchScene.h"

namespace {

// Blits the scene's pictures onto a surface the caller passes in. The table, line shadows and
// stadium report a missing picture, while the ball, rods, teams and goals skip it and return 0. A
// team call first steps its side's pose state, then turns rod positions into five figure
// positions, which pass through DrawSide and the side's figure call to DrawFigure. A team call is
// therefore also one animation step, and calling it twice in a frame would run that side's kick or
// shot at double speed.
constexpr int32_t kBallWidth = 50;
constexpr int32_t kBallHeight = 49;
constexpr int32_t kRodLength = 384;
constexpr int32_t kBarImageOffset = 15;   // the bar image lies left of the handles
// The bottom handle starts 7 rows before the end of the 384-row rod, so it overlaps the bar.
constexpr int32_t kBottomHandleY = 377;
// Rod x of the bars in drawing order.
constexpr std::array<int32_t, 6> kRodBarX{38, 242, 446, 548, 344, 140};

// Colour and mask count only together; a half-loaded pair is treated as missing.
bool HasPair(const ScenePair& pair) { return pair[0] != nullptr && pair[1] != nullptr; }

// Whole masked blit of a pair; a missing picture draws nothing.
void BlitPair(KitSurface* destination, int32_t x, int32_t y, const ScenePair& pair,
              const KitRect* rect = nullptr) {
  if (!HasPair(pair)) return;
  // The same rectangle cuts colour and mask, which keeps them aligned. The destination is not
  // checked here, so callers must rule out null first.
  destination->BlitWithMask(x, y, pair[0], rect, pair[1], rect, blit_flag::kNone);
}

}  // namespace

// Each correction moves the other figure before its own value is overwritten. With rod set 50, rod
// 2 starts at -36 and 136 and becomes 0 and 172; with 300, 214 and 386 become 168 and 340. The
// spacings in use, 172 and 126, fit inside 340, so one correction cannot trigger the other.
void ShiftRodPair(int32_t& upper, int32_t& lower) {
  if (upper < 0) {
    lower -= upper;
    upper = 0;
  }
  if (lower > kRodSetMax) {
    upper += kRodSetMax - lower;
    lower = kRodSetMax;
  }
}

int32_t MatchScene::DrawTable(KitSurface* destination, int32_t x, int32_t y) {
  // There is no table surface until BuildTableSurface has run once.
  if (destination == nullptr || !table_) return 1;
  return destination->Blit(x, y, table_.get(), nullptr, blit_flag::kNone);
}

int32_t MatchScene::DrawLineShadows(KitSurface* destination, int32_t x, int32_t y) {
  if (destination == nullptr || !HasPair(lineShadow_)) return 1;
  return destination->BlitWithMask(x, y, lineShadow_[0], nullptr, lineShadow_[1], nullptr,
                                   blit_flag::kNone);
}

int32_t MatchScene::DrawStadium(KitSurface* destination, int32_t x, int32_t y) {
  // All four pictures are checked before the first blit, so a missing one leaves the destination
  // untouched.
  if (destination == nullptr || scoreboard_ == nullptr || stadiumLeft_ == nullptr ||
      stadiumRight_ == nullptr || stadiumBottom_ == nullptr) {
    return 1;
  }
  int32_t result = 0;
  const auto blit = [&](int32_t atX, int32_t atY, const KitSurface* image) {
    // A failed blit is remembered but does not stop the remaining ones.
    if (const KitResult r = destination->Blit(atX, atY, image, nullptr, blit_flag::kNone);
        r != kKitOk) {
      result = r;
    }
  };
  blit(x, y, scoreboard_);
  // The borders frame the table: left and right of it, and under it.
  blit(x, y + kTableOriginY, stadiumLeft_);
  blit(x + kScreenWidth - kTableOriginX, y + kTableOriginY, stadiumRight_);
  // With y 0 the bottom border starts at row 474, which is 90 + 384, directly under the table.
  blit(x + kTableOriginX, y + kTableOriginY + kTableHeight, stadiumBottom_);
  return result;
}

int32_t MatchScene::DrawBall(KitSurface* destination, int32_t x, int32_t y, int32_t ballX,
                             int32_t ballY) {
  if (destination == nullptr) return 0;
  int32_t screenX = x + ballX;
  int32_t screenY = y + ballY;
  // Only the part of the ball that lies on the screen is drawn; a ball
  // wholly off it gives an empty rectangle, which the blit refuses.
  KitRect rect{0, 0, kBallWidth, kBallHeight};
  // Cutting the left side also moves the drawing position to the edge: at -10 the rectangle starts
  // at column 10 and the remaining 40 columns are drawn at 0.
  if (screenX < 0) {
    rect.left = -screenX;
    screenX = 0;
  }
  // The right cut needs no move, only a shorter rectangle: a ball starting 30 pixels before the
  // right edge keeps columns 0 to 29.
  if (x + ballX > kScreenWidth - kBallWidth) rect.right = kScreenWidth - (x + ballX);
  if (screenY < 0) {
    rect.top = -screenY;
    screenY = 0;
  }
  if (y + ballY > kScreenHeight - kBallHeight) rect.bottom = kScreenHeight - (y + ballY);
  BlitPair(destination, screenX, screenY, ball_, &rect);
  return 0;
}

int32_t MatchScene::DrawRodBars(KitSurface* destination, int32_t x, int32_t y) {
  // The bars stand 37 pixels right of the left side's figure x and 38 right of the right side's,
  // for example 205 and 242, or 306 and 344. A change to the rod x tables must be followed here.
  for (const int32_t barX : kRodBarX) DrawRodBar(destination, x + barX, y);
  return 0;
}

int32_t MatchScene::DrawRodBar(KitSurface* destination, int32_t barX, int32_t y) {
  if (destination == nullptr) return 0;
  // The bar picture is one row high: repeated, it becomes the rod.
  if (HasPair(rodBar_)) {
    for (int32_t i = 0; i < kRodLength; ++i) {
      destination->BlitWithMask(barX - kBarImageOffset, y + i, rodBar_[0], nullptr, rodBar_[1],
                                nullptr, blit_flag::kNone);
    }
  }
  // Handles come after the bar so that they cover its ends, and they are drawn even when the bar
  // picture is missing.
  BlitPair(destination, barX, y, handleTop_);
  BlitPair(destination, barX, y + kBottomHandleY, handleBottom_);
  return 0;
}

// One rod-set value places all five figures. At 170 the goalie stands at 170, rod 2 at 84 and 256,
// rod 3 at 107 and 233. The goalie's value is used unshifted, so the caller must keep it within
// 0..340.
int32_t MatchScene::DrawRightTeam(KitSurface* destination, int32_t x, int32_t y, int32_t rodSet) {
  StepRightAnimation();
  if (destination == nullptr) return 0;
  const int32_t top = y + kFigureTop;
  int32_t upper2 = rodSet - kDefenceHalfSpacing;
  int32_t lower2 = rodSet + kDefenceHalfSpacing;
  ShiftRodPair(upper2, lower2);
  int32_t upper3 = rodSet - kAttackHalfSpacing;
  int32_t lower3 = rodSet + kAttackHalfSpacing;
  ShiftRodPair(upper3, lower3);
  DrawSide(destination, false, {x + kRightRodX[0], x + kRightRodX[1], x + kRightRodX[2]},
           {top + rodSet, top + upper2, top + lower2, top + upper3, top + lower3});
  return 0;
}

// Unlike the right team, the three rods are placed separately. An upper2 of 200 gives a lower
// figure at 372, so the pair is shifted to 168 and 340. The parameters are copies, so the shift
// does not reach the caller's positions.
int32_t MatchScene::DrawLeftTeam(KitSurface* destination, int32_t x, int32_t y, int32_t goalie,
                                 int32_t upper2, int32_t upper3) {
  StepLeftAnimation();
  if (destination == nullptr) return 0;
  const int32_t top = y + kFigureTop;
  int32_t lower2 = upper2 + 2 * kDefenceHalfSpacing;
  ShiftRodPair(upper2, lower2);
  int32_t lower3 = upper3 + 2 * kAttackHalfSpacing;
  ShiftRodPair(upper3, lower3);
  DrawSide(destination, true, {x + kLeftRodX[0], x + kLeftRodX[1], x + kLeftRodX[2]},
           {top + goalie, top + upper2, top + lower2, top + upper3, top + lower3});
  return 0;
}

void MatchScene::DrawSide(KitSurface* destination, bool left, const std::array<int32_t, 3>& rodX,
                          const std::array<int32_t, 5>& figureY) {
  // The side selects both the pose state read here and the sprites used below; the two figures of
  // a pair share their rod's x and pose.
  const SidePoseState& pose = left ? leftPose_ : rightPose_;
  const auto figure = [&](int32_t atX, int32_t atY, int32_t rodPose) {
    if (left) {
      DrawLeftFigure(destination, atX, atY, rodPose);
    } else {
      DrawRightFigure(destination, atX, atY, rodPose);
    }
  };
  figure(rodX[0], figureY[0], pose.rod1Pose);
  figure(rodX[1], figureY[1], pose.rod2Pose);
  figure(rodX[1], figureY[2], pose.rod2Pose);
  figure(rodX[2], figureY[3], pose.rod3Pose);
  figure(rodX[2], figureY[4], pose.rod3Pose);
}

void MatchScene::DrawFigure(KitSurface* destination, int32_t x, int32_t y, const ScenePair& figure,
                            const ScenePair& shadow) {
  // The shadow is cut so that it ends at the screen's last row.
  const int32_t shadowY = y - kShadowOffsetY;
  // A shadow starting 20 rows above the screen's bottom edge is cut to a height of 20.
  const int32_t height =
      shadowY + kShadowHeight < kScreenHeight ? kShadowHeight : kScreenHeight - shadowY;
  const KitRect shadowRect{0, 0, kShadowWidth, height};
  // The shadow goes first so that its own figure covers it.
  BlitPair(destination, x - kShadowOffsetX, shadowY, shadow, &shadowRect);
  BlitPair(destination, x, y, figure);
}

int32_t MatchScene::DrawLeftFigure(KitSurface* destination, int32_t x, int32_t y, int32_t pose) {
  if (destination == nullptr || pose < 0 || pose >= kPoseCount) return 0;
  // The sprites change sides at half time, but the shadows belong to the table side and stay.
  DrawFigure(destination, x, y, leftSide_.poses[pose], leftShadows_[pose]);
  return 0;
}

int32_t MatchScene::DrawRightFigure(KitSurface* destination, int32_t x, int32_t y, int32_t pose) {
  if (destination == nullptr || pose < 0 || pose >= kPoseCount) return 0;
  DrawFigure(destination, x, y, rightSide_.poses[pose], rightShadows_[pose]);
  return 0;
}

int32_t MatchScene::DrawGoals(KitSurface* destination, int32_t x, int32_t y) {
  if (destination == nullptr) return 0;
  // Shadows go under their goals and start 5 rows higher.
  BlitPair(destination, x, y + 201, leftGoalShadow_);
  BlitPair(destination, x, y + 206, leftGoal_);
  BlitPair(destination, x + 616, y + 201, rightGoalShadow_);
  BlitPair(destination, x + 616, y + 206, rightGoal_);
  return 0;
}

int32_t MatchScene::DrawText(std::u16string_view text, KitSurface* destination, int32_t x,
                             int32_t y, int32_t font) {
  // Font gives null for a number outside 1..3, and also before LoadMatchFonts has created the font
  // objects.
  const KitFont* kitFont = Font(font);
  if (destination == nullptr || kitFont == nullptr) return 1;
  return destination->DrawText(x, y, text, kitFont, 0, blit_flag::kNone);
}
