#include <algorithm>
#include <cstdlib>

#include "app/GameApplication.h"
#include "match/MatchRules.h"
#include "menu/MenuSystem.h"

namespace {

// A drag of this many rotation divisors turns the figures to their end pose.
constexpr int32_t kTurnSteps = 8;

// A tap zone of the match screen, bounds inclusive.
struct TapZone {
  int32_t left, top, right, bottom;
  bool Contains(int32_t x, int32_t y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};
// The pause screen's buttons; EXIT runs past the screen's right edge.
constexpr TapZone kExitZone{546, 9, 666, 49};
constexpr TapZone kContinueZone{15, 9, 195, 49};
constexpr TapZone kClockZone{268, 13, 386, 41};

// The stored key of a function, or the hardware key when none is stored.
int32_t KeyOr(int32_t stored, int32_t hardware) { return stored != 0 ? stored : hardware; }

// A period message or a goal celebration: no pausing then.
bool MessageOrCelebrationUp(const MatchState& match) {
  return match.halfTimeMessage != 0 || match.fullTimeMessage != 0 || match.overtimeNotice != 0 ||
         match.celebration != 0;
}

}  // namespace

void GameApplication::StartHumanKick() {
  if (match_.humanPlaysLeft != 0) {
    matchScene_->StartLeftKick();
  } else {
    matchScene_->StartRightKick();
  }
}

void GameApplication::StartHumanShot() {
  if (match_.humanPlaysLeft != 0) {
    matchScene_->StartLeftShot();
  } else {
    matchScene_->StartRightShot();
  }
}

void GameApplication::CancelHumanMoves() {
  if (match_.humanPlaysLeft != 0) {
    matchScene_->CancelLeftMoves();
  } else {
    matchScene_->CancelRightMoves();
  }
}

void GameApplication::SetHumanPose(int32_t pose) {
  if (match_.humanPlaysLeft != 0) {
    matchScene_->SetLeftPose(pose);
  } else {
    matchScene_->SetRightPose(pose);
  }
}

// A key that stands for several functions triggers each, in this order.
int32_t GameApplication::OnKeyDown(int32_t virtualKey, const KeyList& keys) {
  if (menu_->IsActive()) {
    menu_->OnKeyDown(virtualKey, keys);
    return 0;
  }
  if (virtualKey == KeyOr(controlKeys_.up, keys.up)) {
    match_.upKeyHeld = 1;
    match_.downKeyHeld = 0;
  }
  if (virtualKey == KeyOr(controlKeys_.down, keys.down)) {
    match_.upKeyHeld = 0;
    match_.downKeyHeld = 1;
  }
  if (virtualKey == KeyOr(controlKeys_.left, keys.left)) {
    match_.rotateRightKeyHeld = 0;
    match_.rotateLeftKeyHeld = 1;
  }
  if (virtualKey == KeyOr(controlKeys_.right, keys.right)) {
    match_.rotateRightKeyHeld = 1;
    match_.rotateLeftKeyHeld = 0;
  }
  if (virtualKey == KeyOr(controlKeys_.shoot, keys.start)) StartHumanShot();
  return 0;
}

int32_t GameApplication::OnKeyUp(int32_t virtualKey, const KeyList& keys) {
  if (menu_->IsActive()) {
    menu_->OnKeyUp(virtualKey, keys);
    return 0;
  }
  // Releasing a rotate key always kicks, whenever it was pressed.
  for (const int32_t rotateKey : {KeyOr(controlKeys_.left, keys.left),
                                  KeyOr(controlKeys_.right, keys.right)}) {
    if (virtualKey != rotateKey) continue;
    match_.rotateRightKeyHeld = 0;
    match_.rotateLeftKeyHeld = 0;
    StartHumanKick();
  }
  if (virtualKey == KeyOr(controlKeys_.up, keys.up)) match_.upKeyHeld = 0;
  if (virtualKey == KeyOr(controlKeys_.down, keys.down)) match_.downKeyHeld = 0;
  if (virtualKey == KeyOr(controlKeys_.pause, keys.a)) {
    if (match_.paused != 0) {
      matchEngine_->ResumeMatch();
    } else if (!MessageOrCelebrationUp(match_)) {
      matchEngine_->PauseMatch();
    }
  }
  return 0;
}

int32_t GameApplication::OnStylusDown(int32_t x, int32_t y) {
  if (menu_->IsActive()) {
    menu_->OnStylusDown(x, y);
    return 0;
  }
  if (match_.paused != 0) return 0;
  // A drag takes over from the held up and down keys.
  match_.upKeyHeld = 0;
  match_.downKeyHeld = 0;
  match_.dragAnchorX = x;
  match_.dragAnchorY = y;
  CancelHumanMoves();
  return 0;
}

int32_t GameApplication::OnStylusMove(int32_t x, int32_t y) {
  if (menu_->IsActive()) {
    menu_->OnStylusMove(x, y);
    return 0;
  }
  if (match_.paused != 0) return 0;

  // Turning: one pose per divisor's pixels of horizontal drag.
  const int32_t divisor = invertRotation_ != 0 ? -rotationDivisor_ : rotationDivisor_;
  const int32_t dx = x - match_.dragAnchorX;
  if (dx != 0 && divisor != 0) {
    const int32_t k = dx / divisor;
    const int32_t pose = match_.humanPlaysLeft != 0 ? kUprightPose + k : kUprightPose - k;
    SetHumanPose(std::clamp(pose, 0, kMaxPose));
    // At the end pose the anchor follows the stylus, so a drag back turns
    // the figures back at once.
    const int32_t fullTurn = kTurnSteps * rotationDivisor_;
    if (std::abs(dx) >= fullTurn) match_.dragAnchorX = dx > 0 ? x - fullTurn : x + fullTurn;
  }

  // Moving: the rods close 1/divisor of the distance on each move event.
  const int32_t dy = y - match_.dragAnchorY;
  if (dy != 0 && movementDivisor_ != 0) {
    const int32_t q = dy / movementDivisor_;
    const int32_t rodSet = match_.humanRodSet + q;
    if (rodSet >= 0 && rodSet <= kRodSetMax) {
      match_.humanRodSet = rodSet;
      match_.dragAnchorY += q;
    } else {
      match_.humanRodSet = dy > 0 ? kRodSetMax : 0;
      match_.dragAnchorY = y;
    }
  }
  return 0;
}

int32_t GameApplication::OnStylusUp(int32_t x, int32_t y) {
  if (menu_->IsActive()) {
    menu_->OnStylusUp(x, y);
    return 0;
  }
  if (match_.paused != 0) {
    if (kExitZone.Contains(x, y)) {
      match_.paused = 0;
      LeaveMatch(0);
    } else if (kContinueZone.Contains(x, y)) {
      matchEngine_->ResumeMatch();
    }
    return 0;
  }
  if (match_.halfTimeMessage != 0 && match_.halfTimeTap != 0) {
    matchEngine_->StartSecondHalf();
  } else if (match_.fullTimeMessage != 0 && match_.fullTimeTap != 0) {
    LeaveMatch(1);
  } else if (match_.overtimeNotice != 0 && match_.overtimeTap != 0) {
    match_.overtimeNotice = 0;
    match_.overtimeTap = 0;
    match_.readyCountdown = kReadyFrames;
    match_.readyFinished = 0;
    matchEngine_->CentreBall();
  } else if (kClockZone.Contains(x, y) && !MessageOrCelebrationUp(match_)) {
    matchEngine_->PauseMatch();
  } else {
    StartHumanKick();
  }
  return 0;
}
