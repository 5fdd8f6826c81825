#pragma once
// A match engine over a fresh friendly on a virtual clock, without a window:
// the scene has no pictures, the effects are recorded, the host is a stub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/ComputerPlayer.h"
#include "match/HudTexts.h"
#include "match/MatchEngine.h"
#include "match/MatchHost.h"
#include "match/MatchScene.h"
#include "platform/Clock.h"

class StubHost final : public MatchHost {
 public:
  int32_t IsKnockoutStage() override { return knockout; }
  void LeaveMatch(int32_t finished) override { left.push_back(finished); }

  int32_t knockout = 0;
  std::vector<int32_t> left;
};

// A system time that a test may also set back.
class SettableClock final : public platform::Clock {
 public:
  uint32_t TickCount() override { return static_cast<uint32_t>(ms); }
  uint64_t SystemTimeMs() override { return ms; }
  void Sleep(uint32_t milliseconds) override { ms += milliseconds; }

  uint64_t ms = platform::VirtualClock::kDefaultSystemMs;
};

class PlayFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kFrameMs = 50;

  PlayFixture() {
    platform::SetClock(&clock);
    engine.SetEffectListener([this](int32_t id) { effects.push_back(id); });
    ResetMatch();
  }
  ~PlayFixture() override { platform::SetClock(nullptr); }

  // The state a friendly starts with: ball on the centre spot, rods at 180,
  // poses upright, 5-minute match, level 2 on a 100 % table with friction 100
  // (no loss), READY not running and the ball in play.
  void ResetMatch() {
    state = MatchState{};
    engine.CentreBall();
    state.humanRodSet = state.computerRodSet = 180;
    scene.SetLeftPose(8);
    scene.SetRightPose(8);
    computer.SetPose(8);
    computer.SetDifficulty(2);
    computer.SetGoalieSkill(2);
    computer.SetDefenceSkill(2);
    computer.SetAttackSkill(2);
    computer.SetRodSetPosition(180);
    for (SideSnapshot* side : {&state.lastLeft, &state.lastRight}) {
      side->rodPose = {8, 8, 8};
      side->figureY = {180, 94, 266, 117, 243};
    }
    state.humanPlaysLeft = 1;
    state.tableFriction = 100;
    state.tableSpeed = 100;
    state.difficultyLevel = 2;
    state.matchMinutes = 5;
    state.halfMinutes = 2;
    state.halfSeconds = 30;
    state.ballInPlay = 1;
    state.matchStart = state.resumeStamp = clock.ms;
    effects.clear();
  }

  // One frame of the clock.
  void Tick(uint32_t frames = 1) { clock.ms += uint64_t{frames} * kFrameMs; }

  // One scoreboard update and its texts.
  std::vector<HudText> Hud() {
    HudTexts texts;
    engine.AdvanceMatchHud(&texts);
    return {texts.Items().begin(), texts.Items().end()};
  }

  static std::u16string Text(const HudText& text) { return std::u16string(text.Text()); }

  // The text drawn as given, or null.
  static const HudText* Find(const std::vector<HudText>& texts, std::u16string_view text) {
    for (const HudText& t : texts) {
      if (t.Text() == text) return &t;
    }
    return nullptr;
  }

  SettableClock clock;
  MatchState state;
  MatchScene scene{nullptr, nullptr};
  ComputerPlayer computer;
  StubHost host;
  MatchEngine engine{state, scene, computer, host};
  std::vector<int32_t> effects;
};
