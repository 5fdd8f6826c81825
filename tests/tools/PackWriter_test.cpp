/*
 * Builds small trees of files and folders, writes them as packs and checks the result both byte by
 * byte and through the lister that reads packs back. One fixed tree serves the layout, listing and
 * malformed-pack tests, so their offsets all follow from its names and their order. Further tests
 * build trees from paths and from a folder on disk, and try the limits on name length and child
 * count.
 */
#include "tools/PackWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tools::MakeFile;
using tools::MakeFolder;
using tools::MakeRoot;
using tools::PackNode;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

uint32_t GetU32(const std::vector<uint8_t>& pack, std::size_t at) {
  // Little-endian. The top byte is widened to unsigned first, because shifting it by 24 as an int
  // could reach the sign bit.
  return pack[at] | (pack[at + 1] << 8) | (pack[at + 2] << 16) | (static_cast<uint32_t>(pack[at + 3]) << 24);
}

// One repeated letter packs well, and a length of 300 needs two size bytes: 44 + 1 * 256.
const std::string kPacked(300, 'z');

// Even names (here "ab" and "") carry a pad byte, odd ones ("/", "sub", "c") none.
PackNode LayoutTree() {
  // Changing a name, a length or the order here moves the offsets written out in the tests below.
  // The tree mixes a stored file, a compressed one, an empty file name, a nested file and an empty
  // folder.
  return MakeRoot({MakeFile("ab", Bytes("12")), MakeFile("", Bytes(kPacked), true),
                   MakeFolder("sub", {MakeFile("c", Bytes("x")), MakeFolder("")})});
}

TEST(PackWriter, LaysOutHeaderDirectoryAndData) {
  const std::vector<uint8_t> pack = tools::WritePack(LayoutTree());
  // A node is a two-byte child count, a name length, the name and a pad byte if the name length is
  // even. The count 0xFFFF marks a file, whose 12-byte record follows: size, packed size (0 when
  // stored) and data offset.
  const std::vector<uint8_t> directory = {
      'G', 'D', 'v', 'f', 1, 0, 0, 0, 76, 0, 0, 0,  // header, directory end 76
      3, 0, 1, '/',                                 // root at 12
      0xFF, 0xFF, 2, 'a', 'b', 0,                   // "ab" at 16
      2, 0, 0, 0, 0, 0, 0, 0, 76, 0, 0, 0,          // its record at 22: stored at 76
      0xFF, 0xFF, 0, 0,                             // "" at 34
      44, 1, 0, 0, 0, 0, 0, 0, 78, 0, 0, 0,         // its record at 38: packed size patched below
      2, 0, 3, 's', 'u', 'b',                       // "sub" at 50
      0xFF, 0xFF, 1, 'c',                           // "c" at 56
      1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,           // its record at 60: offset patched below
      0, 0, 0, 0,                                   // empty folder "" at 72
  };
  ASSERT_GT(pack.size(), directory.size());
  // The compressed length depends on the zlib in use, so it is read from the pack and not fixed in
  // the test.
  const uint32_t packedSize = GetU32(pack, 38 + 4);
  ASSERT_GT(packedSize, 0u);
  std::vector<uint8_t> expected = directory;
  for (int i = 0; i < 4; ++i) {
    expected[42 + i] = static_cast<uint8_t>(packedSize >> (8 * i));
    // The data of "c" follows the compressed bytes, which start at 78 after the two bytes of "ab".
    // Its offset field is at 60 + 8 = 68.
    expected[68 + i] = static_cast<uint8_t>((78 + packedSize) >> (8 * i));
  }
  EXPECT_EQ(std::vector<uint8_t>(pack.begin(), pack.begin() + 76), expected);

  EXPECT_EQ(pack[76], '1');
  EXPECT_EQ(pack[77], '2');
  std::vector<uint8_t> inflated(kPacked.size());
  // uncompress takes the buffer's capacity in length and replaces it with the number of bytes
  // produced.
  uLongf length = inflated.size();
  ASSERT_EQ(uncompress(inflated.data(), &length, pack.data() + 78, packedSize), Z_OK);
  EXPECT_EQ(std::string(inflated.begin(), inflated.begin() + length), kPacked);
  EXPECT_EQ(pack.size(), 78 + packedSize + 1);
  EXPECT_EQ(pack.back(), 'x');
}

TEST(PackWriter, ListsEveryFileWithItsRecord) {
  const std::vector<uint8_t> pack = tools::WritePack(LayoutTree());
  const auto files = tools::ListPack(pack);
  ASSERT_TRUE(files);
  // Folders are not listed, so the empty one leaves no entry.
  ASSERT_EQ(files->size(), 3u);
  EXPECT_EQ((*files)[0].path, "/ab");
  EXPECT_EQ((*files)[0].nodeOffset, 16u);
  EXPECT_EQ((*files)[0].recordOffset, 22u);
  // The file with the empty name sits in the root, so its path is the slash alone.
  EXPECT_EQ((*files)[1].path, "/");
  EXPECT_EQ((*files)[1].size, kPacked.size());
  EXPECT_EQ((*files)[1].packedSize, GetU32(pack, 42));
  EXPECT_EQ((*files)[2].path, "/sub/c");
  EXPECT_EQ((*files)[2].nodeOffset, 56u);
  EXPECT_EQ((*files)[2].dataOffset, pack.size() - 1);

  std::ostringstream out;
  tools::PrintPackListing(*files, out);
  // The columns are size, packed size, data offset and path, separated by tabs; 0 in the second
  // means stored.
  EXPECT_NE(out.str().find("1\t0\t" + std::to_string(pack.size() - 1) + "\t/sub/c\n"), std::string::npos);
}

TEST(PackWriter, ListerRefusesMalformedPacks) {
  const std::vector<uint8_t> good = tools::WritePack(LayoutTree());
  struct Case {
    const char* what;
    std::size_t at;
    uint8_t value;
  };
  // Each case changes one byte of a good pack. Directory end 74 stops just after the last folder's
  // child count, so its length byte falls outside; a root count of 4 asks for a child at 76, where
  // the directory has ended.
  const Case cases[] = {
      {"signature", 3, 'F'},
      {"version", 4, 2},
      {"directory end past the file", 11, 1},
      {"length byte past the directory end", 8, 74},
      {"name past the directory end", 74, 200},
      {"child count past the directory end", 12, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> pack = good;
    pack[c.at] = c.value;
    EXPECT_FALSE(tools::ListPack(pack));
  }
  // One byte short of the 12-byte header.
  EXPECT_FALSE(tools::ListPack(std::span(good).first(11)));
}

TEST(PackWriter, AddFileMakesAndReusesFolders) {
  PackNode root = MakeRoot();
  const std::vector<uint8_t> data = Bytes("png");
  ASSERT_TRUE(tools::AddFile(root, "/Data/Menu/font.png", data, true));
  ASSERT_TRUE(tools::AddFile(root, "/Data/ball.png", data, false));
  ASSERT_EQ(root.children.size(), 1u);
  const PackNode& folder = root.children[0];
  EXPECT_EQ(folder.name, "Data");
  ASSERT_EQ(folder.children.size(), 2u);
  EXPECT_EQ(folder.children[0].name, "Menu");
  EXPECT_FALSE(folder.children[0].isFile);
  ASSERT_EQ(folder.children[0].children.size(), 1u);
  EXPECT_TRUE(folder.children[0].children[0].compress);
  EXPECT_EQ(folder.children[1].name, "ball.png");
  EXPECT_TRUE(folder.children[1].isFile);

  // Three refusals: a path that runs through a file, one with no file name, and one without the
  // leading slash.
  EXPECT_FALSE(tools::AddFile(root, "/Data/ball.png/x", data, false));
  EXPECT_FALSE(tools::AddFile(root, "/Data/", data, false));
  EXPECT_FALSE(tools::AddFile(root, "Data/x", data, false));
}

TEST(PackWriter, RefusesTreesTheFormatCannotHold) {
  // The name length is stored in one byte, so 255 is the longest. WritePack reports a refusal by
  // returning an empty pack.
  EXPECT_TRUE(tools::WritePack(MakeRoot({MakeFile(std::string(255, 'n'), {})})).size() > 0);
  EXPECT_TRUE(tools::WritePack(MakeRoot({MakeFile(std::string(256, 'n'), {})})).empty());
  PackNode wide = MakeRoot();
  // A count of 0xFFFF would read as the file mark, so 0xFFFE children is the most a folder can
  // have.
  wide.children.resize(0xFFFF, MakeFolder("f"));
  EXPECT_TRUE(tools::WritePack(wide).empty());
  wide.children.pop_back();
  EXPECT_FALSE(tools::WritePack(wide).empty());
}

TEST(PackWriter, TreeFromFolderSortsAndCompressesBySuffix) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pack_writer_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "a");
  for (const char* name : {"b.png", "a.txt", "a/z.txt", "a/y.png", "a/font.dat"}) {
    std::ofstream(folder / name) << name;
  }
  const std::vector<std::string> suffixes = {".png", "font.dat"};
  const std::optional<PackNode> root = tools::TreeFromFolder(folder, suffixes);
  // The tree already holds the file contents, so the folder can go before the checks, and a
  // failing one leaves nothing behind. The last check uses its absence.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(root);

  const auto files = tools::ListPack(tools::WritePack(*root));
  ASSERT_TRUE(files);
  std::vector<std::pair<std::string, bool>> listed;
  for (const tools::PackFileInfo& file : *files) listed.emplace_back(file.path, file.packedSize != 0);
  // Entries are sorted by name within each folder, so "a" with its files comes before "a.txt". A
  // suffix may be a whole name, as "font.dat" is.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"/a/font.dat", true}, {"/a/y.png", true}, {"/a/z.txt", false},
      {"/a.txt", false},     {"/b.png", true}};
  EXPECT_EQ(listed, expected);
  EXPECT_FALSE(tools::TreeFromFolder(folder, suffixes));
}

}  // namespace
