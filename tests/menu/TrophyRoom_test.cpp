// The trophy room: the trophies won, one at a time, stepping round both ways.
#include <gtest/gtest.h>

#include "tests/menu/ChampionshipFixture.h"

namespace {

// Stores trophies in the trophy file, opens the room from the main menu and steps through it by
// item number, checking name, picture and centring at each stop. Content is made first, then the
// trophies are won and the menu is started, so the menu finds them already stored. Each trophy has
// a picture of its own width, which lets ExpectShown() tell from the width alone which picture is
// on show.
class TrophyRoomTest : public ChampionshipFixture {
 protected:
  // Championships "T0".."Tn" won, in that order.
  void WinTrophies(int32_t count) {
    TrophyCase trophies;
    trophies.Init(pack_.get());
    for (int32_t n = 0; n < count; ++n) {
      const std::string code = "TR" + std::to_string(n);
      tools::ChampionshipContent championship = Championship(code, "Trophy " + std::to_string(n));
      // Trophy pictures of different widths, to see each centred.
      championship.pictures[3] = Picture(code + " trophy", 200, 10 + 20 * n, 4);
      PutChampionship(code, championship);
      // A failed ASSERT leaves only this helper, not the test that called it.
      ASSERT_EQ(trophies.AddTrophy(u"trophies.dat", U16("Champs\\" + code + "_CHAMP.DAT"),
                                   U16("Trophy " + std::to_string(n))),
                0);
    }
  }
  void ExpectShown(int32_t n) {
    EXPECT_EQ(menu_.ItemText(ScreenId::kTrophyRoom, 2), U16("Trophy " + std::to_string(n)));
    const ItemImage& picture = menu_.Screen(ScreenId::kTrophyRoom).normal[1];
    ASSERT_NE(picture.colour, nullptr);
    EXPECT_EQ(picture.colour->GetWidth(), 10 + 20 * n);
    // Trophy 2 is 10 + 40 = 50 pixels wide, so its left edge must be at 320 - 25 = 295.
    EXPECT_EQ(menu_.ItemRectOf(ScreenId::kTrophyRoom, 1).x, 320 - (10 + 20 * n) / 2);
    const int32_t width = GraphicsPack::MeasureText(menu_.BigFont(), menu_.ItemText(ScreenId::kTrophyRoom, 2));
    // A width of 0 would let the centring check below pass without any text being measured.
    EXPECT_GT(width, 0);
    EXPECT_EQ(menu_.ItemRectOf(ScreenId::kTrophyRoom, 2).x, 320 - width / 2);
  }
};

TEST_F(TrophyRoomTest, WithoutTrophiesTheBoxSaysSoAndOkReturns) {
  MakeContent(2, 8);
  StartMenu();
  menu_.ActivateItem(5);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kNoTrophies);
  services_.Take();
  menu_.ActivateItem(1);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kMainMenu);
  EXPECT_TRUE(services_.Take().empty()) << "OK is silent";
}

TEST_F(TrophyRoomTest, OneTrophyStaysOnEveryStep) {
  UseDefaultPictures();
  MakeContent(2, 8);
  WinTrophies(1);
  StartMenu();
  menu_.ActivateItem(5);
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kTrophyRoom);
  ExpectShown(0);
  // Item 5 is NEXT in the room and item 3 PREVIOUS; with one trophy both wrap round to it.
  menu_.ActivateItem(5);
  ExpectShown(0);
  menu_.ActivateItem(3);
  ExpectShown(0);
}

TEST_F(TrophyRoomTest, ThreeTrophiesWrapBothWaysAndExitLeads) {
  UseDefaultPictures();
  MakeContent(2, 8);
  WinTrophies(3);
  StartMenu();
  menu_.ActivateItem(5);
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kTrophyRoom);
  services_.Take();
  for (int32_t n : {0, 1, 2, 0}) {
    ExpectShown(n);
    menu_.ActivateItem(5);  // NEXT
  }
  // The loop's last NEXT left trophy 1 on show, so two steps back pass 0 and wrap to 2.
  menu_.ActivateItem(3);  // PREVIOUS
  menu_.ActivateItem(3);
  ExpectShown(2);
  EXPECT_TRUE(services_.Take().empty()) << "the room's items are silent";
  menu_.ActivateItem(4);  // EXIT
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kMainMenu);
  // A reload forgets the picture; the room takes it again when it opens.
  menu_.LoadResources();
  EXPECT_EQ(menu_.Screen(ScreenId::kTrophyRoom).normal[1].colour, nullptr);
  menu_.ActivateItem(5);
  // The room was left on trophy 2 but opens at the first one again.
  ExpectShown(0);
}

}  // namespace
