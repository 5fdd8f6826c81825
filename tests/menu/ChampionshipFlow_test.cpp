// A championship from the draw to the final, its matches ended in the
// application's order, with the rand stream seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "kit/AppConfig.h"
#include "tests/menu/ChampionshipFixture.h"

namespace {

class ChampionshipFlowTest : public ChampionshipFixture {
 protected:
  // Matches recorded in a group: half the sum of its lines' played.
  static int32_t MatchesRecorded(const FixtureList& group) {
    int32_t played = 0;
    for (int32_t row = 0; row < group.Count(); ++row) played += group.GetEntry(row)->played;
    return played / 2;
  }
  // Pairings handed out so far, from the walk's position.
  static int32_t PairingsDrawn(const FixtureList& group) {
    int32_t j, i, leg, count, human;
    group.GetState(j, i, leg, count, human);
    int32_t drawn = 0;
    for (int32_t d = 1; d < i; ++d) drawn += count - d;
    drawn += j;
    return leg == 1 ? count * (count - 1) / 2 + drawn : drawn;
  }
  // The groups played out with one score, then NEXT.
  void EndGroupStage(int32_t humanGoals, int32_t otherGoals) {
    platform::Srand(11);
    NewChampionship();
    PlayGroupStage(humanGoals, otherGoals);
    // Every group is played out: each team met each other twice.
    for (int32_t g = 0; g < 4; ++g) {
      const FixtureList& group = menu_.Group(g);
      for (int32_t row = 0; row < group.Count(); ++row) {
        EXPECT_EQ(group.GetEntry(row)->played, 2 * (group.Count() - 1)) << g << " " << row;
      }
      EXPECT_EQ(group.HasHumanMatchLeft(), 0);
    }
    const int32_t requests = services_.matchRequests;
    Play();
    EXPECT_EQ(services_.matchRequests, requests) << "no match after NEXT";
  }
  // Qualified with every match won: the bracket is on screen.
  void ReachBracket(uint32_t seed) {
    platform::Srand(seed);
    NewChampionship();
    PlayGroupStage(5, 0);
    Play();
    ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kKnockoutTree);
  }
  void PlayToTheEnd(bool win);
};

TEST_F(ChampionshipFlowTest, EachPassDecidesAllFourGroupsUntilThePlayersMatchComes) {
  MakeContent(16, 16);
  StartMenu();
  bool sawComputerPass = false;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    platform::Srand(seed);
    NewChampionship();
    Play();
    ASSERT_EQ(services_.matchRequests, static_cast<int32_t>(seed)) << seed;
    // Every group has drawn the same number of pairings; all but the last
    // pass are decided, in every group at once.
    const int32_t passes = PairingsDrawn(menu_.Group(0));
    for (int32_t g = 0; g < 4; ++g) {
      EXPECT_EQ(PairingsDrawn(menu_.Group(g)), passes) << seed << " group " << g;
      EXPECT_EQ(MatchesRecorded(menu_.Group(g)), passes - 1) << seed << " group " << g;
    }
    sawComputerPass = sawComputerPass || passes > 1;
    EXPECT_EQ(menu_.ChampionshipTableSet(), 1);
    // The match: the pending pairings of the other groups come after it.
    FinishMatch(2, 1);
    for (int32_t g = 0; g < 4; ++g) EXPECT_EQ(MatchesRecorded(menu_.Group(g)), passes) << seed;
    EXPECT_EQ(menu_.ChampionshipTableSet(), 0);
    menu_.ActivateItem(8);  // BACK
    menu_.ActivateItem(1);  // CHAMPIONSHIP: continue or new
    ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kContinueOrNew);
    menu_.ActivateItem(1);  // PLAY NEW
  }
  EXPECT_TRUE(sawComputerPass) << "no seed began with a pass of computer teams only";
}

TEST_F(ChampionshipFlowTest, AnAbandonedMatchComesAgainWithTheSamePairings) {
  MakeContent(16, 16);
  StartMenu();
  platform::Srand(3);
  NewChampionship();
  Play();
  FinishMatch(1, 1);
  Play();
  const std::u16string first = services_.firstTeam;
  const std::u16string second = services_.secondTeam;
  std::array<int32_t, 4> recorded{};
  for (int32_t g = 0; g < 4; ++g) recorded[g] = MatchesRecorded(menu_.Group(g));
  AbandonMatch();
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kMainMenu);
  EXPECT_EQ(menu_.ChampionshipTableSet(), 0);
  menu_.ActivateItem(1);
  menu_.ActivateItem(0);  // CONTINUE
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kGroupTable);
  Play();
  EXPECT_EQ(services_.firstTeam, first);
  EXPECT_EQ(services_.secondTeam, second);
  for (int32_t g = 0; g < 4; ++g) EXPECT_EQ(MatchesRecorded(menu_.Group(g)), recorded[g]) << g;
}

TEST_F(ChampionshipFlowTest, AfterTheLastGroupMatchPlayReadsNextAndOpensTheBracket) {
  MakeContent(16, 16);
  StartMenu();
  EndGroupStage(6, 0);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kKnockoutTree);
  EXPECT_EQ(menu_.IsKnockoutStage(), 1);
  EXPECT_EQ(services_.settings.GetGroupStage(), 0);
  EXPECT_EQ(services_.settings.GetKnockoutStarted(), 1);
}

TEST_F(ChampionshipFlowTest, AfterTheLastGroupMatchPlayReadsNextAndOffersTheUpload) {
  MakeContent(16, 16);
  StartMenu();
  EndGroupStage(0, 6);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kUploadScorePrompt);
  EXPECT_EQ(menu_.FailureReturnScreen(), ScreenId::kGroupTable);
  // The prompt's box lies over the group table with its standings.
  KitSurface frame(&device_);
  frame.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  menu_.DrawFrame(frame);
  const FixtureList& shown = menu_.Group(menu_.ShownGroup());
  bool pictureShown = false;
  for (int32_t row = 0; row < shown.Count(); ++row) {
    pictureShown = pictureShown || frame.GetPixel(131, 229) == shown.GetEntry(row)->image->GetPixel(0, 0);
  }
  EXPECT_TRUE(pictureShown);
  menu_.ActivateItem(2);  // LATER
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kGroupTable);
  // Out in the groups, PLAY only offers the upload again.
  Play();
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kUploadScorePrompt);
}

TEST_F(ChampionshipFlowTest, TheQuarterFinalDrawIsOneCycleOfAllEight) {
  MakeContent(8, 8);
  StartMenu();
  std::set<std::vector<int32_t>> orders;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    ReachBracket(seed);
    // The qualifiers in group order, as the draw takes them.
    std::vector<std::u16string_view> qualifiers;
    for (int32_t g = 0; g < 4; ++g) {
      for (int32_t place = 0; place < 2; ++place) qualifiers.push_back(menu_.Group(g).GetEntry(place)->path);
    }
    std::vector<int32_t> slotOf(8, -1);
    for (int32_t k = 0; k < 8; ++k) {
      const auto at = std::find(qualifiers.begin(), qualifiers.end(), menu_.Bracket().QuarterFinalist(k)->path);
      ASSERT_NE(at, qualifiers.end());
      slotOf[static_cast<std::size_t>(at - qualifiers.begin())] = k;
    }
    // Following where each qualifier went visits all eight before coming back.
    int32_t at = 0;
    int32_t steps = 0;
    do {
      at = slotOf[static_cast<std::size_t>(at)];
      ++steps;
    } while (at != 0 && steps <= 8);
    EXPECT_EQ(steps, 8) << seed;
    orders.insert(slotOf);
    menu_.ActivateItem(32);  // BACK
    menu_.ActivateItem(1);
    menu_.ActivateItem(1);  // PLAY NEW
  }
  EXPECT_GT(orders.size(), 20u) << "the draw hardly varies";
}

TEST_F(ChampionshipFlowTest, ALostQuarterFinalDecidesTheOthersAndPlayOffersTheUpload) {
  MakeContent(8, 8);
  StartMenu();
  ReachBracket(5);
  Play();
  FinishMatch(0, 3);
  const KnockoutBracket& bracket = menu_.Bracket();
  EXPECT_EQ(bracket.GetStage(), 2);
  for (int32_t k = 0; k < 4; ++k) {
    ASSERT_NE(bracket.SemiFinalist(k), nullptr) << k;
    EXPECT_EQ(bracket.SemiFinalist(k)->human, 0) << k;
    EXPECT_FALSE(menu_.ItemText(ScreenId::kKnockoutTree, std::array{7, 11, 23, 27}[k]).empty());
  }
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kKnockoutTree);
  Play();
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kUploadScorePrompt);
  EXPECT_EQ(menu_.FailureReturnScreen(), ScreenId::kKnockoutTree);
  // The totals were stored: one win per group match, one loss.
  std::u16string_view championship, team;
  int32_t w, d, l, ga, gf;
  ASSERT_EQ(services_.settings.GetOnlineScoreCount(), 1);
  services_.settings.GetOnlineScore(0, championship, team, w, d, l, ga, gf);
  EXPECT_EQ(championship, u"CUP");
  EXPECT_EQ(team, menu_.ChampionshipTeams().CurrentCode());
  EXPECT_EQ(w, 2);
  EXPECT_EQ(l, 1);
  EXPECT_EQ(ga, 3);
  EXPECT_EQ(gf, 10);
}

void ChampionshipFlowTest::PlayToTheEnd(bool win) {
  {
    MakeContent(8, 8);
    StartMenu();
    ReachBracket(win ? 8 : 9);
    Play();
    FinishMatch(3, 0);  // quarter-final
    Play();
    FinishMatch(3, 0);  // semi-final
    Play();
    FinishMatch(win ? 3 : 0, win ? 0 : 3);  // final
    const KnockoutBracket& bracket = menu_.Bracket();
    ASSERT_EQ(bracket.GetStage(), 4);
    ASSERT_NE(bracket.Champion(), nullptr);
    EXPECT_EQ(bracket.Champion()->human, win ? 1 : 0);
    EXPECT_EQ(menu_.ItemText(ScreenId::kKnockoutTree, 33), u"") << "nothing more to play";
    TrophyCase trophies;
    trophies.Init(pack_.get());
    EXPECT_EQ(trophies.HasTrophy(u"trophies.dat", u"The Cup"), win ? 1 : 0);
    if (win) {
      EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kTrophyWon);
      EXPECT_EQ(menu_.ItemText(ScreenId::kTrophyWon, 3), u"The Cup");
      EXPECT_EQ(menu_.ItemText(ScreenId::kTrophyWon, 1), menu_.ChampionshipTeams().CurrentName());
      // A later update with the same champion opens the screen again but
      // stores no second trophy.
      menu_.SetScreen(ScreenId::kKnockoutTree);
      menu_.UpdateKnockoutBracket();
      EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kTrophyWon);
      int32_t found = 0;
      trophies.Load(u"trophies.dat", found);
      EXPECT_EQ(trophies.Count(), 1);
      menu_.ActivateItem(4);  // CONTINUE
      EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kUploadScorePrompt);
      menu_.ActivateItem(2);  // LATER
    }
    ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kKnockoutTree);
    EXPECT_EQ(menu_.PlayerTeams().Contains(u"Teams\\BON_TEAM.DAT"), 0);
    menu_.ActivateItem(32);  // BACK
    EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kMainMenu);
    EXPECT_EQ(services_.settings.IsTeamUnlocked(u"BON_TEAM.DAT"), 1);
    EXPECT_EQ(services_.settings.HasSavedChampionship(), 0);
    EXPECT_EQ(menu_.SavedChampionshipFlag(), 0);
    // The friendly chooser offers the bonus team at once.
    EXPECT_EQ(menu_.PlayerTeams().Contains(u"Teams\\BON_TEAM.DAT"), 1);
    menu_.ActivateItem(1);
    EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kSelectChampionship);
  }
}

TEST_F(ChampionshipFlowTest, AWonFinalStoresTheTrophyOnceAndBackUnlocksTheBonusTeam) {
  PlayToTheEnd(true);
}

TEST_F(ChampionshipFlowTest, ALostFinalStoresNoTrophyAndBackStillUnlocksTheBonusTeam) {
  PlayToTheEnd(false);
}

}  // namespace
