// A championship saved, quit and restored: every stored step comes back as
// it was, and a damaged or incomplete store is dropped without harm.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <map>

#include "tests/menu/ChampionshipFixture.h"

namespace {

class ChampionshipRestoreTest : public ChampionshipFixture {
 protected:
  static std::vector<uint16_t> Frame(KitDevice& device, MenuSystem& menu, ScreenId id) {
    menu.SetScreen(id);
    KitSurface frame(&device);
    frame.Create(surface_option::kNone, 640, 480);
    menu.DrawFrame(frame);
    const auto pixels = frame.Pixels();
    return {pixels.begin(), pixels.end()};
  }

  // A fresh start on the written settings file against the running menu.
  void CompareWithFreshStart(const std::string& step, bool withChampion = true) {
    SavingServices freshServices;
    MenuSystem fresh;
    Start(fresh, freshServices);
    const ScreenId shown = menu_.CurrentScreen();
    EXPECT_EQ(Dump(fresh, withChampion), Dump(menu_, withChampion)) << step;
    if (menu_.IsKnockoutStage() == 0) {
      EXPECT_TRUE(Frame(device_, fresh, ScreenId::kGroupTable) ==
                  Frame(device_, menu_, ScreenId::kGroupTable))
          << step;
    }
    if (withChampion) {
      EXPECT_TRUE(Frame(device_, fresh, ScreenId::kKnockoutTree) ==
                  Frame(device_, menu_, ScreenId::kKnockoutTree))
          << step;
    }
    fresh.ReleaseMenu();
    menu_.SetScreen(shown);
  }

  // BACK to the main menu (the totals are stored), compare, then CONTINUE.
  void QuitCompareContinue(const std::string& step) {
    const ScreenId table = menu_.CurrentScreen();
    menu_.ActivateItem(table == ScreenId::kGroupTable ? 8 : 32);
    ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kMainMenu) << step;
    CompareWithFreshStart(step);
    menu_.ActivateItem(1);
    ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kContinueOrNew) << step;
    menu_.ActivateItem(0);
    ASSERT_EQ(menu_.CurrentScreen(), table) << step;
  }

  // The teams of each group as stored, sorted, to compare whatever their order.
  std::vector<std::multiset<std::u16string>> StoredGroups() const {
    std::vector<std::multiset<std::u16string>> groups(4);
    for (int32_t g = 0; g < 4; ++g) {
      int32_t j, i, leg, count, human;
      services_.settings.GetGroupHeader(g, j, i, leg, count, human);
      for (int32_t row = 0; row < count; ++row) {
        int32_t v[8];
        groups[g].insert(std::u16string(
            services_.settings.GetGroupRow(g, row, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7])));
      }
    }
    return groups;
  }

};

TEST_F(ChampionshipRestoreTest, EveryStoredStepComesBackAfterARestart) {
  UseDefaultPictures();
  MakeContent(8, 8);
  StartMenu();
  platform::Srand(21);
  NewChampionship();
  CompareWithFreshStart("the draw");
  for (int32_t pass = 0; menu_.ItemText(ScreenId::kGroupTable, 9) != u"NEXT"; ++pass) {
    ASSERT_LT(pass, 20);
    Play();
    FinishMatch(4, pass % 2);
    QuitCompareContinue("pass " + std::to_string(pass));
  }
  Play();
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kKnockoutTree);
  QuitCompareContinue("qualification");
  for (const char* round : {"quarter-final", "semi-final"}) {
    Play();
    FinishMatch(2, 1);
    QuitCompareContinue(round);
  }
  Play();
  FinishMatch(2, 1);
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kTrophyWon);
  menu_.ActivateItem(4);  // CONTINUE: the totals are stored
  menu_.ActivateItem(2);  // LATER
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kKnockoutTree);
  // The stored championship does not keep who won the final.
  CompareWithFreshStart("the final", false);
}

TEST_F(ChampionshipRestoreTest, RestoredLinesKeepEveryRowWhenTheyAreSortedAndStored) {
  MakeContent(16, 16);
  StartMenu();
  platform::Srand(4);
  NewChampionship();
  const auto drawn = StoredGroups();
  Restart();
  ASSERT_EQ(menu_.SavedChampionshipFlag(), 1);
  // Reordering the restored lines, then storing them, must not copy rows
  // over each other.
  menu_.SortGroups();
  menu_.SetScreen(ScreenId::kGroupTable);
  Play();
  FinishMatch(1, 0);
  EXPECT_EQ(StoredGroups(), drawn);
  Restart();
  EXPECT_EQ(StoredGroups(), drawn);
  EXPECT_EQ(menu_.SavedChampionshipFlag(), 1);
}

TEST_F(ChampionshipRestoreTest, ARescanAfterADownloadKeepsTheRunningChampionshipCurrent) {
  MakeContent(8, 8);
  PutChampionship("ALT", Championship("ALT", "A Cup", 8));
  StartMenu();
  menu_.ActivateItem(1);
  menu_.ActivateItem(7);  // ">": The Cup, second by name
  menu_.ActivateItem(9);
  menu_.ActivateItem(9);
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kGroupTable);
  const std::string before = Dump(menu_);
  menu_.ReloadContentLists();
  EXPECT_EQ(menu_.Championships().CurrentPath(), u"Champs\\CUP_CHAMP.DAT");
  EXPECT_EQ(menu_.ItemText(ScreenId::kGroupTable, 0), u"The Cup");
  EXPECT_EQ(Dump(menu_), before) << "the groups, bracket and championship lists stay";
}

TEST_F(ChampionshipRestoreTest, AStoredGroupTooSmallForTheBracketEndsTheChampionshipThere) {
  MakeContent(8, 8);
  StartMenu();
  // A store the game never writes: group B of one line, the rest of two.
  Settings& s = services_.settings;
  s.MarkChampionshipSaved();
  s.SetChampionshipPath(u"Champs\\CUP_CHAMP.DAT");
  s.SetGroupStage(1);
  const std::array<int32_t, 4> counts{2, 1, 2, 3};
  int32_t team = 0;
  for (int32_t g = 0; g < 4; ++g) {
    s.SetGroupHeader(g, 0, 1, 0, counts[g], g == 0 ? 1 : 0);
    for (int32_t row = 0; row < counts[g]; ++row, ++team) {
      s.SetGroupRow(g, row, U16("Teams\\" + FixtureTeamCode(team) + "_TEAM.DAT"), 0, 0, 0, 0, 0, 0, 0,
                    team == 0 ? 1 : 0);
    }
  }
  ASSERT_EQ(s.Save(), 0);
  Restart();
  ASSERT_EQ(menu_.SavedChampionshipFlag(), 1);
  menu_.SetScreen(ScreenId::kGroupTable);
  PlayGroupStage(3, 0);
  Play();
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kUploadScorePrompt);
  EXPECT_EQ(menu_.IsKnockoutStage(), 0);
}

// Every stored number that a result is added to stands within 0..999,999,
// or the store is damage; a stored 999,999 takes the next result without
// passing the limit, and what is stored then is restored again.
TEST_F(ChampionshipRestoreTest, StoredCountsOutsideTheLimitDropTheChampionship) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  MakeContent(8, 8);
  StartMenu();
  platform::Srand(5);
  NewChampionship();
  const std::filesystem::path saved = folder_ / "saved.cfg";
  std::filesystem::copy_file(folder_ / "rodster.cfg", saved);

  // Where a value is put: a row of the player's group (field 0..6: played,
  // won, drawn, lost, goals for, goals against, points), or the stored
  // totals of the running championship (field 0..4: wins, draws, losses,
  // goals conceded, goals scored).
  struct Place {
    const char* name;
    bool humanRow;  // else a computer team's row, or the totals when field < 0
    int32_t field;
  };
  const Place places[] = {
      {"the player's played", true, 0},   {"the player's goals for", true, 4},
      {"a computer team's points", false, 6}, {"a computer team's goals against", false, 5},
      {"the totals' wins", false, -1},     {"the totals' goals scored", false, -5},
  };
  const int32_t values[] = {kMax, kMin, -1, 999'999, 1'000'000};
  for (const Place& place : places) {
    for (const int32_t value : values) {
      SCOPED_TRACE(testing::Message() << place.name << " " << value);
      std::filesystem::copy_file(saved, folder_ / "rodster.cfg",
                                 std::filesystem::copy_options::overwrite_existing);
      Restart();
      Settings& s = services_.settings;
      int32_t playerGroup = -1;
      for (int32_t g = 0; g < 4; ++g) {
        int32_t j, i, leg, count, human;
        s.GetGroupHeader(g, j, i, leg, count, human);
        if (human == 1) playerGroup = g;
      }
      ASSERT_GE(playerGroup, 0);
      if (place.field >= 0) {
        for (int32_t row = 0; row < 9; ++row) {
          std::array<int32_t, 8> v{};
          const std::u16string team(
              s.GetGroupRow(playerGroup, row, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
          if ((v[7] == 1) != place.humanRow) continue;
          v[static_cast<std::size_t>(place.field)] = value;
          s.SetGroupRow(playerGroup, row, team, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
          break;
        }
      } else {
        std::array<int32_t, 5> totals{};
        totals[static_cast<std::size_t>(-place.field - 1)] = value;
        s.RecordOnlineScore(u"CUP", menu_.ChampionshipTeams().CurrentCode(), totals[0], totals[1],
                            totals[2], totals[3], totals[4]);
      }
      ASSERT_EQ(s.Save(), 0);
      Restart();
      const bool inLimit = value >= 0 && value <= 999'999;
      EXPECT_EQ(menu_.SavedChampionshipFlag(), inLimit ? 1 : 0);
      if (!inLimit) continue;
      // The player's next match and the computer teams' matches of the pass.
      menu_.SetScreen(ScreenId::kGroupTable);
      for (int match = 0; match < 2; ++match) {
        Play();
        FinishMatch(3, 1);
      }
      menu_.ActivateItem(8);  // BACK: the totals are stored
      const OnlineTotals& totals = menu_.RunningTotals();
      EXPECT_EQ(totals.wins, place.field == -1 ? 999'999 : 2);
      EXPECT_EQ(totals.goalsFor, place.field == -5 ? 999'999 : 6);
      for (int32_t row = 0; row < menu_.Group(playerGroup).Count(); ++row) {
        const GroupEntry& line = *menu_.Group(playerGroup).GetEntry(row);
        for (int32_t count : {line.played, line.won, line.drawn, line.lost, line.goalsFor,
                              line.goalsAgainst, line.points}) {
          EXPECT_LE(count, 999'999);
        }
      }
      Restart();
      EXPECT_EQ(menu_.SavedChampionshipFlag(), 1);
    }
  }
}

TEST_F(ChampionshipRestoreTest, ADamagedOrIncompleteStoreLeadsToANewChampionship) {
  struct Case {
    const char* name;
    bool knockout;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"a missing team", false, [this] { std::filesystem::remove(folder_ / "Teams/T03_TEAM.DAT"); }},
      {"a missing championship", false, [this] { std::filesystem::remove(folder_ / "Champs/CUP_CHAMP.DAT"); }},
      {"all its tables missing", false, [this] { std::filesystem::remove(folder_ / "Tables/TB1_TABLE.DAT"); }},
      {"a row count of 10", false, [this] { services_.settings.SetGroupHeader(1, 0, 1, 0, 10, 0); }},
      {"a negative row count", false, [this] { services_.settings.SetGroupHeader(2, 0, 1, 0, -4, 0); }},
      {"a walk no group reaches", false, [this] { services_.settings.SetGroupHeader(0, 0, 1, 7, 2, 1); }},
      {"a level outside the bracket", true, [this] { services_.settings.SetKnockoutLevel(9); }},
      {"an empty quarter-final slot", true, [this] { services_.settings.SetQuarterFinalSlot(2, {}, 0); }},
      {"a semi-final slot missing at stage 2", true, [this] { services_.settings.SetKnockoutLevel(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_ / "Teams");
    std::filesystem::remove_all(folder_ / "Tables");
    std::filesystem::remove_all(folder_ / "Champs");
    for (const char* sub : {"Teams", "Tables", "Champs"}) std::filesystem::create_directories(folder_ / sub);
    MakeContent(8, 8, {"TB1_TABLE.DAT"});
    // Sorted first by name: the championship a dropped restore shows.
    PutChampionship("ALT", Championship("ALT", "A Cup", 8));
    std::filesystem::remove(folder_ / "rodster.cfg");
    Restart();
    platform::Srand(2);
    menu_.ActivateItem(1);
    ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kSelectChampionship);
    menu_.ActivateItem(7);  // ">": The Cup
    menu_.ActivateItem(9);
    menu_.ActivateItem(9);
    ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kGroupTable);
    if (c.knockout) {
      PlayGroupStage(5, 0);
      Play();
      ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kKnockoutTree);
    }
    c.damage();
    services_.settings.Save();
    Restart();
    EXPECT_EQ(menu_.SavedChampionshipFlag(), 0);
    EXPECT_EQ(menu_.IsKnockoutStage(), 0);
    EXPECT_EQ(menu_.Championships().Current(), 0);
    EXPECT_EQ(menu_.ItemText(ScreenId::kSelectChampionship, 5), u"A Cup");
    menu_.SetScreen(ScreenId::kMainMenu);
    menu_.ActivateItem(1);
    EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kSelectChampionship);
    // The next championship starts clean: nothing of the dropped one is stored.
    menu_.ActivateItem(9);
    if (menu_.CurrentScreen() == ScreenId::kSelectTeam) {
      menu_.ActivateItem(9);
      EXPECT_EQ(services_.settings.GetChampionshipPath(), u"Champs\\ALT_CHAMP.DAT");
      EXPECT_EQ(services_.settings.GetKnockoutStarted(), 0);
      EXPECT_EQ(services_.settings.GetKnockoutLevel(), 0);
    }
  }
}

}  // namespace
