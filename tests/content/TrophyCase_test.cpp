/*
 * Checks how TrophyCase adds won trophies to a file, loads them for display and deals with damaged
 * bytes. Tests build trophies.dat from raw records or let AddTrophy take a picture out of a
 * championship file, then compare the file's bytes and the trophies that Load shows. Loading a
 * damaged file only reads it, while the next win rewrites it and keeps the old bytes in
 * trophies.dat.damaged. Records have no separators, so each one's size field decides where the
 * next begins, and much of the damage is aimed at that field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/TrophyCase.h"
#include "kit/KitResult.h"
#include "platform/SafeFile.h"
#include "tests/content/ContentFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class TrophyCaseTest : public ContentFixture {
 protected:
  TrophyCaseTest() { trophies_.Init(pack_.get()); }

  // Returns the whole file as bytes. A missing file reads as empty, so a test that needs to tell
  // the two apart checks for existence itself.
  Bytes TrophyFile() const {
    std::ifstream in(folder_ / "trophies.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Writes the records back to back with nothing before, between or after them, which is all the
  // format has.
  void PutTrophies(const std::vector<Bytes>& records) const {
    Bytes all;
    for (const Bytes& record : records) all.insert(all.end(), record.begin(), record.end());
    tools::WriteBytesToFile(folder_ / "trophies.dat", all);
  }
  static Bytes Record(const std::string& name, const std::string& imageName, uint8_t red = 200) {
    return tools::WriteTrophyRecord(U16(name), U16(imageName), SolidPng(3, 2, red));
  }

  TrophyCase trophies_;
};

TEST_F(TrophyCaseTest, AddTrophyAppendsBlockFourOnceByteForByte) {
  tools::ChampionshipContent cup = Championship("CUP", "Cup");
  // The trophy picture is the fourth block, at index 3. Its name ends in a byte above 0x7F to show
  // how it is widened.
  cup.pictures[3].name = std::string("Tro\xE9");
  PutChampionship("CUP", cup);
  ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Cup"), 0);
  // The block's name is widened by sign extension.
  const Bytes expected =
      tools::WriteTrophyRecord(u"Cup", std::u16string{u'T', u'r', u'o', 0xFFE9}, cup.pictures[3].png);
  EXPECT_EQ(TrophyFile(), expected);
  EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"Cup"), 1);
  // The name must match as a whole; a prefix of a stored one doesn't count.
  EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"Cu"), 0);

  // A second win adds nothing; another name appends a second record.
  ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Cup"), 0);
  EXPECT_EQ(TrophyFile(), expected);
  ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Other"), 0);
  // Names sit in fields of fixed width, so "Other" takes as much room as "Cup" and, with the same
  // picture, the file exactly doubles.
  EXPECT_EQ(TrophyFile().size(), 2 * expected.size());

  int32_t found = 0;
  ASSERT_EQ(trophies_.Load(u"trophies.dat", found), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(trophies_.Count(), 2);
  EXPECT_EQ(trophies_.CurrentName(), u"Cup");
  EXPECT_EQ(trophies_.CurrentImage()[0]->GetWidth(), 2);
  EXPECT_NE(trophies_.CurrentImage()[1], nullptr);
  // Two trophies with one picture name share one cached picture.
  const ImagePair firstImage = trophies_.CurrentImage();
  trophies_.Next();
  EXPECT_EQ(trophies_.CurrentName(), u"Other");
  EXPECT_EQ(trophies_.CurrentImage(), firstImage);
}

TEST_F(TrophyCaseTest, AddTrophyRefusesAChampionshipWithoutAValidTrophyBlock) {
  Bytes file = tools::WriteChampionshipFile(Championship("CUP", "Cup"));
  // Only the first 700 bytes are kept, so the trophy block can't be read whole.
  Put("Champs/CUT_CHAMP.DAT", Bytes(file.begin(), file.begin() + 700));
  tools::ChampionshipContent packName = Championship("PAK", "Pack");
  // A trophy can't take the name of one of the pack's own pictures, so this championship is
  // refused although its file is complete.
  packName.pictures[3].name = "/Data/ball.png";
  PutChampionship("PAK", packName);
  EXPECT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUT_CHAMP.DAT", u"Cut"), 1);
  EXPECT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\PAK_CHAMP.DAT", u"Pack"), 1);
  EXPECT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\NON_CHAMP.DAT", u"None"), 1);
  // The refused calls must not leave even an empty trophy file behind.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "trophies.dat"));
  platform::SetProgramFolder({});
  EXPECT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Cup"), kEFail);
}

TEST_F(TrophyCaseTest, StepsWrapAround) {
  PutTrophies({Record("One", "t1"), Record("Two", "t2"), Record("Three", "t3")});
  int32_t found = 0;
  trophies_.Load(u"trophies.dat", found);
  ASSERT_EQ(trophies_.Count(), 3);
  trophies_.Previous();
  EXPECT_EQ(trophies_.CurrentName(), u"Three");
  trophies_.Next();
  EXPECT_EQ(trophies_.CurrentName(), u"One");
}

struct DamagedCase {
  // The label is printed with a failure, file builds the bytes when its case runs, and count is
  // the number of trophies that Load should show.
  const char* what;
  std::function<Bytes()> file;
  int32_t count;
};

TEST_F(TrophyCaseTest, DamagedFilesKeepTheTrophiesBeforeTheDamage) {
  const Bytes one = Record("One", "t1");
  const Bytes two = Record("Two", "t2");
  const auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const DamagedCase cases[] = {
      {"empty file", [] { return Bytes{}; }, 0},
      {"cut inside the second record", [&] { Bytes f = join({one, two}); f.resize(f.size() - 5); return f; }, 1},
      {"cut inside the name", [&] { Bytes f = join({one, two}); f.resize(one.size() + 60); return f; }, 1},
      {"size past the end", [&] {
         Bytes f = join({one, two});
         // The name takes 64 characters of two bytes and the picture name 128, so the size field
         // starts at 128 + 256 = 384. It is little-endian, and setting its highest byte claims at
         // least 0x7F000000 bytes, far past the end of the file.
         f[one.size() + 384 + 3] = 0x7F;
         return f;
       }, 1},
      {"the pack's own picture name passed over", [&] { return join({Record("Pack", "/Data/ball.png"), two}); }, 1},
      {"a sprite's name passed over", [&] { return join({one, Record("Sprite", "LEFT PLAYER LEFT 0")}); }, 1},
      {"name and picture name filling their fields", [&] {
         // Both names fill their fields and leave no room for a NUL, so reading must stop at the
         // field's width.
         return join({tools::WriteTrophyRecord(std::u16string(64, u'n'), std::u16string(128, u'i'),
                                               SolidPng(1, 1, 9))});
       }, 1},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Pictures are cached by name and the cases reuse names, so the pack is cleared to keep one
    // case's pictures out of the next.
    pack_->Clear();
    tools::WriteBytesToFile(folder_ / "trophies.dat", c.file());
    // 7 is neither answer, so the check below shows that Load set found to 0 or 1 itself.
    int32_t found = 7;
    trophies_.Load(u"trophies.dat", found);
    EXPECT_EQ(trophies_.Count(), c.count);
    EXPECT_EQ(found, c.count > 0 ? 1 : 0);
  }
  // The case still holds the last file loaded in the loop, the one with 64 characters in its name.
  EXPECT_EQ(trophies_.CurrentName(), std::u16string(64, u'n'));
  std::filesystem::remove(folder_ / "trophies.dat");
  int32_t found = 7;
  trophies_.Load(u"trophies.dat", found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"One"), 0);
}

// The trophies the case shows, in order.
std::vector<std::u16string> Names(TrophyCase& trophies) {
  int32_t found = 0;
  trophies.Load(u"trophies.dat", found);
  std::vector<std::u16string> names;
  // Relies on Load starting at the first trophy. Next wraps round, so after Count() steps the case
  // is back where it began.
  for (int32_t i = 0; i < trophies.Count(); ++i, trophies.Next()) {
    names.emplace_back(trophies.CurrentName());
  }
  return names;
}

// Bytes that do not read as records cost no trophy and no byte: the next won
// final keeps the file as it was in "trophies.dat.damaged", and writes the
// records before the damage, those found whole after it, and the new one.
TEST_F(TrophyCaseTest, ADamagedFileLosesNoTrophyAndNoByteAtTheNextWin) {
  PutChampionship("CUP", Championship("CUP", "Cup"));
  // The red value differs from record to record, so the three pictures are not the same bytes.
  const Bytes one = Record("One", "t1", 10);
  const Bytes two = Record("Two", "t2", 20);
  const Bytes three = Record("Three", "t3", 30);
  const std::size_t sizeField = 384;  // of a record, from its start
  const auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const Bytes whole = join({one, two, three});
  // The file with the size of its record `record` (0..2) changed.
  const auto withSize = [&](int record, auto change) {
    Bytes f = whole;
    // Finds a record by multiplying its number by the size of the first, so all three must be
    // equally long. A change to one record's picture or size would make this write into the wrong
    // bytes.
    uint8_t* size = &f[static_cast<std::size_t>(record) * one.size() + sizeField];
    // Puts the four little-endian bytes together, lets change work out a new size from the real
    // one, and writes the result back in the same order.
    const uint32_t value = change(uint32_t{size[0]} | uint32_t{size[1]} << 8 | uint32_t{size[2]} << 16 |
                                  uint32_t{size[3]} << 24);
    for (int b = 0; b < 4; ++b) size[b] = static_cast<uint8_t>(value >> (8 * b));
    return f;
  };
  const struct {
    const char* what;
    Bytes file;
    // Whether the win should find damage and so leave a copy in trophies.dat.damaged.
    bool damaged;
    // A record whose size points past the end is lost from the list, but the intact ones behind it
    // are found again. A size that is off by 16 either way loses nothing. The new trophy comes
    // last in each case.
    std::vector<std::u16string> after;  // the trophies after the win
  } cases[] = {
      {"no damage", whole, false, {u"One", u"Two", u"Three", u"New"}},
      {"empty file", {}, false, {u"New"}},
      {"a bit flipped in the middle size: past the end",
       withSize(1, [](uint32_t v) { return v ^ 0x40000000u; }), true, {u"One", u"Three", u"New"}},
      // The middle record takes in the start of the next, or stops inside its own picture.
      {"a bit flipped in the middle size: 16 more", withSize(1, [](uint32_t v) { return v + 16; }), true,
       {u"One", u"Two", u"Three", u"New"}},
      {"a bit flipped in the middle size: 16 less", withSize(1, [](uint32_t v) { return v - 16; }), true,
       {u"One", u"Two", u"Three", u"New"}},
      {"a bit flipped in the first size", withSize(0, [](uint32_t v) { return v ^ 0x10000u; }), true,
       {u"Two", u"Three", u"New"}},
      {"a torn last record", Bytes(whole.begin(), whole.end() - 7), true, {u"One", u"Two", u"New"}},
      {"a torn record header", join({one, Bytes(two.begin(), two.begin() + 200)}), true, {u"One", u"New"}},
      {"a garbage tail", [&] { Bytes f = join({one, two}); f.resize(f.size() + 500, 0xA5); return f; }(),
       true, {u"One", u"Two", u"New"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pack_->Clear();
    // A copy left by the case before would fail the check for files without damage, and new damage
    // would be added behind it.
    std::filesystem::remove(folder_ / "trophies.dat.damaged");
    tools::WriteBytesToFile(folder_ / "trophies.dat", c.file);
    ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"New"), 0);
    EXPECT_EQ(Names(trophies_), c.after);
    EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"New"), 1);
    const bool damaged = c.damaged;
    if (damaged) {
      std::ifstream in(folder_ / "trophies.dat.damaged", std::ios::binary);
      // The copy holds the entire old file, including the records that were still readable, and
      // not just the bytes that weren't.
      EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), c.file) << "the file as it was";
    } else {
      EXPECT_FALSE(std::filesystem::exists(folder_ / "trophies.dat.damaged"));
    }
    // The file reads whole now: the next win adds one record and keeps nothing more.
    const Bytes repaired = TrophyFile();
    ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Later"), 0);
    const Bytes later = TrophyFile();
    EXPECT_EQ(Bytes(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(repaired.size())), repaired);
    // Adding to a repaired file must not make a damaged copy where there was none.
    EXPECT_EQ(std::filesystem::exists(folder_ / "trophies.dat.damaged"), damaged);
    // Nothing else is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), damaged ? 5 : 4);
  }
}

// A failing write leaves both files as they were and no side file; bytes
// kept from an earlier damage stay in front of those of the next.
TEST_F(TrophyCaseTest, DamagedBytesAreKeptAfterThoseKeptBefore) {
  PutChampionship("CUP", Championship("CUP", "Cup"));
  const Bytes one = Record("One", "t1");
  Bytes damagedFile = one;
  // One whole record followed by 50 bytes that are not a record, so there is both something to
  // save and something to set aside.
  damagedFile.resize(one.size() + 50, 0x5A);
  const Bytes earlier(300, 0x77);
  tools::WriteBytesToFile(folder_ / "trophies.dat.damaged", earlier);
  tools::WriteBytesToFile(folder_ / "trophies.dat", damagedFile);

  // Reports a failed rename without touching the disk for as long as fail is set, and then renames
  // as the base layer does. This stops a rewrite at the step where new files would take their
  // final names.
  class FailingRename : public platform::UnsyncedFileLayer {
   public:
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
      return !fail && platform::DurableFileLayer::Rename(from, to);
    }
    bool fail = true;
  } layer;
  trophies_.UseFileLayer(layer);
  EXPECT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"New"), 1);
  EXPECT_EQ(TrophyFile(), damagedFile);
  std::ifstream before(folder_ / "trophies.dat.damaged", std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(before), {}), earlier);
  // The same number of entries as before the attempt means that no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 5);

  layer.fail = false;
  ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"New"), 0);
  std::ifstream after(folder_ / "trophies.dat.damaged", std::ios::binary);
  // The new damaged file goes in whole behind the 300 earlier bytes, so its readable record One is
  // in the copy as well as in the repaired file.
  Bytes kept = earlier;
  kept.insert(kept.end(), damagedFile.begin(), damagedFile.end());
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(after), {}), kept);
  EXPECT_EQ(Names(trophies_), (std::vector<std::u16string>{u"One", u"New"}));
}

// A link at the file's name is only written at a regular target, in place;
// a dangling link creates nothing at its target.
TEST_F(TrophyCaseTest, AppendsNeverCreateThroughALink) {
  namespace fs = std::filesystem;
  PutChampionship("CUP", Championship("CUP", "Cup"));
  const fs::path outside = folder_ / "Champs";  // another folder than the game's own
  // The link's target does not exist, so opening the path for writing in the ordinary way would
  // create it in the other folder.
  fs::create_symlink(outside / "missing.dat", folder_ / "trophies.dat");
  EXPECT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Cup"), 1);
  EXPECT_FALSE(fs::exists(outside / "missing.dat"));

  fs::remove(folder_ / "trophies.dat");
  tools::WriteBytesToFile(outside / "real.dat", Record("One", "t1"));
  fs::create_symlink(outside / "real.dat", folder_ / "trophies.dat");
  ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Cup"), 0);
  // The record was added to the target itself. Replacing the file by a rename would have turned
  // the link into a regular file.
  EXPECT_TRUE(fs::is_symlink(folder_ / "trophies.dat"));
  int32_t found = 0;
  trophies_.Load(u"trophies.dat", found);
  // Record One from the target and the new Cup, both read through the link.
  EXPECT_EQ(trophies_.Count(), 2);
}

TEST_F(TrophyCaseTest, CaseStopsAtItsCapacity) {
  std::vector<Bytes> records;
  // The 65 records share the picture name "t", so the limit tested is that of the trophies and not
  // of the pictures.
  for (int i = 0; i < 65; ++i) records.push_back(Record("Cup " + std::to_string(i), "t"));
  PutTrophies(records);
  int32_t found = 0;
  trophies_.Load(u"trophies.dat", found);
  EXPECT_EQ(trophies_.Count(), TrophyCase::kCapacity);
  // HasTrophy searches the file and not the loaded slots, so it finds the 65th trophy although the
  // case stopped before it.
  EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"Cup 64"), 1);
}

}  // namespace
