// READY, halves, overtime, full time, the clock and the scoreboard texts, on
// a clock that moves 50 ms a frame.
#include <gtest/gtest.h>

#include <string>

#include "gfx/GraphicsPack.h"
#include "tests/match/PlayFixture.h"

namespace {

// "A*B*C" of a short text.
template <std::size_t N>
void SetSpaced(std::array<char16_t, N>& field, std::u16string_view letters) {
  field.fill(0);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    field[2 * i] = letters[i];
    if (2 * i + 1 < N - 1) field[2 * i + 1] = u'*';
  }
}

class Periods : public PlayFixture {
 protected:
  Periods() { Fresh(); }

  // A fresh match between "ABCD" (code "A*A*I") and "WXYZ" ("X*Y*Z").
  void Fresh() {
    ResetMatch();
    SetSpaced(state.firstTeamName, u"ABCD");
    SetSpaced(state.secondTeamName, u"WXYZ");
    state.leftTeamCode = {u'A', u'*', u'A', u'*', u'I', 0};
    state.rightTeamCode = {u'X', u'*', u'Y', u'*', u'Z', 0};
  }

  // One frame of a running match: clock, step and scoreboard.
  std::vector<HudText> Frame() {
    Tick();
    engine.StepMatch();
    return Hud();
  }

  // Frames until play stands at the clock reading; the texts of the last one.
  std::vector<HudText> PlayUntil(int32_t minutes, int32_t seconds) {
    state.ballInPlay = 0;  // the ball stays still; the clock alone matters
    const uint64_t target = state.matchStart + uint64_t(minutes * 60 + seconds) * 1000;
    std::vector<HudText> texts;
    while (clock.ms + kFrameMs <= target) {
      Tick();
      texts = Hud();
    }
    return texts;
  }

  std::u16string ClockText(const std::vector<HudText>& texts) {
    for (const HudText& t : texts) {
      if (t.x == 267 && t.y == 12) return Text(t);
    }
    return u"(none)";
  }

  void StartReady() {
    state.readyCountdown = 30;
    state.readyFinished = 0;
    state.ballInPlay = 0;
    state.resumeStamp = clock.ms;
  }
};

TEST_F(Periods, ReadyBlinksWhistlesAndStartsPlay) {
  StartReady();
  state.matchStart = clock.ms;
  int32_t drawn = 0;
  int32_t firstDrawn = 0;
  for (int32_t frame = 1; frame <= 30; ++frame) {
    Tick();
    const std::vector<HudText> texts = Hud();
    if (const HudText* ready = Find(texts, u"R*E*A*D*Y")) {
      EXPECT_EQ(ready->x, 217);
      EXPECT_EQ(ready->y, 9);
      EXPECT_EQ(ready->font, 3);
      if (drawn++ == 0) firstDrawn = frame;
    }
    EXPECT_EQ(texts.size(), Find(texts, u"R*E*A*D*Y") != nullptr ? 1u : 0u);
    EXPECT_EQ(effects, frame >= 25 ? std::vector<int32_t>{6} : std::vector<int32_t>{}) << frame;
    EXPECT_EQ(state.ballInPlay, 0);
  }
  EXPECT_EQ(drawn, 15);
  EXPECT_EQ(firstDrawn, 2);
  state.paused = 0;
  scene.SetLeftPose(3);
  computer.SetPose(12);
  Tick();
  const std::vector<HudText> texts = Hud();
  EXPECT_EQ(state.ballInPlay, 1);
  EXPECT_EQ(scene.GetLeftPose(), 8);
  EXPECT_EQ(computer.GetPose(), 8);
  // The countdown is out of the clock: play starts at 0:00.
  EXPECT_EQ(state.matchStart, clock.ms);
  EXPECT_EQ(ClockText(texts), u"0*0*:*0*0");
}

TEST_F(Periods, HalfTimeAtTheHalfLengthWithItsMessageAndPrompt) {
  std::vector<HudText> texts = PlayUntil(2, 29);
  EXPECT_EQ(state.halfTimeMessage, 0);
  EXPECT_EQ(ClockText(texts), u"0*2*:*2*9");
  texts = PlayUntil(2, 30);
  EXPECT_EQ(state.halfTimeMessage, 1);
  EXPECT_EQ(state.secondHalf, 1);
  EXPECT_EQ(state.ballInPlay, 0);
  EXPECT_EQ(effects, std::vector<int32_t>{1});
  EXPECT_EQ(ClockText(texts), u"0*2*:*3*0");
  // The computer's side (right) swings once.
  EXPECT_EQ(scene.RightPoseState().kickActive, 0);  // from upright: no swing

  // 102 frames of the message, then the prompt with the scores and codes.
  for (int32_t frame = 1; frame <= 102; ++frame) {
    Tick();
    texts = Hud();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Text(texts[0]), u"E*N*D* *O*F* *1*S*T* *H*A*L*F");
    EXPECT_EQ(texts[0].x, 168);
    EXPECT_EQ(texts[0].y, 21);
    EXPECT_EQ(state.halfTimeTap, frame == 102 ? 1 : 0) << frame;
  }
  Tick();
  texts = Hud();
  ASSERT_NE(Find(texts, u"T*A*P* *T*O"), nullptr);
  EXPECT_EQ(Find(texts, u"T*A*P* *T*O")->x, 249);
  EXPECT_EQ(Find(texts, u"T*A*P* *T*O")->y, 6);
  EXPECT_EQ(Find(texts, u"C*O*N*T*I*N*U*E")->x, 232);
  EXPECT_EQ(Find(texts, u"C*O*N*T*I*N*U*E")->y, 45);
  EXPECT_NE(Find(texts, u"A*A*I"), nullptr);
  EXPECT_EQ(texts.size(), 6u);
}

TEST_F(Periods, ComputerSwingsAtTheHalf) {
  scene.SetRightPose(12);
  PlayUntil(2, 30);
  EXPECT_EQ(scene.RightPoseState().kickActive, 1);
  EXPECT_EQ(scene.LeftPoseState().kickActive, 0);
}

TEST_F(Periods, ClockStandsStillAcrossEveryInterruption) {
  PlayUntil(1, 0);
  const MatchStamp reading = clock.ms - state.matchStart;

  // A pause of 10 s.
  engine.PauseMatch();
  for (int32_t frame = 0; frame < 200; ++frame) {
    Tick();
    const std::vector<HudText> texts = Hud();
    ASSERT_NE(Find(texts, u"P*A*U*S*E*D"), nullptr);
    EXPECT_EQ(Find(texts, u"P*A*U*S*E*D")->x, 246);
    EXPECT_EQ(Find(texts, u"C*O*N*T*I*N*U*E")->x, 15);
    EXPECT_EQ(Find(texts, u"E*X*I*T")->x, 546);
  }
  engine.ResumeMatch();
  EXPECT_EQ(clock.ms - state.matchStart, reading);

  // A goal and its celebration.
  state.ballInPlay = 1;
  engine.ScoreGoal(2);
  for (int32_t frame = 0; frame < 41; ++frame) {
    const std::vector<HudText> texts = Frame();
    if (state.celebration != 0) {
      EXPECT_EQ(Find(texts, u"G*O*A*L") != nullptr, state.celebrationFrames % 4 != 3);
    }
  }
  EXPECT_EQ(state.celebration, 0);
  EXPECT_EQ(clock.ms - state.matchStart, reading);

  // The half-time break and the READY before the second half.
  PlayUntil(2, 30);
  ASSERT_EQ(state.halfTimeMessage, 1);
  const MatchStamp atHalf = clock.ms - state.matchStart;
  Tick(500);
  engine.StartSecondHalf();
  std::vector<HudText> texts;
  for (int32_t frame = 0; frame < 31; ++frame) {
    Tick();
    texts = Hud();
  }
  EXPECT_EQ(state.ballInPlay, 1);
  EXPECT_EQ(clock.ms - state.matchStart, atHalf);
  EXPECT_EQ(ClockText(texts), u"0*2*:*3*0");
  EXPECT_NE(Find(texts, u"2*N*D* *H*A*L*F"), nullptr);
}

TEST_F(Periods, PauseRefusedDuringReady) {
  StartReady();
  engine.PauseMatch();
  EXPECT_EQ(state.paused, 0);
}

TEST_F(Periods, PauseBeforePlayBeginsIsTakenOutTwiceForOneFrame) {
  // After READY's last count the pause is allowed one frame before play
  // begins; that frame leaves the clock both with the countdown and with the
  // pause.
  StartReady();
  for (int32_t frame = 0; frame < 30; ++frame) {
    Tick();
    Hud();
  }
  engine.PauseMatch();
  ASSERT_EQ(state.paused, 1);
  const MatchStamp pausedAt = clock.ms;
  Tick();
  Hud();  // play begins while paused: matchStart = now
  EXPECT_EQ(state.matchStart, pausedAt + kFrameMs);
  Tick(100);
  engine.ResumeMatch();
  EXPECT_EQ(state.matchStart, pausedAt + kFrameMs + 101 * kFrameMs);
  // The clock reads one frame short of zero, shown as 0:00.
  EXPECT_EQ(static_cast<int64_t>(clock.ms - state.matchStart), -int64_t{kFrameMs});
  EXPECT_EQ(ClockText(Hud()), u"0*0*:*0*0");
}

TEST_F(Periods, ScoresAndCodesStandOnTheirTeamsSides) {
  struct Case {
    int32_t humanPlaysLeft, human, computer;
    std::u16string left;
    int32_t leftX;
    std::u16string right;
    int32_t rightX;
  };
  const Case cases[] = {
      {1, 7, 12, u"7", 171, u"1*2", 408},
      {0, 7, 12, u"1*2", 153, u"7", 426},
      {1, 10, 0, u"1*0", 153, u"0", 426},
  };
  for (const Case& c : cases) {
    Fresh();
    state.humanPlaysLeft = c.humanPlaysLeft;
    state.humanScore = c.human;
    state.computerScore = c.computer;
    const std::vector<HudText> texts = PlayUntil(0, 10);
    const HudText* left = Find(texts, c.left);
    const HudText* right = Find(texts, c.right);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->x, c.leftX);
    EXPECT_EQ(right->x, c.rightX);
    EXPECT_EQ(left->y, 9);
    EXPECT_EQ(left->font, 3);
  }
  // "A*A*I" is 86 wide: 69 - 43 = 26, lowered to 24; "X*Y*Z" 108: 559 - 54
  // = 505, lowered to 504.
  const std::vector<HudText> texts = PlayUntil(0, 20);
  EXPECT_EQ(Find(texts, u"A*A*I")->x, 24);
  EXPECT_EQ(Find(texts, u"X*Y*Z")->x, 504);
  EXPECT_EQ(Find(texts, u"1*S*T* *H*A*L*F")->x, 276);
  EXPECT_EQ(Find(texts, u"1*S*T* *H*A*L*F")->y, 54);
  EXPECT_EQ(Find(texts, u"1*S*T* *H*A*L*F")->font, 1);
}

TEST_F(Periods, ClockDigits) {
  state.matchMinutes = 20;
  state.halfMinutes = 10;
  state.secondHalf = 1;
  EXPECT_EQ(ClockText(PlayUntil(2, 5)), u"0*2*:*0*5");
  EXPECT_EQ(ClockText(PlayUntil(12, 0)), u"1*2*:*0*0");
}

TEST_F(Periods, SystemTimeSetBackDoesNotEndTheHalf) {
  PlayUntil(1, 0);
  clock.ms -= 2 * 60 * 1000;
  Tick();
  std::vector<HudText> texts = Hud();
  EXPECT_EQ(state.halfTimeMessage, 0);
  EXPECT_EQ(ClockText(texts), u"0*0*:*0*0");
  // Set forward, the clock moves on by as much: -0:59.95 + 3:30 is 2:30.
  clock.ms += 210 * 1000;
  texts = Hud();
  EXPECT_EQ(state.halfTimeMessage, 1);
}

TEST_F(Periods, FullTimeShowsTheWinnerThenThePrompt) {
  // Second half: the human (first team) now plays on the right.
  struct Case {
    int32_t human, computer;
    int32_t humanPlaysLeft;
    std::u16string result;
    int32_t x;
  };
  const Case cases[] = {
      // 7 letters of 17, I of 5, nine '*' of 6, a space of 5: 183 wide;
      // 320 - 91 = 229, lowered to 228. The name's last '*' is doubled.
      {2, 1, 0, u"A*B*C*D** *W*I*N*S", 228},
      {1, 2, 0, u"W*X*Y*Z** *W*I*N*S", 228},
      // The human as the second team: sides changed the other way.
      {2, 1, 1, u"W*X*Y*Z** *W*I*N*S", 228},
      {1, 1, 0, u"D*R*A*W", 267},
  };
  for (const Case& c : cases) {
    Fresh();
    state.secondHalf = 1;
    state.humanPlaysLeft = c.humanPlaysLeft;
    state.humanScore = c.human;
    state.computerScore = c.computer;
    PlayUntil(5, 0);
    ASSERT_EQ(state.fullTimeMessage, 1);
    EXPECT_EQ(effects, std::vector<int32_t>{1});
    for (int32_t frame = 0; frame < 100; ++frame) {
      const std::vector<HudText> texts = Hud();
      ASSERT_EQ(texts.size(), 1u);
      // 10 letters, 11 '*', 2 spaces: 246 wide; 320 - 123 = 197, lowered to 195.
      EXPECT_EQ(Text(texts[0]), u"E*N*D* *O*F* *M*A*T*C*H");
      EXPECT_EQ(texts[0].x, 195);
    }
    for (int32_t frame = 0; frame < 102; ++frame) {
      const std::vector<HudText> texts = Hud();
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(Text(texts[0]), c.result);
      EXPECT_EQ(texts[0].x, c.x);
      EXPECT_EQ(texts[0].y, 21);
    }
    EXPECT_EQ(state.fullTimeTap, 1);
    const std::vector<HudText> texts = Hud();
    EXPECT_NE(Find(texts, u"T*A*P* *T*O"), nullptr);
    EXPECT_EQ(texts.size(), 6u);
    EXPECT_TRUE(host.left.empty());
  }
}

TEST_F(Periods, WinnersLineHoldsTheLongestName) {
  // 64 letters: a spaced name of 127 characters, no '*' after the last one.
  state.firstTeamName.fill(u'*');
  for (std::size_t i = 0; i < 64; ++i) state.firstTeamName[2 * i] = u'B';
  state.firstTeamName[127] = 0;
  state.secondHalf = 1;
  state.humanPlaysLeft = 0;
  state.humanScore = 1;
  PlayUntil(5, 0);
  for (int32_t frame = 0; frame < 100; ++frame) Hud();
  const std::vector<HudText> texts = Hud();
  ASSERT_EQ(texts.size(), 1u);
  const std::u16string line = Text(texts[0]);
  EXPECT_EQ(line.size(), 137u);
  EXPECT_EQ(line.substr(120), u"B*B*B*B* *W*I*N*S");
  // 67 letters of 17, 68 '*' of 6, I of 5, a space of 5: 1557 wide; 320 - 778
  // = -458, and C's remainder lowers it to -456.
  EXPECT_EQ(GraphicsPack::MeasureMediumText(line), 1557);
  EXPECT_EQ(texts[0].x, -456);
}

TEST_F(Periods, LevelGroupMatchIsADraw) {
  state.secondHalf = 1;
  state.championshipMatch = 1;
  host.knockout = 0;
  state.humanScore = state.computerScore = 2;
  PlayUntil(5, 0);
  EXPECT_EQ(state.fullTimeMessage, 1);
  EXPECT_EQ(state.overtime, 0);
}

TEST_F(Periods, LevelKnockoutGoesToOvertimeAndItsFirstGoalEndsIt) {
  state.secondHalf = 1;
  state.championshipMatch = 1;
  host.knockout = 1;
  state.humanScore = state.computerScore = 1;
  scene.SetLeftPose(12);  // the computer plays left in the second half
  state.humanPlaysLeft = 0;
  PlayUntil(5, 0);
  EXPECT_EQ(state.fullTimeMessage, 0);
  EXPECT_EQ(state.overtime, 1);
  EXPECT_EQ(state.overtimeNotice, 1);
  EXPECT_EQ(state.ballInPlay, 0);
  EXPECT_EQ(state.resumeStamp, clock.ms);
  EXPECT_EQ(effects, std::vector<int32_t>{1});
  EXPECT_EQ(scene.LeftPoseState().kickActive, 1);

  // The notice for 102 frames (centred: 7 letters, I, 7 '*': 166 wide, at
  // 320 - 83 = 237), then its prompt.
  for (int32_t frame = 1; frame <= 102; ++frame) {
    Tick();
    const std::vector<HudText> texts = Hud();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Text(texts[0]), u"O*V*E*R*T*I*M*E");
    EXPECT_EQ(texts[0].x, 237);
  }
  EXPECT_EQ(state.overtimeTap, 1);
  const std::vector<HudText> prompt = Hud();
  ASSERT_EQ(prompt.size(), 1u);
  EXPECT_EQ(Text(prompt[0]), u"T*A*P* *T*O* *C*O*N*T*I*N*U*E");
  EXPECT_EQ(prompt[0].x, 162);

  // The tap: READY, then play resumes at 5:00 under the overtime label.
  state.overtimeNotice = state.overtimeTap = 0;
  state.readyCountdown = 30;
  engine.CentreBall();
  std::vector<HudText> texts;
  for (int32_t frame = 0; frame < 31; ++frame) {
    Tick();
    texts = Hud();
  }
  EXPECT_EQ(ClockText(texts), u"0*5*:*0*0");
  EXPECT_NE(Find(texts, u"O*V*E*R*T*I*M*E"), nullptr);
  texts = PlayUntil(6, 10);
  EXPECT_EQ(ClockText(texts), u"0*6*:*1*0");
  EXPECT_EQ(state.fullTimeMessage, 0);

  // The golden goal: after its celebration the match ends.
  state.ballInPlay = 1;
  engine.ScoreGoal(2);
  for (int32_t frame = 0; frame < 41; ++frame) Frame();
  EXPECT_EQ(state.fullTimeMessage, 1);
  EXPECT_EQ(state.overtime, 0);
  // Notice, READY's whistle, the goal, full time.
  EXPECT_EQ(effects, (std::vector<int32_t>{1, 6, 6, 2, 1}));
}

}  // namespace
