/*
 * Plays a KnockoutBracket from eight quarter-finalists to a champion and checks who advances,
 * which stage it reports and how many random numbers it takes. Drawn rounds are predicted by
 * seeding the generator, picking winners with Expected, and seeding again with the same number
 * before the bracket plays. The last test sets slots and stage directly, as a restore would, and
 * checks what is refused and how a gap in the semi-finals is handled.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "content/KnockoutBracket.h"
#include "platform/Rand.h"

namespace {

// These strings live for the whole run, so an entry's path stays readable even if the entry only
// views it.
const std::array<std::u16string, 8> kPaths = {u"Q0", u"Q1", u"Q2", u"Q3", u"Q4", u"Q5", u"Q6", u"Q7"};

GroupEntry Line(int k, int human) {
  GroupEntry line;
  line.path = kPaths[static_cast<std::size_t>(k)];
  line.human = human;
  return line;
}

class KnockoutTest : public ::testing::Test {
 protected:
  void Fill(int humanSlot) {
    // A humanSlot outside 0 to 7, such as -1, gives every entry human 0. A failed ASSERT leaves
    // only Fill, not the test that called it.
    for (int k = 0; k < 8; ++k) ASSERT_EQ(bracket_.SetQuarterFinalist(Line(k, k == humanSlot), k), 0);
  }
  // The winner that rand() modulo 2 picks, drawn from a copy of the stream.
  static const GroupEntry* Expected(const GroupEntry* first, const GroupEntry* second) {
    // Takes exactly one number, so calls must come in the order in which the bracket draws its
    // matches.
    return platform::Rand() % 2 == 0 ? first : second;
  }

  KnockoutBracket bracket_;
};

TEST_F(KnockoutTest, FromQuarterFinalsToChampionWithScriptedDraws) {
  Fill(5);
  std::u16string_view first, second;
  int32_t firstHuman = 9, secondHuman = 9;
  bracket_.FindHumanMatch(first, second, firstHuman, secondHuman);
  EXPECT_EQ(first, u"Q4");
  EXPECT_EQ(second, u"Q5");
  EXPECT_EQ(firstHuman, 0);
  EXPECT_EQ(secondHuman, 1);
  // The player loses the quarter-final to slot 4.
  EXPECT_EQ(bracket_.AdvanceWinner(u"Q4"), 0);
  EXPECT_EQ(bracket_.SemiFinalist(2), bracket_.QuarterFinalist(4));

  // Semi-finalist 2 is already settled by AdvanceWinner, so only three matches are predicted. The
  // fourth number, next, must still be the following one after the bracket has played, which
  // proves that it drew three times and no more.
  platform::Srand(11);
  const GroupEntry* semi0 = Expected(bracket_.QuarterFinalist(0), bracket_.QuarterFinalist(1));
  const GroupEntry* semi1 = Expected(bracket_.QuarterFinalist(2), bracket_.QuarterFinalist(3));
  const GroupEntry* semi3 = Expected(bracket_.QuarterFinalist(6), bracket_.QuarterFinalist(7));
  const int next = platform::Rand();
  platform::Srand(11);
  bracket_.PlayOtherMatches();  // three draws: pairs 0, 1 and 3
  EXPECT_EQ(platform::Rand(), next);
  EXPECT_EQ(bracket_.GetStage(), 2);
  EXPECT_EQ(bracket_.SemiFinalist(0), semi0);
  EXPECT_EQ(bracket_.SemiFinalist(1), semi1);
  EXPECT_EQ(bracket_.SemiFinalist(2), bracket_.QuarterFinalist(4));
  EXPECT_EQ(bracket_.SemiFinalist(3), semi3);

  // Without the player's team, stage 2 gives no pair and every match is drawn.
  bracket_.FindHumanMatch(first, second, firstHuman, secondHuman);
  EXPECT_EQ(first, u"");
  // One seed covers two rounds: the two semi-finals take the first two numbers and the final,
  // played by the second call, takes the third.
  platform::Srand(12);
  const GroupEntry* final0 = Expected(semi0, semi1);
  const GroupEntry* final1 = Expected(bracket_.SemiFinalist(2), semi3);
  const GroupEntry* champion = Expected(final0, final1);
  platform::Srand(12);
  bracket_.PlayOtherMatches();
  EXPECT_EQ(bracket_.Finalist(0), final0);
  EXPECT_EQ(bracket_.Finalist(1), final1);
  bracket_.PlayOtherMatches();
  EXPECT_EQ(bracket_.GetStage(), KnockoutBracket::kDecided);
  EXPECT_EQ(bracket_.Champion(), champion);
  bool isQuarterFinalist = false;
  for (int k = 0; k < 8; ++k) isQuarterFinalist |= bracket_.QuarterFinalist(k) == champion;
  EXPECT_TRUE(isQuarterFinalist);
  bracket_.PlayOtherMatches();
  EXPECT_EQ(bracket_.GetStage(), KnockoutBracket::kDecided);
}

TEST_F(KnockoutTest, PlayersTeamWinsTheFinal) {
  Fill(2);
  std::u16string_view first, second;
  int32_t firstHuman = 0, secondHuman = 0;
  // Slot 2 leads to semi-final slot 1 and then final slot 0, so Q2 is named first, second and
  // first again. The check below therefore picks the flag by name.
  for (int stage = 1; stage <= 3; ++stage) {
    bracket_.FindHumanMatch(first, second, firstHuman, secondHuman);
    ASSERT_EQ(first == u"Q2" ? firstHuman : secondHuman, 1) << stage;
    EXPECT_EQ(bracket_.AdvanceWinner(u"Q2"), 1);
    bracket_.PlayOtherMatches();
  }
  ASSERT_NE(bracket_.Champion(), nullptr);
  EXPECT_EQ(bracket_.Champion()->path, u"Q2");
  EXPECT_EQ(bracket_.Champion(), bracket_.QuarterFinalist(2));
}

TEST_F(KnockoutTest, RestoreSettersRefuseWhatIsOutsideTheBracket) {
  const GroupEntry line = Line(0, 0);
  EXPECT_EQ(bracket_.SetQuarterFinalist(line, 8), 1);
  EXPECT_EQ(bracket_.SetQuarterFinalist(line, -1), 1);
  EXPECT_EQ(bracket_.SetSemiFinalist(line, 4), 1);
  EXPECT_EQ(bracket_.SetFinalist(line, 2), 1);
  EXPECT_EQ(bracket_.QuarterFinalist(0), nullptr);
  for (const int stage : {0, 5, -1}) EXPECT_EQ(bracket_.SetStage(stage), 1);
  EXPECT_EQ(bracket_.GetStage(), 1);

  // A restored stage 2 with an empty semi-final slot is reported, and the
  // bracket never walks through the empty slot.
  Fill(-1);
  // Slots 0, 1 and 3 are set and slot 2 stays empty, so the second semi-final lacks a team.
  ASSERT_EQ(bracket_.SetSemiFinalist(Line(1, 0), 0), 0);
  ASSERT_EQ(bracket_.SetSemiFinalist(Line(2, 1), 1), 0);
  ASSERT_EQ(bracket_.SetSemiFinalist(Line(5, 0), 3), 0);
  ASSERT_EQ(bracket_.SetStage(2), 0);
  EXPECT_EQ(bracket_.CheckSlots(), 1);
  bracket_.PlayOtherMatches();
  EXPECT_EQ(bracket_.Finalist(1), nullptr);
  ASSERT_EQ(bracket_.SetSemiFinalist(Line(6, 0), 2), 0);
  // Sets the stage again so that the next checks don't depend on where PlayOtherMatches left it.
  ASSERT_EQ(bracket_.SetStage(2), 0);
  EXPECT_EQ(bracket_.CheckSlots(), 0);
  std::u16string_view first, second;
  int32_t firstHuman = 0, secondHuman = 0;
  bracket_.FindHumanMatch(first, second, firstHuman, secondHuman);
  EXPECT_EQ(first, u"Q1");
  EXPECT_EQ(secondHuman, 1);
  // The restored entries are the bracket's own, not the quarter-finals'.
  EXPECT_NE(bracket_.SemiFinalist(0), bracket_.QuarterFinalist(1));
  bracket_.Reset();
  EXPECT_EQ(bracket_.GetStage(), 1);
  EXPECT_EQ(bracket_.SemiFinalist(0), nullptr);
}

}  // namespace
