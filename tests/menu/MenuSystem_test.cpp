/*
 * Runs a menu on a bare device and graphics pack, with a null first argument to Init, and checks
 * the current screen, the active flag and the conversion of stored account bytes to UTF-16. The
 * fixture initialises the pack before the menu, because the menu is handed its address.
 */
#include "menu/MenuSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "gfx/GraphicsPack.h"

namespace {

class MenuSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pack_.Init(&device_);
    menu_.Init(nullptr, &device_, &pack_);
  }

  KitDevice device_;
  GraphicsPack pack_;
  MenuSystem menu_;
};

TEST_F(MenuSystemTest, StartsActiveOnTheMainMenuAndFirstRunOpensTheAccountScreen) {
  EXPECT_TRUE(menu_.IsActive());
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kMainMenu);
  menu_.OpenFirstScreen(1);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kAccount);
  EXPECT_EQ(menu_.FirstRun(), 1);
  menu_.OpenFirstScreen(0);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kMainMenu);
  menu_.Deactivate();
  EXPECT_FALSE(menu_.IsActive());
  menu_.Activate();
  EXPECT_TRUE(menu_.IsActive());
}

TEST_F(MenuSystemTest, StoredAccountTextsTakeTheSpacedFormUpToTheirFirstZero) {
  std::array<char, kAccountTextLength> stored{};
  stored[0] = 'J';
  stored[1] = 'o';
  stored[2] = static_cast<char>(0xE9);  // widened as a signed byte
  menu_.LoadAccountName(stored);
  // Each stored byte becomes one character followed by '*', and the zero at index 3 ends the text.
  // The byte 0xE9 is negative as a signed char, so it widens to 0xFFE9.
  EXPECT_EQ(menu_.AccountName(), std::u16string(u"J*o*\xFFE9*"));

  // With no zero anywhere in the field, only kAccountTextLength can stop the read.
  stored.fill('x');
  menu_.LoadAccountEmail(stored);
  std::u16string full;
  for (int i = 0; i < kAccountTextLength; ++i) full += u"x*";
  EXPECT_EQ(menu_.AccountEmail(), full);
  EXPECT_EQ(menu_.AccountName(), std::u16string(u"J*o*\xFFE9*")) << "the e-mail wrote into NAME";
}

}  // namespace
