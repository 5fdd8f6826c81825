// Keys and the stylus on the menus: hit tests, navigation, key capture and
// the on-screen keyboard.
#include <gtest/gtest.h>

#include "kit/AppConfig.h"
#include "platform/Text.h"
#include "tests/menu/MenuFixture.h"

namespace {

class MenuInputTest : public MenuFixture {
 protected:
  void SetUp() override { StartMenu(); }

  // Sends the press before the release because the menus act on a release that matches an earlier
  // press, as key capture shows.
  void Release(int32_t key) {
    menu_.OnKeyDown(key, keys_);
    menu_.OnKeyUp(key, keys_);
  }
  // Presses and lifts at the same point, so the press and the release fall on the same item.
  void Tap(int32_t x, int32_t y) {
    menu_.OnStylusDown(x, y);
    menu_.OnStylusUp(x, y);
  }
  // Spaced form: "AB" -> "A*B*".
  static std::u16string Spaced(std::u16string_view text) {
    std::u16string spaced;
    for (char16_t ch : text) spaced += {ch, u'*'};
    return spaced;
  }
  // The screen point of a keyboard key's top left corner.
  static constexpr int32_t kKeyboardX = 80;
  // Key positions in the tests are relative to this corner: the '1' key at 1,1 has its top left
  // pixel at 81,248 on the screen.
  static constexpr int32_t kKeyboardY = 247;

  // The same list supplies the codes that tests send and goes along with each key event.
  KeyList keys_;
};

// A box includes its far edges: BACK spans x 51 to 51 + 97 = 148 and y 420 to 420 + 30 = 450, so
// 149 and 451 miss. An arrow also takes a strip on its left, so "<" at x 62 is hit from 56 but not
// from 55. The strip does not extend the bottom edge: 282 + 38 = 320 hits and 321 misses.
TEST_F(MenuInputTest, HitTestTakesInclusiveEdgesArrowZonesAndTheFirstMatch) {
  menu_.SetScreen(ScreenId::kFriendlySetup);
  struct Case {
    int32_t x, y, item;
  };
  // BACK 51,420,97,30; the player's "<" 62,282,17,38.
  for (const Case& c : {Case{51, 420, 16}, Case{148, 450, 16}, Case{149, 450, -1},
                        Case{148, 451, -1}, Case{50, 420, -1}, Case{61, 282, 5},
                        Case{56, 300, 5}, Case{55, 300, -1}, Case{62, 320, 5},
                        Case{62, 321, -1}}) {
    EXPECT_EQ(menu_.HitTestItem(c.x, c.y), c.item) << c.x << "," << c.y;
  }
  // The keyboard covers BACK and SEND; it comes first.
  menu_.SetScreen(ScreenId::kAccount);
  // Where items overlap, the lower index wins. The keyboard is item 5 and starts at x 80, so 100
  // gives the keyboard, while 60 lies left of it and gives item 6.
  EXPECT_EQ(menu_.HitTestItem(100, 430), 5);
  EXPECT_EQ(menu_.HitTestItem(560, 430), 5);
  EXPECT_EQ(menu_.HitTestItem(60, 430), 6);
}

TEST_F(MenuInputTest, KeysWrapRoundTheFocusableItemsAndPassOverTheKeyboard) {
  menu_.SetScreen(ScreenId::kMainMenu);
  EXPECT_EQ(menu_.SelectedItem(), 0);
  Release(keys_.up);
  EXPECT_EQ(menu_.SelectedItem(), 6);
  Release(keys_.down);
  EXPECT_EQ(menu_.SelectedItem(), 0);

  menu_.SetScreen(ScreenId::kCaptureUp);  // opens with nothing selected
  EXPECT_EQ(menu_.SelectedItem(), -1);
  // With nothing selected, the step starts from -1 and still has to land on a focusable item; item
  // 1 is the result in both directions.
  EXPECT_EQ(menu_.SelectNextItem(), 1);
  EXPECT_EQ(menu_.SelectPreviousItem(), 1);

  menu_.SetScreen(ScreenId::kAccount);
  std::vector<int32_t> down;
  for (int i = 0; i < 4; ++i) {
    Release(keys_.down);
    down.push_back(menu_.SelectedItem());
  }
  // The walk starts from item 1, skips the keyboard at 5, and wraps from 7 to 1. Four steps
  // therefore end where they began, and the walk upwards below starts from item 1 again.
  EXPECT_EQ(down, (std::vector<int32_t>{3, 6, 7, 1}));
  std::vector<int32_t> up;
  for (int i = 0; i < 4; ++i) {
    Release(keys_.up);
    up.push_back(menu_.SelectedItem());
  }
  EXPECT_EQ(up, (std::vector<int32_t>{7, 6, 3, 1}));
  EXPECT_TRUE(services_.Take().empty()) << "key navigation is silent";
}

// The press only marks the selected item as pressed; the screen changes on the release. Acting on
// the press would leave the release to arrive at the newly opened screen.
TEST_F(MenuInputTest, TheActionKeyActivatesOnItsRelease) {
  menu_.SetScreen(ScreenId::kMainMenu);
  Release(keys_.down);
  Release(keys_.down);
  menu_.OnKeyDown(keys_.start, keys_);
  EXPECT_TRUE(menu_.IsPressed());
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kMainMenu);
  menu_.OnKeyUp(keys_.start, keys_);
  EXPECT_FALSE(menu_.IsPressed());
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kOptions);
}

// DrawFrame counts the debounce down, so time passes here only through drawn frames. The frame
// surface exists for that purpose.
TEST_F(MenuInputTest, KeyCaptureAdvancesOnlyOnTheReleaseOfThePressedKeyAfterTheDebounce) {
  KitSurface frame(&device_);
  frame.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  menu_.SetScreen(ScreenId::kControls);
  menu_.ActivateItem(0);
  ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kCaptureUp);

  // No frame has been drawn yet, and K is still accepted: the prompt opened from the controls
  // screen has no debounce to wait for. Only moving on to the next prompt sets it to 10.
  menu_.OnKeyDown('K', keys_);
  menu_.OnKeyUp('J', keys_);  // another key
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kCaptureUp);
  menu_.OnKeyUp('K', keys_);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kCaptureDown);
  EXPECT_EQ(menu_.KeyCaptureDebounce(), 10);

  // Released within the debounce: the prompt stays.
  menu_.OnKeyDown('L', keys_);
  // Nine frames bring the debounce from 10 to 1, so this release is refused. The tenth frame
  // brings it to 0, and a second release of L is accepted without a new press, because the refused
  // release did not forget the pressed key.
  for (int frame_ = 0; frame_ < 9; ++frame_) menu_.DrawFrame(frame);
  menu_.OnKeyUp('L', keys_);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kCaptureDown);
  menu_.DrawFrame(frame);
  menu_.OnKeyUp('L', keys_);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kCaptureLeft);

  const std::array<int32_t, 6> before = menu_.ControlKeyCodes();
  for (int32_t key : {'A', 'B', 'C', 'D'}) {
    // Every prompt sets the debounce again, so each key needs its own ten frames before it is
    // released.
    for (int frame_ = 0; frame_ < 10; ++frame_) menu_.DrawFrame(frame);
    Release(key);
  }
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kControls);
  EXPECT_EQ(menu_.ControlKeyCodes(), (std::array<int32_t, 6>{'K', 'L', 'A', 'B', 'C', 'D'}));
  EXPECT_NE(menu_.ControlKeyCodes(), before);
  std::vector<std::string> calls = services_.Take();
  std::erase(calls, "click");
  // The application hears of the keys once, after the sixth: K and L from above are 75 and 76, and
  // A to D are 65 to 68.
  EXPECT_EQ(calls, (std::vector<std::string>{"SetControlKeys 75 76 65 66 67 68"}));

  // BACK on a prompt keeps the keys.
  menu_.ActivateItem(0);
  Release('X');
  Tap(300, 260);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kControls);
  EXPECT_EQ(menu_.ControlKeyCodes()[0], 'K');
  calls = services_.Take();
  // One click comes from opening the prompt and one from BACK. The size check that follows rules
  // out a SetControlKeys call for the abandoned round.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "click"), 2);
  EXPECT_EQ(calls.size(), 2u);
}

// Keys include their right and bottom edges but get no extra strip: '1' covers 1 to 1 + 40 = 41,
// 42 is a gap that yields 0, and '2' begins at 43. Backspace is reported as '!' and ends at 421 +
// 72 = 493.
TEST_F(MenuInputTest, KeyboardKeysHitToTheirRightAndBottomEdgesOnly) {
  menu_.SetScreen(ScreenId::kAccount);
  struct Case {
    int32_t x, y;
    char key;
  };
  // '1' at 1,1 (40 x 40), '2' at 43, backspace at 421 (72 wide), space 90 (290 wide).
  for (const Case& c : {Case{1, 1, '1'}, Case{41, 41, '1'}, Case{42, 20, 0}, Case{20, 42, 0},
                        Case{43, 1, '2'}, Case{493, 41, '!'}, Case{494, 20, 0},
                        Case{380, 213, ' '}, Case{381, 213, 0}, Case{90, 214, 0}}) {
    EXPECT_EQ(menu_.HitTestKeyboard(kKeyboardX + c.x, kKeyboardY + c.y, kKeyboardX, kKeyboardY),
              c.key)
        << c.x << "," << c.y;
  }
}

TEST_F(MenuInputTest, TypingEditsTheFieldAndEnterCommitsBoth) {
  menu_.SetScreen(ScreenId::kAccount);
  // Takes a key's top left corner and aims 5 pixels inside it, clear of the gaps between keys.
  const auto tapKey = [&](int32_t x, int32_t y) { Tap(kKeyboardX + x + 5, kKeyboardY + y + 5); };
  const auto backspace = [&] { tapKey(421, 1); };
  backspace();  // on an empty field
  EXPECT_EQ(menu_.EditedName(), u"");
  tapKey(17, 44);  // Q
  EXPECT_EQ(menu_.EditedName(), u"Q*");
  backspace();
  EXPECT_EQ(menu_.EditedName(), u"");
  EXPECT_EQ(menu_.SelectedItem(), -1) << "a key release selects nothing";

  // One tap more than the field holds: the 65th W is dropped and 64 remain, which is 128 units in
  // spaced form.
  for (int i = 0; i < 65; ++i) tapKey(59, 44);  // W
  EXPECT_EQ(menu_.EditedName(), Spaced(std::u16string(64, u'W')));

  tapKey(406, 87);  // enter on NAME: on to E-MAIL, nothing stored
  EXPECT_FALSE(menu_.EditingName());
  EXPECT_EQ(menu_.AccountName(), u"");
  tapKey(417, 130);  // @
  EXPECT_EQ(menu_.EditedEmail(), u"@*");
  // Drops the clicks of the typing so far, so that the list below holds just what the second enter
  // causes.
  services_.Take();
  tapKey(406, 87);  // enter on E-MAIL: both stored, SEND selected
  EXPECT_EQ(menu_.AccountName(), Spaced(std::u16string(64, u'W')));
  EXPECT_EQ(menu_.AccountEmail(), u"@*");
  EXPECT_TRUE(menu_.SendArmed());
  EXPECT_EQ(menu_.SelectedItem(), 7);
  EXPECT_EQ(services_.Take(),
            (std::vector<std::string>{"click", "SetAccountName", "SetAccountEmail"}));
  std::array<char, kAccountTextLength> stored{};
  // Reads the record itself, since the log line for the address carries no text.
  services_.settings.GetAccountEmail(stored);
  EXPECT_EQ(stored[0], '@');
}

// HitTestItem reports the keyboard at 100,430, yet a tap there must still work the button beneath
// it. The test also follows item 6 through the first run, where it reads SKIP and leads to a
// warning, and afterwards, when it reads BACK and leads to the options.
TEST_F(MenuInputTest, AccountButtonsUnderTheKeyboardActivateAsButtons) {
  menu_.OpenFirstScreen(1);
  EXPECT_EQ(menu_.ItemText(ScreenId::kAccount, 6), u"SKIP");
  // SKIP lies inside the keyboard's rectangle from x 80 on.
  Tap(100, 430);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kSkipAccountWarning);
  menu_.ActivateItem(4);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kAccount);
  Tap(100, 430);
  // Item 4 of the warning returned to the account screen; item 5 goes on to the main menu and ends
  // the first run.
  menu_.ActivateItem(5);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kMainMenu);
  EXPECT_EQ(menu_.FirstRun(), 0);
  menu_.SetScreen(ScreenId::kAccount);
  EXPECT_EQ(menu_.ItemText(ScreenId::kAccount, 6), u"BACK");
  Tap(100, 430);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kOptions);
}

TEST_F(MenuInputTest, TheMainMenuCornerOpensHelpAndStops) {
  PutTeam(Team("AAA", "Alpha"));
  PutTable("TTT", Table("TTT", "Table"));
  PutChampionship("CCC", Championship("CCC", "Cup"));
  // The content has to be in the folder before this call. Without a team, a table and a
  // championship, the second tap would end on a not-found box.
  menu_.LoadResources();
  menu_.SetScreen(ScreenId::kMainMenu);
  services_.Take();
  Tap(600, 30);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kHelpPage1);
  // The corner opens help without a sound, while the tap that leaves help does click.
  EXPECT_TRUE(services_.Take().empty());
  Tap(600, 30);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kSelectChampionship);
  EXPECT_EQ(services_.Take(), (std::vector<std::string>{"click"}));
}

}  // namespace
