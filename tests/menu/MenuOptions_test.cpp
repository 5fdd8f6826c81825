// The option screens: stepping, labels centred in their boxes, sounds, and
// when the values reach the application.
#include <gtest/gtest.h>

#include "gfx/GraphicsPack.h"
#include "platform/Text.h"
#include "tests/menu/MenuFixture.h"
#include "tools/FontSheets.h"
#include "tools/PackWriter.h"

namespace {

// Gives the menu a real small font, because label positions depend on the measured width of their
// text.
class MenuOptionsTest : public MenuFixture {
 protected:
  void SetUp() override {
    // The small font measures the labels.
    image_codec::RgbaImage sheet;
    // Draws the font sheet, packs it under the path that LabelCentre also reads, and opens the
    // archive before the menu loads its resources. The ASSERT checks stop the setup at the first
    // failure, since the later steps need the earlier ones.
    ASSERT_EQ(tools::DrawMenuFontSheet(tools::MenuFont::kSmall, sheet), 0);
    tools::PackNode root = tools::MakeRoot();
    tools::AddFile(root, "/Data/Menu/font_menu_small.png", image_codec::EncodePng(sheet), false);
    ASSERT_TRUE(tools::WritePackFile(folder_ / "gfx.dat", root));
    ASSERT_EQ(pack_->OpenArchive(u"gfx.dat"), 0);
    StartMenu();
    menu_.LoadResources();
    // Forgets whatever starting up logged, so each test begins with an empty list.
    services_.Take();
  }
  int32_t LabelCentre(ScreenId id, int32_t label) {
    // Starts from an empty font on each call, so glyphs from an earlier build cannot add to this
    // one.
    small_ = GlyphFont{};
    GlyphFont unused;
    pack_->BuildGlyphFont(small_, unused, u"/Data/Menu/font_menu_small.png");
    const int32_t width = GraphicsPack::MeasureText(small_, menu_.ItemText(id, label));
    // The item's x is the left edge of the text, so half the measured width leads to the centre.
    // The division rounds down: a width of 41 adds 20.
    return menu_.ItemRectOf(id, label).x + width / 2;
  }
  GlyphFont small_;
};

TEST_F(MenuOptionsTest, StepsStopOrWrapAndLabelsStayCentredInTheirBoxes) {
  struct Case {
    ScreenId screen;
    int32_t item;
    int32_t start;
    // A pointer to the member under test, so one loop can set and check a different option in each
    // row.
    int32_t MenuOptionValues::*value;
    int32_t expected;
    int32_t label;
    std::u16string_view text;
    std::vector<std::string> calls;  // beside the click
  };
  // Rows pair an item with a starting value to show whether it stops or wraps. Item 21 stays at
  // 15, whereas item 18 goes from 15 round to 0. The sound rows expect a call at once, even where
  // the value does not change, as with effects volume 5.
  const std::vector<Case> cases{
      {ScreenId::kControls, 3, 0, &MenuOptionValues::rotationInverted, 0, 5, u"STRAIGHT", {}},
      {ScreenId::kControls, 4, 1, &MenuOptionValues::rotationInverted, 0, 5, u"STRAIGHT", {}},
      {ScreenId::kControls, 7, 0, &MenuOptionValues::rotationInverted, 1, 5, u"INVERTED", {}},
      {ScreenId::kControls, 14, 0, &MenuOptionValues::orientation, 1, 12, u"RIGHT", {}},
      {ScreenId::kControls, 21, 15, &MenuOptionValues::moveSensitivity, 15, 19, u"15", {}},
      {ScreenId::kControls, 18, 15, &MenuOptionValues::moveSensitivity, 0, 19, u"0", {}},
      {ScreenId::kControls, 24, 0, &MenuOptionValues::rotateStep, 0, 26, u"0", {}},
      {ScreenId::kControls, 28, 14, &MenuOptionValues::rotateStep, 15, 26, u"15", {}},
      {ScreenId::kGameplay, 6, 1, &MenuOptionValues::difficulty, 2, 4, u"HARD", {}},
      {ScreenId::kGameplay, 3, 2, &MenuOptionValues::difficulty, 0, 4, u"EASY", {}},
      {ScreenId::kGameplay, 9, 0, &MenuOptionValues::matchTime, 0, 11, u"5 min", {}},
      {ScreenId::kGameplay, 10, 1, &MenuOptionValues::matchTime, 2, 11, u"20 min", {}},
      {ScreenId::kSound, 3, 5, &MenuOptionValues::musicVolume, 0, 4, u"Mute",
       {"SetMusicVolume 0"}},
      {ScreenId::kSound, 6, 4, &MenuOptionValues::musicVolume, 5, 4, u"Max",
       {"SetMusicVolume 5"}},
      {ScreenId::kSound, 10, 5, &MenuOptionValues::soundVolume, 5, 11, u"Max",
       {"SetEffectsVolume 5"}},
      {ScreenId::kSound, 9, 4, &MenuOptionValues::soundVolume, 3, 11, u"3",
       {"SetEffectsVolume 3"}},
  };
  for (const Case& c : cases) {
    // Copies the current options, changes the one under test and passes all of them back through
    // the setters. The others keep the values left by earlier rows.
    MenuOptionValues values = menu_.OptionValues();
    values.*c.value = c.start;
    menu_.SetRotationInverted(values.rotationInverted);
    menu_.SetOrientation(values.orientation);
    menu_.SetMoveSensitivity(values.moveSensitivity);
    menu_.SetRotateStep(values.rotateStep);
    menu_.SetDifficulty(values.difficulty);
    menu_.SetMatchTime(values.matchTime);
    menu_.SetMusicVolume(values.musicVolume);
    menu_.SetSoundVolume(values.soundVolume);
    menu_.SetScreen(c.screen);
    // Setting the starting values may itself log calls; they are dropped so that only the
    // activation is compared.
    services_.Take();
    menu_.ActivateItem(c.item);
    const std::string where = std::to_string(static_cast<int32_t>(c.screen)) + "/" +
                              std::to_string(c.item) + " from " + std::to_string(c.start);
    EXPECT_EQ(menu_.OptionValues().*c.value, c.expected) << where;
    EXPECT_EQ(menu_.ItemText(c.screen, c.label), c.text) << where;
    // All the option boxes tested share the centre x 519. One pixel either way allows for halving
    // an odd width.
    EXPECT_NEAR(LabelCentre(c.screen, c.label), 519, 1) << where;
    // Guards against a font that measures nothing: with width 0 the text would start at the
    // centre, between 518 and 520, and the check above would still pass. A start below 515 needs a
    // width of at least 8.
    EXPECT_LT(menu_.ItemRectOf(c.screen, c.label).x, 515) << where << ": measured";
    std::vector<std::string> expected{"click"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(services_.Take(), expected) << where;
  }
}

// Rotate step has the sixteen values 0 to 15, so sixteen wrapping steps return to the start: eight
// lead from 7 to 15, the ninth wraps to 0 and seven more reach 7. Unlike the volumes, the control
// and gameplay options are passed on only when BACK is activated.
TEST_F(MenuOptionsTest, SixteenTapsOnABoxComeBackAndControlsReachTheApplicationOnBack) {
  menu_.SetRotateStep(7);
  menu_.SetScreen(ScreenId::kControls);
  for (int i = 0; i < 16; ++i) menu_.ActivateItem(25);
  EXPECT_EQ(menu_.OptionValues().rotateStep, 7);
  menu_.ActivateItem(11);  // orientation RIGHT
  menu_.ActivateItem(7);   // INVERTED
  menu_.ActivateItem(21);  // sensitivity 1
  std::vector<std::string> calls = services_.Take();
  std::erase(calls, "click");
  EXPECT_TRUE(calls.empty()) << "nothing is stored before BACK";
  menu_.ActivateItem(29);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kOptions);
  // BACK passes on all four control options in this fixed order, including the rotate step that
  // came back to its old value.
  EXPECT_EQ(services_.Take(),
            (std::vector<std::string>{"click", "SetInvertRotation 1", "RequestScreenOrientation 1",
                                      "SetRotationSpeed 7", "SetMovementSpeed 1"}));

  menu_.SetScreen(ScreenId::kGameplay);
  menu_.ActivateItem(2);
  menu_.ActivateItem(13);
  services_.Take();
  menu_.ActivateItem(14);
  EXPECT_EQ(services_.Take(),
            (std::vector<std::string>{"click", "SetDifficulty 1", "SetMatchLength 2"}));

  // The key-capture prompts return with the values as stepped.
  menu_.SetScreen(ScreenId::kControls);
  // Steps to STRAIGHT, opens the first key prompt and goes back. The screen must be rebuilt from
  // the stepped value, not from what the application was last given.
  menu_.ActivateItem(3);
  menu_.ActivateItem(0);
  menu_.ActivateItem(1);
  EXPECT_EQ(menu_.ItemText(ScreenId::kControls, 5), u"STRAIGHT");
  EXPECT_EQ(menu_.OptionValues().rotationInverted, 0);
}

// When several kinds of content are missing, the order of the checks decides which box appears. A
// friendly match looks for teams, then tables; a championship looks for championships first, then
// teams, then tables. The corner of the help page follows the championship order.
TEST_F(MenuOptionsTest, NotFoundBoxesGuardEveryWayIntoTheChoosers) {
  struct Case {
    bool teams, tables, championships;
    ScreenId friendly, championship, corner;
  };
  const ScreenId kNoTeams = ScreenId::kNoTeams;
  const ScreenId kNoTables = ScreenId::kNoTables;
  const ScreenId kNoChampionships = ScreenId::kNoChampionships;
  // All eight combinations of present and missing content, in the order teams, tables,
  // championships.
  const std::vector<Case> cases{
      {false, false, false, kNoTeams, kNoChampionships, kNoChampionships},
      {true, false, false, kNoTables, kNoChampionships, kNoChampionships},
      {false, true, false, kNoTeams, kNoChampionships, kNoChampionships},
      {true, true, false, ScreenId::kFriendlySetup, kNoChampionships, kNoChampionships},
      {false, false, true, kNoTeams, kNoTeams, kNoTeams},
      {true, false, true, kNoTables, kNoTables, kNoTables},
      {false, true, true, kNoTeams, kNoTeams, kNoTeams},
      {true, true, true, ScreenId::kFriendlySetup, ScreenId::kSelectChampionship,
       ScreenId::kSelectChampionship},
  };
  for (const Case& c : cases) {
    for (const char* sub : {"Teams", "Tables", "Champs"}) {
      // Empties the folders for every row, so files from the row before cannot count as found.
      std::filesystem::remove_all(folder_ / sub);
      std::filesystem::create_directories(folder_ / sub);
    }
    if (c.teams) {
      PutTeam(Team("AAA", "Alpha"));
      PutTeam(Team("BBB", "Beta"));
    }
    if (c.tables) PutTable("TTT", Table("TTT", "Table"));
    if (c.championships) PutChampionship("CCC", Championship("CCC", "Cup"));
    // The menu works from lists it has read, so they are read again after the files change.
    menu_.ReloadContentLists();
    const std::string where = std::to_string(c.teams) + std::to_string(c.tables) +
                              std::to_string(c.championships);
    menu_.SetScreen(ScreenId::kMainMenu);
    menu_.ActivateItem(0);
    EXPECT_EQ(menu_.CurrentScreen(), c.friendly) << where;
    menu_.SetScreen(ScreenId::kMainMenu);
    menu_.ActivateItem(1);
    EXPECT_EQ(menu_.CurrentScreen(), c.championship) << where;
    menu_.SetScreen(ScreenId::kHelpPage1);
    // A stylus release alone is enough for the corner; no press comes before it.
    menu_.OnStylusUp(600, 30);
    EXPECT_EQ(menu_.CurrentScreen(), c.corner) << where;
  }
}

TEST_F(MenuOptionsTest, TeamFilesThatAllFailToReadCountAsNoTeams) {
  std::vector<uint8_t> broken = tools::WriteTeamFile(Team("AAA", "Alpha"));
  // Half of a valid team file: it is present in the folder and has a proper name, but reading it
  // fails.
  broken.resize(broken.size() / 2);
  Put("Teams/AAA_TEAM.DAT", broken);
  // A bonus team that is still locked is passed over too.
  PutTeam(Team("BON", "Bonus", 2));
  PutTable("TTT", Table("TTT", "Table"));
  menu_.ReloadContentLists();
  // Two team files are on disk, yet neither can be used, so the flag depends on teams that can be
  // chosen and not on files found. The table is there so that teams are the only thing lacking for
  // a friendly match.
  EXPECT_EQ(menu_.NoTeamsFound(), 1);
  menu_.ActivateItem(0);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kNoTeams);
}

}  // namespace
