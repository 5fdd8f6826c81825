// The group standings and the bracket as they are drawn and written into
// their screens.
#include <gtest/gtest.h>

#include "kit/AppConfig.h"
#include "tests/menu/ChampionshipFixture.h"

namespace {

// Drives the menus with stored or played championships and checks what the group table and the
// bracket show. The standings tests go through a store: StoreGroupA writes group A to the
// settings, saves and restarts, DrawGroupTable draws the restored group into frame_, and TeamAt
// reads back which team stands at a given height. Content and a started menu must come before
// StoreGroupA, and a drawn frame before TeamAt. The bracket test plays its championship instead
// and inspects the items of the screens directly.
class ChampionshipViewsTest : public ChampionshipFixture {
 protected:
  struct Row {
    int32_t team;
    int32_t points;
    int32_t goalsFor;
    int32_t goalsAgainst;
  };
  // A saved championship whose group A holds these lines, in this order.
  void StoreGroupA(const std::vector<Row>& rows) {
    Settings& s = services_.settings;
    s.ResetChampionship();
    s.MarkChampionshipSaved();
    s.SetChampionshipPath(u"Champs\\CUP_CHAMP.DAT");
    s.SetGroupStage(1);
    // Only group A gets lines; the other three are stored with a count of 0, and an empty list of
    // rows leaves all four groups empty.
    for (int32_t g = 0; g < 4; ++g) s.SetGroupHeader(g, 0, 1, 0, g == 0 ? static_cast<int32_t>(rows.size()) : 0, 0);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const Row& r = rows[k];
      // The numbers after the path are played, won, drawn, lost, goals for, goals against, points
      // and the player's mark. Each line has one match played and no result, and no line belongs
      // to the player, so only the three values of Row can decide the order.
      s.SetGroupRow(0, static_cast<int32_t>(k), U16("Teams\\" + FixtureTeamCode(r.team) + "_TEAM.DAT"), 1, 0,
                    0, 0, r.goalsFor, r.goalsAgainst, r.points, 0);
    }
    ASSERT_EQ(s.Save(), 0);
    Restart();
    ASSERT_EQ(menu_.SavedChampionshipFlag(), 1);
  }

  // The team whose small picture lies at (131, y) of a drawn group table, or -1.
  int32_t TeamAt(const KitSurface& frame, int32_t y) const {
    // A team is recognised by one pixel, the top left corner of its small picture, so the fixture
    // teams need different corner colours. Indices without a listed team are skipped; the first
    // match wins.
    for (int32_t n = 0; n < 10; ++n) {
      ImagePair picture{};
      std::u16string_view code;
      if (menu_.ChampionshipTeams().FindImage2AndCode(U16("Teams\\" + FixtureTeamCode(n) + "_TEAM.DAT"),
                                                      picture, code) < 0) {
        continue;
      }
      if (frame.GetPixel(131, y) == picture[0]->GetPixel(0, 0)) return n;
    }
    return -1;
  }

  // Each call draws into the same frame_, so the reference from an earlier call shows the new
  // table afterwards.
  const KitSurface& DrawGroupTable() {
    frame_.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
    menu_.SetScreen(ScreenId::kGroupTable);
    menu_.DrawFrame(frame_);
    return frame_;
  }
  KitSurface frame_{&device_};
};

TEST_F(ChampionshipViewsTest, StandingsShowMorePointsThenGoalsForThenFewerAgainst) {
  MakeContent(9, 8);
  StartMenu();
  // A1 and A2 level in all three, B ahead: the selection sort shows B, A2, A1.
  StoreGroupA({{0, 4, 5, 3}, {1, 4, 5, 3}, {2, 7, 1, 9}});
  const KitSurface* frame = &DrawGroupTable();
  EXPECT_EQ(TeamAt(*frame, 229), 2);
  EXPECT_EQ(TeamAt(*frame, 269), 1);
  EXPECT_EQ(TeamAt(*frame, 309), 0);
  EXPECT_EQ(menu_.ItemText(ScreenId::kGroupTable, 4), u"Group A");
  // Goals for decide before goals against; fewer against decide last.
  StoreGroupA({{0, 4, 4, 0}, {1, 4, 5, 6}, {2, 4, 5, 2}});
  frame = &DrawGroupTable();
  // Team 0 conceded nothing but scored 4 against 5, so it comes last. Teams 1 and 2 are level on
  // points and goals scored, and 2 conceded against 6 puts team 2 first.
  EXPECT_EQ(TeamAt(*frame, 229), 2);
  EXPECT_EQ(TeamAt(*frame, 269), 1);
  EXPECT_EQ(TeamAt(*frame, 309), 0);
}

TEST_F(ChampionshipViewsTest, StandingsRowsAreSpreadOverTheTable) {
  MakeContent(9, 8);
  StartMenu();
  struct Case {
    int32_t lines;
    int32_t pitch;
  };
  // Up to three lines keep 40 pixels a row. With more, the rows share about the same height: 4 x
  // 41 = 164, 8 x 20 = 160, 9 x 18 = 162.
  for (const Case& c : {Case{0, 40}, Case{3, 40}, Case{4, 41}, Case{8, 20}, Case{9, 18}}) {
    std::vector<Row> rows;
    // Points fall from 30 by one a line, so sorting keeps the stored order and row n must show
    // team n.
    for (int32_t n = 0; n < c.lines; ++n) rows.push_back({n, 30 - n, 0, 0});
    StoreGroupA(rows);
    const KitSurface& frame = DrawGroupTable();
    for (int32_t n = 0; n < c.lines; ++n) {
      EXPECT_EQ(TeamAt(frame, 229 + n * c.pitch), n) << c.lines << " lines, row " << n;
    }
    // Nothing below the last row's picture.
    EXPECT_EQ(TeamAt(frame, 229 + c.lines * c.pitch), -1) << c.lines;
  }
}

TEST_F(ChampionshipViewsTest, TheBracketShowsBlankSlotsUntilTheyAreKnownAndCentresCupAndWinner) {
  UseDefaultPictures();
  MakeContent(8, 8);
  StartMenu();
  platform::Srand(8);
  NewChampionship();
  PlayGroupStage(5, 0);
  Play();
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kKnockoutTree);
  // The checks below compare surface pointers, not pixels, so they rely on the pack handing out
  // the same blank flag surfaces the menu received.
  std::array<KitSurface*, 2> blank{};
  pack_->LoadImagePair(blank, u"/Data/Menu/blank_flagsmall.png");
  const MenuScreen& bracket = menu_.Screen(ScreenId::kKnockoutTree);
  // Reads the item anew at each call through the reference to the live screen, so the checks after
  // the final see the pictures changed by then.
  const auto flag = [&](int32_t item) { return bracket.normal[static_cast<std::size_t>(item)]; };
  // Quarter-finals: the team's picture cut by the blank flag's mask.
  for (int32_t item : {2, 4, 12, 14, 18, 20, 28, 30}) {
    EXPECT_NE(flag(item).colour, blank[0]) << item;
    EXPECT_EQ(flag(item).mask, blank[1]) << item;
    EXPECT_EQ(menu_.ItemText(ScreenId::kKnockoutTree, item + 1).size(), 3u) << item;
  }
  // Semi-finals and final: blank flags, no codes.
  for (int32_t item : {6, 10, 22, 26, 8, 24}) {
    EXPECT_EQ(flag(item).colour, blank[0]) << item;
    EXPECT_EQ(menu_.ItemText(ScreenId::kKnockoutTree, item + 1), u"") << item;
  }
  // Each width is halved by itself in whole pixels. A picture 101 wide therefore starts 50 left of
  // the centre, and halving the difference of the widths instead could be one pixel off.
  const int32_t bracketCentre = 20 + bracket.normal[1].colour->GetWidth() / 2;
  const auto centred = [&](int32_t item) {
    return bracketCentre - flag(item).colour->GetWidth() / 2;
  };
  EXPECT_EQ(flag(16).colour, menu_.Championships().CurrentImage2()[0]);
  EXPECT_EQ(menu_.ItemRectOf(ScreenId::kKnockoutTree, 16).x, centred(16));
  EXPECT_EQ(flag(17).colour, nullptr);

  // Quarter-final, semi-final and final, each won 1-0; the last win opens the trophy screen.
  for (int32_t round = 0; round < 3; ++round) {
    Play();
    FinishMatch(1, 0);
  }
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kTrophyWon);
  EXPECT_EQ(flag(16).colour, menu_.Championships().CurrentImage3()[0]);
  EXPECT_EQ(menu_.ItemRectOf(ScreenId::kKnockoutTree, 16).x, centred(16));
  ImagePair winner{};
  // The player has won the final, so the current team is the winner whose picture belongs in item
  // 17.
  menu_.ChampionshipTeams().FindImage3(menu_.ChampionshipTeams().CurrentPath(), winner);
  EXPECT_EQ(flag(17).colour, winner[0]);
  EXPECT_EQ(menu_.ItemRectOf(ScreenId::kKnockoutTree, 17).x, centred(17) - 1);
  // The trophy-won names are centred on 320 in the big font.
  const MenuScreen& won = menu_.Screen(ScreenId::kTrophyWon);
  EXPECT_NE(won.normal[0].colour, nullptr);
  for (int32_t item : {1, 3}) {
    const int32_t width = GraphicsPack::MeasureText(menu_.BigFont(), menu_.ItemText(ScreenId::kTrophyWon, item));
    EXPECT_GT(width, 0);
    EXPECT_EQ(menu_.ItemRectOf(ScreenId::kTrophyWon, item).x, 320 - width / 2) << item;
  }
}

}  // namespace
