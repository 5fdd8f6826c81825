/*
 * Tests the group stage: the order of play, results and standings inside one FixtureList, and how
 * TeamList deals teams into four of them. The FixtureList tests need no files, as their lines are
 * built in memory with a digit for a path. The draw tests write team files, scan them and select
 * the player's team before drawing. Where chance plays a part, the test seeds platform::Srand,
 * makes the expected draws itself in the same order and seeds again for the code under test. An
 * extra or reordered call to Rand therefore breaks these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/FixtureList.h"
#include "content/TeamList.h"
#include "platform/Rand.h"
#include "tests/content/ContentFixture.h"

namespace {

// Paths "0" .. "8" name the lines by their index.
const std::array<std::u16string, 9> kPaths = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"};

// The default of -1 matches no line, which gives a group without a player.
FixtureList GroupOf(int lines, int human = -1) {
  FixtureList group;
  for (int i = 0; i < lines; ++i) {
    GroupEntry line;
    line.path = kPaths[static_cast<std::size_t>(i)];
    line.human = i == human ? 1 : 0;
    group.Append(line);
  }
  return group;
}

int IndexOf(std::u16string_view path) { return path[0] - u'0'; }

// Uses up the walk: afterwards the group stays at its end, and a second Walk gives nothing.
std::vector<std::pair<int, int>> Walk(FixtureList& group) {
  std::vector<std::pair<int, int>> pairings;
  std::u16string_view home, away;
  int32_t homeHuman = 0, awayHuman = 0;
  while (group.NextPairing(home, away, homeHuman, awayHuman) == 1) {
    pairings.emplace_back(IndexOf(home), IndexOf(away));
  }
  return pairings;
}

TEST(FixtureListTest, WalkGivesEveryPairingTwiceNeighboursFirst) {
  for (int n = 0; n <= 9; ++n) {
    SCOPED_TRACE(n);
    std::vector<std::pair<int, int>> expected;
    // For three lines the first leg is 0-1, 1-2, 0-2 and the second 1-0, 2-1, 2-0. Groups of 0 or
    // 1 line have no pairing, and 9 lines have 9 * 8 = 72.
    for (int leg = 0; leg < 2; ++leg) {
      for (int distance = 1; distance < n; ++distance) {
        for (int j = 0; j + distance < n; ++j) {
          expected.push_back(leg == 0 ? std::pair{j, j + distance} : std::pair{j + distance, j});
        }
      }
    }
    FixtureList group = GroupOf(n);
    EXPECT_EQ(Walk(group), expected);
    EXPECT_EQ(Walk(group), (std::vector<std::pair<int, int>>{}));  // keeps returning 0
  }
}

TEST(FixtureListTest, HumanFlagsRewindAndMatchesLeft) {
  FixtureList group = GroupOf(3, 2);
  std::u16string_view home, away;
  // 9 is not a flag value, so the sum of 0 below shows that both flags were written.
  int32_t homeHuman = 9, awayHuman = 9;
  ASSERT_EQ(group.NextPairing(home, away, homeHuman, awayHuman), 1);  // 0-1
  EXPECT_EQ(homeHuman + awayHuman, 0);
  ASSERT_EQ(group.NextPairing(home, away, homeHuman, awayHuman), 1);  // 1-2
  EXPECT_EQ(awayHuman, 1);
  // Goes back one pairing, not to the start: the next call gives 1-2 again.
  group.RewindWalk();
  ASSERT_EQ(group.NextPairing(home, away, homeHuman, awayHuman), 1);
  EXPECT_EQ(away, u"2");
  // Still to come: 0-2, 1-0, 2-1, 2-0.
  EXPECT_EQ(group.HasHumanMatchLeft(), 1);
  // Plays 0-2, 1-0 and 2-1, which leaves 2-0 with the player at home.
  for (int i = 0; i < 3; ++i) group.NextPairing(home, away, homeHuman, awayHuman);
  EXPECT_EQ(group.HasHumanMatchLeft(), 1);  // 2-0
  group.NextPairing(home, away, homeHuman, awayHuman);
  EXPECT_EQ(homeHuman, 1);
  EXPECT_EQ(group.HasHumanMatchLeft(), 0);
  EXPECT_EQ(group.NextPairing(home, away, homeHuman, awayHuman), 0);
  EXPECT_EQ(home, u"2");  // left as they were
  // Once the walk has reported its end, going back does not bring the last pairing up again.
  group.RewindWalk();
  EXPECT_EQ(group.NextPairing(home, away, homeHuman, awayHuman), 0);
}

TEST(FixtureListTest, RecordResult) {
  FixtureList group = GroupOf(2);
  // The two flags mean won and drawn, with neither set for a loss, and goals against come before
  // goals for. So this is a 3-1 win, followed by a 2-2 draw and a 0-4 loss: 5 goals for, 7 against
  // and 3 + 1 = 4 points.
  group.RecordResult(u"0", 1, 0, 1, 3);
  group.RecordResult(u"0", 0, 1, 2, 2);
  group.RecordResult(u"0", 0, 0, 4, 0);
  group.RecordResult(u"9", 1, 0, 0, 5);  // no such line
  // An empty path matches no line and must change nothing.
  group.RecordResult({}, 1, 0, 0, 5);
  const GroupEntry& line = *group.GetEntry(0);
  EXPECT_EQ((std::array<int32_t, 7>{line.played, line.won, line.drawn, line.lost, line.goalsFor,
                                     line.goalsAgainst, line.points}),
            (std::array<int32_t, 7>{3, 1, 1, 1, 5, 7, 4}));
  EXPECT_EQ(group.GetEntry(1)->played, 0);
}

TEST(FixtureListTest, SimulatedMatchFollowsTheRandStream) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    std::array<int32_t, 3> a, b;
    int64_t averageA, averageB;
  };
  // The averages are whole-number divisions: 1 + 1 + 0 gives 2 / 3 = 0. In the last row 2 *
  // 2147483647 / 3 is 1431655764, a sum that needs 64 bits.
  const Case cases[] = {
      {{0, 0, 0}, {10, 10, 10}, 0, 10},
      {{4, 2, 3}, {1, 1, 0}, 3, 0},
      {{30, 30, 30}, {30, 31, 32}, 30, 31},
      {{-5, -5, 9}, {-9, -9, -9}, 0, 0},  // -1 / 3 is 0; below 0 counts as 0
      {{kMax, kMax, kMax}, {kMax, kMax, 0}, kMax, 1431655764},
  };
  for (unsigned seed = 1; seed < 40; ++seed) {
    for (const Case& c : cases) {
      platform::Srand(seed);
      // Both base scores are drawn before either coin toss. Separate statements keep that order,
      // which a single expression would not promise.
      const int64_t baseA = platform::Rand() % 7;
      const int64_t baseB = platform::Rand() % 7;
      const int64_t goalsA = baseA + c.averageA * (platform::Rand() % 2);
      const int64_t goalsB = baseB + c.averageB * (platform::Rand() % 2);
      // The fifth number of the stream; the simulation must leave the generator just before it.
      const int32_t next = platform::Rand();
      FixtureList group = GroupOf(2);
      platform::Srand(seed);
      group.SimulateMatch(u"0", c.a[0], c.a[1], c.a[2], u"1", c.b[0], c.b[1], c.b[2]);
      EXPECT_EQ(platform::Rand(), next);  // exactly four draws
      const GroupEntry& a = *group.GetEntry(0);
      const GroupEntry& b = *group.GetEntry(1);
      // The line's counts stop at 999,999.
      EXPECT_EQ(a.goalsFor, std::min<int64_t>(goalsA, 999'999));
      EXPECT_EQ(a.goalsAgainst, std::min<int64_t>(goalsB, 999'999));
      EXPECT_EQ(b.goalsFor, std::min<int64_t>(goalsB, 999'999));
      // A draw gives 1 point to each side, a win 3 to one.
      EXPECT_EQ(a.points + b.points, goalsA == goalsB ? 2 : 3);
      // Decided on the goals before the cap: in the last row both counts can stop at 999,999 and
      // there is still a winner.
      EXPECT_EQ(a.won, goalsA > goalsB ? 1 : 0);
      EXPECT_EQ(b.won, goalsB > goalsA ? 1 : 0);
    }
  }
}

// Each side scores 0 to 6 by chance (3 on average) and, on a coin toss, the
// average of its skills: 18 goals a match for skills of 30.
TEST(FixtureListTest, SkillsAboveTenScoreTheirAverage) {
  platform::Srand(7);
  FixtureList group = GroupOf(2);
  constexpr int kMatches = 2000;
  for (int m = 0; m < kMatches; ++m) group.SimulateMatch(u"0", 30, 30, 30, u"1", 0, 0, 0);
  // The opponent's skills do not enter goalsFor. About 36,000 goals stay well below the cap of
  // 999,999, which would otherwise pull the mean down.
  const double mean = static_cast<double>(group.GetEntry(0)->goalsFor) / kMatches;
  EXPECT_NEAR(mean, 18.0, 0.6);
}

struct Standing {
  int32_t points, goalsFor, goalsAgainst, human;
};

// Returns the original line numbers from first place to last, so {1, 0} means that the second line
// given won the group.
std::vector<int> Standings(const std::vector<Standing>& lines) {
  FixtureList group;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    GroupEntry line;
    line.path = kPaths[i];
    line.points = lines[i].points;
    line.goalsFor = lines[i].goalsFor;
    line.goalsAgainst = lines[i].goalsAgainst;
    line.human = lines[i].human;
    group.Append(line);
  }
  group.SortStandings();
  std::vector<int> order;
  for (int i = 0; i < group.Count(); ++i) order.push_back(IndexOf(group.GetEntry(i)->path));
  return order;
}

TEST(FixtureListTest, StandingsTieBreaks) {
  // Points, then goals for (no goal difference), then fewer goals against.
  EXPECT_EQ(Standings({{4, 4, 0, 0}, {4, 5, 6, 0}}), (std::vector<int>{1, 0}));
  EXPECT_EQ(Standings({{3, 2, 2, 0}, {6, 0, 9, 0}, {3, 2, 1, 0}}), (std::vector<int>{1, 2, 0}));
  // A full tie: the player's team goes ahead wherever it stood; between
  // computer teams the earlier stays the best, though a swap may reorder them.
  EXPECT_EQ(Standings({{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}}), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(Standings({{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}}), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Standings({{1, 1, 1, 1}, {1, 1, 1, 0}, {5, 0, 0, 0}}), (std::vector<int>{2, 0, 1}));
}

TEST(FixtureListTest, RestoreRefusesWhatWouldReachOutsideTheGroup) {
  struct Case {
    std::array<int32_t, 5> state;  // pairIndex, pairDistance, leg, count, hasHumanTeam
    int32_t expected;
  };
  // The rows bound the state: index from 0, distance from 1, leg and flag 0 or 1, count 0 to 9.
  // The last row would overflow an int if index and distance were added before being checked.
  const Case cases[] = {
      {{0, 1, 0, 4, 1}, 0}, {{2, 3, 1, 9, 0}, 0},  {{0, 1, 0, 0, 0}, 0},
      {{0, 1, 0, 10, 0}, 1}, {{0, 1, 0, -1, 0}, 1}, {{-1, 1, 0, 4, 0}, 1},
      {{0, 0, 0, 4, 0}, 1},  {{0, -3, 0, 4, 0}, 1}, {{0, 1, 2, 4, 0}, 1},
      {{0, 1, 0, 4, 2}, 1},  {{0x7FFFFFFF, 0x7FFFFFFF, 0, 4, 0}, 1},
  };
  for (const Case& c : cases) {
    FixtureList group;
    const auto& s = c.state;
    EXPECT_EQ(group.RestoreState(s[0], s[1], s[2], s[3], s[4]), c.expected)
        << s[0] << " " << s[1] << " " << s[2] << " " << s[3] << " " << s[4];
    // Whatever was restored, walking the group stays inside it.
    std::u16string_view home, away;
    int32_t homeHuman = 0, awayHuman = 0;
    // The calls themselves are the test. The walk must come to an end even after a refused
    // restore.
    while (group.NextPairing(home, away, homeHuman, awayHuman) == 1) {
    }
    group.SortStandings();
  }
  FixtureList group;
  GroupEntry line;
  EXPECT_EQ(group.SetEntry(9, line), 1);
  EXPECT_EQ(group.SetEntry(-1, line), 1);
  EXPECT_EQ(group.GetEntry(9), nullptr);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(group.Append(line), 0);
  // A group has room for nine lines; the tenth is refused and the count stays at 9.
  EXPECT_EQ(group.Append(line), 1);
  int32_t a, b, c, d, e;
  // The values come in the order RestoreState takes them, so the fourth is the count.
  group.GetState(a, b, c, d, e);
  EXPECT_EQ(d, 9);
}

class DrawTest : public ContentFixture {
 protected:
  // The buffer holds "T", two digits and the terminator, so the codes stay distinct up to 100
  // teams; team 100 would be cut to "T10". The files must exist before the scan.
  void MakeTeams(int count) {
    for (int i = 0; i < count; ++i) {
      char code[4];
      std::snprintf(code, sizeof code, "T%02d", i);
      PutTeam(Team(code, code));
    }
    teams_->Init(pack_.get(), nullptr);
    ASSERT_EQ(teams_->ScanTeams(TeamList::kListNoBonusTeams), 0);
  }

  std::unique_ptr<TeamList> teams_ = std::make_unique<TeamList>();
  std::array<FixtureList, 4> groups_;
};

TEST_F(DrawTest, PlayersTeamIsAlwaysDrawnAndGroupsAreDealtInTurn) {
  MakeTeams(12);
  for (unsigned seed = 0; seed < 30; ++seed) {
    // The groups are reused for all seeds, so the lines of the draw before are cleared first.
    for (FixtureList& group : groups_) group.Reset();
    teams_->SelectByPath(u"Teams\\T05_TEAM.DAT");
    platform::Srand(seed);
    ASSERT_EQ(teams_->DrawGroups(groups_, 10), 0);
    // Ten teams dealt in turn to four groups: the first two groups get a third team.
    EXPECT_EQ((std::array<int32_t, 4>{groups_[0].Count(), groups_[1].Count(), groups_[2].Count(),
                                       groups_[3].Count()}),
              (std::array<int32_t, 4>{3, 3, 2, 2}));
    std::set<std::u16string> drawn;
    int humans = 0;
    for (const FixtureList& group : groups_) {
      for (int i = 0; i < group.Count(); ++i) {
        const GroupEntry& line = *group.GetEntry(i);
        drawn.insert(std::u16string(line.path));
        // "Teams\" takes six characters, so the code starts at index 6 of the path.
        EXPECT_EQ(line.code, line.path.substr(6, 3));
        EXPECT_EQ(line.played, 0);
        if (line.human == 1) {
          ++humans;
          EXPECT_EQ(line.path, u"Teams\\T05_TEAM.DAT");
          EXPECT_EQ(group.HasHumanTeam(), 1);
        }
      }
    }
    // Ten different paths from ten lines: no team was drawn twice.
    EXPECT_EQ(drawn.size(), 10u);
    EXPECT_EQ(humans, 1);
  }
}

TEST_F(DrawTest, DrawRepeatsWithTheSeedAndDealsTheDisplacedTeamLast) {
  MakeTeams(9);
  const auto draw = [&](unsigned seed) {
    for (FixtureList& group : groups_) group.Reset();
    teams_->SelectByPath(u"Teams\\T00_TEAM.DAT");
    platform::Srand(seed);
    EXPECT_EQ(teams_->DrawGroups(groups_, 9), 0);
    std::vector<std::u16string> dealt;
    // Reads the groups back in dealing order: the team dealt at t = 5 is in group 1, row 1.
    for (int t = 0; t < 9; ++t) dealt.emplace_back(groups_[t % 4].GetEntry(t / 4)->path);
    return dealt;
  };
  const std::vector<std::u16string> first = draw(5);
  EXPECT_EQ(draw(5), first);
  // Independently: the shuffle of positions, then the player's team into k.
  platform::Srand(5);
  // The player's team 0 has changed places with the last one, so the shuffle over the first eight
  // positions does not touch it.
  std::vector<int> order = {8, 1, 2, 3, 4, 5, 6, 7, 0};
  for (int q = 0; q < 8; ++q) std::swap(order[q], order[platform::Rand() % 8]);
  // All nine positions are possible. With k = 8 the swap below does nothing, and the player's own
  // team is the one dealt last.
  const int k = platform::Rand() % 9;
  const int displaced = order[k];
  std::swap(order[k], order[8]);
  for (int t = 0; t < 9; ++t) {
    char expected[20];
    std::snprintf(expected, sizeof expected, "Teams\\T%02d_TEAM.DAT", order[t]);
    EXPECT_EQ(first[t], U16(expected));
  }
  // The team that gave its place to the player's is dealt last, to group 8 % 4.
  EXPECT_EQ(groups_[0].GetEntry(2)->path, U16("Teams\\T0" + std::to_string(displaced) + "_TEAM.DAT"));
}

TEST_F(DrawTest, RefusesCountsOutsideTheGroupsOrTheList) {
  MakeTeams(9);
  teams_->SelectByPath(u"Teams\\T00_TEAM.DAT");
  // 7 is below the least of 8, 10 is more than the nine teams listed, 37 is beyond four groups of
  // nine, and 0 and -8 are multiples of four that must fail all the same.
  for (const int n : {7, 10, 37, 0, -8}) EXPECT_EQ(teams_->DrawGroups(groups_, n), 1) << n;
  ASSERT_EQ(teams_->AddTeam(u"Teams\\T00_TEAM.DAT"), 0);  // current one past the end
  EXPECT_EQ(teams_->DrawGroups(groups_, 8), 1);
  // A refused draw must leave no lines behind, not even those of a draw broken off halfway.
  for (const FixtureList& group : groups_) EXPECT_EQ(group.Count(), 0);
}

}  // namespace
