/*
 * Checks that the generated default content works as a set, not just file by file. The suite
 * generates the files once into files_, and each test writes them to its own fresh folder before
 * scanning. The tests then go through the lists as a player's choices would: teams and tables,
 * then each championship with the teams, tables, bonus team and trophy it refers to. The last test
 * leaves the lists aside and compares a figure sheet with the shared masks pixel by pixel.
 */
#include "tools/DefaultContent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/ChampionshipList.h"
#include "content/TableList.h"
#include "content/TeamFile.h"
#include "content/TeamList.h"
#include "content/TrophyCase.h"
#include "match/MatchRules.h"
#include "tests/content/ContentFixture.h"
#include "tools/FigureShape.h"
#include "tools/MatchPictures.h"

namespace {

// Unlocks every team, so the scan for unlocked bonus teams leaves none out.
class AllUnlocked : public TeamUnlocks {
 public:
  int32_t IsTeamUnlocked(std::u16string_view) const override { return 1; }
};

// The default content, made once for the whole suite, read by the lists as
// the game reads it from its folder.
class DefaultContentTest : public ContentFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(tools::MakeDefaultContent(files_), 0); }
  static void TearDownTestSuite() { files_.clear(); }

  DefaultContentTest() {
    // The base constructor has already made the folders, so the files can be written here, ahead
    // of any scan.
    for (const tools::ContentFileBytes& file : files_) Put(file.folder + "/" + file.fileName, file.bytes);
  }

  static std::vector<tools::ContentFileBytes> files_;
};

std::vector<tools::ContentFileBytes> DefaultContentTest::files_;

TEST_F(DefaultContentTest, TeamsTablesAndChampionshipsAreListed) {
  AllUnlocked unlocked;
  auto teams = std::make_unique<TeamList>();
  teams->Init(pack_.get(), &unlocked);
  ASSERT_EQ(teams->ScanTeams(TeamList::kListNoBonusTeams), 0);
  const int32_t ordinary = teams->Count();
  EXPECT_GE(ordinary, 40);
  ASSERT_EQ(teams->ScanTeams(TeamList::kListUnlockedBonusTeams), 0);
  // A scan replaces the list: had it been appended to, the count would be twice the ordinary teams
  // plus 2.
  EXPECT_EQ(teams->Count(), ordinary + 2);

  // Sets drop duplicates, so a size equal to the number of teams proves that no name or code
  // occurs twice.
  std::set<std::u16string> names, codes;
  std::set<std::array<int32_t, 3>> skills;
  for (int i = 0; i < teams->Count(); ++i, teams->Next()) {
    names.emplace(teams->CurrentName());
    codes.emplace(teams->CurrentCode());
    // Starting at -1 makes a lookup that fills nothing in fail the range check below.
    int32_t s1 = -1, s2 = -1, s3 = -1;
    teams->FindSkills(teams->CurrentPath(), s1, s2, s3);
    for (const int32_t skill : {s1, s2, s3}) {
      EXPECT_GE(skill, 0);
      EXPECT_LE(skill, 4);
    }
    skills.insert({s1, s2, s3});
    const ImagePair picture = teams->CurrentImage1();
    ASSERT_NE(picture[1], nullptr);
    EXPECT_EQ(picture[0]->GetWidth(), 200);
    ImagePair small{}, flag{};
    std::u16string_view code;
    teams->FindImage2AndCode(teams->CurrentPath(), small, code);
    teams->FindImage3(teams->CurrentPath(), flag);
    EXPECT_EQ(small[0]->GetWidth(), 25);
    EXPECT_EQ(small[0]->GetHeight(), 17);
    EXPECT_NE(flag[1], nullptr);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(teams->Count()));
  EXPECT_EQ(codes.size(), static_cast<std::size_t>(teams->Count()));
  EXPECT_GE(skills.size(), static_cast<std::size_t>(ordinary));  // every ordinary team its own mix

  TableList tables;
  tables.Init(pack_.get());
  ASSERT_EQ(tables.ScanTables(), 0);
  ASSERT_EQ(tables.Count(), 4);
  std::set<int32_t> frictions, speeds;
  for (int i = 0; i < 4; ++i, tables.Next()) {
    frictions.insert(tables.CurrentFriction());
    speeds.insert(tables.CurrentSpeed());
    EXPECT_EQ(tables.CurrentRodImage()[0]->GetHeight(), 1);  // drawn row by row
    EXPECT_NE(tables.CurrentRodImage()[1], nullptr);
    EXPECT_NE(tables.CurrentPreviewImage()[1], nullptr);
    EXPECT_TRUE(tables.CurrentPlayfieldImage()->HasPixels());
  }
  // Four values from four tables: no two tables share a friction, nor a speed below.
  EXPECT_EQ(frictions.size(), 4u);
  EXPECT_EQ(speeds.size(), 4u);
}

TEST_F(DefaultContentTest, EveryChampionshipFindsItsTeamsTablesBonusTeamAndTrophy) {
  auto championships = std::make_unique<ChampionshipList>();
  championships->Init(pack_.get());
  ASSERT_EQ(championships->ScanChampionships(), 0);
  ASSERT_EQ(championships->Count(), 4);
  std::set<int32_t> counts, difficulties, lengths;
  auto teams = std::make_unique<TeamList>();
  teams->Init(pack_.get(), nullptr);
  TableList tables;
  tables.Init(pack_.get());
  TrophyCase trophies;
  trophies.Init(pack_.get());
  for (int i = 0; i < 4; ++i, championships->Next()) {
    SCOPED_TRACE(i);
    const int32_t count = championships->CurrentTeamCount();
    counts.insert(count);
    difficulties.insert(championships->CurrentDifficulty());
    lengths.insert(championships->CurrentMatchLength());
    // Each championship scans into the same lists again, so the counts below belong to the current
    // one.
    ASSERT_EQ(teams->ScanChampionshipTeams(championships->CurrentTeamFiles()), 0);
    // The list may name more teams than take part, but with fewer the groups could not be filled.
    EXPECT_GE(teams->Count(), count);
    ASSERT_EQ(tables.ScanChampionshipTables(championships->CurrentTableFiles()), 0);
    EXPECT_GT(tables.Count(), 0);
    TeamFile bonus;
    bonus.Init(pack_.get());
    // The championship holds a bare file name, so the folder is put in front.
    const std::u16string bonusPath = u"Teams\\" + std::u16string(championships->CurrentBonusTeamFile());
    ASSERT_EQ(bonus.Load(bonusPath), 0);
    EXPECT_EQ(bonus.GetRecord().kind, kBonusTeam);
    EXPECT_NE(championships->CurrentImage2()[1], nullptr);
    // The four trophies go into one file, which is read back after the loop to see that none
    // replaced another.
    EXPECT_EQ(trophies.AddTrophy(u"trophies.dat", championships->CurrentPath(), championships->CurrentName()), 0);
  }
  // A set is ordered, so its first and last elements are the smallest and largest count: 8 and 36,
  // the limits the championship reader accepts.
  EXPECT_EQ(*counts.begin(), 8);
  EXPECT_EQ(*counts.rbegin(), 36);
  EXPECT_EQ(counts.size(), 4u);
  // Three different values among four championships, so two may share one.
  EXPECT_GE(difficulties.size(), 3u);
  EXPECT_GE(lengths.size(), 3u);
  int32_t found = 0;
  trophies.Load(u"trophies.dat", found);
  EXPECT_EQ(trophies.Count(), 4);
}

// The figure sheets fit the shared masks: the sheet's own coverage is the
// silhouette that "/Data/PL_ALPHA.png" holds, left-hand columns as it stands
// and right-hand columns mirrored.
TEST_F(DefaultContentTest, FigureSheetsFitTheDefaultMasks) {
  const image_codec::RgbaImage masks = tools::match_pictures::FigureMasks();
  const tools::ContentFileBytes& file = files_.front();
  // Block 4 lies after the header and three blocks.
  std::size_t at = 256;
  for (int i = 0; i < 3; ++i) {
    // Steps over a block's name, size and data. Three size bytes are enough for pictures below 16
    // MiB.
    at += 132 + (file.bytes[at + 128] | (file.bytes[at + 129] << 8) | (file.bytes[at + 130] << 16));
  }
  const std::size_t size = file.bytes[at + 128] | (file.bytes[at + 129] << 8) | (file.bytes[at + 130] << 16);
  image_codec::RgbaImage sheet;
  ASSERT_EQ(image_codec::Decode(std::span(file.bytes).subspan(at + 132, size), sheet), 0);
  ASSERT_EQ(sheet.width, 392);
  ASSERT_EQ(sheet.height, 544);
  // Coverage is the fourth byte of a sheet pixel, whereas the masks are grey and any colour byte
  // would do; grey reads the first.
  const auto alpha = [&](int x, int y) { return sheet.rgba[(static_cast<std::size_t>(y) * sheet.width + x) * 4 + 3]; };
  const auto grey = [&](int x, int y) { return masks.rgba[(static_cast<std::size_t>(y) * masks.width + x) * 4]; };
  int mismatches = 0;
  for (int y = 0; y < 544; ++y) {
    for (int x = 0; x < kFigureWidth; ++x) {
      // Four columns of 98 pixels make up the width of 392. Columns 0 and 2 are compared as they
      // stand, 1 and 3 mirrored: x = 0 there meets mask column kFigureWidth - 1.
      for (int column = 0; column < 4; ++column) {
        const int mirroredX = column % 2 == 0 ? x : kFigureWidth - 1 - x;
        // The bytes are widened to int, so the difference may go below 0. A difference of 1 is
        // allowed for rounding, and mismatches are counted to give one failure instead of one for
        // each pixel.
        if (std::abs(alpha(98 * column + x, y) - grey(mirroredX, y)) > 1) ++mismatches;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
