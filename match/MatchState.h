#pragma once
// Everything that describes the running match: rods, ball, scores, team codes
// and names, periods, message counters, the READY countdown and the clock's
// stamps. One lives in the application for the whole run; every field that
// matters is set again by each match start.
#include <array>
#include <cstdint>

// One table side's rods and figures at the end of the previous frame; the
// collision sweeps of the next frame start from here.
struct SideSnapshot {
  std::array<int32_t, 3> rodPose{};  // rods 1..3, poses 0..16
  // goalie, rod 2 upper and lower, rod 3 upper and lower (after blocking)
  std::array<int32_t, 5> figureY{};
};

// A system-time stamp: FILETIME milliseconds (see platform::Clock). The clock
// works in whole milliseconds, as the system time's fields do.
using MatchStamp = uint64_t;

// The live controls the application derives from the stored options.
struct MatchControls {
  int32_t rotationDivisor = 18;  // 48..3
  int32_t movementDivisor = 8;   // 16..1
  int32_t invertRotation = 0;    // 0 or 1
};

struct MatchState {
  static constexpr int32_t kCodeLength = 6;   // "A*B*C" and the terminator
  static constexpr int32_t kNameLength = 128;  // 64 characters, spaced

  int32_t dragAnchorX = 0;
  int32_t dragAnchorY = 0;
  int32_t humanRodSet = 0;     // 0..340
  int32_t computerRodSet = 0;  // 0..340
  int32_t leftRodSet = 0;      // this frame's rod sets by table side
  int32_t rightRodSet = 0;
  int32_t upKeyHeld = 0;
  int32_t downKeyHeld = 0;
  int32_t rotateRightKeyHeld = 0;
  int32_t rotateLeftKeyHeld = 0;
  SideSnapshot lastLeft;
  SideSnapshot lastRight;
  int32_t lastBallX = 0;  // 1/100 px
  int32_t lastBallY = 0;
  int32_t ballX = 0;  // 1/100 px, top-left corner of the ball image
  int32_t ballY = 0;
  int32_t ballVX = 0;  // 1/100 px per frame
  int32_t ballVY = 0;
  int32_t humanScore = 0;
  int32_t computerScore = 0;
  std::array<char16_t, kCodeLength> leftTeamCode{};  // exchanged at half time
  std::array<char16_t, kCodeLength> rightTeamCode{};
  std::array<char16_t, kNameLength> firstTeamName{};  // stays with its team
  std::array<char16_t, kNameLength> secondTeamName{};
  int32_t tableFriction = 0;  // percent of the velocity kept per frame
  int32_t tableSpeed = 0;     // percent applied to the speed cap
  int32_t matchMinutes = 0;
  int32_t matchSeconds = 0;
  int32_t halfMinutes = 0;
  int32_t halfSeconds = 0;
  int32_t difficultyLevel = 0;  // 1..3, the player's option + 1
  int32_t lengthOption = 0;     // 0..2
  int32_t celebration = 0;
  int32_t celebrationFrames = 0;
  int32_t ballInPlay = 0;
  int32_t secondHalf = 0;
  int32_t humanPlaysLeft = 0;
  int32_t halfTimeMessage = 0;
  int32_t halfTimeTap = 0;
  int32_t halfTimeFrames = 0;
  int32_t fullTimeMessage = 0;
  int32_t fullTimeTap = 0;
  int32_t fullTimeFrames = 0;
  int32_t overtime = 0;
  int32_t overtimeNotice = 0;
  int32_t overtimeTap = 0;
  int32_t overtimeFrames = 0;
  int32_t paused = 0;
  MatchStamp matchStart = 0;  // moved on by every interruption
  MatchStamp pauseStamp = 0;
  MatchStamp goalStamp = 0;
  MatchStamp halfEndStamp = 0;
  MatchStamp resumeStamp = 0;
  MatchStamp matchRequestStamp = 0;
  int32_t championshipMatch = 0;
  int32_t readyCountdown = 0;  // frames left, 30 at its start
  int32_t readyFinished = 0;
};
