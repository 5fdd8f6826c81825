#include <algorithm>
#include <array>

#include "match/ComputerPlayer.h"
#include "match/MatchMath.h"
#include "match/MatchRules.h"
#include "platform/Rand.h"

namespace {

constexpr int32_t kRestPose = 16;
constexpr int32_t kPoseStep = 2;   // poses per frame toward a target
constexpr int32_t kMiddleY = 160;  // upper and lower half of the table, image y

// Strike x of the goalie, rod 2 and rod 3, compared with the ball image's x + 48.
constexpr std::array<int32_t, 3> kStrikeXLeft = {66, 270, 474};
constexpr std::array<int32_t, 3> kStrikeXRight = {575, 371, 167};

// rand() % level must never divide by zero: the level is held within 1..3.
int32_t PlayableLevel(int32_t difficulty) { return std::clamp(difficulty, 1, 3); }

}  // namespace

int32_t ComputerPlayer::StepPose(int32_t target, int32_t stepLimit) {
  if (pose == target) return pose;
  pose += std::clamp(target - pose, -stepLimit, stepLimit);
  return pose;
}

void ComputerPlayer::UpdateRotation(int32_t& poseOut, int32_t humanPlaysLeft) {
  poseOut = pose;
  const std::array<int32_t, 3>& strikeX = humanPlaysLeft ? kStrikeXRight : kStrikeXLeft;
  const int32_t bx = ballX / 100 + 48;
  const int32_t by = ballY / 100 + 23;
  struct Figure {
    int32_t rod;
    int32_t y;
  };
  const std::array<Figure, 5> figures = {
      {{0, rodY[0]},
       {1, rodY[1] - kDefenceHalfSpacing},
       {1, rodY[1] + kDefenceHalfSpacing},
       {2, rodY[2] - kAttackHalfSpacing},
       {2, rodY[2] + kAttackHalfSpacing}}};
  const int32_t speed = match_math::Distance(ballVX, ballVY);
  const int64_t reach = (int64_t{speed} + 100) * 15 / 100;
  const bool inReach = std::any_of(figures.begin(), figures.end(), [&](const Figure& f) {
    return match_math::Distance(strikeX[f.rod] - bx, f.y - by) <= reach;
  });
  const int32_t direction = ballY / 100 < kMiddleY ? 1 : 0;

  if (inReach) {
    if (!kickActive) {
      kickActive = 1;
      kickSpeed = std::clamp(2 + platform::Rand() % PlayableLevel(difficulty), 1, 8);
      kickPhase = 0;
      kickDirection = direction;
    }
  } else if (pose != kRestPose && !kickActive) {
    poseOut = StepPose(kRestPose, kPoseStep);
  }
  // A ball with no x motion would wait forever: kick it anyway.
  if (ballVX == 0 && !kickActive) {
    kickActive = 1;
    kickSpeed = std::max(platform::Rand() % 8, 1);
    kickPhase = 0;
    kickDirection = direction;
  }
  if (kickActive) {
    // The figures swing from rest toward pose 0 and back while the phase runs 0..32.
    kickPhase += kickSpeed;
    if (kickPhase <= 16) {
      poseOut = StepPose(16 - kickPhase, kPoseStep);
    } else {
      if (kickPhase > 32) {
        kickPhase = 32;
        kickActive = 0;
      }
      poseOut = StepPose(kickPhase - 16, kPoseStep);
    }
  }
}

int32_t ComputerPlayer::UpdateMovement(int32_t humanPlaysLeft) {
  int32_t y = ballY / 100;
  const bool upper = y < kMiddleY;
  // The rod whose region holds the ball, measured at the ball's edge toward
  // the computer's own goal.
  int32_t rod = 2;
  bool nearGoal = false;
  if (humanPlaysLeft) {
    const int32_t e = ballX / 100 + 48;
    rod = e > 450 ? 0 : (e > 316 ? 1 : 2);
    nearGoal = rod == 0 && e < 500;
  } else {
    const int32_t e = ballX / 100 + 18;
    rod = e < 171 ? 0 : (e < 315 ? 1 : 2);
    nearGoal = rod == 0 && e > 121;
  }
  const std::array<int32_t, 3> skills = {goalieSkill, defenceSkill, attackSkill};
  const std::array<int32_t, 3> spacing = {0, kDefenceHalfSpacing, kAttackHalfSpacing};
  const int32_t figure = rodY[rod] + (upper ? -spacing[rod] : spacing[rod]);
  // In front of its own goal the goalie keeps to the mouth.
  if (nearGoal) y = std::clamp(y, 125, 260);

  int32_t swing = 0;
  if (kickActive) {
    if (kickPhase < 8) {
      swing = 6 * kickPhase;
    } else if (kickPhase < 16) {
      swing = 6 * (16 - kickPhase);
    }
    if (kickDirection == 0) swing = -swing;
  }
  const int32_t target = y + swing;

  // Skills of 4 and above count as 3; the divisor is taken in 64 bits so a
  // skill read from a team file can neither divide by zero nor overflow.
  const int64_t skill = std::min(skills[rod], 3);
  const auto limit =
      static_cast<int32_t>(int64_t{PlayableLevel(difficulty)} * 10 / (4 - skill) + 4);
  return std::clamp(target - figure, -limit, limit);
}
