#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "match/FootOffsets.h"
#include "match/MatchEngine.h"
#include "match/MatchMath.h"
#include "match/MatchRules.h"

namespace {

using match_math::Sign;

// The push-out leaves the ball centre about this far from the foot centre.
constexpr int32_t kPushDistance = 27;

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

// The foot circle's centre of a figure (figure y = position + 7).
Point FootCentre(int32_t rodX, int32_t figureY, int32_t side, int32_t pose) {
  return {rodX + FootOffsetXTable[side][pose], figureY + FootOffsetYTable[side][pose]};
}

Point BallCentre(int32_t x, int32_t y) {
  return {x / 100 + kBallCentreDX, y / 100 + kBallCentreDY};
}

// The zone of the ball centre around the foot's contact box: -1, 0, +1 for
// left/centre/right and above/middle/below.
int32_t ZoneOf(int32_t value, int32_t low, int32_t high) {
  if (value < low) return -1;
  if (value < high) return 0;
  return 1;
}

}  // namespace

void MatchEngine::CollideBallWithFigure(int32_t lastPose, int32_t lastFigureY, int32_t pose,
                                        int32_t figureY, int32_t rodX, int32_t side) {
  MatchState& s = state_;
  const Point ball = BallCentre(s.ballX, s.ballY);
  const Point lastBall = BallCentre(s.lastBallX, s.lastBallY);
  const Point lastFoot = FootCentre(rodX, lastFigureY, side, lastPose);
  const Point foot = FootCentre(rodX, figureY, side, pose);

  const int32_t dfx = foot.x - lastFoot.x;
  const int32_t dfy = foot.y - lastFoot.y;
  const int32_t dbx = ball.x - lastBall.x;
  const int32_t dby = ball.y - lastBall.y;
  const int32_t n = std::max(match_math::Distance(dfx, dfy), match_math::Distance(dbx, dby));
  // Past 100 px the step is 0 and only the last positions are tested.
  const int32_t step = n == 0 ? 0 : 100 / n;

  // The sweep in hundredths, from the previous frame's positions.
  int32_t fx = lastFoot.x * 100;
  int32_t fy = lastFoot.y * 100;
  int32_t bx = lastBall.x * 100;
  int32_t by = lastBall.y * 100;
  int32_t k = 0;
  bool hit = false;
  for (; k <= n; ++k) {
    if (CirclesOverlap(bx / 100, by / 100, kBallRadius, fx / 100, fy / 100, kFootRadius)) {
      hit = true;
      break;
    }
    fx += dfx * step;
    fy += dfy * step;
    bx += dbx * step;
    by += dby * step;
  }
  if (!hit) return;
  // A figure held fully flat lets the ball pass under it.
  if (pose == lastPose && (pose == 0 || pose == kMaxPose)) return;

  PlayEffect(sound::SoundId::kStrike);
  const int32_t rem = n - k;
  int32_t restX = rem * dbx * step;
  int32_t restY = rem * dby * step;
  const int32_t footRestX = rem * dfx * step;
  const int32_t footRestY = rem * dfy * step;

  const int32_t boxLeft = fx / 100 - 3;
  const int32_t boxRight = fx / 100 + 3;
  const int32_t boxTop = fy / 100 - 3;
  const int32_t boxBottom = fy / 100 + 3;

  // The foot's own motion, taken away or turned where the ball is not in its
  // way or lies still behind it.
  int32_t impulseX = dfx * 100;
  int32_t impulseY = dfy * 100;
  if (Sign(dfx) > 0 && Sign(dbx) < 0 && bx + 15 <= fx) impulseX = 0;
  if (Sign(dfx) < 0 && Sign(dbx) > 0 && bx + 15 > fx) impulseX = 0;
  if (Sign(dfx) > 0 && dbx == 0 && bx <= fx) impulseX = -impulseX;
  if (Sign(dfx) < 0 && dbx == 0 && bx > fx) impulseX = -impulseX;
  if (Sign(dfy) > 0 && dby == 0 && by <= fy) impulseY = -impulseY;
  if (Sign(dfy) < 0 && dby == 0 && by > fy) impulseY = -impulseY;

  // Push the ball out along the line from the foot. Rounding half away from
  // zero (lround) is our choice.
  const int32_t cbx = bx / 100;
  const int32_t cby = by / 100;
  const int32_t cfx = fx / 100;
  const int32_t cfy = fy / 100;
  const float d = static_cast<float>(
      std::sqrt(static_cast<double>(match_math::SquaredLength(cbx - cfx, cby - cfy))));
  if (d > 0.0f && d < static_cast<float>(kPushDistance)) {
    const double q =
        static_cast<double>(static_cast<float>(kPushDistance) - d) / static_cast<double>(d);
    const auto px = static_cast<int32_t>(std::lround(static_cast<double>(cfx - cbx) * q));
    const auto py = static_cast<int32_t>(std::lround(static_cast<double>(cfy - cby) * q));
    bx -= px * 100;
    by -= py * 100;
  }

  const int32_t column = ZoneOf(bx / 100, boxLeft, boxRight);
  const int32_t row = ZoneOf(by / 100, boxTop, boxBottom);
  const int32_t vx = s.ballVX;
  const int32_t vy = s.ballVY;
  const int32_t absRestX = std::abs(restX);
  const int32_t absRestY = std::abs(restY);
  if (column != 0 && row != 0) {
    // A corner: the components change places, so the ball leaves diagonally.
    s.ballVX = column * std::abs(vy) * 90 / 100;
    s.ballVY = row * std::abs(vx) * 90 / 100;
    restX = column * absRestY;
    restY = row * absRestX;
  } else if (column != 0) {
    s.ballVX = column * std::abs(vx) * 90 / 100;
    restX = column * absRestX;
  } else if (row != 0) {
    s.ballVY = row * std::abs(vy) * 90 / 100;
    restY = row * absRestY;
  }

  s.ballVX += impulseX * 80 / 100;
  s.ballVY += impulseY * 80 / 100;
  s.ballX = bx - kBallCentreDX * 100 + restX + footRestX;
  s.ballY = by - kBallCentreDY * 100 + restY + footRestY;
}

bool CirclesOverlap(int32_t x1, int32_t y1, int32_t r1, int32_t x2, int32_t y2, int32_t r2) {
  const int64_t r = int64_t{r1} + r2;
  return r * r >= match_math::SquaredLength(x1 - x2, y1 - y2);
}
