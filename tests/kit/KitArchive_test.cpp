/*
 * Builds small packs in memory with WritePack, saves them to a folder private to the running test,
 * then opens them through KitArchive and reads files back through KitArchiveEntry. Tests of
 * malformed input start from a good pack and overwrite bytes at known offsets, so the offset
 * constants and SmallTree() must change together. The remaining tests cover path lookup, the
 * lifetime of entries against their archive, and pictures loaded into surfaces from a pack. The
 * program folder is shared state outside the fixture, which is why teardown resets it.
 */
#include "kit/KitArchive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kit/ImageCodec.h"
#include "kit/KitSurface.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "tools/PackWriter.h"

namespace {

using tools::MakeFile;
using tools::MakeFolder;
using tools::MakeRoot;
using tools::PackNode;
using tools::WritePack;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Text(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Copies with memcpy because `at` need not be aligned for a uint32_t. The value is read in the
// host's byte order and nothing checks the range, so `at + 4` must not exceed the pack's size.
uint32_t GetU32(const std::vector<uint8_t>& pack, std::size_t at) {
  uint32_t value;
  std::memcpy(&value, pack.data() + at, 4);
  return value;
}

// Overwrites four bytes in place and never grows the pack; the caller keeps `at + 4` within it.
void PutU32(std::vector<uint8_t>& pack, std::size_t at, uint32_t value) {
  std::memcpy(pack.data() + at, &value, 4);
}

void PutU16(std::vector<uint8_t>& pack, std::size_t at, uint16_t value) {
  std::memcpy(pack.data() + at, &value, 2);
}

// Directory of SmallTree(): root "/" at 12, "Data" at 16, "ball.png" at 24
// with its record at 36, "Menu" at 48, "font.png" at 56 with its record at 68;
// the directory ends at 80.
constexpr std::size_t kBallRecord = 36;
// A node starts with a 16-bit child count, then a length byte at +2 and the name from +3. For
// "font.png" that is 56 + 3 + 8 = 67, and the record follows at the next multiple of four, 68.
constexpr std::size_t kFontNode = 56;
// A record is 12 bytes: unpacked size at +0, packed size at +4, and the data's offset in the pack
// at +8.
constexpr std::size_t kFontRecord = 68;
// The value the header holds at offset 8. The last record fills bytes 68 to 79, so it ends exactly
// here with no slack.
constexpr uint32_t kDirectoryEnd = 80;

const std::string kBall = "stored ball bytes";
// The phrase is repeated so that the compressor has something to shrink. It is 67 bytes long, so
// the size tests below claim 68 and 66.
const std::string kFont = "compressed font bytes, compressed font bytes, compressed font bytes";

// Holds one stored and one compressed file, at different depths. Renaming, reordering or adding a
// node moves the offsets above, and the damage tests would then patch the wrong bytes.
PackNode SmallTree() {
  return MakeRoot({MakeFolder(
      "Data", {MakeFile("ball.png", Bytes(kBall), false),
               MakeFolder("Menu", {MakeFile("font.png", Bytes(kFont), true)})})});
}

// Gives each test its own folder for pack files and clears up the program folder setting
// afterwards.
class KitArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time from
    // overwriting each other's packs.
    folder_ = std::filesystem::temp_directory_path() /
              ("kit_archive_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The program folder outlives the fixture object, so a value set by one test would otherwise
    // reach the next test in the same process.
    platform::ResetProgramFolder();
    std::filesystem::remove_all(folder_);
  }

  // Writes the bytes to a file in the test's folder; returns its name for Open.
  std::u16string Save(const std::vector<uint8_t>& bytes, const std::string& name = "pack.dat") {
    const std::filesystem::path path = folder_ / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its name is returned. Binary mode keeps newline bytes unchanged. Saving under the same name
    // again replaces the earlier file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return platform::Utf8ToUtf16(path.string());
  }

  std::filesystem::path folder_;
};

TEST_F(KitArchiveTest, FindsThePackByHostDeviceOrProgramFolderName) {
  const std::vector<uint8_t> pack = WritePack(SmallTree());
  const std::u16string host = Save(pack, "gfx.dat");
  KitArchive archive;
  EXPECT_EQ(archive.Open(host), kKitOk);

  // The same absolute path is tried again with backslashes, then with a drive prefix as well; both
  // must lead to the host file.
  std::u16string device = host;
  std::replace(device.begin(), device.end(), u'/', u'\\');
  EXPECT_EQ(archive.Open(device), kKitOk);
  EXPECT_EQ(archive.Open(u"C:" + device), kKitOk);

  platform::SetProgramFolder(folder_);
  EXPECT_EQ(archive.Open(u"gfx.dat"), kKitOk);
  // The archive still holds gfx.dat from the line before, so this also shows that a failed Open
  // leaves it closed and not on the old pack.
  EXPECT_EQ(archive.Open(u"missing.dat"), kKitErrFileNotFound);
  EXPECT_FALSE(archive.IsOpen());

  platform::SetProgramFolder("");
  EXPECT_NE(archive.Open(u"gfx.dat"), kKitOk);
  EXPECT_NE(archive.Open(u""), kKitOk);
  EXPECT_FALSE(archive.IsOpen());
}

TEST_F(KitArchiveTest, WriterLayoutOpensWhenTheLastRecordEndsAtTheDirectoryEnd) {
  const std::vector<uint8_t> pack = WritePack(SmallTree());
  // Ties the constants to what the writer really produces: if the layout changes, the test stops
  // here and not at a puzzling failure later.
  ASSERT_EQ(GetU32(pack, 8), kDirectoryEnd);
  KitArchive archive;
  ASSERT_EQ(archive.Open(Save(pack)), kKitOk);
  KitArchiveEntry entry;
  EXPECT_EQ(archive.OpenEntry(u"/Data/Menu/font.png", entry), kKitOk);
  EXPECT_EQ(Text(entry.Bytes()), kFont);
}

// One way to spoil a good pack; `what` labels the failure message and `apply` edits a private
// copy.
struct PackDamage {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> apply;
};

TEST_F(KitArchiveTest, RefusesAMalformedHeaderOrDirectory) {
  // Most cases move the directory end or a count by the smallest amount that breaks a rule. An end
  // of 57 cuts the two-byte child count at 56 in half, while 58 leaves the count whole but puts
  // the length byte outside. A name length of 255 runs from 59 to 314, far past 80. A root count
  // of 2 asks for another node after "Data", where the directory has already ended.
  const std::vector<PackDamage> cases = {
      {"signature", [](auto& p) { p[0] = 'g'; }},
      {"version 0", [](auto& p) { PutU32(p, 4, 0); }},
      {"version 2", [](auto& p) { PutU32(p, 4, 2); }},
      {"shorter than a header", [](auto& p) { p.resize(11); }},
      {"directory end inside the header", [](auto& p) { PutU32(p, 8, 11); }},
      {"directory end past the file", [](auto& p) { PutU32(p, 8, static_cast<uint32_t>(p.size() + 1)); }},
      {"last record one byte past the end", [](auto& p) { PutU32(p, 8, kDirectoryEnd - 1); }},
      {"child count past the end", [](auto& p) { PutU32(p, 8, kFontNode + 1); }},
      {"length byte past the end", [](auto& p) { PutU32(p, 8, kFontNode + 2); }},
      {"name past the end", [](auto& p) { p[kFontNode + 2] = 255; }},
      {"a child more than the directory holds", [](auto& p) { PutU16(p, 12, 2); }},
      {"more children than bytes could hold", [](auto& p) { PutU16(p, 16, 0xFFFE); }},
  };
  const std::vector<uint8_t> good = WritePack(SmallTree());
  const std::u16string goodName = Save(good, "good.dat");
  for (const PackDamage& damage : cases) {
    SCOPED_TRACE(damage.what);
    std::vector<uint8_t> pack = good;
    damage.apply(pack);
    KitArchive archive;
    // A good pack is opened first so that the checks below prove the failed Open dropped it; a
    // fresh archive would be closed anyway.
    ASSERT_EQ(archive.Open(goodName), kKitOk);
    EXPECT_NE(archive.Open(Save(pack)), kKitOk);
    EXPECT_FALSE(archive.IsOpen());
    KitArchiveEntry entry;
    EXPECT_EQ(archive.OpenEntry(u"/Data/ball.png", entry), kKitErrNotOpen);
  }
}

TEST_F(KitArchiveTest, AcceptsFoldersUpToTheDepthBound) {
  // Builds a file with `depth - 1` folders above it, so depth counts the levels below the root and
  // the root itself is not included. A depth of 3 gives "/d/d/leaf".
  auto chain = [](int depth) {
    PackNode node = MakeFile("leaf", Bytes("deep"));
    std::u16string path = u"/leaf";
    for (int i = 1; i < depth; ++i) {
      node = MakeFolder("d", {std::move(node)});
      path = u"/d" + path;
    }
    return std::make_pair(MakeRoot({std::move(node)}), path);
  };
  KitArchive archive;
  auto [deepest, path] = chain(KitArchive::kMaxDepth);
  ASSERT_EQ(archive.Open(Save(WritePack(deepest))), kKitOk);
  KitArchiveEntry entry;
  EXPECT_EQ(archive.OpenEntry(path, entry), kKitOk);
  EXPECT_EQ(Text(entry.Bytes()), "deep");

  // One level more must be refused by Open itself, before any path is looked up.
  EXPECT_EQ(archive.Open(Save(WritePack(chain(KitArchive::kMaxDepth + 1).first))),
            kKitErrBadPackFormat);
}

TEST_F(KitArchiveTest, ResolvesPathsSegmentBySegment) {
  // The tree is full of awkward names: two files called "ball.png", a file and a folder both
  // called "x", a file and a folder with empty names, and a name holding the single byte 0xE9.
  const PackNode tree = MakeRoot(
      {MakeFile("", Bytes("unnamed")),
       MakeFolder("Data", {MakeFile("ball.png", Bytes("first")),
                           MakeFile("ball.png", Bytes("second"), true),
                           MakeFolder("Menu", {MakeFile("font.png", Bytes("font"), true)}),
                           MakeFolder("", {MakeFile("z", Bytes("z"))}),
                           MakeFolder("Empty"), MakeFile("\xE9t\xE9.png", Bytes("accent"))}),
       MakeFile("x", Bytes("x file")), MakeFolder("x", {MakeFile("y", Bytes("y"))})});
  struct Case {
    std::u16string_view path;
    const char* found;  // nullptr: not in the pack
  };
  // The first match wins, so "/Data/ball.png" gives "first". "/x/y" fails because the file "x"
  // comes before the folder "x" and the search does not go back to try the second one. An empty
  // segment can match an unnamed folder, as in "/Data//z", yet "/" alone does not reach the
  // unnamed file. Byte 0xE9 matches U+00E9, and letter case matters.
  const Case cases[] = {
      {u"/Data/Menu/font.png", "font"},
      {u"/Data/ball.png", "first"},
      {u"/Data//z", "z"},
      {u"/Data/\u00E9t\u00E9.png", "accent"},
      {u"/x", "x file"},
      {u"/Data/Menu", nullptr},
      {u"/Data/Empty", nullptr},
      {u"/Data/ball.png/x", nullptr},
      {u"/Data/Menu/", nullptr},
      {u"/", nullptr},
      {u"", nullptr},
      {u"Data/ball.png", nullptr},
      {u"/data/ball.png", nullptr},
      {u"/Data/Ball.png", nullptr},
      {u"/Data/ball.pn", nullptr},
      {u"/Data/ball.pngs", nullptr},
      {u"/x/y", nullptr},
  };
  KitArchive archive;
  ASSERT_EQ(archive.Open(Save(WritePack(tree))), kKitOk);
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.path));
    KitArchiveEntry entry;
    const KitResult result = archive.OpenEntry(c.path, entry);
    if (c.found) {
      EXPECT_EQ(result, kKitOk);
      EXPECT_EQ(Text(entry.Bytes()), c.found);
    } else {
      EXPECT_EQ(result, kKitErrEntryNotFound);
      EXPECT_TRUE(entry.Bytes().empty());
    }
  }
}

TEST_F(KitArchiveTest, PathMustBeginWithTheRootName) {
  PackNode tree = SmallTree();
  // The root's name is compared like the others: with "#" as the root, a path that starts with "/"
  // has nothing to match.
  tree.name = "#";
  KitArchive archive;
  ASSERT_EQ(archive.Open(Save(WritePack(tree))), kKitOk);
  KitArchiveEntry entry;
  EXPECT_EQ(archive.OpenEntry(u"/Data/ball.png", entry), kKitErrEntryNotFound);
}

TEST_F(KitArchiveTest, StoredEntryIsAViewAndCompressedEntryIsInflated) {
  // One repeated letter compresses well, so the stored and packed copies differ greatly in the
  // pack yet must read back the same. The empty file asks for compression too, and must open with
  // no bytes.
  const std::string data(5000, 'q');
  const PackNode tree = MakeRoot({MakeFile("stored", Bytes(data), false),
                                  MakeFile("packed", Bytes(data), true), MakeFile("none", {}, true)});
  KitArchive archive;
  ASSERT_EQ(archive.Open(Save(WritePack(tree))), kKitOk);
  KitArchiveEntry stored, storedAgain, packed, none;
  ASSERT_EQ(archive.OpenEntry(u"/stored", stored), kKitOk);
  ASSERT_EQ(archive.OpenEntry(u"/stored", storedAgain), kKitOk);
  ASSERT_EQ(archive.OpenEntry(u"/packed", packed), kKitOk);
  ASSERT_EQ(archive.OpenEntry(u"/none", none), kKitOk);
  EXPECT_EQ(Text(stored.Bytes()), data);
  EXPECT_EQ(Text(packed.Bytes()), data);
  EXPECT_TRUE(none.Bytes().empty());
  // Both views of a stored entry point into the one mapping.
  EXPECT_EQ(stored.Bytes().data(), storedAgain.Bytes().data());
}

// Open accepts these packs because their directories are well formed; the damage shows only when
// OpenEntry checks the record's ranges or inflates the data.
TEST_F(KitArchiveTest, RefusesAnEntryWhoseDataIsDamaged) {
  const std::vector<uint8_t> good = WritePack(SmallTree());
  const auto fileSize = static_cast<uint32_t>(good.size());
  const uint32_t ballSize = GetU32(good, kBallRecord);
  const uint32_t fontPacked = GetU32(good, kFontRecord + 4);
  const uint32_t fontOffset = GetU32(good, kFontRecord + 8);
  struct Case {
    const char* what;
    std::u16string_view path;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  // Range cases go one past the limit: the last offset that fits the ball is fileSize - ballSize,
  // so one is added. In the 4 GiB case 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, which would
  // look like a valid end, so the sum needs a wider type. Deflate expands at most about 1032 to 1,
  // so a claim above fontPacked * 1032 can be refused from the sizes alone.
  const Case cases[] = {
      {"stored data one byte past the file", u"/Data/ball.png",
       [&](auto& p) { PutU32(p, kBallRecord + 8, fileSize - ballSize + 1); }},
      {"stored data past 4 GiB", u"/Data/ball.png",
       [&](auto& p) { PutU32(p, kBallRecord, 0x20); PutU32(p, kBallRecord + 8, 0xFFFFFFF0); }},
      {"packed data one byte past the file", u"/Data/Menu/font.png",
       [&](auto& p) { PutU32(p, kFontRecord + 4, fileSize - fontOffset + 1); }},
      {"stream cut short", u"/Data/Menu/font.png",
       [&](auto& p) { PutU32(p, kFontRecord + 4, fontPacked - 1); }},
      {"stream header flipped", u"/Data/Menu/font.png", [&](auto& p) { p[fontOffset] ^= 0xFF; }},
      {"stream body flipped", u"/Data/Menu/font.png",
       [&](auto& p) { p[fontOffset + fontPacked / 2] ^= 0x55; }},
      {"checksum flipped", u"/Data/Menu/font.png",
       [&](auto& p) { p[fontOffset + fontPacked - 1] ^= 0x01; }},
      {"claims a larger size", u"/Data/Menu/font.png",
       [&](auto& p) { PutU32(p, kFontRecord, static_cast<uint32_t>(kFont.size() + 1)); }},
      {"claims a smaller size", u"/Data/Menu/font.png",
       [&](auto& p) { PutU32(p, kFontRecord, static_cast<uint32_t>(kFont.size() - 1)); }},
      {"claims more than deflate can give", u"/Data/Menu/font.png",
       [&](auto& p) { PutU32(p, kFontRecord, fontPacked * 1032 + 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> pack = good;
    c.apply(pack);
    KitArchive archive;
    ASSERT_EQ(archive.Open(Save(pack)), kKitOk);
    KitArchiveEntry entry;
    EXPECT_NE(archive.OpenEntry(c.path, entry), kKitOk);
    // A failed open must leave nothing behind: no partly inflated bytes, and no count that would
    // make Close report an open entry.
    EXPECT_TRUE(entry.Bytes().empty());
    EXPECT_EQ(archive.OpenEntryCount(), 0);
    EXPECT_EQ(archive.Close(), kKitOk);
  }
}

TEST_F(KitArchiveTest, RefusesAnEntryAboveTheSizeBoundEvenWhenItsStreamIsValid) {
  const PackNode tree =
      MakeRoot({MakeFile("huge", std::vector<uint8_t>((64u << 20) + 1, 0), true)});
  KitArchive archive;
  ASSERT_EQ(archive.Open(Save(WritePack(tree))), kKitOk);
  KitArchiveEntry entry;
  EXPECT_EQ(archive.OpenEntry(u"/huge", entry), kKitErrDecompress);
}

TEST_F(KitArchiveTest, CountsOpenEntriesWhileTheyLive) {
  KitArchive archive;
  ASSERT_EQ(archive.Open(Save(WritePack(SmallTree()))), kKitOk);
  KitArchiveEntry ball;
  ASSERT_EQ(archive.OpenEntry(u"/Data/ball.png", ball), kKitOk);
  {
    KitArchiveEntry font;
    ASSERT_EQ(archive.OpenEntry(u"/Data/Menu/font.png", font), kKitOk);
    EXPECT_EQ(archive.OpenEntryCount(), 2);
    // Moving hands over the claim on the pack, so the count stays at 2 and the emptied source adds
    // nothing when it is destroyed.
    KitArchiveEntry moved(std::move(font));
    EXPECT_EQ(archive.OpenEntryCount(), 2);
    EXPECT_EQ(Text(moved.Bytes()), kFont);
    ball = std::move(moved);  // releases the ball
    EXPECT_EQ(archive.OpenEntryCount(), 1);
    EXPECT_EQ(Text(ball.Bytes()), kFont);
  }
  // The scope destroyed `font` and `moved`, but both had been moved from, so only the entry now
  // held by `ball` is counted.
  EXPECT_EQ(archive.OpenEntryCount(), 1);
  // Reopening an entry object releases what it held, even when the path fails.
  EXPECT_NE(archive.OpenEntry(u"/Data/none.png", ball), kKitOk);
  EXPECT_EQ(archive.OpenEntryCount(), 0);
  EXPECT_EQ(archive.Close(), kKitOk);
  EXPECT_EQ(archive.Close(), kKitOk);
}

TEST_F(KitArchiveTest, CloseWithEntriesOpenReleasesThePackAndReports) {
  const std::u16string name = Save(WritePack(SmallTree()));
  KitArchive archive;
  ASSERT_EQ(archive.Open(name), kKitOk);
  KitArchiveEntry ball, font;
  ASSERT_EQ(archive.OpenEntry(u"/Data/ball.png", ball), kKitOk);
  ASSERT_EQ(archive.OpenEntry(u"/Data/Menu/font.png", font), kKitOk);

  // The error is a report, not a refusal: the archive is closed all the same, and the live entries
  // keep their bytes readable. A second Close finds nothing open and succeeds.
  EXPECT_EQ(archive.Close(), kKitErrEntriesOpen);
  EXPECT_FALSE(archive.IsOpen());
  EXPECT_EQ(Text(ball.Bytes()), kBall);
  EXPECT_EQ(Text(font.Bytes()), kFont);
  EXPECT_EQ(archive.Close(), kKitOk);

  // The old entries count down their own pack, not the next one.
  ASSERT_EQ(archive.Open(name), kKitOk);
  EXPECT_EQ(archive.OpenEntryCount(), 0);
  // Releasing an entry of the first pack must leave the new count at 0; a count shared between
  // packs would drop to -1 here.
  ball = {};
  EXPECT_EQ(archive.OpenEntryCount(), 0);
  EXPECT_EQ(archive.Close(), kKitOk);
}

TEST_F(KitArchiveTest, EntryOutlivesItsArchive) {
  // Declared outside the block so that the archive is destroyed first and the entry is read
  // afterwards.
  KitArchiveEntry ball;
  {
    KitArchive archive;
    ASSERT_EQ(archive.Open(Save(WritePack(SmallTree()))), kKitOk);
    ASSERT_EQ(archive.OpenEntry(u"/Data/ball.png", ball), kKitOk);
  }
  EXPECT_EQ(Text(ball.Bytes()), kBall);
}

TEST_F(KitArchiveTest, OpeningAgainReplacesThePack) {
  const std::u16string first = Save(WritePack(SmallTree()), "first.dat");
  const std::u16string second =
      Save(WritePack(MakeRoot({MakeFile("other.png", Bytes("other"))})), "second.dat");
  KitArchive archive;
  KitArchiveEntry entry;
  // Before any Open, a lookup reports that the archive is not open, which is distinct from a path
  // that is missing.
  EXPECT_EQ(archive.OpenEntry(u"/Data/ball.png", entry), kKitErrNotOpen);
  ASSERT_EQ(archive.Open(first), kKitOk);
  ASSERT_EQ(archive.Open(first), kKitOk);
  EXPECT_EQ(archive.OpenEntry(u"/Data/ball.png", entry), kKitOk);
  ASSERT_EQ(archive.Open(second), kKitOk);
  // The entry from the first pack is still alive, but the count covers just the pack now open. Its
  // bytes stay readable until the entry object is used again below.
  EXPECT_EQ(archive.OpenEntryCount(), 0);
  EXPECT_EQ(Text(entry.Bytes()), kBall);
  EXPECT_EQ(archive.OpenEntry(u"/Data/ball.png", entry), kKitErrEntryNotFound);
  EXPECT_EQ(archive.OpenEntry(u"/other.png", entry), kKitOk);
  EXPECT_EQ(Text(entry.Bytes()), "other");
}

TEST_F(KitArchiveTest, StoredAndCompressedPicturesDecodeAlike) {
  image_codec::RgbaImage image;
  image.width = 5;
  image.height = 3;
  // Gives the 15 pixels varied colours, all opaque. Blue wraps on the cast: for i = 7, 280 becomes
  // 24.
  for (int i = 0; i < image.width * image.height; ++i) {
    image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i * 9),
                                         static_cast<uint8_t>(i * 40), 255});
  }
  const std::vector<uint8_t> png = image_codec::EncodePng(image);
  ASSERT_FALSE(png.empty());
  KitArchive archive;
  ASSERT_EQ(archive.Open(Save(WritePack(MakeRoot(
                {MakeFolder("Data", {MakeFile("stored.png", png, false),
                                     MakeFile("packed.png", png, true)})})))),
            kKitOk);
  // The surfaces hold a pointer to the device, so it is declared first and is destroyed after
  // them.
  KitDevice device;
  KitSurface stored(&device), packed(&device);
  ASSERT_EQ(stored.CreateFromArchive(surface_option::kNone, archive, u"/Data/stored.png"), kKitOk);
  ASSERT_EQ(packed.CreateFromArchive(surface_option::kNone, archive, u"/Data/packed.png"), kKitOk);
  ASSERT_EQ(stored.GetWidth(), image.width);
  ASSERT_EQ(stored.GetHeight(), image.height);
  ASSERT_EQ(packed.GetWidth(), image.width);
  ASSERT_EQ(packed.GetHeight(), image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) EXPECT_EQ(stored.GetPixel(x, y), packed.GetPixel(x, y));
  }
  // Guards the comparison above, which two blank surfaces would also pass. The source pixels are
  // (0, 255, 0) and (17, 246, 40), so they must differ after decoding.
  EXPECT_NE(stored.GetPixel(1, 0), stored.GetPixel(0, 0));
  // Creating a surface opens an entry only for the duration of the call; none may stay counted
  // while the surfaces live.
  EXPECT_EQ(archive.OpenEntryCount(), 0);
}

}  // namespace
