// The screen tables: what the input and drawing rely on in the data itself.
#include "menu/ScreenTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menu/MenuFixture.h"

namespace {

// Checks what selection code needs from the tables: a screen has items, and the item it opens on
// exists and can take the focus.
TEST(ScreenTablesTest, EveryScreenOpensOnAFocusableItemOrNothing) {
  int32_t items = 0;
  // Starts at 0 and runs one past kLastScreenId, so ScreenSpecOf is also asked for an id beyond
  // the last screen. An id that IsScreen refuses must still give a usable spec, one with no items.
  for (int32_t id = 0; id <= kLastScreenId + 1; ++id) {
    const ScreenSpec& spec = ScreenSpecOf(id);
    if (!IsScreen(id)) {
      EXPECT_TRUE(spec.items.empty()) << id;
      continue;
    }
    items += static_cast<int32_t>(spec.items.size());
    ASSERT_FALSE(spec.items.empty()) << id;
    // -1 means that the screen opens with nothing selected. It has to be skipped before the cast
    // below, which would turn it into a huge index.
    if (spec.defaultSelection == -1) continue;
    // Asserted rather than expected, because the next check indexes the items with this value.
    ASSERT_LT(spec.defaultSelection, static_cast<int32_t>(spec.items.size())) << id;
    EXPECT_NE(spec.items[static_cast<std::size_t>(spec.defaultSelection)].flags &
                  item_flag::kFocusable,
              0)
        << "screen " << id;
  }
  // Pins the total over all screens. Items are addressed by their position, so one added or
  // dropped shifts those behind it; this sum then changes and has to be updated together with the
  // item constants.
  EXPECT_EQ(items, 408);
}

// Code that fills the bracket can find both items of a place by arithmetic alone, so the pairs
// have to stay adjacent and in this order.
TEST(ScreenTablesTest, BracketFlagsAndCodesComeInPairs) {
  const ScreenSpec& bracket = ScreenSpecOf(static_cast<int32_t>(ScreenId::kKnockoutTree));
  // Place k has its flag at item 2k and its code at 2k + 1: k = 1 gives items 2 and 3, k = 15
  // gives 30 and 31. The list leaves out k = 8, so items 16 and 17 are not held to this pattern.
  for (int32_t k : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}) {
    const ItemSpec& flag = bracket.items[static_cast<std::size_t>(2 * k)];
    const ItemSpec& code = bracket.items[static_cast<std::size_t>(2 * k + 1)];
    EXPECT_TRUE(flag.text.empty()) << k;
    // Exactly zero, which is stricter than not being focusable: a flag carries no text style
    // either, while its code has kSmall and nothing else.
    EXPECT_EQ(flag.flags, 0) << k;
    EXPECT_TRUE(code.text.empty()) << k;
    EXPECT_EQ(code.flags, item_flag::kSmall) << k;
    // The code sits beside its flag on the same row.
    EXPECT_LE(std::abs(code.rect.y - flag.rect.y), 1) << k;
  }
}

// The names the code gives items point at the items the tables hold there:
// a button by its text, a picture (empty text) or label by its focus.
TEST(ScreenTablesTest, NamedItemsAreTheItemsTheirNamesSay) {
  // One expected item, checked on each of the listed screens. Screens that share a layout share a
  // row, and so have to keep that item at the same position.
  struct Named {
    std::vector<ScreenId> screens;
    // Position in the screen's item list, taken from the named constants under test.
    int32_t item;
    std::u16string_view text;  // empty: a picture
    // Compared in both directions, so a label that gains the focus fails just like a button that
    // loses it. Empty text does not settle it: the lists, the account fields and the keyboard have
    // no text but do take the focus.
    bool focusable;
  };
  using S = ScreenId;
  // These groups name screens that use one set of item constants. A screen added to a group is
  // held to all the rows that use the group.
  const std::vector<ScreenId> choosers{S::kSelectChampionship, S::kSelectTable, S::kSelectTeam};
  const std::vector<ScreenId> lists{S::kStats, S::kTeamDownloads, S::kTableDownloads,
                                    S::kChampionshipDownloads};
  const std::vector<ScreenId> captures{S::kCaptureUp,    S::kCaptureDown,  S::kCaptureLeft,
                                       S::kCaptureRight, S::kCaptureShoot, S::kCapturePause};
  // The order matters, because the help rows at the end of the table cut ranges out of this list.
  // Leaving out the first and last entries gives the pages with the common BACK, and leaving out
  // only the last gives those with NEXT. The first page has no BACK row, and kHelpAbout has one at
  // a position of its own, so a new page belongs between the two ends.
  const std::vector<ScreenId> helps{S::kHelpPage1, S::kHelpPage2, S::kHelpPage3, S::kHelpPage4,
                                    S::kHelpPage5, S::kHelpPage6, S::kHelpPage7, S::kHelpAbout};
  // Only the position of OK is common to these. The message text is checked in separate rows, for
  // kFailed and kFilesDownloaded.
  const std::vector<ScreenId> messages{S::kFailed, S::kSucceeded, S::kFilesDownloaded,
                                       S::kNoNewData, S::kNoTrophies};
  // The texts are those of the tables before a menu writes to them, so labels filled in at run
  // time appear with their placeholders, such as Unknown or Group A. Changing a placeholder in the
  // tables means changing it here too.
  const Named named[] = {
      {{S::kMainMenu}, main_menu_item::kFriendly, u"FRIENDLY", true},
      {{S::kMainMenu}, main_menu_item::kChampionship, u"CHAMPIONSHIP", true},
      {{S::kMainMenu}, main_menu_item::kOptions, u"OPTIONS", true},
      {{S::kMainMenu}, main_menu_item::kHelp, u"HELP", true},
      {{S::kMainMenu}, main_menu_item::kStats, u"STATS", true},
      {{S::kMainMenu}, main_menu_item::kTrophyRoom, u"TROPHY ROOM", true},
      {{S::kMainMenu}, main_menu_item::kExit, u"EXIT", true},
      {{S::kFriendlySetup}, friendly_setup_item::kPlayerPicture, u"", false},
      {{S::kFriendlySetup}, friendly_setup_item::kOpponentPicture, u"", false},
      {{S::kFriendlySetup}, friendly_setup_item::kPlayerLess, u"<", true},
      {{S::kFriendlySetup}, friendly_setup_item::kPlayerBox, u"", false},
      {{S::kFriendlySetup}, friendly_setup_item::kPlayerName, u"Unknown", false},
      {{S::kFriendlySetup}, friendly_setup_item::kPlayerMore, u">", true},
      {{S::kFriendlySetup}, friendly_setup_item::kOpponentLess, u"<", true},
      {{S::kFriendlySetup}, friendly_setup_item::kOpponentBox, u"", false},
      {{S::kFriendlySetup}, friendly_setup_item::kOpponentName, u"Unknown", false},
      {{S::kFriendlySetup}, friendly_setup_item::kOpponentMore, u">", true},
      {{S::kFriendlySetup}, friendly_setup_item::kBack, u"BACK", true},
      {{S::kFriendlySetup}, friendly_setup_item::kNext, u"NEXT", true},
      {choosers, chooser_item::kPicture, u"", false},
      {choosers, chooser_item::kLess, u"<", true},
      {choosers, chooser_item::kBox, u"", false},
      {choosers, chooser_item::kMore, u">", true},
      {choosers, chooser_item::kBack, u"BACK", true},
      {choosers, chooser_item::kNext, u"NEXT", true},
      {{S::kOptions}, options_item::kAccount, u"ACCOUNT", true},
      {{S::kOptions}, options_item::kControls, u"CONTROLS", true},
      {{S::kOptions}, options_item::kGameplay, u"GAMEPLAY", true},
      {{S::kOptions}, options_item::kSound, u"SOUND", true},
      {{S::kOptions}, options_item::kOnline, u"ONLINE", true},
      {{S::kOptions}, options_item::kBack, u"BACK", true},
      {lists, list_screen_item::kList, u"", true},
      {lists, list_screen_item::kBack, u"BACK", true},
      {{S::kContinueOrNew}, continue_or_new_item::kContinue, u"CONTINUE", true},
      {{S::kContinueOrNew}, continue_or_new_item::kPlayNew, u"PLAY NEW", true},
      {{S::kGroupTable}, group_table_item::kTitle, u"Murvo Cup 01234567890123456789", false},
      {{S::kGroupTable}, group_table_item::kGroupLess, u"<", true},
      {{S::kGroupTable}, group_table_item::kGroupName, u"Group A", false},
      {{S::kGroupTable}, group_table_item::kGroupMore, u">", true},
      {{S::kGroupTable}, group_table_item::kBack, u"BACK", true},
      {{S::kGroupTable}, group_table_item::kPlay, u"PLAY", true},
      {{S::kKnockoutTree}, knockout_tree_item::kTitle, u"Murvo Cup 01234567890123456789", false},
      {{S::kKnockoutTree}, knockout_tree_item::kBracket, u"", false},
      {{S::kKnockoutTree}, knockout_tree_item::kCup, u"", false},
      {{S::kKnockoutTree}, knockout_tree_item::kChampion, u"", false},
      {{S::kKnockoutTree}, knockout_tree_item::kBack, u"BACK", true},
      {{S::kKnockoutTree}, knockout_tree_item::kPlay, u"PLAY", true},
      {{S::kAccount}, account_item::kNameField, u"", true},
      {{S::kAccount}, account_item::kEmailField, u"", true},
      {{S::kAccount}, account_item::kKeyboard, u"", true},
      {{S::kAccount}, account_item::kBack, u"BACK", true},
      {{S::kAccount}, account_item::kSend, u"SEND", true},
      {{S::kControls}, controls_item::kDefineButtons, u"DEFINE BUTTONS", true},
      {{S::kControls}, controls_item::kRotationLess, u"<", true},
      {{S::kControls}, controls_item::kRotationBox, u"", true},
      {{S::kControls}, controls_item::kRotationLabel, u"Unknown0123456789", false},
      {{S::kControls}, controls_item::kRotationMore, u">", true},
      {{S::kControls}, controls_item::kOrientationLess, u"<", true},
      {{S::kControls}, controls_item::kOrientationBox, u"", true},
      {{S::kControls}, controls_item::kOrientationLabel, u"Unknown0123456789", false},
      {{S::kControls}, controls_item::kOrientationMore, u">", true},
      {{S::kControls}, controls_item::kSensitivityLess, u"<", true},
      {{S::kControls}, controls_item::kSensitivityBox, u"", true},
      {{S::kControls}, controls_item::kSensitivityLabel, u"Unknown", false},
      {{S::kControls}, controls_item::kSensitivityMore, u">", true},
      {{S::kControls}, controls_item::kRotateLess, u"<", true},
      {{S::kControls}, controls_item::kRotateBox, u"", true},
      {{S::kControls}, controls_item::kRotateLabel, u"Unknown", false},
      {{S::kControls}, controls_item::kRotateMore, u">", true},
      {{S::kControls}, controls_item::kBack, u"BACK", true},
      {captures, key_capture_item::kBack, u"BACK", true},
      {{S::kGameplay}, gameplay_item::kDifficultyLess, u"<", true},
      {{S::kGameplay}, gameplay_item::kDifficultyBox, u"", true},
      {{S::kGameplay}, gameplay_item::kDifficultyLabel, u"Unknown0123456789", false},
      {{S::kGameplay}, gameplay_item::kDifficultyMore, u">", true},
      {{S::kGameplay}, gameplay_item::kMatchTimeLess, u"<", true},
      {{S::kGameplay}, gameplay_item::kMatchTimeBox, u"", true},
      {{S::kGameplay}, gameplay_item::kMatchTimeLabel, u"Unknown", false},
      {{S::kGameplay}, gameplay_item::kMatchTimeMore, u">", true},
      {{S::kGameplay}, gameplay_item::kBack, u"BACK", true},
      {{S::kSound}, sound_item::kMusicLess, u"<", true},
      {{S::kSound}, sound_item::kMusicBox, u"", true},
      {{S::kSound}, sound_item::kMusicLabel, u"Unknown0123456789", false},
      {{S::kSound}, sound_item::kMusicMore, u">", true},
      {{S::kSound}, sound_item::kEffectsLess, u"<", true},
      {{S::kSound}, sound_item::kEffectsBox, u"", true},
      {{S::kSound}, sound_item::kEffectsLabel, u"Unknown", false},
      {{S::kSound}, sound_item::kEffectsMore, u">", true},
      {{S::kSound}, sound_item::kBack, u"BACK", true},
      {{S::kNotAllData}, missing_data_item::kOk, u"BACK", true},
      {{S::kNoChampionships, S::kNoTeams, S::kNoTables}, missing_data_item::kOk, u"OK", true},
      {{S::kTrophyWon}, trophy_won_item::kTeamPicture, u"", false},
      {{S::kTrophyWon}, trophy_won_item::kTeamName, u"Team Name is here123456789", false},
      {{S::kTrophyWon}, trophy_won_item::kChampionshipName, u"Trophy Name is here123456789", false},
      {{S::kTrophyWon}, trophy_won_item::kContinue, u"CONTINUE", true},
      {{S::kOnline}, online_item::kGetTeams, u"GET NEW TEAMS", true},
      {{S::kOnline}, online_item::kGetTables, u"GET NEW TABLES", true},
      {{S::kOnline}, online_item::kGetChampionships, u"GET NEW TOURNAMENTS", true},
      {{S::kOnline}, online_item::kUploadScore, u"UPDATE ONLINE SCORE", true},
      {{S::kOnline}, online_item::kBack, u"BACK", true},
      {{S::kConnecting}, connecting_item::kCancel, u"CANCEL", true},
      {messages, message_item::kOk, u"OK", true},
      {{S::kFailed}, message_item::kText, u"Failed.", false},
      {{S::kFilesDownloaded}, message_item::kText, u"Files downloaded.", false},
      {{S::kGetOrSend}, get_or_send_item::kGetFiles, u"GET FILES NOW", true},
      {{S::kGetOrSend}, get_or_send_item::kSendByEmail, u"SEND BY E-MAIL", true},
      {{S::kGetOrSend}, get_or_send_item::kCancel, u"CANCEL", true},
      {{S::kReceiving}, receiving_item::kProgress, u"01234567890123456789 of 01234567890123456789", false},
      {{S::kReceiving}, receiving_item::kCancel, u"CANCEL", true},
      {{S::kSkipAccountWarning}, skip_account_warning_item::kBack, u"BACK", true},
      {{S::kSkipAccountWarning}, skip_account_warning_item::kSkip, u"SKIP", true},
      {{S::kUploadScorePrompt}, upload_score_prompt_item::kLater, u"LATER", true},
      {{S::kUploadScorePrompt}, upload_score_prompt_item::kNow, u"NOW", true},
      {{S::kActivateEmailFirst}, activate_email_first_item::kOk, u"OK", true},
      {{S::kRefreshing}, refreshing_item::kCancel, u"CANCEL", true},
      {{S::kTrophyRoom}, trophy_room_item::kTrophyPicture, u"", false},
      {{S::kTrophyRoom}, trophy_room_item::kPrevious, u"PREVIOUS", true},
      {{S::kTrophyRoom}, trophy_room_item::kExit, u"EXIT", true},
      {{S::kTrophyRoom}, trophy_room_item::kNext, u"NEXT", true},
      {{helps.begin() + 1, helps.end() - 1}, help_page_item::kBack, u"BACK", true},
      {{helps.begin(), helps.end() - 1}, help_page_item::kNext, u"NEXT", true},
      {{S::kHelpAbout}, help_page_item::kLastPageBack, u"BACK", true},
      {helps, help_page_item::kExit, u"EXIT", true},
  };
  for (const Named& n : named) {
    for (const ScreenId screen : n.screens) {
      const ScreenSpec& spec = ScreenSpecOf(static_cast<int32_t>(screen));
      // The checks below print no position themselves; this adds the screen and the item to the
      // message of any that fails.
      SCOPED_TRACE("screen " + std::to_string(static_cast<int32_t>(screen)) + " item " +
                   std::to_string(n.item));
      // Guards the index on the next line. The cast makes a negative item a huge number, so that
      // fails here as well. A failure ends the whole test, and the rows after it are not checked.
      ASSERT_LT(static_cast<std::size_t>(n.item), spec.items.size());
      const ItemSpec& item = spec.items[static_cast<std::size_t>(n.item)];
      EXPECT_EQ(item.text, n.text);
      EXPECT_EQ((item.flags & item_flag::kFocusable) != 0, n.focusable);
    }
  }
}

// Adds nothing to MenuFixture; it only gives the tests below a suite name of their own.
class ScreenCopiesTest : public MenuFixture {};

// Activates the unfocusable items of each screen by their index, which goes past any focus check
// made by key or tap handling. ActivateItem itself has to ignore them.
TEST_F(ScreenCopiesTest, ItemsWithoutFocusDoNothingWhenActivated) {
  StartMenu();
  for (int32_t id = 1; id <= kLastScreenId; ++id) {
    if (!IsScreen(id)) continue;
    const ScreenSpec& spec = ScreenSpecOf(id);
    for (std::size_t item = 0; item < spec.items.size(); ++item) {
      if ((spec.items[item].flags & item_flag::kFocusable) != 0) continue;
      // The screen is set again for each item, so that an item which wrongly led elsewhere cannot
      // spoil the checks of the next one.
      menu_.SetScreen(static_cast<ScreenId>(id));
      // Throws away the calls that opening the screen may have made. What the last check finds can
      // then only come from ActivateItem.
      services_.Take();
      menu_.ActivateItem(static_cast<int32_t>(item));
      EXPECT_EQ(static_cast<int32_t>(menu_.CurrentScreen()), id) << "item " << item;
      EXPECT_TRUE(services_.Take().empty()) << "screen " << id << " item " << item;
    }
  }
}

// Two menus run side by side, and changes made through one must show neither in the other nor in
// the shared screen tables.
TEST_F(ScreenCopiesTest, TextsAndPlacesWrittenIntoOneMenuStayInIt) {
  StartMenu();
  MenuSystem other;
  // Shares the services, the device and the pack with menu_, so the item texts and places are what
  // is left to tell the two apart.
  other.Init(&services_, &device_, pack_.get());
  menu_.SetItemText(ScreenId::kFailed, 0, u"E-mail in use.");
  menu_.SetItemX(ScreenId::kFailed, 0, 17);
  // A label the menu writes for itself is tested beside those set from outside: with orientation 1
  // and the controls screen open, item 12 reads RIGHT in this menu, while the other still has the
  // placeholder.
  menu_.SetOrientation(1);
  menu_.SetScreen(ScreenId::kControls);
  EXPECT_EQ(menu_.ItemText(ScreenId::kControls, 12), u"RIGHT");
  EXPECT_EQ(other.ItemText(ScreenId::kFailed, 0), u"Failed.");
  // 200 is the place given by the table; 17 here would mean that both menus write to one set of
  // rectangles.
  EXPECT_EQ(other.ItemRectOf(ScreenId::kFailed, 0).x, 200);
  EXPECT_EQ(other.ItemText(ScreenId::kControls, 12), u"Unknown0123456789");
  // Screen 32 is kFailed. Its table entry must keep its text, since a menu initialised later would
  // otherwise start with the changed one.
  EXPECT_EQ(ScreenSpecOf(32).items[0].text, u"Failed.");
  // This menu is local to the test, so it is released here, while the services, device and pack it
  // was given still exist.
  other.ReleaseMenu();
}

// Some items have a fixed room for their text and cut a longer one to fit, while others take a
// text of any length. The test covers both kinds, and then a source with a zero inside.
TEST_F(ScreenCopiesTest, TextsWrittenInPlaceTakeNoMoreThanTheirRoom) {
  StartMenu();
  // 80 characters exceed the largest room in the list, 64, so each bounded item really has to cut
  // and its resulting length equals its room.
  const std::u16string longName(80, u'x');
  struct Case {
    ScreenId screen;
    int32_t item;
    // Counted in characters, with no terminator included: a room of 7 gives back a text of size 7.
    std::size_t room;  // 0: copied whole
  };
  // Some rooms match the length of a placeholder in the tables: Unknown has 7 characters,
  // Unknown0123456789 has 17, and the progress text, two runs of 20 digits joined by " of ", has
  // 44. That is no general rule, as the bracket code at item 3 has an empty table text and room
  // for 3, so a room cannot be worked out from the table alone.
  for (const Case& c : {Case{ScreenId::kControls, 19, 7}, Case{ScreenId::kControls, 5, 17},
                        Case{ScreenId::kKnockoutTree, 3, 3}, Case{ScreenId::kTrophyWon, 1, 64},
                        Case{ScreenId::kReceiving, 1, 44}, Case{ScreenId::kFailed, 0, 0},
                        Case{ScreenId::kFriendlySetup, 7, 0}}) {
    menu_.SetItemText(c.screen, c.item, longName);
    // Bounded items are expected to come back at their room, the others at the full 80.
    EXPECT_EQ(menu_.ItemText(c.screen, c.item).size(), c.room != 0 ? c.room : longName.size())
        << static_cast<int32_t>(c.screen) << " " << c.item;
  }
  // A source field without a terminator is read up to its end only, one
  // with a zero up to the zero.
  menu_.SetItemText(ScreenId::kFailed, 0, std::u16string_view(u"ab\0cd", 5));
  // The view is built with an explicit length of 5, since without it the literal would already end
  // at the zero and the case would not be tested. Of the five characters only the two before the
  // zero are kept.
  EXPECT_EQ(menu_.ItemText(ScreenId::kFailed, 0), u"ab");
}

}  // namespace
