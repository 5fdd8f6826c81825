// Every screen of the menus drawn on the default pictures and content.
#include <gtest/gtest.h>

#include "gfx/GraphicsPack.h"
#include "kit/AppConfig.h"
#include "tests/menu/MenuFixture.h"
#include "tools/DefaultContent.h"
#include "tools/PackWriter.h"
#include "tools/PictureGenerator.h"

namespace {

// Draws the menus on the generated default pictures and the written default content, in place of
// small fixture files. SetUp puts both into the test folder, opens the archive, starts the menu
// and then loads its resources; the tests rely on that order and begin with everything loaded.
// They check that each screen draws without an error, that layout computed from picture sizes
// survives a reload, and that the help texts stay within the screen.
class DefaultScreensTest : public MenuFixture {
 protected:
  void SetUp() override {
    // Generated once for the whole run and shared by the tests, while the file itself is written
    // again into each test's folder.
    static const std::vector<uint8_t> pack = [] {
      std::vector<tools::Picture> pictures;
      EXPECT_EQ(tools::GeneratePictures(pictures), 0);
      return tools::PackPictures(pictures);
    }();
    Put("gfx.dat", pack);
    ASSERT_EQ(tools::WriteDefaultContent(folder_), 0);
    ASSERT_EQ(pack_->OpenArchive(u"gfx.dat"), 0);
    StartMenu();
    ASSERT_EQ(menu_.LoadResources(), 0);
  }
};

TEST_F(DefaultScreensTest, EveryScreenDrawsWithoutAFailedPicture) {
  KitSurface frame(&device_);
  frame.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  for (int32_t id = 1; id <= kLastScreenId; ++id) {
    // The screen ids have gaps, and SetScreen ignores an id that is no screen, so without this
    // check the previous screen would be drawn again and reported under the wrong id.
    if (!IsScreen(id)) continue;
    menu_.SetScreen(static_cast<ScreenId>(id));
    EXPECT_EQ(menu_.DrawFrame(frame), 0) << id;
  }
}

TEST_F(DefaultScreensTest, TheCupIsCentredOverTheLoadedBracket) {
  // As after a display turn: the cache emptied, then everything loaded again.
  pack_->Clear();
  ASSERT_EQ(menu_.LoadResources(), 0);
  const MenuScreen& bracket = menu_.Screen(ScreenId::kKnockoutTree);
  ASSERT_NE(bracket.normal[1].colour, nullptr);
  ASSERT_NE(bracket.normal[16].colour, nullptr);
  EXPECT_EQ(bracket.rects[16].x, 20 + bracket.normal[1].colour->GetWidth() / 2 -
                                     bracket.normal[16].colour->GetWidth() / 2);
  // PLAY gone after the final: the bracket's default item becomes a picture
  // item without pictures, selected, and draws nothing.
  menu_.SetItemText(ScreenId::kKnockoutTree, 33, u"");
  menu_.SetScreen(ScreenId::kKnockoutTree);
  KitSurface frame(&device_);
  frame.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  // The item stays selected although it has nothing left to show, so the draw below goes through
  // the selected state with null pictures.
  EXPECT_EQ(menu_.SelectedItem(), 33);
  EXPECT_EQ(menu_.DrawFrame(frame), 0);
}

TEST_F(DefaultScreensTest, HelpLinesFitOnTheScreen) {
  for (ScreenId page : {ScreenId::kHelpPage1, ScreenId::kHelpPage2, ScreenId::kHelpPage3,
                        ScreenId::kHelpPage4, ScreenId::kHelpPage5, ScreenId::kHelpPage6,
                        ScreenId::kHelpPage7, ScreenId::kHelpAbout}) {
    for (int32_t line = 0; line < 15; ++line) {
      const int32_t right = menu_.ItemRectOf(page, line).x +
                            GraphicsPack::MeasureText(menu_.SmallFont(), menu_.ItemText(page, line));
      // The right edge is the item's x plus the measured width of its text. A line starting at x
      // 20 may thus be at most 610 pixels wide.
      EXPECT_LE(right, 630) << static_cast<int32_t>(page) << " line " << line;
    }
  }
  EXPECT_EQ(menu_.ItemText(ScreenId::kHelpAbout, 9), u"Version 1.2");
}

}  // namespace
