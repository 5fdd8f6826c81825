// The screen tables: what the input and drawing rely on in the data itself.
#include "menu/ScreenTables.h"

#include <gtest/gtest.h>

#include "tests/menu/MenuFixture.h"

namespace {

TEST(ScreenTablesTest, EveryScreenOpensOnAFocusableItemOrNothing) {
  int32_t items = 0;
  for (int32_t id = 0; id <= kLastScreenId + 1; ++id) {
    const ScreenSpec& spec = ScreenSpecOf(id);
    if (!IsScreen(id)) {
      EXPECT_TRUE(spec.items.empty()) << id;
      continue;
    }
    items += static_cast<int32_t>(spec.items.size());
    ASSERT_FALSE(spec.items.empty()) << id;
    if (spec.defaultSelection == -1) continue;
    ASSERT_LT(spec.defaultSelection, static_cast<int32_t>(spec.items.size())) << id;
    EXPECT_NE(spec.items[static_cast<std::size_t>(spec.defaultSelection)].flags &
                  item_flag::kFocusable,
              0)
        << "screen " << id;
  }
  EXPECT_EQ(items, 408);
}

TEST(ScreenTablesTest, BracketFlagsAndCodesComeInPairs) {
  const ScreenSpec& bracket = ScreenSpecOf(static_cast<int32_t>(ScreenId::kKnockoutTree));
  for (int32_t k : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}) {
    const ItemSpec& flag = bracket.items[static_cast<std::size_t>(2 * k)];
    const ItemSpec& code = bracket.items[static_cast<std::size_t>(2 * k + 1)];
    EXPECT_TRUE(flag.text.empty()) << k;
    EXPECT_EQ(flag.flags, 0) << k;
    EXPECT_TRUE(code.text.empty()) << k;
    EXPECT_EQ(code.flags, item_flag::kSmall) << k;
    // The code sits beside its flag on the same row.
    EXPECT_LE(std::abs(code.rect.y - flag.rect.y), 1) << k;
  }
}

class ScreenCopiesTest : public MenuFixture {};

TEST_F(ScreenCopiesTest, ItemsWithoutFocusDoNothingWhenActivated) {
  StartMenu();
  for (int32_t id = 1; id <= kLastScreenId; ++id) {
    if (!IsScreen(id)) continue;
    const ScreenSpec& spec = ScreenSpecOf(id);
    for (std::size_t item = 0; item < spec.items.size(); ++item) {
      if ((spec.items[item].flags & item_flag::kFocusable) != 0) continue;
      menu_.SetScreen(static_cast<ScreenId>(id));
      services_.Take();
      menu_.ActivateItem(static_cast<int32_t>(item));
      EXPECT_EQ(static_cast<int32_t>(menu_.CurrentScreen()), id) << "item " << item;
      EXPECT_TRUE(services_.Take().empty()) << "screen " << id << " item " << item;
    }
  }
}

TEST_F(ScreenCopiesTest, TextsAndPlacesWrittenIntoOneMenuStayInIt) {
  StartMenu();
  MenuSystem other;
  other.Init(&services_, &device_, pack_.get());
  menu_.SetItemText(ScreenId::kFailed, 0, u"E-mail in use.");
  menu_.SetItemX(ScreenId::kFailed, 0, 17);
  menu_.SetOrientation(1);
  menu_.SetScreen(ScreenId::kControls);
  EXPECT_EQ(menu_.ItemText(ScreenId::kControls, 12), u"RIGHT");
  EXPECT_EQ(other.ItemText(ScreenId::kFailed, 0), u"Failed.");
  EXPECT_EQ(other.ItemRectOf(ScreenId::kFailed, 0).x, 200);
  EXPECT_EQ(other.ItemText(ScreenId::kControls, 12), u"Unknown0123456789");
  EXPECT_EQ(ScreenSpecOf(32).items[0].text, u"Failed.");
  other.ReleaseMenu();
}

TEST_F(ScreenCopiesTest, TextsWrittenInPlaceTakeNoMoreThanTheirRoom) {
  StartMenu();
  const std::u16string longName(80, u'x');
  struct Case {
    ScreenId screen;
    int32_t item;
    std::size_t room;  // 0: copied whole
  };
  for (const Case& c : {Case{ScreenId::kControls, 19, 7}, Case{ScreenId::kControls, 5, 17},
                        Case{ScreenId::kKnockoutTree, 3, 3}, Case{ScreenId::kTrophyWon, 1, 64},
                        Case{ScreenId::kReceiving, 1, 44}, Case{ScreenId::kFailed, 0, 0},
                        Case{ScreenId::kFriendlySetup, 7, 0}}) {
    menu_.SetItemText(c.screen, c.item, longName);
    EXPECT_EQ(menu_.ItemText(c.screen, c.item).size(), c.room != 0 ? c.room : longName.size())
        << static_cast<int32_t>(c.screen) << " " << c.item;
  }
  // A source field without a terminator is read up to its end only, one
  // with a zero up to the zero.
  menu_.SetItemText(ScreenId::kFailed, 0, std::u16string_view(u"ab\0cd", 5));
  EXPECT_EQ(menu_.ItemText(ScreenId::kFailed, 0), u"ab");
}

}  // namespace
