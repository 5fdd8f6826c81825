#include <algorithm>
#include <array>

#include "match/MatchEngine.h"
#include "match/MatchScene.h"

namespace {

constexpr int32_t kRodSetMax = 340;
constexpr int32_t kDefenceHalfSpacing = 86;
constexpr int32_t kAttackHalfSpacing = 63;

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

void SetSideRodSets(MatchState& state) {
  const bool humanLeft = state.humanPlaysLeft != 0;
  state.leftRodSet = humanLeft ? state.humanRodSet : state.computerRodSet;
  state.rightRodSet = humanLeft ? state.computerRodSet : state.humanRodSet;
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

void MatchEngine::StepMatch() {
  MoveHumanRodsFromKeys(state_, scene_, controls_);
  SetSideRodSets(state_);
  const FigurePositions left = FiguresAround(state_.leftRodSet);
  const FigurePositions right = FiguresAround(state_.rightRodSet);
  TakeSnapshots(state_, scene_, left, right);
}
