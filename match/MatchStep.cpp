#include <algorithm>
#include <array>
#include <cstdlib>

#include "kit/AppConfig.h"
#include "match/ComputerPlayer.h"
#include "match/FootOffsets.h"
#include "match/MatchEngine.h"
#include "match/MatchMath.h"
#include "match/MatchRules.h"
#include "match/MatchScene.h"

namespace {

constexpr int32_t kCelebrationFrames = 40;

// Table walls and goal mouths, in table pixels.
constexpr int32_t kTableRight = 612;
constexpr int32_t kTableBottom = 380;
constexpr int32_t kMouthTop = 125;
constexpr int32_t kMouthBottom = 260;
constexpr int32_t kWallBounce = 85;  // percent kept off a wall

// Rod x of goalie, rod 2 and rod 3 by side.
constexpr std::array<std::array<int32_t, 3>, 2> kRodX = {kLeftRodX, kRightRodX};

// Figure positions of one side: goalie, rod 2 upper and lower, rod 3 upper
// and lower.
using FigurePositions = std::array<int32_t, 5>;

FigurePositions FiguresAround(int32_t rodSet) {
  FigurePositions figures{rodSet, rodSet - kDefenceHalfSpacing, rodSet + kDefenceHalfSpacing,
                          rodSet - kAttackHalfSpacing, rodSet + kAttackHalfSpacing};
  ShiftRodPair(figures[1], figures[2]);
  ShiftRodPair(figures[3], figures[4]);
  return figures;
}

int32_t RodPose(const MatchScene& scene, int32_t side, int32_t rod) {
  return side == 0 ? scene.GetLeftRodPose(rod) : scene.GetRightRodPose(rod);
}

// The held keys move and turn the human's rods, in play or not.
void MoveHumanRodsFromKeys(MatchState& state, MatchScene& scene, const MatchControls& controls) {
  const int32_t move = controls.movementDivisor > 0 ? 32 / controls.movementDivisor : 0;
  if (state.upKeyHeld != 0) state.humanRodSet = std::max(0, state.humanRodSet - move);
  if (state.downKeyHeld != 0) state.humanRodSet = std::min(kRodSetMax, state.humanRodSet + move);

  // Poses per frame: 0 for the slow rotation options, up to 8 for the fastest.
  const int32_t third = controls.rotationDivisor / 3;
  const int32_t turn = third > 0 ? 8 / third : 0;
  const bool humanLeft = state.humanPlaysLeft != 0;
  if (state.rotateRightKeyHeld != 0) {
    if (humanLeft) {
      scene.RotateLeftForward(turn);
    } else {
      scene.RotateRightBack(turn);
    }
  }
  if (state.rotateLeftKeyHeld != 0) {
    if (humanLeft) {
      scene.RotateLeftBack(turn);
    } else {
      scene.RotateRightForward(turn);
    }
  }
}

// The fastest the ball may go, in hundredths of a pixel per frame, at the
// player's level on a table of that speed (percent).
int64_t SpeedCap(int32_t difficultyLevel, int32_t tableSpeed) {
  return int64_t{(100 - 20 * (3 - difficultyLevel)) * 7500 / 100} * tableSpeed / 100;
}

// The speed cap of the player's level and the table, then the table's
// friction, then the motion.
void MoveBall(MatchState& state) {
  const int32_t speed = match_math::Distance(state.ballVX, state.ballVY);
  const int64_t cap = SpeedCap(state.difficultyLevel, state.tableSpeed);
  if (speed > cap) {
    const float factor = static_cast<float>(cap) / static_cast<float>(speed);
    state.ballVX = static_cast<int32_t>(static_cast<float>(state.ballVX) * factor);
    state.ballVY = static_cast<int32_t>(static_cast<float>(state.ballVY) * factor);
  }
  // In 64 bits: a friction above 100 may be any the cap holds.
  state.ballVX = static_cast<int32_t>(int64_t{state.ballVX} * state.tableFriction / 100);
  state.ballVY = static_cast<int32_t>(int64_t{state.ballVY} * state.tableFriction / 100);
  state.ballX += state.ballVX;
  state.ballY += state.ballVY;
}

int32_t CentreX(const MatchState& state) { return state.ballX / 100 + kBallCentreDX; }
int32_t CentreY(const MatchState& state) { return state.ballY / 100 + kBallCentreDY; }

void SetSideRodSets(MatchState& state) {
  const bool humanLeft = state.humanPlaysLeft != 0;
  state.leftRodSet = humanLeft ? state.humanRodSet : state.computerRodSet;
  state.rightRodSet = humanLeft ? state.computerRodSet : state.humanRodSet;
}

// A pair in front of a ball pinned at the top or bottom wall may not pass it.
void BlockPair(int32_t& upper, int32_t& lower, int32_t spacing, int32_t topLimit,
               int32_t bottomLimit) {
  if (upper < topLimit) {
    upper = topLimit;
    lower = topLimit + spacing;
  }
  if (lower > bottomLimit) {
    upper = bottomLimit - spacing;
    lower = bottomLimit;
  }
}

// What the next frame's collision sweeps start from.
void TakeSnapshots(MatchState& state, const MatchScene& scene, const FigurePositions& left,
                   const FigurePositions& right) {
  for (int32_t rod = 1; rod <= 3; ++rod) {
    state.lastLeft.rodPose[static_cast<std::size_t>(rod - 1)] = scene.GetLeftRodPose(rod);
    state.lastRight.rodPose[static_cast<std::size_t>(rod - 1)] = scene.GetRightRodPose(rod);
  }
  std::copy(left.begin(), left.end(), state.lastLeft.figureY.begin());
  std::copy(right.begin(), right.end(), state.lastRight.figureY.begin());
  state.lastBallX = state.ballX;
  state.lastBallY = state.ballY;
}

}  // namespace

bool IsPlayableTable(int32_t friction, int32_t speed, int32_t difficultyLevel) {
  // Below 0 the cap scales a ball at rest by cap / 0: no number.
  if (speed < 0) return false;
  // Keeping at most the whole velocity never speeds the ball up.
  const int64_t kept = std::abs(int64_t{friction});
  if (kept <= 100) return true;
  // Else the ball gains speed every frame and only the cap holds it: no
  // component leaves the cap faster than the cap, and the friction's share
  // of that must leave room for a wall's or a hit's share in 32 bits.
  return SpeedCap(difficultyLevel, speed) <= int64_t{kMaxBallVelocity} * 100 / kept;
}

void MatchEngine::StepMatch() {
  MatchState& s = state_;
  MoveHumanRodsFromKeys(s, scene_, controls_);

  if (s.celebration != 0) {
    if (s.celebrationFrames < kCelebrationFrames) {
      ++s.celebrationFrames;
    } else {
      s.celebration = 0;
      if (s.fullTimeMessage == 0 && s.halfTimeMessage == 0) s.ballInPlay = 1;
      CentreBall();
      ShiftMatchClock(s.goalStamp);
    }
  }

  int32_t pose = computer_.GetPose();
  int32_t move = 0;
  if (s.ballInPlay != 0) {
    computer_.UpdateRotation(pose, s.humanPlaysLeft);
    move = computer_.UpdateMovement(s.humanPlaysLeft);
  }
  s.computerRodSet = std::clamp(s.computerRodSet + move, 0, kRodSetMax);
  if (s.humanPlaysLeft != 0) {
    scene_.SetRightPose(pose);
  } else {
    scene_.SetLeftPose(pose);
  }
  computer_.SetPose(pose);

  MoveBall(s);
  BounceOffWalls();
  SetSideRodSets(s);
  FigurePositions left = FiguresAround(s.leftRodSet);
  FigurePositions right = FiguresAround(s.rightRodSet);

  if (s.ballInPlay != 0) {
    // Goalie, rod 2 upper and lower, rod 3 upper and lower; left side first.
    constexpr std::array<int32_t, 5> kRodOfFigure = {1, 2, 2, 3, 3};
    for (int32_t side = 0; side < 2; ++side) {
      const FigurePositions& figures = side == 0 ? left : right;
      const SideSnapshot& last = side == 0 ? s.lastLeft : s.lastRight;
      for (std::size_t i = 0; i < figures.size(); ++i) {
        const int32_t rod = kRodOfFigure[i];
        const auto rodIndex = static_cast<std::size_t>(rod - 1);
        CollideBallWithFigure(last.rodPose[rodIndex], last.figureY[i] + kFigureTop,
                              RodPose(scene_, side, rod), figures[i] + kFigureTop,
                              kRodX[static_cast<std::size_t>(side)][rodIndex], side);
      }
    }
  }

  const WallLimits limits = HoldInsideWalls();

  // The human's figures in front of a ball pinned at a wall stay clear of it.
  const int32_t humanSide = s.humanPlaysLeft != 0 ? 0 : 1;
  FigurePositions& human = humanSide == 0 ? left : right;
  const int32_t cx = CentreX(s);
  for (int32_t rod = 1; rod <= 3; ++rod) {
    const int32_t footX =
        kRodX[static_cast<std::size_t>(humanSide)][static_cast<std::size_t>(rod - 1)] +
        FootOffsetXTable[humanSide][RodPose(scene_, humanSide, rod)];
    if (cx < footX - kFootRadius || cx > footX + kFootRadius) continue;
    if (rod == 1) {
      human[0] = std::min(std::max(human[0], limits.top), limits.bottom);
    } else if (rod == 2) {
      BlockPair(human[1], human[2], 2 * kDefenceHalfSpacing, limits.top, limits.bottom);
    } else {
      BlockPair(human[3], human[4], 2 * kAttackHalfSpacing, limits.top, limits.bottom);
    }
  }

  computer_.SetBallPosition(s.ballX, s.ballY);
  computer_.SetBallVelocity(s.ballVX, s.ballVY);
  computer_.SetRodSetPosition(s.computerRodSet);
  TakeSnapshots(s, scene_, left, right);
}

void MatchEngine::BounceOffWalls() {
  MatchState& s = state_;
  // Taken once: the checks below all see the ball as the motion left it.
  const int32_t cx = CentreX(s);
  const int32_t cy = CentreY(s);
  const int32_t left = cx - kBallRadius;
  const int32_t right = cx + kBallRadius;
  const int32_t top = cy - kBallRadius;
  const int32_t bottom = cy + kBallRadius;
  const bool inMouth = top >= kMouthTop && bottom <= kMouthBottom;
  const bool celebrating = s.celebration != 0;
  const bool humanLeft = s.humanPlaysLeft != 0;

  // After a goal the ball rolls on inside the goal, held within the mouth.
  const auto holdInGoal = [&] {
    if (top <= kMouthTop) {
      s.ballY += (kMouthTop - top) * 100;
      s.ballVY = -s.ballVY;
    }
    if (bottom >= kMouthBottom) {
      s.ballY += (kMouthBottom - bottom) * 100;
      s.ballVY = -s.ballVY;
    }
  };
  const auto stop = [&] {
    s.ballVX = 0;
    s.ballVY = 0;
  };

  if (left <= 0) {
    if (celebrating) holdInGoal();
    if (inMouth) {
      if (cx <= 0 && !celebrating) ScoreGoal(humanLeft ? 1 : 2);
      if (kTableOriginX + right <= 0) stop();
    } else if (!celebrating) {
      s.ballX += std::abs(left) * 100;
      s.ballVX = std::abs(s.ballVX) * kWallBounce / 100;
      s.ballVY = s.ballVY * kWallBounce / 100;
    }
  }
  if (right >= kTableRight) {
    if (celebrating) holdInGoal();
    if (inMouth) {
      if (cx >= kTableRight && !celebrating) ScoreGoal(humanLeft ? 2 : 1);
      if (kTableOriginX + left >= kScreenWidth) stop();
    } else if (!celebrating) {
      s.ballX -= (right - kTableRight) * 100;
      s.ballVX = (-s.ballVX) * kWallBounce / 100;
      s.ballVY = s.ballVY * kWallBounce / 100;
    }
  }
  if (top <= 0) {
    s.ballY += std::abs(top) * 100;
    s.ballVY = std::abs(s.ballVY) * kWallBounce / 100;
    s.ballVX = s.ballVX * kWallBounce / 100;
  }
  if (bottom >= kTableBottom) {
    s.ballY -= (bottom - kTableBottom) * 100;
    s.ballVY = (-s.ballVY) * kWallBounce / 100;
    s.ballVX = s.ballVX * kWallBounce / 100;
  }
}

MatchEngine::WallLimits MatchEngine::HoldInsideWalls() {
  MatchState& s = state_;
  // The centre is held within x 15..597 (set back to 596) and y 15..365;
  // velocities change only by the stop in a goal.
  WallLimits limits{0, kTableBottom};
  int32_t cx = CentreX(s);
  int32_t cy = CentreY(s);
  constexpr int32_t kInner = kBallRadius;
  constexpr int32_t kInnerBottom = kTableBottom - kBallRadius;
  constexpr int32_t kInnerRight = kTableRight - kBallRadius;
  if (cy <= kInner) {
    if (cy < kInner) {
      s.ballY -= (cy - kInner) * 100;
      cy = CentreY(s);
    }
    limits.top = cy + 17;
  }
  if (cy >= kInnerBottom) {
    if (cy > kInnerBottom) {
      s.ballY -= (cy - kInnerBottom) * 100;
      cy = CentreY(s);
    }
    limits.bottom = cy - 17;
  }
  const bool inMouth = cy - kBallRadius >= kMouthTop && cy + kBallRadius <= kMouthBottom;
  const bool humanLeft = s.humanPlaysLeft != 0;
  if (s.celebration == 0 && cx <= kInner) {
    if (inMouth) {
      if (cx <= 0) ScoreGoal(humanLeft ? 1 : 2);
      if (cx + 29 <= 0) s.ballVX = s.ballVY = 0;
    } else if (cx < kInner) {
      s.ballX -= (cx - kInner) * 100;
      cx = CentreX(s);
    }
  }
  if (s.celebration == 0 && cx >= kInnerRight) {
    if (inMouth) {
      if (cx >= kTableRight) ScoreGoal(humanLeft ? 2 : 1);
      if (cx - 1 >= kScreenWidth) s.ballVX = s.ballVY = 0;
    } else if (cx > kInnerRight) {
      s.ballX -= (cx - (kInnerRight - 1)) * 100;
    }
  }
  return limits;
}

void MatchEngine::ScoreGoal(int32_t kind) {
  MatchState& s = state_;
  if (s.ballInPlay != 1) return;
  s.goalStamp = MatchNow();
  s.celebration = 1;
  s.celebrationFrames = 0;
  s.ballInPlay = 0;
  if (kind == 1) {
    ++s.computerScore;
  } else if (kind == 2) {
    ++s.humanScore;
  }
  PlayEffect(sound::SoundId::kReferee);
  PlayEffect(sound::SoundId::kGoal);
}
