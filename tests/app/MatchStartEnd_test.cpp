// The match start and end of the application with writer-made team, table
// and championship files.
#include <gtest/gtest.h>

#include "gfx/GraphicsPack.h"
#include "menu/MenuSystem.h"
#include "sound/SoundEngine.h"
#include "tests/app/MatchFixture.h"

namespace {

using match_fixture::MatchFolder;
using match_fixture::MatchTest;
using match_fixture::ProbedGame;
using match_fixture::TableSpec;
using match_fixture::TeamSpec;

using MatchStartTest = MatchTest;

// Checks what starting a match sets up from the stored files and options, and what ending, leaving
// or failing to start one leaves behind. Files are written before the game is made, and the checks
// run inside per-frame hooks. The hooks either start the match directly at the menus frame,
// request it and look at the menus two frames later, or act in a friendly that is already running.
// Results that must reach the disk are read again after the run has returned.
TEST_F(MatchStartTest, LengthsAndComputerDifficultyComeFromTheOptionsOrTheChampionship) {
  // Options 0, 1 and 2 become computer difficulty 1, 2 and 3, and lengths 0, 1 and 2 become 5, 10
  // and 20 minutes. A championship brings its own values, except that 3 stands for the player's
  // option: in the fourth row length 3 falls back to option 2 and gives 20 minutes. A half is half
  // of the total, so 5 minutes make 2:30.
  const struct {
    const char* name;
    int32_t championship;
    int32_t championshipDifficulty;
    int32_t championshipLength;
    int32_t difficultyOption;
    int32_t lengthOption;
    int32_t computerDifficulty;
    int32_t matchMinutes;
    int32_t halfMinutes;
    int32_t halfSeconds;
  } cases[] = {
      {"friendly, length 0", 0, 0, 0, 0, 0, 1, 5, 2, 30},
      {"friendly, length 1", 0, 0, 0, 2, 1, 3, 10, 5, 0},
      {"friendly, length 2", 0, 0, 0, 1, 2, 2, 20, 10, 0},
      {"championship 0 and the player's length", 1, 0, 3, 2, 2, 1, 20, 10, 0},
      {"championship 1, length 0", 1, 1, 0, 0, 2, 2, 5, 2, 30},
      {"championship 2, length 1", 1, 2, 1, 0, 0, 3, 10, 5, 0},
      {"the player's difficulty, length 2", 1, 3, 2, 1, 0, 2, 20, 10, 0},
  };
  WriteFriendlyFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written for the friendlies too: the second row has championship values 0 and 0 but expects
    // difficulty 3 and 10 minutes, so a friendly has to ignore this file.
    folder_.WriteChampionship(c.championshipDifficulty, c.championshipLength);
    MatchFolder::WithSettings(
        [&](Settings& settings) {
          settings.SetDifficulty(c.difficultyOption);
          settings.SetMatchLength(c.lengthOption);
        },
        true);
    ProbedGame& game = MakeGame(3);
    game.beforeFrame = [&](int32_t frame) {
      if (frame != kMenusFrame) return;
      game.SetFirstTeam(firstPath_);
      game.SetSecondTeam(secondPath_);
      // A failed ASSERT returns from this lambda only; the run itself goes on.
      ASSERT_TRUE(game.StartMatch(0, c.championship));
      const MatchState& match = game.Match();
      EXPECT_EQ(game.Computer().difficulty, c.computerDifficulty);
      // The ball's speed cap keeps the player's level.
      EXPECT_EQ(match.difficultyLevel, c.difficultyOption + 1);
      EXPECT_EQ(match.matchMinutes, c.matchMinutes);
      EXPECT_EQ(match.matchSeconds, 0);
      EXPECT_EQ(match.halfMinutes, c.halfMinutes);
      EXPECT_EQ(match.halfSeconds, c.halfSeconds);
      game.LeaveMatch(0);
    };
    EXPECT_EQ(game.Run(), 0);
  }
}

TEST_F(MatchStartTest, CodesAndNamesAreSpacedAndTheComputerTakesItsOwnTeamsSkills) {
  // Bytes of 0x80 or more widen with their sign: 0xE9 becomes 0xFFE9.
  WriteFriendlyFiles({"A\xE9" "C", "Ab\xE9" "d", {4, 5, 6}, 392, 544, false, "ACC"}, {"XYZ", "Zulu", {7, 8, 9}, 392, 544, true});
  for (const int32_t humanSide : {0, 1}) {
    SCOPED_TRACE(humanSide);
    ProbedGame& game = MakeGame(3);
    game.beforeFrame = [&](int32_t frame) {
      if (frame != kMenusFrame) return;
      game.SetFirstTeam(firstPath_);
      game.SetSecondTeam(secondPath_);
      ASSERT_TRUE(game.StartMatch(humanSide, 0));
      const MatchState& match = game.Match();
      // A code gets a star between its letters, while a name below gets one after every letter,
      // the last included. The codes stay with the first and second team whichever side the human
      // takes.
      EXPECT_EQ(std::u16string(match.leftTeamCode.data()), u"A*\uFFE9*C");
      EXPECT_EQ(std::u16string(match.rightTeamCode.data()), u"X*Y*Z");
      EXPECT_EQ(std::u16string(match.firstTeamName.data()), u"A*b*\uFFE9*d*");
      EXPECT_EQ(std::u16string(match.secondTeamName.data()), u"Z*u*l*u*");
      EXPECT_EQ(match.firstTeamName[127], 0);
      EXPECT_EQ(match.humanPlaysLeft, humanSide == 0 ? 1 : 0);
      const ComputerPlayer& computer = game.Computer();
      const std::array<int32_t, 3> skills{computer.goalieSkill, computer.defenceSkill,
                                          computer.attackSkill};
      // The computer plays the team the human does not: for human side 0 that is the second team
      // with 7, 8, 9, for side 1 the first with 4, 5, 6.
      EXPECT_EQ(skills, humanSide == 0 ? (std::array<int32_t, 3>{7, 8, 9})
                                       : (std::array<int32_t, 3>{4, 5, 6}));
      game.LeaveMatch(0);
    };
    EXPECT_EQ(game.Run(), 0);
  }
}

TEST_F(MatchStartTest, FinishedFriendlyWonThreeToOneIsRecordedOnceInTheFile) {
  WriteFriendlyFiles();
  // Length 1 is a match of 10 minutes, which is the playing time expected in the record below.
  MatchFolder::WithSettings([](Settings& settings) { settings.SetMatchLength(1); }, true);
  bool left = false;
  PlayFriendly(40, [&](ProbedGame& game, int32_t frame) {
    if (frame != 2 || left) return;
    // Full time after the change of sides, the tap prompt up.
    MatchState& match = game.Match();
    game.Engine()->StartSecondHalf();
    match.humanScore = 3;
    match.computerScore = 1;
    // With both flags set, the next stylus release ends the match and leads to the main menu.
    match.fullTimeMessage = 1;
    match.fullTimeTap = 1;
    game.OnStylusUp(320, 240);
    left = true;
    EXPECT_FALSE(game.InMatch());
    EXPECT_EQ(game.Menu()->CurrentScreen(), ScreenId::kMainMenu);
  });
  ASSERT_TRUE(left);
  MatchFolder::WithSettings(
      [&](Settings& settings) {
        // One entry means that only the human's team is recorded; the ASSERT also guards the read
        // of index 0.
        ASSERT_EQ(settings.CountTeamStats(), 1);
        int32_t hours = 0, minutes = 0, matches = 0, wins = 0, draws = 0, losses = 0;
        int32_t against = 0, scored = 0;
        EXPECT_EQ(settings.GetTeamStats(0, hours, minutes, matches, wins, draws, losses, against,
                                        scored),
                  u"AAA");
        // Goals against come before goals scored, so the 3:1 win ends in 1, 3.
        EXPECT_EQ((std::array<int32_t, 8>{hours, minutes, matches, wins, draws, losses, against,
                                          scored}),
                  (std::array<int32_t, 8>{0, 10, 1, 1, 0, 0, 1, 3}));
      },
      false);
}

TEST_F(MatchStartTest, ExitedFriendlyLeavesTheSettingsFileAsItWas) {
  WriteFriendlyFiles();
  std::vector<char> before;
  bool left = false;
  PlayFriendly(40, [&](ProbedGame& game, int32_t frame) {
    if (frame != 2 || left) return;
    // Taken while the match is running, so that the comparison covers just what leaving it and
    // ending the run might write.
    before = folder_.SettingsBytes();
    MatchState& match = game.Match();
    // A lead of 2:0 would show up as a win if leaving counted as a finished match.
    match.humanScore = 2;
    // The countdown has to be over before the match can be paused, and EXIT answers only while
    // paused.
    match.readyCountdown = 0;
    game.Engine()->PauseMatch();
    game.OnStylusUp(600, 30);  // EXIT
    left = true;
    EXPECT_FALSE(game.InMatch());
    EXPECT_EQ(match.paused, 0);
  });
  ASSERT_TRUE(left);
  EXPECT_EQ(folder_.SettingsBytes(), before);
  MatchFolder::WithSettings([](Settings& settings) { EXPECT_EQ(settings.CountTeamStats(), 0); },
                            false);
}

// A friction above 100 speeds the ball up every frame, and the speed cap
// holds it: such a table plays.
TEST_F(MatchStartTest, ATableOfFriction150Plays) {
  WriteFriendlyFiles({}, {"BBB", "Bravo"}, TableSpec{"TBL", "Green", 150, 100});
  int32_t lastFrame = -1;
  PlayFriendly(60, [&](ProbedGame& game, int32_t frame) {
    MatchState& match = game.Match();
    ASSERT_TRUE(game.InMatch());
    EXPECT_EQ(match.tableFriction, 150);
    // The ball is set in frame 1 and read in frame 2, so exactly one step lies between.
    if (frame == 1) {
      // During READY the ball rolls, free of the figures.
      match.ballX = 27500;
      match.ballY = 17000;
      match.ballVX = 1000;
      match.ballVY = -200;
    }
    if (frame == 2) {
      // One step scales the speed by 150 / 100: 1000 becomes 1500 and -200 becomes -300. The
      // position then moves by the new speed, 27500 + 1500 = 29000; with the old one it would be
      // 28500.
      EXPECT_EQ(match.ballVX, 1500);
      EXPECT_EQ(match.ballVY, -300);
      EXPECT_EQ(match.ballX, 29000);
    }
    lastFrame = frame;
  });
  EXPECT_GT(lastFrame, 40) << "past the READY countdown";
}

// Every team or table that cannot be played ends the start before anything
// is drawn: the menus come back on the requesting screen under the Failed
// box, with the cache as it was and the music playing.
TEST_F(MatchStartTest, BadFilesAbortTheStartWithTheMessage) {
  enum class Fault { kMissing, kTruncated, kSmallSheet, kSmallAlphaSheet, kUndecodableSheet,
                     kDeletedAfterScan, kHugeFriction, kSpeedMinus1 };
  const struct {
    const char* name;
    Fault fault;
  } cases[] = {
      {"missing team", Fault::kMissing},
      {"truncated team", Fault::kTruncated},
      {"small figure sheet", Fault::kSmallSheet},
      {"small alpha sheet", Fault::kSmallAlphaSheet},
      {"figure sheet without pixels", Fault::kUndecodableSheet},
      {"team deleted after the scan", Fault::kDeletedAfterScan},
      {"friction 2147483647", Fault::kHugeFriction},
      {"speed -1", Fault::kSpeedMinus1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MatchFolder folder;
    TeamSpec second{"BBB", "Bravo"};
    if (c.fault == Fault::kSmallSheet) second.sheetWidth = 390;
    if (c.fault == Fault::kSmallAlphaSheet) second.alphaSheet = true;
    TableSpec table;
    if (c.fault == Fault::kHugeFriction) table.friction = 2147483647;
    if (c.fault == Fault::kSpeedMinus1) table.speed = -1;
    const std::u16string first = folder.WriteTeam({});
    std::u16string secondPath = folder.WriteTeam(second);
    folder.WriteTable(table);
    folder.WriteMusic();
    const std::filesystem::path secondFile = folder.Path() / "Teams" / "BBB_TEAM.DAT";
    // These two faults need a file that is well formed as a whole with one bad picture inside, so
    // the content is built again and written over the team file from above.
    if (c.fault == Fault::kSmallAlphaSheet || c.fault == Fault::kUndecodableSheet) {
      tools::TeamContent content = match_fixture::MakeTeam(second);
      // Only the alpha fault asks for an alpha sheet, so its presence tells the two faults apart.
      if (content.figureAlpha) {
        // The file's fifth block, one column too narrow.
        content.figureAlpha->png = match_fixture::Png(96, 544, 0xFFFFFF);
      } else {
        // The data starts like a PNG but holds no image, so the block is there and decoding it
        // fails.
        content.pictures[3].png = {0x89, 'P', 'N', 'G', 0, 0};
      }
      tools::WriteBytesToFile(secondFile, tools::WriteTeamFile(content));
    }
    // Only the path is changed; the valid team file stays in the folder.
    if (c.fault == Fault::kMissing) secondPath = u"Teams\\NOT_TEAM.DAT";
    if (c.fault == Fault::kTruncated) {
      std::filesystem::resize_file(secondFile, std::filesystem::file_size(secondFile) - 100);
    }

    ProbedGame& game = MakeGame(6);
    int32_t cacheCount = -1;
    game.beforeFrame = [&](int32_t frame) {
      if (frame == kMenusFrame) {
        // Removed in the hook just before the request, when the game is already running and has
        // had its chance to list the file.
        if (c.fault == Fault::kDeletedAfterScan) std::filesystem::remove(secondFile);
        // The failure must lead back to the screen that was open at the request, so a known one is
        // set first.
        game.Menu()->SetScreen(ScreenId::kSelectTable);
        game.SetFirstTeam(first);
        game.SetSecondTeam(secondPath);
        // Counted right before the request, so that anything a failed start adds to the cache and
        // leaves there shows up as a difference.
        cacheCount = game.Pack()->Count();
        game.RequestMatchStart(0, 0);
      }
      // The request is not answered on the spot, so its outcome is looked at two frames later.
      if (frame == kMenusFrame + 2) {
        EXPECT_TRUE(game.InMenus());
        EXPECT_EQ(game.Pack()->Count(), cacheCount);
        const MenuSystem& menu = *game.Menu();
        EXPECT_EQ(menu.CurrentScreen(), ScreenId::kFailed);
        EXPECT_EQ(menu.ItemText(ScreenId::kFailed, 0), u"File is corrupted.");
        EXPECT_EQ(menu.FailureReturnScreen(), ScreenId::kSelectTable);
        EXPECT_EQ(menu.JobStartScreen(), ScreenId::kSelectTable);
        // The music, stopped by the request, plays again.
        EXPECT_GE(game.Sound()->FindClipSlot(8), 0);
      }
    };
    EXPECT_EQ(game.Run(), 0);
    // All 6 frames have to run: a failed start must not end the game early.
    EXPECT_EQ(game.frames, 6);
  }
}

}  // namespace
