#include "match/ComputerPlayer.h"

// The computer's decisions; until they are made it stands still.
int32_t ComputerPlayer::StepPose(int32_t /*target*/, int32_t /*stepLimit*/) { return pose; }

void ComputerPlayer::UpdateRotation(int32_t& /*pose*/, int32_t /*humanPlaysLeft*/) {}

int32_t ComputerPlayer::UpdateMovement(int32_t /*humanPlaysLeft*/) { return 0; }
