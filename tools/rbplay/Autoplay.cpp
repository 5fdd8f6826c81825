#include "tools/rbplay/Autoplay.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <random>

#include "app/GameApplication.h"
#include "match/FootOffsets.h"
#include "match/MatchRules.h"
#include "match/MatchScene.h"
#include "platform/Clock.h"

namespace rbplay {
namespace {

// Where the player taps to answer a prompt: clear of the clock.
constexpr int32_t kTapX = 320;
constexpr int32_t kTapY = 300;
constexpr int32_t kUprightFootX = FootOffsetXTable[0][kUprightPose];  // foot x - rod x
constexpr int32_t kShotCooldown = 10;  // frames between two shots

// The half spacing of the figures of the goalie, rod 2 and rod 3.
constexpr std::array<int32_t, 3> kHalfSpacing = {0, kDefenceHalfSpacing, kAttackHalfSpacing};

// A player of the human's side with a generator of its own, so that the
// game's rand stream sees nothing of it.
class Autoplayer {
 public:
  explicit Autoplayer(uint32_t seed) : random_(seed) {}

  void Frame(GameApplication& game) {
    MatchState& m = game.Match();
    m.upKeyHeld = 0;
    m.downKeyHeld = 0;
    if (m.paused != 0) return;
    const bool prompt = (m.halfTimeMessage != 0 && m.halfTimeTap != 0) ||
                        (m.fullTimeMessage != 0 && m.fullTimeTap != 0) ||
                        (m.overtimeNotice != 0 && m.overtimeTap != 0);
    if (prompt) {
      // A moment's thought before the tap.
      if (Chance(8)) {
        game.OnStylusDown(kTapX, kTapY);
        game.OnStylusUp(kTapX, kTapY);
      }
      return;
    }
    FollowBall(game, m);
  }

 private:
  bool Chance(uint32_t oneIn) { return random_() % oneIn == 0; }

  void FollowBall(GameApplication& game, MatchState& m) {
    const bool left = m.humanPlaysLeft != 0;
    const std::array<int32_t, 3>& rodX = left ? kLeftRodX : kRightRodX;
    const int32_t cx = m.ballX / 100 + 33;
    const int32_t cy = m.ballY / 100 + 23;
    // The last rod still behind the ball, seen from the goal it attacks.
    int32_t rod = 0;
    for (int32_t r = 0; r < 3; ++r) {
      const int32_t footX = rodX[r] + kUprightFootX;
      if (left ? footX <= cx + 10 : footX >= cx - 10) rod = r;
    }
    // The figure whose foot (position + 22) meets the ball's height, with a
    // little aim of the player's own.
    const int32_t aim = static_cast<int32_t>(random_() % 9) - 4;
    const int32_t wanted = cy - 22 + aim;
    const int32_t current = m.humanRodSet;
    int32_t target = wanted;
    if (kHalfSpacing[rod] != 0) {
      const int32_t upper = wanted + kHalfSpacing[rod];
      const int32_t lower = wanted - kHalfSpacing[rod];
      const bool upperFits = upper >= 0 && upper <= kRodSetMax;
      const bool lowerFits = lower >= 0 && lower <= kRodSetMax;
      if (upperFits && (!lowerFits || std::abs(upper - current) <= std::abs(lower - current))) {
        target = upper;
      } else {
        target = lower;
      }
    }
    if (target < current - 2) m.upKeyHeld = 1;
    if (target > current + 2) m.downKeyHeld = 1;

    // Shoot when the ball lies just in front of the chosen foot.
    const int32_t footX = rodX[rod] + kUprightFootX;
    const int32_t ahead = left ? cx - footX : footX - cx;
    if (cooldown_ > 0) --cooldown_;
    // The position now of the figure that the target will bring to the ball.
    const int32_t figure = wanted + (current - target);
    if (m.ballInPlay != 0 && cooldown_ == 0 && ahead > -5 && ahead < 40 &&
        std::abs(figure + 22 - cy) < 25 && Chance(2)) {
      if (left) {
        game.Scene()->StartLeftShot();
      } else {
        game.Scene()->StartRightShot();
      }
      cooldown_ = kShotCooldown;
    }
  }

  std::minstd_rand random_;
  int32_t cooldown_ = 0;
};

}  // namespace

void AutoplayFrame(GameApplication& game, int32_t /*frame*/) {
  // Seeded from the clock's tick count at the first match frame, which the
  // run's --seed fixes (the virtual clock starts at it).
  static std::optional<Autoplayer> player;
  if (!player) player.emplace(platform::TickCount());
  player->Frame(game);
}

}  // namespace rbplay
