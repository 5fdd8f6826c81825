#pragma once
// One table side's figure pose and its canned movements: a kick (nine frames
// through upright, settling at 8) and a shot (five frames to the far side and
// back). Every writer sets the side pose and the three rod poses together.
#include <array>
#include <cstdint>

#include "match/MatchRules.h"

struct SidePoseState {
  static constexpr int32_t kKickSteps = 9;
  static constexpr int32_t kShotSteps = 5;

  int32_t sidePose = kUprightPose;
  int32_t rod1Pose = kUprightPose;
  int32_t rod2Pose = kUprightPose;
  int32_t rod3Pose = kUprightPose;
  int32_t kickActive = 0;
  int32_t kickStep = 0;   // 0..8 while active
  int32_t startPose = 0;  // side pose when the running kick or shot began
  int32_t shotActive = 0;
  int32_t shotStep = 0;  // 0..4 while active

  // The side pose and the three rod poses become pose; a running movement
  // goes on (its next step overwrites the pose).
  void SetPose(int32_t pose);
  // Rod 1, 2 or 3; 0 for any other number.
  int32_t RodPose(int32_t rod) const;
  // Upright: stops a kick. During a shot: nothing. Else a kick from the pose.
  void StartKick();
  void CancelMoves();
  // Ignored during a shot; stops a kick. Any pose may start one.
  void StartShot();
  // Refused during a shot; stops a kick and clamps to 0..16.
  void RotateBack(int32_t n);
  void RotateForward(int32_t n);
  // One frame of the running kick, then of the running shot.
  void Step();
};

// Row: the start pose; column: the kick step.
inline constexpr std::array<std::array<int32_t, SidePoseState::kKickSteps>,
                                      kPoseCount> KickPoseTable{{
    {0, 2, 5, 8, 10, 11, 10, 9, 8},
    {1, 3, 6, 8, 10, 11, 10, 9, 8},
    {2, 4, 7, 9, 10, 11, 10, 9, 8},
    {3, 5, 8, 9, 10, 9, 8, 8, 8},
    {4, 6, 8, 9, 8, 8, 8, 8, 8},
    {5, 6, 7, 8, 8, 8, 8, 8, 8},
    {6, 7, 8, 8, 8, 8, 8, 8, 8},
    {7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8},
    {9, 8, 8, 8, 8, 8, 8, 8, 8},
    {10, 9, 8, 8, 8, 8, 8, 8, 8},
    {11, 10, 9, 8, 8, 8, 8, 8, 8},
    {12, 10, 8, 7, 8, 8, 8, 8, 8},
    {13, 11, 8, 7, 6, 7, 8, 8, 8},
    {14, 12, 9, 8, 6, 5, 6, 7, 8},
    {15, 13, 10, 8, 6, 5, 6, 7, 8},
    {16, 14, 11, 8, 6, 5, 6, 7, 8},
}};

// Row: the start pose; column: the shot step.
inline constexpr std::array<std::array<int32_t, SidePoseState::kShotSteps>,
                                      kPoseCount> ShotPoseTable{{
    {5, 8, 15, 10, 8},
    {5, 8, 15, 10, 8},
    {6, 8, 16, 11, 8},
    {6, 8, 16, 11, 8},
    {8, 16, 11, 8, 8},
    {8, 16, 11, 8, 8},
    {8, 16, 11, 8, 8},
    {12, 16, 10, 8, 8},
    {12, 16, 10, 8, 8},
    {12, 16, 10, 8, 8},
    {8, 12, 16, 10, 8},
    {8, 12, 16, 10, 8},
    {8, 12, 16, 10, 8},
    {8, 12, 16, 10, 8},
    {12, 8, 16, 10, 8},
    {12, 8, 16, 10, 8},
    {12, 8, 16, 10, 8},
}};
