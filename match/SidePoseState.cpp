/*
 * Plays a side's canned kick and shot from tables: a start call keeps the current pose as the
 * table row and zeroes the column, and each Step writes one column into all four poses. A running
 * shot shuts out kicks and rotations until its last column or CancelMoves ends it.
 */
#include "match/SidePoseState.h"

#include <algorithm>

void SidePoseState::SetPose(int32_t pose) {
  sidePose = pose;
  rod1Pose = pose;
  rod2Pose = pose;
  rod3Pose = pose;
}

int32_t SidePoseState::RodPose(int32_t rod) const {
  switch (rod) {
    case 1:
      return rod1Pose;
    case 2:
      return rod2Pose;
    case 3:
      return rod3Pose;
    default:
      return 0;
  }
}

void SidePoseState::StartKick() {
  if (sidePose == kUprightPose) {
    kickActive = 0;
    return;
  }
  if (shotActive != 0) return;
  kickActive = 1;
  startPose = sidePose;
  kickStep = 0;
}

void SidePoseState::CancelMoves() {
  kickActive = 0;
  shotActive = 0;
}

void SidePoseState::StartShot() {
  if (shotActive != 0) return;
  kickActive = 0;
  shotActive = 1;
  startPose = sidePose;
  shotStep = 0;
}

void SidePoseState::RotateBack(int32_t n) {
  if (shotActive != 0) return;
  kickActive = 0;
  SetPose(std::max(0, sidePose - n));
}

void SidePoseState::RotateForward(int32_t n) {
  if (shotActive != 0) return;
  kickActive = 0;
  SetPose(std::min(kMaxPose, sidePose + n));
}

void SidePoseState::Step() {
  // The start pose and the steps only ever come from the operations above,
  // so they stay inside the tables' rows and columns.
  if (kickActive != 0) {
    SetPose(KickPoseTable[startPose][kickStep]);
    // Tested after the pose is written, so the last column still shows: a kick from pose 0 writes
    // 8 on its ninth step, then ends.
    if (kickStep >= kKickSteps - 1) kickActive = 0;
    kickStep += 1;
  }
  if (shotActive != 0) {
    SetPose(ShotPoseTable[startPose][shotStep]);
    if (shotStep >= kShotSteps - 1) shotActive = 0;
    shotStep += 1;
  }
}
