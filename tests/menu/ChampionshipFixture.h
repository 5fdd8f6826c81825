#pragma once
// A championship played on the menus: small teams whose pictures tell them
// apart, a settings record written to "rodster.cfg" at every save, the
// match's end in the order the application calls the menu, and a dump of
// the running championship to compare a menu with a fresh start.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/Rand.h"
#include "platform/Text.h"
#include "tests/menu/MenuFixture.h"
#include "tools/PackWriter.h"
#include "tools/PictureGenerator.h"

// Services whose saves write the settings file, and that remember the side
// of the last match request.
class SavingServices : public FakeServices {
 public:
  void Open() {
    int32_t existed = 0;
    ASSERT_EQ(settings.Open(existed), 0);
    settings.Load();
  }
  void RequestMatchStart(int32_t side, int32_t championship) override {
    FakeServices::RequestMatchStart(side, championship);
    lastSide = side;
    ++matchRequests;
  }
  int32_t SaveSettings() override {
    FakeServices::SaveSettings();
    return settings.Save();
  }
  int32_t lastSide = -1;
  int32_t matchRequests = 0;
};

// Team code "T00".."T35"; the small pictures (block 2) of the first ten
// differ in red, so a probed pixel names the team.
inline std::string FixtureTeamCode(int32_t n) { return "T" + std::to_string(n / 10) + std::to_string(n % 10); }
inline int32_t SmallPictureRed(int32_t n) { return 20 + 24 * (n % 10); }

// The default pictures as a pack, made once per test program.
inline const std::vector<uint8_t>& DefaultPicturePack() {
  static const std::vector<uint8_t> pack = [] {
    std::vector<tools::Picture> pictures;
    EXPECT_EQ(tools::GeneratePictures(pictures), 0);
    return tools::PackPictures(pictures);
  }();
  return pack;
}

class ChampionshipFixture : public ContentFixture {
 protected:
  // teams ordinary teams, a bonus team "BON", one table, one championship
  // "CUP" of count teams (all ordinary teams).
  void MakeContent(int32_t teams, int32_t count, std::vector<std::string> tableFiles = {}) {
    for (int32_t n = 0; n < teams; ++n) {
      tools::TeamContent team = Team(FixtureTeamCode(n), "Team " + FixtureTeamCode(n), 1,
                                     {n % 5, (n + 2) % 5, (n + 4) % 5});
      team.pictures[1] = Picture(FixtureTeamCode(n) + " 2", static_cast<uint8_t>(SmallPictureRed(n)));
      PutTeam(team);
    }
    PutTeam(Team("BON", "Bonus Team", 2));
    PutTable("TB1", Table("TB1", "First Table"));
    PutTable("TB2", Table("TB2", "Second Table"));
    PutChampionship("CUP", Championship("CUP", "The Cup", count, {}, std::move(tableFiles)));
  }

  void Start(MenuSystem& menu, SavingServices& services) {
    services.Open();
    menu.Init(&services, &device_, pack_.get());
    ASSERT_EQ(menu.LoadResources(), 0);
  }
  void StartMenu() { Start(menu_, services_); }
  void UseDefaultPictures() {
    Put("gfx.dat", DefaultPicturePack());
    ASSERT_EQ(pack_->OpenArchive(u"gfx.dat"), 0);
  }
  void Restart() {
    menu_.ReleaseMenu();
    services_.settings.Close();
    services_.settings.SetDefaults();
    StartMenu();
  }
  void TearDown() override { menu_.ReleaseMenu(); }

  // Main menu -> CHAMPIONSHIP -> NEXT -> NEXT: the groups are drawn.
  void NewChampionship() {
    menu_.SetScreen(ScreenId::kMainMenu);
    menu_.ActivateItem(1);
    ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kSelectChampionship);
    menu_.ActivateItem(9);
    ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kSelectTeam);
    menu_.ActivateItem(9);
    ASSERT_EQ(menu_.CurrentScreen(), ScreenId::kGroupTable);
  }

  // PLAY on the group table or the bracket.
  void Play() {
    menu_.ActivateItem(menu_.CurrentScreen() == ScreenId::kGroupTable ? 9 : 33);
  }

  // The end of a finished match, in the application's order.
  void FinishMatch(int32_t humanGoals, int32_t otherGoals) {
    const bool humanIsFirst = services_.lastSide == 0;
    const int32_t win = humanGoals > otherGoals ? 1 : 0;
    const int32_t draw = humanGoals == otherGoals ? 1 : 0;
    menu_.AddOnlineScore(win, draw, win == 0 && draw == 0 ? 1 : 0, otherGoals, humanGoals);
    if (menu_.IsKnockoutStage() != 0) {
      const bool firstWon = humanIsFirst == (humanGoals > otherGoals);
      menu_.AdvanceKnockoutWinner(firstWon ? services_.firstTeam : services_.secondTeam);
    } else if (humanIsFirst) {
      menu_.PostGroupResult(humanGoals, otherGoals);
    } else {
      menu_.PostGroupResult(otherGoals, humanGoals);
    }
    menu_.AdvanceChampionship();
  }

  void AbandonMatch() {
    if (menu_.IsKnockoutStage() != 0) {
      menu_.ClearChampionshipTableFlag();
    } else {
      menu_.RewindGroupFixtures();
    }
    menu_.SetScreen(ScreenId::kMainMenu);
  }

  // PLAY and the match, until the groups are over (PLAY reads NEXT).
  void PlayGroupStage(int32_t humanGoals, int32_t otherGoals) {
    for (int guard = 0; guard < 100; ++guard) {
      if (menu_.ItemText(ScreenId::kGroupTable, 9) == u"NEXT") return;
      const int32_t requests = services_.matchRequests;
      Play();
      ASSERT_EQ(services_.matchRequests, requests + 1);
      FinishMatch(humanGoals, otherGoals);
    }
    FAIL() << "the groups never ended";
  }

  static std::string Text(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

  // withValues: a group line; a bracket entry shows only its team.
  static void DumpLine(std::ostringstream& out, const GroupEntry* line, bool withValues = true) {
    if (line == nullptr) {
      out << " -";
      return;
    }
    if (!withValues) {
      out << " " << Text(line->code) << "/" << Text(line->path) << " h" << line->human << " p"
          << line->image;
      return;
    }
    out << " " << Text(line->code) << "/" << Text(line->path) << " " << line->played << " "
        << line->won << " " << line->drawn << " " << line->lost << " " << line->goalsFor << " "
        << line->goalsAgainst << " " << line->points << " h" << line->human << " p" << line->image;
  }

  // What a restart must give back. The groups and the group table count
  // only in the group stage (the knock-out stage stores them as over, and
  // the group table is not reached from the bracket); the champion is not
  // part of the stored championship.
  static std::string Dump(MenuSystem& menu, bool withChampion = true) {
    std::ostringstream out;
    out << "saved " << menu.SavedChampionshipFlag() << " knockout " << menu.IsKnockoutStage()
        << " tableSet " << menu.ChampionshipTableSet() << "\n";
    out << "team " << Text(menu.ChampionshipTeams().CurrentPath()) << " championship "
        << Text(menu.Championships().CurrentPath()) << "\n";
    const OnlineTotals& t = menu.RunningTotals();
    out << "totals " << t.wins << " " << t.draws << " " << t.losses << " " << t.goalsAgainst << " "
        << t.goalsFor << "\n";
    if (menu.IsKnockoutStage() == 0) {
      for (int32_t g = 0; g < 4; ++g) {
        const FixtureList& group = menu.Group(g);
        int32_t j, i, leg, count, human;
        group.GetState(j, i, leg, count, human);
        out << "group " << g << " walk " << j << " " << i << " " << leg << " " << count << " "
            << human << ":";
        for (int32_t row = 0; row < count; ++row) DumpLine(out, group.GetEntry(row));
        out << "\n";
      }
    } else {
      const KnockoutBracket& bracket = menu.Bracket();
      out << "stage " << bracket.GetStage() << "\nqf";
      for (int32_t k = 0; k < 8; ++k) DumpLine(out, bracket.QuarterFinalist(k), false);
      out << "\nsf";
      for (int32_t k = 0; k < 4; ++k) DumpLine(out, bracket.SemiFinalist(k), false);
      out << "\nf";
      for (int32_t k = 0; k < 2; ++k) DumpLine(out, bracket.Finalist(k), false);
      if (withChampion) {
        out << "\nchampion";
        DumpLine(out, bracket.Champion(), false);
      }
      out << "\n";
    }
    for (ScreenId id : {ScreenId::kGroupTable, ScreenId::kKnockoutTree}) {
      if (id == ScreenId::kGroupTable && menu.IsKnockoutStage() != 0) continue;
      const MenuScreen& screen = menu.Screen(id);
      for (int32_t item = 0; item < screen.Count(); ++item) {
        if (!withChampion && id == ScreenId::kKnockoutTree && (item == 16 || item == 17)) continue;
        out << static_cast<int32_t>(id) << "." << item << " [" << Text(menu.ItemText(id, item))
            << "] x" << menu.ItemRectOf(id, item).x << " c"
            << screen.normal[static_cast<std::size_t>(item)].colour << "\n";
      }
    }
    return out.str();
  }

  SavingServices services_;
  MenuSystem menu_;
};
