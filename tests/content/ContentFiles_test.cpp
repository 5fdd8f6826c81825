/*
 * Builds team, table and championship files in memory, writes them to the fixture's folder and
 * reads them back through the readers and the picture-less check. Good files show which pictures
 * and record fields each load gives; damaged ones are made by changing bytes of a good file at
 * offsets that BlockOffset finds. The readers of one test share the fixture's graphics cache,
 * where pictures are found by name. The last tests therefore follow who may remove a picture when
 * two files use the same name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/ChampionshipFile.h"
#include "content/ContentFileCheck.h"
#include "content/TableFile.h"
#include "content/TeamFile.h"
#include "kit/KitResult.h"
#include "tests/content/ContentFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Offset of block `index` (0-based) of a content file: after the header and
// the blocks before it.
std::size_t BlockOffset(const Bytes& file, int index) {
  // The header takes 256 bytes; each block is a 128-byte name, a 4-byte size and the data. Index 0
  // gives 256, and if block 0 holds 100 bytes, index 1 gives 256 + 132 + 100 = 488.
  std::size_t at = 256;
  for (int i = 0; i < index; ++i) {
    // The size is little-endian. The top byte is widened before its shift, because as a plain int
    // a value of 0x80 or more would reach the sign bit.
    const std::size_t size = file[at + 128] | (file[at + 129] << 8) | (file[at + 130] << 16) |
                             (static_cast<std::size_t>(file[at + 131]) << 24);
    at += 132 + size;
  }
  return at;
}

// Writes the size low byte first, as BlockOffset reads it: 0xFFFFFFF0 becomes F0 FF FF FF. The
// caller passes the place of the size field, which is the block's offset plus 128.
void PutSize(Bytes& file, std::size_t at, uint32_t size) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(size >> (8 * i));
}

// The whole field is zeroed first, so that a shorter name leaves no tail of the old one. A name of
// 128 characters leaves no terminator, and a longer one would run into the size field.
void PutName(Bytes& file, std::size_t at, const std::string& name) {
  std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(at), 128, 0);
  std::copy(name.begin(), name.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

class ContentFilesTest : public ContentFixture {};

TEST_F(ContentFilesTest, TeamFileGivesPicturesRecordAndFigureSheet) {
  tools::TeamContent team = Team("ABC", "Able", 2, {4, -1, 10});
  // One byte above 0x7F: the record must give it back as 0xE9, neither sign-extended nor turned
  // into two bytes.
  team.name = std::string("Caf") + static_cast<char>(0xE9);
  PutTeam(team);
  TeamFile menu;
  menu.Init(pack_.get());
  ASSERT_EQ(menu.Load(u"Teams\\ABC_TEAM.DAT"), 0);
  // The expected reds are the fixture's with the low three bits dropped: 10 gives 8, 20 gives 16,
  // 30 gives 24, while 40 stays 40.
  EXPECT_EQ(Red(menu.GetImage1()[0]), 8);
  EXPECT_NE(menu.GetImage1()[1], nullptr);
  EXPECT_EQ(Red(menu.GetImage2()), 16);
  EXPECT_EQ(Red(menu.GetImage3()[0]), 24);
  EXPECT_EQ(menu.GetFigureImage(), nullptr);
  EXPECT_EQ(menu.BlockName(1), u"ABC 1");
  // Load passes over block 4, so neither its name nor its picture is kept; LoadMatchImages below
  // does the reverse.
  EXPECT_EQ(menu.BlockName(4), u"");
  const TeamRecord record = menu.GetRecord();
  EXPECT_EQ(record.kind, 2);
  EXPECT_EQ(record.skill1, 4);
  EXPECT_EQ(record.skill2, -1);
  EXPECT_EQ(record.skill3, 10);
  EXPECT_EQ(record.name[3], 0xE9);
  EXPECT_EQ(std::string(record.code.begin(), record.code.end()), "ABC");

  TeamFile match;
  match.Init(pack_.get());
  ASSERT_EQ(match.LoadMatchImages(u"Teams\\ABC_TEAM.DAT"), 0);
  EXPECT_EQ(Red(match.GetFigureImage()), 40);
  EXPECT_EQ(match.GetFigureAlphaImage(), nullptr);
  EXPECT_EQ(match.GetImage1()[0], nullptr);
  EXPECT_EQ(match.BlockName(1), u"");
  EXPECT_EQ(match.BlockName(4), u"ABC 4");

  // Reading again finds every picture cached.
  const int32_t cached = pack_->Count();
  TeamFile again;
  again.Init(pack_.get());
  ASSERT_EQ(again.Load(u"Teams\\ABC_TEAM.DAT"), 0);
  // Compares surface pointers, not pixels, so equal pictures decoded a second time would fail.
  EXPECT_EQ(again.GetImage1(), menu.GetImage1());
  EXPECT_EQ(pack_->Count(), cached);
}

// Block 5 follows exactly when more than the 84 record bytes are left after
// block 4; nothing may follow the record.
TEST_F(ContentFilesTest, AlphaSheetOnlyWithMoreThanARecordLeft) {
  tools::TeamContent plain = Team("ABC", "Able");
  tools::TeamContent withAlpha = Team("ALF", "Alpha");
  withAlpha.figureAlpha = Picture("ALF 5", 200);
  PutTeam(plain);
  PutTeam(withAlpha);
  // With one byte added, 85 bytes follow block 4. That is more than a record, so a fifth block is
  // looked for, but 85 bytes cannot hold even its 132 bytes of name and size.
  Bytes trailing = tools::WriteTeamFile(Team("TRL", "Trailing"));
  trailing.push_back(0);
  Put("Teams/TRL_TEAM.DAT", trailing);

  TeamFile reader;
  reader.Init(pack_.get());
  ASSERT_EQ(reader.LoadMatchImages(u"Teams\\ABC_TEAM.DAT"), 0);
  EXPECT_EQ(reader.GetFigureAlphaImage(), nullptr);
  // The same reader is used again without a new Init, so the result must come from the second
  // file.
  ASSERT_EQ(reader.LoadMatchImages(u"Teams\\ALF_TEAM.DAT"), 0);
  EXPECT_EQ(Red(reader.GetFigureAlphaImage()), 200);
  EXPECT_EQ(reader.BlockName(5), u"ALF 5");
  EXPECT_EQ(reader.GetRecord().name[0], 'A');
  EXPECT_EQ(reader.LoadMatchImages(u"Teams\\TRL_TEAM.DAT"), 1);
}

TEST_F(ContentFilesTest, TableAndChampionshipFiles) {
  PutTable("CLS", Table("CLS", "Classic", 97, 120));
  tools::ChampionshipContent cup = Championship("CUP", "Cup", 12, {"AAA_TEAM.DAT"}, {});
  cup.difficulty = 2;
  PutChampionship("CUP", cup);

  TableFile table;
  table.Init(pack_.get());
  ASSERT_EQ(table.Load(u"Tables\\CLS_TABLE.DAT"), 0);
  EXPECT_EQ(Red(table.GetPlayfieldImage()), 48);
  EXPECT_EQ(table.GetRodImage()[0]->GetWidth(), 4);
  EXPECT_NE(table.GetRodImage()[1], nullptr);
  EXPECT_EQ(Red(table.GetPreviewImage()[0]), 64);
  EXPECT_EQ(table.GetRecord().friction, 97);
  EXPECT_EQ(table.GetRecord().speed, 120);

  ChampionshipFile championship;
  championship.Init(pack_.get());
  ASSERT_EQ(championship.Load(u"Champs\\CUP_CHAMP.DAT"), 0);
  // Image 3 is the third picture, "CUP cup won", whose red is 100 + 10 * 2 = 120.
  EXPECT_EQ(Red(championship.GetImage3()[0]), 120);
  EXPECT_NE(championship.GetImage2()[1], nullptr);
  const ChampionshipRecord& record = championship.GetRecord();
  EXPECT_EQ(record.difficulty, 2);
  EXPECT_EQ(record.matchLength, 2);
  EXPECT_EQ(record.teamCount, 12);
  EXPECT_EQ(record.teamFiles[0][0], 'A');
  // "AAA_TEAM.DAT" has 12 characters, at 0 to 11, so index 12 must hold the terminator.
  EXPECT_EQ(record.teamFiles[0][12], 0);
  EXPECT_GE(record.teamFiles[0][13], 0x80);  // unused name space
  EXPECT_GE(record.teamFiles[1][0], 0x80);   // the end of the list
  EXPECT_GE(record.tableFiles[0][0], 0x80);  // an empty list
  // The trophy picture is not registered by the reader.
  EXPECT_EQ(pack_->FindSurface(u"CUP trophy", 0, 0, nullptr), nullptr);
}

// The file is held as a function, so its bytes are built when the row runs and not while the
// static table is set up.
struct ReaderCase {
  const char* what;
  // The digit is also cast to ContentKind for the check, so it has to be a value of that enum.
  char kind;  // which reader: '1' team, '2' table, '3' championship
  std::function<Bytes()> file;
  int32_t expected;
};

Bytes GoodTeam() { return tools::WriteTeamFile(Team("ABC", "Able")); }
Bytes GoodTable() { return tools::WriteTableFile(Table("CLS", "Classic")); }
// The default argument does not survive conversion to std::function<Bytes()>, which is why the
// table calls this through a lambda.
Bytes GoodChampionship(int32_t teamCount = 8) {
  return tools::WriteChampionshipFile(Championship("CUP", "Cup", teamCount));
}

// The index is 0-based, unlike BlockName of the readers: 3 here is the figure sheet, block 4
// there.
Bytes TeamWithBlockName(int index, const std::string& name) {
  Bytes file = GoodTeam();
  PutName(file, BlockOffset(file, index), name);
  return file;
}

// The rows sit close to the limits: 255 bytes is one short of the header, and 7 and 37 teams lie
// just outside 8 to 36. The size 0xFFFFFFF0 would wrap if added to an offset in 32 bits:
// 0xFFFFFFF0 + 0x100 is 0xF0, which seems to fit. Blocks that Load passes over are damaged too,
// since their size and name must still be checked.
const ReaderCase kReaderCases[] = {
    {"good team", '1', GoodTeam, 0},
    {"good table", '2', GoodTable, 0},
    {"good championship", '3', [] { return GoodChampionship(); }, 0},
    {"team file read as table", '2', GoodTeam, 1},
    {"table file read as team", '1', GoodTable, 1},
    {"wrong kind digit", '3', [] { Bytes f = GoodChampionship(); f[15] = '4'; return f; }, 1},
    {"shorter than the header", '1', [] { Bytes f = GoodTeam(); f.resize(255); return f; }, 1},
    {"header only", '2', [] { Bytes f = GoodTable(); f.resize(256); return f; }, 1},
    {"record cut short", '2', [] { Bytes f = GoodTable(); f.pop_back(); return f; }, 1},
    {"championship record cut short", '3', [] { Bytes f = GoodChampionship(); f.pop_back(); return f; }, 1},
    {"block larger than the file", '1',
     [] { Bytes f = GoodTeam(); PutSize(f, BlockOffset(f, 1) + 128, 0xFFFFFFF0u); return f; }, 1},
    {"skipped block larger than the file", '1',
     [] { Bytes f = GoodTeam(); PutSize(f, BlockOffset(f, 3) + 128, 1u << 30); return f; }, 1},
    {"name of the pack's own", '2',
     [] { Bytes f = GoodTable(); PutName(f, BlockOffset(f, 0), "/Data/ball.png"); return f; }, 1},
    {"name of a match sprite", '1', [] { return TeamWithBlockName(2, "LEFT PLAYER LEFT 3"); }, 1},
    {"skipped block with a sprite name", '3',
     [] { Bytes f = GoodChampionship(); PutName(f, BlockOffset(f, 3), "RIGHT PLAYER ALFA LEFT 0"); return f; }, 1},
    {"figure sheet named as the team picture", '1', [] { return TeamWithBlockName(3, "ABC 1"); }, 1},
    {"figure sheet named as the small picture", '1', [] { return TeamWithBlockName(3, "ABC 2"); }, 1},
    {"alpha sheet named as the flag", '1',
     [] {
       // GoodTeam has no fifth block to rename, so the alpha sheet is added before the file is
       // written. It takes the name of block 3.
       tools::TeamContent team = Team("ABC", "Able");
       team.figureAlpha = Picture("ABC 3", 1);
       return tools::WriteTeamFile(team);
     },
     1},
    {"name filling its field", '1', [] { return TeamWithBlockName(0, std::string(128, 'n')); }, 0},
    {"seven teams", '3', [] { return GoodChampionship(7); }, 1},
    {"eight teams", '3', [] { return GoodChampionship(8); }, 0},
    {"thirty-six teams", '3', [] { return GoodChampionship(36); }, 0},
    {"thirty-seven teams", '3', [] { return GoodChampionship(37); }, 1},
};

TEST_F(ContentFilesTest, ReaderCases) {
  for (const ReaderCase& c : kReaderCases) {
    SCOPED_TRACE(c.what);
    // Every row writes the same path and many reuse picture names, so the cache is emptied to keep
    // one row's pictures from serving the next.
    pack_->Clear();
    Put("Teams/X.DAT", c.file());
    int32_t result = -1;
    if (c.kind == '1') {
      TeamFile team;
      team.Init(pack_.get());
      result = team.Load(u"Teams\\X.DAT");
      if (result == 0) {
        // A team that Load accepts must also be readable for a match, or it could be chosen and
        // then fail.
        EXPECT_EQ(team.LoadMatchImages(u"Teams\\X.DAT"), 0);
      }
    } else if (c.kind == '2') {
      TableFile table;
      table.Init(pack_.get());
      result = table.Load(u"Teams\\X.DAT");
    } else {
      ChampionshipFile championship;
      championship.Init(pack_.get());
      result = championship.Load(u"Teams\\X.DAT");
    }
    EXPECT_EQ(result, c.expected);
    // The check without pictures walks the same frame.
    EXPECT_EQ(ReadsAsContentFile(*platform::PathInProgramFolder(u"Teams\\X.DAT"), static_cast<ContentKind>(c.kind)),
              c.expected == 0);
  }
}

// Beyond the readers, the check wants every block to begin as a PNG, the
// blocks the reader passes over too.
TEST_F(ContentFilesTest, TheCheckWantsEveryBlockToBeginAsAPng) {
  // Blocks 0 to 3 are the team's pictures and 4 is the alpha sheet. Each file built here has all
  // five blocks, and just the chosen one is replaced.
  const auto teamWith = [](int block, Bytes png) {
    tools::TeamContent team = Team("ABC", "Able");
    team.figureAlpha = Picture("ABC 5", 50);
    (block == 4 ? team.figureAlpha->png : team.pictures[static_cast<std::size_t>(block)].png) = std::move(png);
    return tools::WriteTeamFile(team);
  };
  const Bytes png = SolidPng(3, 2, 9);
  // Changes one byte of the 3 by 2 PNG. Offset 12 is the first letter of IHDR, 16 to 19 hold the
  // width and 20 to 23 the height, high byte first. So 0 at 19 or 23 makes that side 0, and 0x20
  // at 17 makes the width 0x00200003, or 2,097,155.
  const auto withSide = [&](std::size_t at, uint8_t byte) {
    Bytes changed = png;
    changed[at] = byte;
    return changed;
  };
  struct Case {
    const char* what;
    Bytes file;
    bool reads;
  };
  const Case cases[] = {
      {"every block a PNG, the alpha sheet too", teamWith(4, png), true},
      {"a BMP team picture", teamWith(0, {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false},
      {"a figure sheet of the signature alone", teamWith(3, Bytes(png.begin(), png.begin() + 8)), false},
      {"an alpha sheet of width 0", teamWith(4, withSide(19, 0)), false},
      {"an alpha sheet of height 0", teamWith(4, withSide(23, 0)), false},
      {"a small picture whose first chunk is no IHDR", teamWith(1, withSide(12, 'X')), false},
      {"a flag too wide to decode", teamWith(2, withSide(17, 0x20)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("Teams/X.DAT", c.file);
    EXPECT_EQ(ReadsAsContentFile(*platform::PathInProgramFolder(u"Teams\\X.DAT"), ContentKind::kTeam), c.reads);
  }
}

// With 128 characters the field has no terminator, so the reader must stop by itself. The reported
// name and the name in the cache have to be cut alike, or the picture could not be found by
// BlockName.
TEST_F(ContentFilesTest, NameFillingItsFieldIsCutTo127Characters) {
  Put("Teams/ABC_TEAM.DAT", TeamWithBlockName(0, std::string(128, 'n')));
  TeamFile team;
  team.Init(pack_.get());
  ASSERT_EQ(team.Load(u"Teams\\ABC_TEAM.DAT"), 0);
  EXPECT_EQ(team.BlockName(1), std::u16string(127, u'n'));
  EXPECT_NE(pack_->FindSurface(std::u16string(127, u'n'), 1, 0, nullptr), nullptr);
}

TEST_F(ContentFilesTest, MissingFileAndProgramWithoutFolder) {
  TeamFile team;
  team.Init(pack_.get());
  EXPECT_EQ(team.Load(u"Teams\\NON_TEAM.DAT"), 1);
  // An empty path stands for having no program folder. That gives kEFail, apart from the 1 for a
  // file that is not there.
  platform::SetProgramFolder({});
  EXPECT_EQ(team.Load(u"Teams\\NON_TEAM.DAT"), kEFail);
}

// The match removes the figure sheets by name after the match: a sheet may
// never take the name of a picture that something else holds.
TEST_F(ContentFilesTest, FigureSheetNeverFreesAPictureHeldElsewhere) {
  tools::TeamContent thief = Team("THF", "Thief");
  thief.pictures[3].name = "CLS field";  // the table's playfield, which has no mask
  PutTeam(thief);
  PutTable("CLS", Table("CLS", "Classic"));
  TableFile table;
  table.Init(pack_.get());
  // The table is loaded before the teams, so its names are already in the cache when the colliding
  // sheets are read.
  ASSERT_EQ(table.Load(u"Tables\\CLS_TABLE.DAT"), 0);

  // Whether a team is listed does not depend on what is cached: a sheet
  // named like a cached picture with a mask is listed all the same.
  tools::TeamContent rodThief = Team("ROD", "Rod thief");
  rodThief.pictures[3].name = "CLS rods";
  PutTeam(rodThief);
  TeamFile menu;
  menu.Init(pack_.get());
  // Load does not take in the figure sheet, so a clash of its name with a cached picture is no
  // error here.
  EXPECT_EQ(menu.Load(u"Teams\\ROD_TEAM.DAT"), 0);
  EXPECT_EQ(menu.Load(u"Teams\\THF_TEAM.DAT"), 0);
  // A match that reads a colliding sheet borrows the picture and leaves it,
  // colour and mask.
  const ImagePair rods = table.GetRodImage();
  // One sheet collides with a picture without a mask, the other with one that has a mask.
  const std::array<std::pair<const char16_t*, KitSurface*>, 2> borrowers{
      {{u"Teams\\THF_TEAM.DAT", table.GetPlayfieldImage()}, {u"Teams\\ROD_TEAM.DAT", rods[0]}}};
  for (const auto& [path, borrowed] : borrowers) {
    TeamFile match;
    match.Init(pack_.get());
    ASSERT_EQ(match.LoadMatchImages(path), 0);
    EXPECT_EQ(match.GetFigureImage(), borrowed);
    // Must drop this reader's use of the picture without removing it from the cache; the lookups
    // after the loop would otherwise find nothing.
    match.ReleaseMatchImages();
  }
  EXPECT_EQ(pack_->FindSurface(u"CLS field", 0, 0, nullptr), table.GetPlayfieldImage());
  EXPECT_EQ(pack_->FindSurface(u"CLS rods", 0, 0, nullptr), rods[0]);
  // The second argument picks the surface of a name: 0 gives the colour and 1 the mask.
  EXPECT_EQ(pack_->FindSurface(u"CLS rods", 1, 0, nullptr), rods[1]);
}

// The second load finds the sheet that the first one cached. Releasing the second reader first
// must leave it there, since the first still draws from it; the first reader's release then
// removes it.
TEST_F(ContentFilesTest, SameTeamOnBothSidesSharesItsSheetUntilTheMatchEnds) {
  PutTeam(Team("ABC", "Able"));
  TeamFile first;
  TeamFile second;
  first.Init(pack_.get());
  second.Init(pack_.get());
  ASSERT_EQ(first.LoadMatchImages(u"Teams\\ABC_TEAM.DAT"), 0);
  ASSERT_EQ(second.LoadMatchImages(u"Teams\\ABC_TEAM.DAT"), 0);
  EXPECT_EQ(first.GetFigureImage(), second.GetFigureImage());
  second.ReleaseMatchImages();
  EXPECT_NE(pack_->FindSurface(u"ABC 4", 0, 0, nullptr), nullptr);
  first.ReleaseMatchImages();
  EXPECT_EQ(pack_->FindSurface(u"ABC 4", 0, 0, nullptr), nullptr);
  // The reader's own pointer is cleared too, so it does not dangle after the removal.
  EXPECT_EQ(first.GetFigureImage(), nullptr);
}

}  // namespace
