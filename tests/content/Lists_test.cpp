/*
 * Checks the name ordering and the team, table and championship lists against files written into
 * the fixture's folder. A test puts files there, has a list scan them, then reads the result
 * through the list's current slot, its count and its lookups by path. Championship scans take
 * fixed arrays of widened file names instead of the whole folder, and these arrays are built here
 * in the form that ChampionshipList keeps. Tests of random choices seed the generator twice with
 * the same number, once to predict the slot and once for the list's own draw.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/ChampionshipList.h"
#include "content/CompareChars.h"
#include "content/TableList.h"
#include "content/TeamList.h"
#include "kit/KitResult.h"
#include "platform/Rand.h"
#include "tests/content/ContentFixture.h"

namespace {

struct CharCase {
  char16_t a;
  char16_t b;
  // The sign is the reverse of strcmp's: 1 means that a sorts before b, -1 that it sorts after,
  // and 0 that the low bytes are equal.
  int expected;
};

// Read as a signed byte, 0xE9 is -23 and 0x80 is -128, so both come before NUL at 0 and 'A' at 65.
// The high byte plays no part, which is why 0xFFE9 and 0x00E9 rank alike.
TEST(CompareCharsTest, OrdersLowBytesAsSignedBytes) {
  const CharCase cases[] = {
      {u'A', u'B', 1},     {u'B', u'A', -1},      {u'A', u'A', 0},
      {u'Z', u'a', 1},     // upper case before lower case
      {0xFFE9, u'A', 1},   // a widened 0xE9 before ASCII
      {0x00E9, u'A', 1},   // only the low byte counts
      {0xFF80, 0, 1},      // bytes 0x80-0xFF before NUL
      {0, u' ', 1},        // NUL before the printable range
      {0x0141, u'A', 0},   // 0x41 is 'A'
  };
  for (const CharCase& c : cases) {
    EXPECT_EQ(CompareChars(c.a, c.b), c.expected) << std::hex << static_cast<int>(c.a) << " " << static_cast<int>(c.b);
  }
}

// The id records the order of insertion, so slots whose visible text is the same can still be told
// apart after sorting.
struct Named {
  ListName name{};
  int id = 0;
};

Named Make(std::u16string_view text, int id) {
  Named slot;
  // Nothing checks the length here, so text must fit in a ListName. The rest of the field keeps
  // its zeros.
  std::copy(text.begin(), text.end(), slot.name.begin());
  slot.id = id;
  return slot;
}

TEST(CompareCharsTest, SelectionSortOrdersWholeNameFields) {
  std::vector<Named> slots = {Make(u"abc", 0), Make(u"ABD", 1), Make(u"\xFFE9t\xE9", 2),
                              Make(u"ABC", 3), Make(u"AB", 4)};
  // Equal up to the NUL: ordered by the bytes after it.
  slots.push_back(Make(u"AB", 5));
  slots.back().name[3] = u'B';
  slots.push_back(Make(u"AB", 6));
  slots.back().name[3] = u'A';
  SelectionSortByName(std::span<Named>(slots));
  std::vector<int> order;
  for (const Named& slot : slots) order.push_back(slot.id);
  // The accented name leads because its first byte is negative. The three slots reading "AB"
  // follow, ordered by name[3]: 0 for id 4, 'A' for id 6 and 'B' for id 5. "ABC" comes after them
  // because its 'C' is compared with their NUL, and "abc" is last because lower case follows upper
  // case.
  EXPECT_EQ(order, (std::vector<int>{2, 4, 6, 5, 3, 1, 0}));
}

// Answers unlock queries from a set that a test can change between scans. Names are matched
// exactly and without a folder, as in BON_TEAM.DAT.
class UnlockedSet : public TeamUnlocks {
 public:
  std::set<std::u16string> names;
  int32_t IsTeamUnlocked(std::u16string_view fileName) const override {
    return names.count(std::u16string(fileName)) ? 1 : 0;
  }
};

class ListsTest : public ContentFixture {
 protected:
  // Zulu and Alpha are of kind 1, Bonus and Locked are bonus teams of kind 2, and Odd is of kind
  // 3. Only Bonus starts unlocked. Tests that count teams rely on this set, so adding a team here
  // changes their numbers.
  ListsTest() {
    PutTeam(Team("ZUL", "Zulu"));
    PutTeam(Team("ALP", "Alpha", 1, {0, 1, 2}));
    PutTeam(Team("BON", "Bonus", 2));
    PutTeam(Team("LCK", "Locked", 2));
    PutTeam(Team("ODD", "Odd", 3));
    unlocks_.names.insert(u"BON_TEAM.DAT");
    teams_->Init(pack_.get(), &unlocks_);
  }

  // A championship list of file names widened as the ChampionshipList keeps it.
  static ChampionshipList::TeamFiles Entries(const std::vector<std::u16string>& names) {
    ChampionshipList::TeamFiles entries{};
    // An entry that begins with 0xFFFF ends the list, so each entry starts out as an end mark. A
    // used entry holds its name, one NUL and then 0xFFFF up to the end of the field; a name that
    // fills the field gets no NUL. There must be no more names than entries.
    for (ListName& entry : entries) entry.fill(0xFFFF);
    for (std::size_t i = 0; i < names.size(); ++i) {
      entries[i].fill(0xFFFF);
      std::copy(names[i].begin(), names[i].end(), entries[i].begin());
      if (names[i].size() < entries[i].size()) entries[i][names[i].size()] = 0;
    }
    return entries;
  }

  // Declared before teams_, which is given a pointer to it, so it is destroyed after the list.
  UnlockedSet unlocks_;
  std::unique_ptr<TeamList> teams_ = std::make_unique<TeamList>();
};

TEST_F(ListsTest, ScanListsUnlockedBonusTeamsOnlyInModeZero) {
  ASSERT_EQ(teams_->ScanTeams(TeamList::kListUnlockedBonusTeams), 0);
  EXPECT_EQ(teams_->Current(), 0);
  teams_->SelectByPath(u"Teams\\ALP_TEAM.DAT");
  EXPECT_EQ(teams_->Current(), 0);
  std::vector<std::u16string> names;
  // Next moves the current slot while i only counts the steps, so the loop visits each team once.
  // Locked is missing from the result because its file name is not in the unlocked set.
  for (int i = 0; i < teams_->Count(); ++i, teams_->Next()) names.emplace_back(teams_->CurrentName());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"Bonus", u"Odd", u"Zulu"}));

  ASSERT_EQ(teams_->ScanTeams(TeamList::kListNoBonusTeams), 0);
  EXPECT_EQ(teams_->Count(), 3);
  EXPECT_EQ(teams_->Contains(u"Teams\\BON_TEAM.DAT"), 0);
  EXPECT_EQ(teams_->Contains(u"Teams\\ODD_TEAM.DAT"), 1);
  EXPECT_EQ(teams_->CurrentCode(), u"ALP");
  // The 9s can't pass for real results, so the check shows that all three skills were written.
  int32_t s1 = 9, s2 = 9, s3 = 9;
  teams_->FindSkills(u"Teams\\ALP_TEAM.DAT", s1, s2, s3);
  EXPECT_EQ((std::array<int32_t, 3>{s1, s2, s3}), (std::array<int32_t, 3>{0, 1, 2}));
  // A path that is not in the list leaves the outputs alone: 0 and 2 are still Alpha's skills from
  // the call before.
  teams_->FindSkills(u"Teams\\NON_TEAM.DAT", s1, s2, s3);
  EXPECT_EQ(s1, 0);
  EXPECT_EQ(s3, 2);
  teams_->FindSkills(u"", s1, s2, s3);
  EXPECT_EQ((std::array<int32_t, 3>{s1, s2, s3}), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(ListsTest, FilesThatDoNotReadAreLeftOut) {
  Put("Teams/BAD_TEAM.DAT", std::vector<uint8_t>(300, '1'));
  // A well-formed table file under a team's file name. It has no lookup of its own below; the
  // count of 3 shows that it was left out as well.
  Put("Teams/TBL_TEAM.DAT", tools::WriteTableFile(Table("TBL", "Table in the wrong place")));
  ASSERT_EQ(teams_->ScanTeams(TeamList::kListNoBonusTeams), 0);
  EXPECT_EQ(teams_->Count(), 3);
  EXPECT_EQ(teams_->Contains(u"Teams\\BAD_TEAM.DAT"), 0);
}

TEST_F(ListsTest, RecordTextsAreWidenedBySignExtension) {
  PutTeam(Team("ETE", std::string("\xE9t\xE9")));
  ASSERT_EQ(teams_->ScanTeams(TeamList::kListNoBonusTeams), 0);
  ImagePair image{};
  std::u16string_view name;
  ASSERT_EQ(teams_->FindImage1AndName(u"Teams\\ETE_TEAM.DAT", image, name), 0);  // sorts first
  // 0xE9 is negative as a signed byte, so widening it gives 0xFFE9 and not 0x00E9.
  EXPECT_EQ(name, (std::u16string{0xFFE9, u't', 0xFFE9}));
  EXPECT_NE(image[1], nullptr);
}

TEST_F(ListsTest, ChampionshipTeamLists) {
  // With Locked unlocked too, neither bonus team can be missing from the next scan merely for
  // being locked.
  unlocks_.names.insert(u"LCK_TEAM.DAT");
  // Empty list: every kind-1 team, no bonus team even when unlocked.
  ASSERT_EQ(teams_->ScanChampionshipTeams(Entries({})), 0);
  EXPECT_EQ(teams_->Count(), 2);
  EXPECT_EQ(teams_->Contains(u"Teams\\ODD_TEAM.DAT"), 0);

  // Named entries in any kind, a wildcard, a twice-named team, a missing file
  // and names that would leave the folder.
  ASSERT_EQ(teams_->ScanChampionshipTeams(Entries({u"ZUL_TEAM.DAT", u"LCK_TEAM.DAT", u"NON_TEAM.DAT",
                                                   u"..\\Tables\\X_TABLE.DAT", u"C:ZUL_TEAM.DAT",
                                                   u"\tZUL_TEAM.DAT", u"", u"ZUL_TEAM.DAT",
                                                   u"O?D_*"})),
            0);
  // The four are Locked, Odd through the wildcard, and Zulu twice, because a repeated name gets a
  // slot each time. The missing file, the names with a folder, drive or control character and the
  // empty entry add nothing, and they don't stop the walk either.
  EXPECT_EQ(teams_->Count(), 4);
  teams_->SelectByPath(u"Teams\\ZUL_TEAM.DAT");
  EXPECT_EQ(teams_->Current(), 3);  // the later of the two Zulu slots
  EXPECT_EQ(teams_->Contains(u"Teams\\ODD_TEAM.DAT"), 1);
  EXPECT_EQ(teams_->Contains(u"Teams\\LCK_TEAM.DAT"), 1);

  // The walk ends at an entry starting with a byte of 0x80 or more.
  ChampionshipList::TeamFiles entries = Entries({u"ALP_TEAM.DAT", u"X", u"ZUL_TEAM.DAT"});
  // Only the first character changes, and that is enough to end the walk: Alpha is listed and
  // Zulu, in the third entry, is never reached.
  entries[1][0] = 0xFF80;
  ASSERT_EQ(teams_->ScanChampionshipTeams(entries), 0);
  EXPECT_EQ(teams_->Count(), 1);
}

TEST_F(ListsTest, AddPutAndStepping) {
  EXPECT_EQ(teams_->CurrentName(), u"");
  teams_->Next();
  EXPECT_EQ(teams_->Current(), 0);
  // Stepping back from slot 0 goes to Count() - 1, which is -1 in an empty list and 2 in the list
  // of three below.
  teams_->Previous();
  EXPECT_EQ(teams_->Current(), -1);
  EXPECT_EQ(teams_->PutTeamAtRandom(u"Teams\\ALP_TEAM.DAT"), 1);  // an empty list

  ASSERT_EQ(teams_->ScanTeams(TeamList::kListNoBonusTeams), 0);
  teams_->Previous();
  EXPECT_EQ(teams_->Current(), 2);
  teams_->Next();
  EXPECT_EQ(teams_->Current(), 0);
  ASSERT_EQ(teams_->AddTeam(u"Teams\\BON_TEAM.DAT"), 0);
  EXPECT_EQ(teams_->Count(), 4);
  // After an add the current index equals the count, one past the last slot at index 3, so there
  // is no current path until the list is stepped or selected.
  EXPECT_EQ(teams_->Current(), 4);
  EXPECT_EQ(teams_->CurrentPath(), u"");
  EXPECT_EQ(teams_->AddTeam(u"Teams\\NON_TEAM.DAT"), 1);

  platform::Srand(7);
  // The draw is taken modulo the count of 4. The team put there replaces the one in that slot, so
  // the count stays the same, and the slot becomes the current one.
  const int expectedSlot = platform::Rand() % 4;
  platform::Srand(7);
  ASSERT_EQ(teams_->PutTeamAtRandom(u"Teams\\LCK_TEAM.DAT"), 0);
  EXPECT_EQ(teams_->Count(), 4);
  EXPECT_EQ(teams_->Contains(u"Teams\\LCK_TEAM.DAT"), 1);
  EXPECT_EQ(teams_->Current(), expectedSlot);
}

TEST_F(ListsTest, TeamListStopsAtItsCapacity) {
  for (int i = 0; i < 130; ++i) {
    char code[4];
    // Three digits and the NUL fill the four characters exactly, so the numbers must stay below
    // 1000.
    std::snprintf(code, sizeof code, "%03d", i);
    PutTeam(Team(code, std::string("Team ") + code));
  }
  ASSERT_EQ(teams_->ScanTeams(TeamList::kListNoBonusTeams), 0);
  EXPECT_EQ(teams_->Count(), TeamList::kCapacity);
  // Zulu's file exists and reads, so the refusal comes from the full list.
  EXPECT_EQ(teams_->AddTeam(u"Teams\\ZUL_TEAM.DAT"), 1);
}

// Group lines keep views into the list's slots: a slot stays where it is
// while the list grows past it, is rescanned and is cleared.
TEST_F(ListsTest, ViewsIntoASlotStayWithTheSlot) {
  ASSERT_EQ(teams_->ScanTeams(TeamList::kListNoBonusTeams), 0);
  const std::u16string_view first = teams_->PathAt(0);
  EXPECT_EQ(first, u"Teams\\ALP_TEAM.DAT");
  // The 40 new names begin with "Team" and sort between Odd and Zulu. Alpha thus keeps slot 0,
  // which first points into, and Zulu moves to slot 42.
  for (int i = 0; i < 40; ++i) {
    char code[4];
    std::snprintf(code, sizeof code, "%03d", i);
    PutTeam(Team(code, std::string("Team ") + code));
  }
  ASSERT_EQ(teams_->ScanTeams(TeamList::kListNoBonusTeams), 0);
  EXPECT_EQ(teams_->Count(), 43);
  EXPECT_EQ(teams_->PathAt(0).data(), first.data());
  EXPECT_EQ(first.substr(0, first.find(u'\0')), u"Teams\\ALP_TEAM.DAT");
  EXPECT_EQ(teams_->PathAt(42), u"Teams\\ZUL_TEAM.DAT");
  teams_->Clear();
  // Clear blanks the slot in place, so the old view still points at the list's memory and now
  // reads NUL.
  EXPECT_EQ(first[0], u'\0');
}

TEST_F(ListsTest, NoFilesAndNoProgramFolder) {
  std::filesystem::remove_all(folder_ / "Teams");
  EXPECT_EQ(teams_->ScanTeams(0), 1);
  EXPECT_EQ(teams_->Count(), 0);
  TableList tables;
  tables.Init(pack_.get());
  EXPECT_EQ(tables.ScanTables(), 1);
  tables.PickRandom();
  EXPECT_EQ(tables.Current(), -1);
  EXPECT_EQ(tables.CurrentPlayfieldImage(), nullptr);
  // An empty program folder is reported differently from finding no files: the scans return kEFail
  // instead of 1.
  platform::SetProgramFolder({});
  EXPECT_EQ(teams_->ScanTeams(0), kEFail);
  EXPECT_EQ(tables.ScanTables(), kEFail);
}

TEST_F(ListsTest, TableLists) {
  PutTable("BBB", Table("BBB", "Beta", 96, 90));
  PutTable("AAA", Table("AAA", "Alpha", 99, 120));
  PutTable("CCC", Table("CCC", "Gamma"));
  TableList tables;
  tables.Init(pack_.get());
  ASSERT_EQ(tables.ScanTables(), 0);
  EXPECT_EQ(tables.CurrentName(), u"Alpha");
  EXPECT_EQ(tables.CurrentFriction(), 99);
  EXPECT_EQ(tables.CurrentSpeed(), 120);
  EXPECT_NE(tables.CurrentRodImage()[1], nullptr);

  ChampionshipList::TableFiles entries{};
  // Entries that name() doesn't touch stay 0xFFFF and end the walk, so the first championship scan
  // stops after two tables.
  for (ListName& entry : entries) entry.fill(0xFFFF);
  const auto name = [&](std::size_t i, std::u16string_view text) {
    entries[i].fill(0);
    std::copy(text.begin(), text.end(), entries[i].begin());
  };
  name(0, u"BBB_TABLE.DAT");
  name(1, u"AAA_TABLE.DAT");
  ASSERT_EQ(tables.ScanChampionshipTables(entries), 0);
  ASSERT_EQ(tables.Count(), 2);
  EXPECT_EQ(tables.CurrentName(), u"Beta");  // the championship's order, not sorted
  // All 24 entries in use, and never a look past the 24th.
  for (std::size_t i = 0; i < entries.size(); ++i) name(i, i % 2 ? u"AAA_TABLE.DAT" : u"CCC_TABLE.DAT");
  ASSERT_EQ(tables.ScanChampionshipTables(entries), 0);
  // Two files named 12 times each fill 24 slots: a table list keeps repeats too.
  EXPECT_EQ(tables.Count(), 24);
  platform::Srand(3);
  const int expected = platform::Rand() % 24;
  platform::Srand(3);
  tables.PickRandom();
  EXPECT_EQ(tables.Current(), expected);
}

TEST_F(ListsTest, TableListStopsAtItsCapacity) {
  for (int i = 0; i < 33; ++i) {
    // Starting at 10 keeps the number at two digits, so the codes run from T10 to T42 and all have
    // three characters.
    const std::string code = "T" + std::to_string(10 + i);
    PutTable(code, Table(code, code));
  }
  TableList tables;
  tables.Init(pack_.get());
  ASSERT_EQ(tables.ScanTables(), 0);
  EXPECT_EQ(tables.Count(), TableList::kCapacity);
}

TEST_F(ListsTest, ChampionshipListKeepsRecordsWidened) {
  tools::ChampionshipContent zulu = Championship("ZZZ", "Zulu Cup", 8, {"ALP_TEAM.DAT", "ZUL_TEAM.DAT"});
  zulu.difficulty = 7;  // no such difficulty: the player's option
  zulu.matchLength = 0;
  PutChampionship("ZZZ", zulu);
  PutChampionship("AAA", Championship("AAA", std::string("\xC9lite"), 36));
  // Four teams are too few for a championship, so this file is left out and the count below is 2.
  // The lists of 8 and 36 teams are both accepted.
  PutChampionship("BAD", Championship("BAD", "Too small", 4));
  auto championships = std::make_unique<ChampionshipList>();
  championships->Init(pack_.get());
  EXPECT_EQ(championships->CurrentName(), u"");
  ASSERT_EQ(championships->ScanChampionships(), 0);
  ASSERT_EQ(championships->Count(), 2);
  EXPECT_EQ(championships->CurrentName(), (std::u16string{0xFFC9, u'l', u'i', u't', u'e'}));
  EXPECT_EQ(championships->CurrentTeamCount(), 36);
  // The accented name sorts first, and stepping back from slot 0 wraps round to Zulu Cup in the
  // last slot.
  championships->Previous();
  EXPECT_EQ(championships->CurrentPath(), u"Champs\\ZZZ_CHAMP.DAT");
  EXPECT_EQ(championships->CurrentDifficulty(), 3);
  EXPECT_EQ(championships->CurrentMatchLength(), 0);
  EXPECT_EQ(championships->CurrentBonusTeamFile(), u"BON_TEAM.DAT");
  EXPECT_NE(championships->CurrentImage1()[1], nullptr);
  // Only two team files were named, so the third entry is the end mark that a team scan stops at.
  EXPECT_EQ(championships->CurrentTeamFiles()[2][0], 0xFFFF);
  championships->Next();
  EXPECT_EQ(championships->Current(), 0);
  // Selecting a path that is not listed leaves the current slot where it was.
  championships->SelectByPath(u"Champs\\NON_CHAMP.DAT");
  EXPECT_EQ(championships->Current(), 0);
  EXPECT_EQ(championships->Contains(u"Champs\\ZZZ_CHAMP.DAT"), 1);
  EXPECT_EQ(championships->Contains(u"Champs\\BAD_CHAMP.DAT"), 0);
  championships->SelectByPath(u"Champs\\ZZZ_CHAMP.DAT");

  // The kept lists feed the championship's team list as they stand.
  ASSERT_EQ(teams_->ScanChampionshipTeams(championships->CurrentTeamFiles()), 0);
  EXPECT_EQ(teams_->Count(), 2);
}

TEST_F(ListsTest, ChampionshipListStopsAtItsCapacity) {
  for (int i = 0; i < 65; ++i) {
    const std::string code = "C" + std::to_string(10 + i);
    PutChampionship(code, Championship(code, code));
  }
  auto championships = std::make_unique<ChampionshipList>();
  championships->Init(pack_.get());
  ASSERT_EQ(championships->ScanChampionships(), 0);
  EXPECT_EQ(championships->Count(), ChampionshipList::kCapacity);
}

}  // namespace
