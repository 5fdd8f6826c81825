#pragma once
// The computer opponent: from the ball's position and velocity and its own
// rods it decides each frame the pose of its figures and the move of its rod
// set. Difficulty and the three skill values of its team shape it; random
// choices come from the platform's rand stream.
#include <array>
#include <cstdint>

class ComputerPlayer {
 public:
  // kickActive = 0; seeds rand from the tick count (once, at start-up).
  void Reset();

  void SetDifficulty(int32_t level) { difficulty = level; }
  void SetGoalieSkill(int32_t value) { goalieSkill = value; }
  void SetDefenceSkill(int32_t value) { defenceSkill = value; }
  void SetAttackSkill(int32_t value) { attackSkill = value; }
  void SetBallPosition(int32_t x, int32_t y) {
    ballX = x;
    ballY = y;
  }
  void SetBallVelocity(int32_t vx, int32_t vy) {
    ballVX = vx;
    ballVY = vy;
  }
  void SetRodPositions(int32_t y1, int32_t y2, int32_t y3) { rodY = {y1, y2, y3}; }
  void SetRodSetPosition(int32_t y) { rodY = {y, y, y}; }
  void SetPose(int32_t value) { pose = value; }
  int32_t GetPose() const { return pose; }

  // Moves pose toward target by at most stepLimit and returns it.
  int32_t StepPose(int32_t target, int32_t stepLimit);
  // Decides this frame's pose into pose (in and out).
  void UpdateRotation(int32_t& pose, int32_t humanPlaysLeft);
  // This frame's move of the computer's rod set.
  int32_t UpdateMovement(int32_t humanPlaysLeft);

  int32_t difficulty = 0;  // 1..3
  int32_t goalieSkill = 0;
  int32_t defenceSkill = 0;
  int32_t attackSkill = 0;
  int32_t ballX = 0;  // 1/100 px, as of the end of the last step
  int32_t ballY = 0;
  int32_t ballVX = 0;
  int32_t ballVY = 0;
  std::array<int32_t, 3> rodY{};
  int32_t pose = 0;  // 0..16
  int32_t kickActive = 0;
  int32_t kickSpeed = 0;      // phase advance per frame, 1..8
  int32_t kickPhase = 0;      // 0..32
  int32_t kickDirection = 0;  // 1: the ball was in the upper part when the kick began
};
