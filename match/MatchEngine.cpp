#include "match/MatchEngine.h"

#include <algorithm>

#include "kit/KitSurface.h"
#include "match/ComputerPlayer.h"
#include "match/MatchRules.h"
#include "match/MatchScene.h"
#include "platform/Clock.h"
#include "sound/SoundEngine.h"

namespace {

constexpr int32_t kCentreBallX = 27500;
constexpr int32_t kCentreBallY = 17000;
constexpr uint64_t kMsPerSecond = 1000;
// The longest single sleep of a wait, so that a real clock is polled often.
constexpr uint64_t kWaitPollMs = 50;

// The upper figure of the pair around rodSet, the pair kept inside 0..kRodSetMax.
int32_t UpperOfPair(int32_t rodSet, int32_t halfSpacing) {
  int32_t upper = rodSet - halfSpacing;
  int32_t lower = rodSet + halfSpacing;
  ShiftRodPair(upper, lower);
  return upper;
}

}  // namespace

MatchEngine::MatchEngine(MatchState& state, MatchScene& scene, ComputerPlayer& computer,
                         MatchHost& host)
    : state_(state), scene_(scene), computer_(computer), host_(host) {}

void MatchEngine::CentreBall() {
  state_.ballX = state_.lastBallX = kCentreBallX;
  state_.ballY = state_.lastBallY = kCentreBallY;
  state_.ballVX = 0;
  state_.ballVY = 0;
}

void MatchEngine::PauseMatch() {
  // No pause during the READY countdown.
  if (state_.readyCountdown != 0) return;
  state_.paused = 1;
  state_.pauseStamp = MatchNow();
}

void MatchEngine::ResumeMatch() {
  // A pause inside a goal celebration is covered by the celebration's own
  // shift when it ends.
  if (state_.celebration == 0) ShiftMatchClock(state_.pauseStamp);
  state_.paused = 0;
}

void MatchEngine::StartSecondHalf() {
  state_.halfTimeMessage = 0;
  scene_.SwapTeamSprites();
  state_.humanPlaysLeft = state_.humanPlaysLeft != 0 ? 0 : 1;
  std::swap(state_.leftTeamCode, state_.rightTeamCode);
  CentreBall();
  ShiftMatchClock(state_.halfEndStamp);
  state_.readyCountdown = kReadyFrames;
  state_.readyFinished = 0;
  state_.resumeStamp = MatchNow();
}

void MatchEngine::ShiftMatchClock(MatchStamp stamp) {
  // Modular: a stamp after now (the system time went back) moves the start back.
  state_.matchStart += MatchNow() - stamp;
}

void MatchEngine::PlayEffect(sound::SoundId id) {
  if (effectListener_) effectListener_(sound::IdOf(id));
  if (sound_ != nullptr) sound_->PlayClip(sound::IdOf(id));
}

void MatchEngine::DrawMatchFrame(KitSurface* backBuffer, const KitSurface* background) {
  int32_t goalie = 0;
  int32_t upper2 = 0;
  int32_t upper3 = 0;
  if (state_.paused != 0) {
    // The step does not run while paused: the rods stand where they were.
    const bool humanLeft = state_.humanPlaysLeft != 0;
    state_.leftRodSet = humanLeft ? state_.humanRodSet : state_.computerRodSet;
    state_.rightRodSet = humanLeft ? state_.computerRodSet : state_.humanRodSet;
    goalie = state_.leftRodSet;
    upper2 = UpperOfPair(goalie, kDefenceHalfSpacing);
    upper3 = UpperOfPair(goalie, kAttackHalfSpacing);
  } else {
    // The step left the left side's figures after its blocking.
    goalie = state_.lastLeft.figureY[0];
    upper2 = state_.lastLeft.figureY[1];
    upper3 = state_.lastLeft.figureY[3];
  }

  if (backBuffer == nullptr) {
    scene_.StepRightAnimation();
    scene_.StepLeftAnimation();
    UpdateMatchHud(nullptr);
    return;
  }
  backBuffer->Blit(0, 0, background, nullptr, blit_flag::kNone);
  scene_.DrawBall(backBuffer, kTableOriginX, kTableOriginY, state_.ballX / 100, state_.ballY / 100);
  scene_.DrawRodBars(backBuffer, kTableOriginX, kTableOriginY);
  scene_.DrawRightTeam(backBuffer, kTableOriginX, kTableOriginY, state_.rightRodSet);
  scene_.DrawLeftTeam(backBuffer, kTableOriginX, kTableOriginY, goalie, upper2, upper3);
  scene_.DrawGoals(backBuffer, 0, 0);
  UpdateMatchHud(backBuffer);
}

MatchStamp MatchNow() { return platform::GetClock().SystemTimeMs(); }

void WaitSecondsSince(MatchStamp stamp, int32_t seconds) {
  if (seconds <= 0) return;
  const uint64_t wanted = static_cast<uint64_t>(seconds) * kMsPerSecond;
  // The tick count bounds the wait: a system time that went back (a stamp in
  // the future) would otherwise hold the game until it caught up.
  const uint32_t startTick = platform::TickCount();
  for (;;) {
    const MatchStamp now = MatchNow();
    if (now >= stamp && now - stamp >= wanted) return;
    const uint64_t waited = static_cast<uint32_t>(platform::TickCount() - startTick);
    if (waited >= wanted) return;
    const uint64_t left = now >= stamp ? std::min(wanted - (now - stamp), wanted - waited)
                                       : wanted - waited;
    platform::Sleep(static_cast<uint32_t>(std::min(left, kWaitPollMs)));
  }
}
