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
#include "tests/content/ContentFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class TrophyCaseTest : public ContentFixture {
 protected:
  TrophyCaseTest() { trophies_.Init(pack_.get()); }

  Bytes TrophyFile() const {
    std::ifstream in(folder_ / "trophies.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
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
  cup.pictures[3].name = std::string("Tro\xE9");
  PutChampionship("CUP", cup);
  ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Cup"), 0);
  // The block's name is widened by sign extension.
  const Bytes expected =
      tools::WriteTrophyRecord(u"Cup", std::u16string{u'T', u'r', u'o', 0xFFE9}, cup.pictures[3].png);
  EXPECT_EQ(TrophyFile(), expected);
  EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"Cup"), 1);
  EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"Cu"), 0);

  // A second win adds nothing; another name appends a second record.
  ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Cup"), 0);
  EXPECT_EQ(TrophyFile(), expected);
  ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Other"), 0);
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
  Put("Champs/CUT_CHAMP.DAT", Bytes(file.begin(), file.begin() + 700));
  tools::ChampionshipContent packName = Championship("PAK", "Pack");
  packName.pictures[3].name = "/Data/ball.png";
  PutChampionship("PAK", packName);
  EXPECT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUT_CHAMP.DAT", u"Cut"), 1);
  EXPECT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\PAK_CHAMP.DAT", u"Pack"), 1);
  EXPECT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\NON_CHAMP.DAT", u"None"), 1);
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
         f[one.size() + 384 + 3] = 0x7F;
         return f;
       }, 1},
      {"the pack's own picture name passed over", [&] { return join({Record("Pack", "/Data/ball.png"), two}); }, 1},
      {"a sprite's name passed over", [&] { return join({one, Record("Sprite", "LEFT PLAYER LEFT 0")}); }, 1},
      {"name and picture name filling their fields", [&] {
         return join({tools::WriteTrophyRecord(std::u16string(64, u'n'), std::u16string(128, u'i'),
                                               SolidPng(1, 1, 9))});
       }, 1},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    pack_->Clear();
    tools::WriteBytesToFile(folder_ / "trophies.dat", c.file());
    int32_t found = 7;
    trophies_.Load(u"trophies.dat", found);
    EXPECT_EQ(trophies_.Count(), c.count);
    EXPECT_EQ(found, c.count > 0 ? 1 : 0);
  }
  EXPECT_EQ(trophies_.CurrentName(), std::u16string(64, u'n'));
  std::filesystem::remove(folder_ / "trophies.dat");
  int32_t found = 7;
  trophies_.Load(u"trophies.dat", found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"One"), 0);
}

// A record cut short by a crash is never read back, so it does not hold its
// trophy: the next win cuts it off and appends, and every later win reads back.
TEST_F(TrophyCaseTest, ATornRecordIsCutOffSoLaterWinsReadBack) {
  PutChampionship("CUP", Championship("CUP", "Cup"));
  const Bytes one = Record("One", "t1");
  const Bytes two = Record("Two", "t2");
  for (const std::size_t keep : {std::size_t{60}, std::size_t{200}, std::size_t{384}, two.size() - 3}) {
    SCOPED_TRACE(keep);
    pack_->Clear();
    Bytes file = one;
    file.insert(file.end(), two.begin(), two.begin() + static_cast<std::ptrdiff_t>(keep));
    tools::WriteBytesToFile(folder_ / "trophies.dat", file);
    EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"One"), 1);
    EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"Two"), 0);

    ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Two"), 0);
    ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Three"), 0);
    int32_t found = 0;
    EXPECT_EQ(trophies_.Load(u"trophies.dat", found), 0);
    ASSERT_EQ(trophies_.Count(), 3);
    trophies_.Next();
    EXPECT_EQ(trophies_.CurrentName(), u"Two");
    trophies_.Next();
    EXPECT_EQ(trophies_.CurrentName(), u"Three");
    const Bytes stored = TrophyFile();
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(one.size())), one);
  }
}

// A link at the file's name is only written at a regular target, in place;
// a dangling link creates nothing at its target.
TEST_F(TrophyCaseTest, AppendsNeverCreateThroughALink) {
  namespace fs = std::filesystem;
  PutChampionship("CUP", Championship("CUP", "Cup"));
  const fs::path outside = folder_ / "Champs";  // another folder than the game's own
  fs::create_symlink(outside / "missing.dat", folder_ / "trophies.dat");
  EXPECT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Cup"), 1);
  EXPECT_FALSE(fs::exists(outside / "missing.dat"));

  fs::remove(folder_ / "trophies.dat");
  tools::WriteBytesToFile(outside / "real.dat", Record("One", "t1"));
  fs::create_symlink(outside / "real.dat", folder_ / "trophies.dat");
  ASSERT_EQ(trophies_.AddTrophy(u"trophies.dat", u"Champs\\CUP_CHAMP.DAT", u"Cup"), 0);
  EXPECT_TRUE(fs::is_symlink(folder_ / "trophies.dat"));
  int32_t found = 0;
  trophies_.Load(u"trophies.dat", found);
  EXPECT_EQ(trophies_.Count(), 2);
}

TEST_F(TrophyCaseTest, CaseStopsAtItsCapacity) {
  std::vector<Bytes> records;
  for (int i = 0; i < 65; ++i) records.push_back(Record("Cup " + std::to_string(i), "t"));
  PutTrophies(records);
  int32_t found = 0;
  trophies_.Load(u"trophies.dat", found);
  EXPECT_EQ(trophies_.Count(), TrophyCase::kCapacity);
  EXPECT_EQ(trophies_.HasTrophy(u"trophies.dat", u"Cup 64"), 1);
}

}  // namespace
