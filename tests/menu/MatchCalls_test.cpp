// What the match asks of the menus: the chosen table, the screens it opens,
// the Failed box over the screen a match start came from.
#include <gtest/gtest.h>

#include "tests/menu/MenuFixture.h"

namespace {

// Calls the menu the way a match does and checks its answers without drawing a frame. The tests
// cover the queries about the chosen table, the change of screen with valid and invalid ids, the
// Failed box with its way back, and the running totals. Each test starts its own menu, first
// without any table in the table queries.
class MatchCallsTest : public MenuFixture {};

TEST_F(MatchCallsTest, TableQueriesAnswerForTheFriendlyTableAndZeroWithoutOne) {
  StartMenu();
  // A pointer that is not null and is never followed: it shows that the queries write null
  // themselves when there is no table.
  KitSurface* playfield = reinterpret_cast<KitSurface*>(1);
  ItemImage rods{playfield, playfield};
  menu_.GetTableImage(playfield);
  menu_.GetTableRodImages(rods);
  EXPECT_EQ(playfield, nullptr);
  EXPECT_EQ(rods.colour, nullptr);
  EXPECT_EQ(menu_.GetTableFriction(), 0);
  EXPECT_EQ(menu_.GetTableSpeed(), 0);

  PutTable("FST", Table("FST", "Fast", 99, 120));
  PutTable("CLS", Table("CLS", "Classic", 97, 100));
  menu_.LoadResources();
  // Sorted by name: Classic first.
  EXPECT_EQ(menu_.GetTableFriction(), 97);
  EXPECT_EQ(menu_.GetTableSpeed(), 100);
  menu_.GetTableImage(playfield);
  menu_.GetTableRodImages(rods);
  // A 16-bit pixel keeps the top five bits of red, so the stored 50 reads back as 48.
  EXPECT_EQ(Red(playfield), 50 & 0xF8);
  EXPECT_NE(rods.colour, nullptr);
  EXPECT_NE(rods.mask, nullptr);
}

TEST_F(MatchCallsTest, SetScreenIgnoresIdsThatAreNoScreen) {
  StartMenu();
  menu_.SetScreen(ScreenId::kOptions);
  for (int32_t id : {0, 46, 52, -1}) {
    menu_.SetScreen(static_cast<ScreenId>(id));
    EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kOptions) << id;
  }
  // The ignored calls leave the selection alone too, not just the screen.
  EXPECT_EQ(menu_.SelectedItem(), 6);
}

TEST_F(MatchCallsTest, FailedBoxShowsItsTextOverTheScreenAndOkReturnsThere) {
  StartMenu();
  for (ScreenId from : {ScreenId::kSelectTable, ScreenId::kGroupTable, ScreenId::kKnockoutTree}) {
    menu_.SetScreen(from);
    menu_.ShowFailedBox(u"File is corrupted.", from);
    EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kFailed);
    EXPECT_EQ(menu_.ItemText(ScreenId::kFailed, 0), u"File is corrupted.");
    EXPECT_EQ(menu_.JobStartScreen(), from) << "the box is drawn over it";
    EXPECT_EQ(menu_.SelectedItem(), 1);
    // Item 1 is the OK that ShowFailedBox selected; it leads back to the screen given as the
    // second argument.
    menu_.ActivateItem(1);
    EXPECT_EQ(menu_.CurrentScreen(), from);
  }
}

TEST_F(MatchCallsTest, RunningTotalsAddUpEachMatchInTheirOrder) {
  StartMenu();
  // The arguments are wins, draws, losses, goals against and goals for: a 3-1 win, then a 2-4
  // loss, which give 1 + 4 conceded and 3 + 2 scored.
  menu_.AddOnlineScore(1, 0, 0, 1, 3);
  menu_.AddOnlineScore(0, 0, 1, 4, 2);
  const OnlineTotals& totals = menu_.RunningTotals();
  EXPECT_EQ(totals.wins, 1);
  EXPECT_EQ(totals.draws, 0);
  EXPECT_EQ(totals.losses, 1);
  EXPECT_EQ(totals.goalsAgainst, 5);
  EXPECT_EQ(totals.goalsFor, 5);
  EXPECT_EQ(menu_.IsKnockoutStage(), 0);
}

}  // namespace
