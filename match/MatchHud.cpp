/*
 * Runs the scoreboard of one match frame: it counts messages down or up, ends the periods and
 * collects the texts that belong to them. UpdateMatchHud lets AdvanceMatchHud fill a HudTexts and
 * then draws its items; with no surface or graphics pack it passes null, and the state moves alike
 * without texts. AdvanceMatchHud handles one situation a frame, and an earlier one hides the
 * later: countdown, pause, half time, full time, overtime notice, play, celebration. Only play
 * reaches UpdateMatchClock, whose period ends set the flags that choose the next frame's
 * situation.
 */
#include <algorithm>
#include <cassert>

#include "gfx/GraphicsPack.h"
#include "match/ComputerPlayer.h"
#include "match/HudTexts.h"
#include "match/MatchEngine.h"
#include "match/MatchHost.h"
#include "match/MatchRules.h"
#include "match/MatchScene.h"

namespace {

constexpr int32_t kMessageFrames = 100;   // before a tap may continue
constexpr int32_t kFullTimeFrames = 200;  // END OF MATCH, then the result
constexpr int32_t kEndOfMatchFrames = 100;
constexpr int64_t kMsPerMinute = 60'000;
constexpr int64_t kMsPerSecond = 1'000;

constexpr int32_t kLargeFont = 3;
constexpr int32_t kMediumFont = 2;
constexpr int32_t kSmallFont = 1;
constexpr int32_t kMessageY = 21;
constexpr int32_t kScoreY = 9;

// The text up to its first zero.
std::u16string_view CString(std::u16string_view text) {
  // Without a zero, find gives npos, the largest size, and min then keeps the whole text.
  return text.substr(0, std::min(text.find(u'\0'), text.size()));
}

template <std::size_t N>
std::u16string_view CString(const std::array<char16_t, N>& text) {
  return CString(std::u16string_view(text.data(), N));
}

// x lowered to a multiple of 3 with C's remainder, so a negative x moves right.
int32_t LowerToThree(int32_t x) { return x - x % 3; }

// A medium-font text centred on the screen.
void AddCentred(HudTexts& texts, std::u16string_view first, std::u16string_view second = {}) {
  // Placed at x 0 first, because the width is measured on the joined text that Add returns.
  HudText& text = texts.Add(first, second, 0, kMessageY, kMediumFont);
  // A width of 104 gives 320 - 52 = 268, lowered to 267.
  text.x = LowerToThree(320 - GraphicsPack::MeasureMediumText(text.Text()) / 2);
}

// A short text of numbers and signs, as printf's "%d" writes the numbers.
class NumberText {
 public:
  NumberText& Number(uint32_t value) {
    std::array<char16_t, 10> reversed{};
    std::size_t count = 0;
    // The digits come lowest first and are copied backwards: 45 is stored as 5, 4 and written as
    // "45". The loop runs once even for 0, which gives "0", and ten places hold the largest
    // uint32_t.
    do {
      reversed[count++] = static_cast<char16_t>(u'0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0) chars_[length_++] = reversed[--count];
    return *this;
  }
  NumberText& Sign(std::u16string_view sign) {
    for (const char16_t ch : sign) chars_[length_++] = ch;
    return *this;
  }
  // The view points into this object and must not outlive it; HudTexts::Add copies the characters.
  std::u16string_view View() const { return {chars_.data(), length_}; }

 private:
  // Number and Sign rely on the text fitting. The longest one built here, the clock, takes at most
  // 17 characters, nine of them for minutes / 10.
  std::array<char16_t, 64> chars_{};
  std::size_t length_ = 0;
};

// "%d", or "%d*%d" with tens and units from 10 on.
void AddScore(HudTexts& texts, int32_t score, bool left) {
  const auto value = static_cast<uint32_t>(score);
  NumberText text;
  if (value < 10) {
    texts.Add(text.Number(value).View(), left ? 171 : 426, kScoreY, kLargeFont);
  } else {
    // A score of 12 becomes "1*2" and starts 18 pixels further left than a single digit, on either
    // side.
    texts.Add(text.Number(value / 10).Sign(u"*").Number(value % 10).View(), left ? 153 : 408,
              kScoreY, kLargeFont);
  }
}

}  // namespace

HudText& HudTexts::Add(std::u16string_view first, std::u16string_view second, int32_t x, int32_t y,
                       int32_t font) {
  assert(count_ < kCapacity);
  // With asserts off, a ninth text overwrites the last item and count_ stays at 8, so Items never
  // reaches past the array.
  HudText& text = items_[std::min(count_, kCapacity - 1)];
  count_ = std::min(count_ + 1, kCapacity);
  first = CString(first);
  second = CString(second);
  assert(first.size() + second.size() < HudText::kCapacity);
  // One place is kept for the terminator, so both parts share 137 characters. The first part goes
  // before the second: 130 characters in it leave 7 for the other.
  const std::size_t firstLength = std::min(first.size(), HudText::kCapacity - 1);
  const std::size_t secondLength = std::min(second.size(), HudText::kCapacity - 1 - firstLength);
  std::copy_n(first.begin(), firstLength, text.chars.begin());
  std::copy_n(second.begin(), secondLength,
              text.chars.begin() + static_cast<std::ptrdiff_t>(firstLength));
  text.length = firstLength + secondLength;
  text.chars[text.length] = 0;
  text.x = x;
  text.y = y;
  text.font = font;
  return text;
}

void MatchEngine::UpdateMatchHud(KitSurface* backBuffer) {
  if (backBuffer == nullptr || pack_ == nullptr) {
    AdvanceMatchHud(nullptr);
    return;
  }
  HudTexts texts;
  AdvanceMatchHud(&texts);
  for (const HudText& text : texts.Items()) {
    scene_.DrawText(text.Text(), backBuffer, text.x, text.y, text.font);
  }
}

void MatchEngine::AdvanceMatchHud(HudTexts* texts) {
  MatchState& s = state_;
  // The texts are collected only for a drawn frame; the state moves either way.
  HudTexts* const out = texts;
  const bool collect = out != nullptr;

  if (s.readyCountdown >= 1) {
    --s.readyCountdown;
    if (collect && s.readyCountdown % 2 == 0) out->Add(u"R*E*A*D*Y", 217, 9, kLargeFont);
    if (s.readyCountdown == 5) PlayEffect(sound::SoundId::kReferee);
    // Play begins two frames later: the next frame still takes the countdown from 1 to 0 and
    // returns, and the one after it finds readyFinished set.
    if (s.readyCountdown == 1) s.readyFinished = 1;
    return;
  }
  if (s.readyFinished == 1) {
    // Play begins; the countdown and the break before it leave the clock.
    s.ballInPlay = 1;
    ShiftMatchClock(s.resumeStamp);
    scene_.SetLeftPose(kUprightPose);
    scene_.SetRightPose(kUprightPose);
    // The computer player steps from a pose of its own, so it has to be set together with the
    // scene's; otherwise its next StepPose would start from the old one.
    computer_.SetPose(kUprightPose);
    s.readyFinished = 0;
  }

  // Scores are kept by player but codes by side. StartSecondHalf swaps the codes when it changes
  // humanPlaysLeft, so only the scores are chosen by side here.
  const auto addScoresAndCodes = [&] {
    if (!collect) return;
    const bool humanLeft = s.humanPlaysLeft != 0;
    AddScore(*out, humanLeft ? s.humanScore : s.computerScore, true);
    AddScore(*out, humanLeft ? s.computerScore : s.humanScore, false);
    const std::u16string_view left = CString(s.leftTeamCode);
    const std::u16string_view right = CString(s.rightTeamCode);
    out->Add(left, LowerToThree(69 - GraphicsPack::MeasureLargeText(left) / 2), kScoreY,
             kLargeFont);
    out->Add(right, LowerToThree(559 - GraphicsPack::MeasureLargeText(right) / 2), kScoreY,
             kLargeFont);
  };
  const auto addTapPrompt = [&] {
    if (!collect) return;
    out->Add(u"T*A*P* *T*O", 249, 6, kMediumFont);
    out->Add(u"C*O*N*T*I*N*U*E", 232, 45, kMediumFont);
    addScoresAndCodes();
  };

  // While paused no message counter moves and no period can end, since the clock is not read.
  // Outside a celebration, ResumeMatch moves matchStart on by the length of the pause.
  if (s.paused) {
    if (collect) {
      out->Add(u"P*A*U*S*E*D", 246, 9, kLargeFont);
      out->Add(u"C*O*N*T*I*N*U*E", 15, 9, kMediumFont);
      out->Add(u"E*X*I*T", 546, 9, kMediumFont);
    }
  } else if (s.halfTimeMessage) {
    if (s.halfTimeTap == 0) {
      if (collect) out->Add(u"E*N*D* *O*F* *1*S*T* *H*A*L*F", 168, kMessageY, kMediumFont);
    } else {
      addTapPrompt();
    }
    // Tested before the increment: counting from 0, the frame that finds 101 allows the tap, and
    // the prompt appears one frame later.
    if (s.halfTimeFrames > kMessageFrames && s.halfTimeTap == 0) s.halfTimeTap = 1;
    ++s.halfTimeFrames;
  } else if (s.fullTimeMessage) {
    if (s.fullTimeTap != 0) {
      addTapPrompt();
    } else if (!collect) {
      // An undrawn frame: nothing to collect.
    } else if (s.fullTimeFrames < kEndOfMatchFrames) {
      AddCentred(*out, u"E*N*D* *O*F* *M*A*T*C*H");
    } else if (s.humanScore == s.computerScore) {
      out->Add(u"D*R*A*W", 267, kMessageY, kMediumFont);
    } else {
      // At full time the sides have changed: the human plays the second
      // half on the side of the team that started on the right.
      const bool humanIsFirst = s.humanPlaysLeft == 0;
      const bool humanWon = s.humanScore > s.computerScore;
      // The first team won if the human has it and won, or has the second team and lost. A human
      // now on the right (first team) at 2 : 3 gives false == true, hence the second name.
      const auto& winner = humanWon == humanIsFirst ? s.firstTeamName : s.secondTeamName;
      // A name under 64 characters ends its spaced form with '*', which the
      // line then doubles.
      AddCentred(*out, CString(winner), u"* *W*I*N*S");
    }
    // Counts 0 to 99 show the end of the match and 100 to 201 the result; the prompt follows.
    if (s.fullTimeFrames > kFullTimeFrames && s.fullTimeTap == 0) s.fullTimeTap = 1;
    ++s.fullTimeFrames;
  } else if (s.overtimeNotice == 1) {
    if (collect) {
      if (s.overtimeTap == 0) {
        AddCentred(*out, u"O*V*E*R*T*I*M*E");
      } else {
        out->Add(u"T*A*P* *T*O* *C*O*N*T*I*N*U*E", 162, kMessageY, kMediumFont);
      }
    }
    if (s.overtimeFrames > kMessageFrames && s.overtimeTap == 0) s.overtimeTap = 1;
    ++s.overtimeFrames;
  } else if (s.celebration == 0) {
    // A period ending in here sets flags only, so this frame still shows clock and scores and the
    // message starts with the next.
    UpdateMatchClock(out);
    addScoresAndCodes();
  } else if (collect && s.celebrationFrames % 4 != 3) {
    out->Add(u"G*O*A*L", 243, 9, kLargeFont);
  }
}

void MatchEngine::UpdateMatchClock(HudTexts* texts) {
  MatchState& s = state_;
  // A system time set back before the start reads 0:00 rather than ending the
  // period at once; set forward, it moves the clock on.
  const int64_t played = std::max<int64_t>(0, static_cast<int64_t>(MatchNow() - s.matchStart));
  const auto minutes = static_cast<uint32_t>(played / kMsPerMinute);
  const auto seconds = static_cast<uint32_t>(played / kMsPerSecond - 60 * int64_t{minutes});

  const auto computerKicks = [&] {
    if (s.humanPlaysLeft == 0) {
      scene_.StartLeftKick();
    } else {
      scene_.StartRightKick();
    }
  };
  // Minutes and seconds are compared each on its own.
  if (minutes >= static_cast<uint32_t>(s.halfMinutes) &&
      seconds >= static_cast<uint32_t>(s.halfSeconds) && s.secondHalf == 0) {
    computerKicks();
    EndFirstHalf();
  }
  if (minutes >= static_cast<uint32_t>(s.matchMinutes) &&
      seconds >= static_cast<uint32_t>(s.matchSeconds)) {
    const bool level = s.humanScore == s.computerScore;
    // At 1 : 1 with overtime 0, StartOvertime sets overtime to 1, which keeps EndMatch below from
    // running; while the score stays level nothing more happens here. Once it differs, overtime is
    // cleared and the match ends in the same pass.
    if (s.championshipMatch != 0 && host_.IsKnockoutStage() != 0) {
      if (level && s.overtime == 0) {
        computerKicks();
        StartOvertime();
      } else if (!level) {
        s.overtime = 0;
      }
    }
    if (s.overtime == 0) {
      computerKicks();
      EndMatch();
    }
  }
  // An undrawn frame leaves only here, after the period ends, so that it changes the state as a
  // drawn one does.
  if (texts == nullptr) return;

  NumberText clock;
  clock.Number(minutes / 10).Sign(u"*").Number(minutes % 10).Sign(u"*:*");
  clock.Number(seconds / 10).Sign(u"*").Number(seconds % 10);
  texts->Add(clock.View(), 267, 12, kMediumFont);
  const std::u16string_view label = s.secondHalf == 0 ? u"1*S*T* *H*A*L*F"
                                    : s.overtime == 0 ? u"2*N*D* *H*A*L*F"
                                                      : u"O*V*E*R*T*I*M*E";
  texts->Add(label, 276, 54, kSmallFont);
}

// secondHalf is set at the whistle, not when play resumes, which keeps UpdateMatchClock from
// ending this half twice. StartSecondHalf moves matchStart on by the time since halfEndStamp, so
// the break does not count as play.
void MatchEngine::EndFirstHalf() {
  state_.secondHalf = 1;
  state_.halfTimeMessage = 1;
  state_.halfEndStamp = MatchNow();
  state_.ballInPlay = 0;
  state_.halfTimeFrames = 0;
  PlayEffect(sound::SoundId::kPeriodEnd);
}

void MatchEngine::EndMatch() {
  state_.fullTimeMessage = 1;
  state_.fullTimeTap = 0;
  // The count chooses between the end message and the result, so it has to start from 0.
  state_.fullTimeFrames = 0;
  state_.ballInPlay = 0;
  PlayEffect(sound::SoundId::kPeriodEnd);
}

void MatchEngine::StartOvertime() {
  state_.overtime = 1;
  state_.overtimeNotice = 1;
  state_.overtimeTap = 0;
  state_.overtimeFrames = 0;
  state_.ballInPlay = 0;
  PlayEffect(sound::SoundId::kPeriodEnd);
  // When the readyFinished step resumes play, it moves matchStart by the time since this stamp:
  // after 10,000 ms of notice and countdown the clock goes on from where it stood.
  state_.resumeStamp = MatchNow();
}
