/*
 * Exercises file access on real files in a temporary folder: opening modes, reading and seeking,
 * replacing and deleting, wildcard searches and whole-file mapping. Paths for File, FindFiles and
 * the free functions are UTF-16 device paths with backslashes, built from the folder's device
 * name, while MappedFile takes a filesystem path. Tests create their files through the folder
 * helper or through File itself, then check both the returned result and what is left on disk.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <array>

#include "TempFolder.h"
#include "platform/ProgramFolder.h"

using namespace platform;

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty one. The
// buffer is sized from the file and then cut to the bytes really read.
std::string ReadAll(std::u16string_view devicePath) {
  File file;
  if (!file.Open(devicePath, File::Mode::kRead)) return "<missing>";
  std::string content(static_cast<std::size_t>(file.Size()), '\0');
  content.resize(file.Read(std::span(reinterpret_cast<uint8_t*>(content.data()), content.size())));
  return content;
}

}  // namespace

TEST(File, WritesReadsSeeksAndSizes) {
  TempFolder folder;
  const std::u16string path = folder.Device() + u"\\save.dat";
  File file;
  // Neither mode creates a missing file, not even the one that may write.
  EXPECT_FALSE(file.Open(path, File::Mode::kRead));
  EXPECT_FALSE(file.Open(path, File::Mode::kReadWrite));

  ASSERT_TRUE(file.Open(path, File::Mode::kCreateAlways));
  EXPECT_TRUE(file.Write(Bytes("0123456789")));
  EXPECT_EQ(file.Size(), 10);
  EXPECT_TRUE(file.Sync());
  // From offset 4 a read of three bytes takes 4, 5 and 6 and leaves the position at 7. The 16-byte
  // read then gets the three bytes left, and the next one returns 0 at the end of the file.
  ASSERT_TRUE(file.Seek(4));
  std::array<uint8_t, 3> three{};
  EXPECT_EQ(file.Read(three), 3u);
  EXPECT_EQ(three, (std::array<uint8_t, 3>{'4', '5', '6'}));
  EXPECT_EQ(file.Position(), 7);
  std::array<uint8_t, 16> rest{};
  EXPECT_EQ(file.Read(rest), 3u);
  EXPECT_EQ(file.Read(rest), 0u);
  EXPECT_FALSE(file.Seek(-1));

  // Moving hands the open file over.
  File moved = std::move(file);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  moved.Close();

  // Open-always keeps the content, create-always empties the file.
  ASSERT_TRUE(file.Open(path, File::Mode::kOpenAlways));
  EXPECT_EQ(file.Size(), 10);
  // The same object is opened again without a Close in between. Read mode refuses the write.
  ASSERT_TRUE(file.Open(path, File::Mode::kRead));
  EXPECT_FALSE(file.Write(Bytes("x")));
  ASSERT_TRUE(file.Open(path, File::Mode::kCreateAlways));
  EXPECT_EQ(file.Size(), 0);
}

TEST(File, ExistsDeleteAndReplace) {
  TempFolder folder;
  const std::u16string device = folder.Device();
  folder.Write("new.tmp", "new");
  folder.Write("settings.dat", "old");
  std::filesystem::create_directory(folder.Path() / "Teams");

  EXPECT_TRUE(FileExists(device + u"\\settings.dat"));
  EXPECT_FALSE(FileExists(device + u"\\Teams"));
  EXPECT_FALSE(FileExists(device + u"\\none.dat"));
  EXPECT_GT(FreeSpace(device + u"\\settings.dat"), 0u);

  // Replacing overwrites the existing target and uses up the source, so a second call fails for
  // want of new.tmp. The delete further down succeeds, which shows that the failed call left the
  // target in place.
  ASSERT_TRUE(ReplaceFile(device + u"\\new.tmp", device + u"\\settings.dat"));
  EXPECT_EQ(ReadAll(device + u"\\settings.dat"), "new");
  EXPECT_FALSE(FileExists(device + u"\\new.tmp"));
  EXPECT_FALSE(ReplaceFile(device + u"\\new.tmp", device + u"\\settings.dat"));

  EXPECT_TRUE(DeleteFile(device + u"\\settings.dat"));
  EXPECT_FALSE(FileExists(device + u"\\settings.dat"));
  EXPECT_FALSE(DeleteFile(device + u"\\settings.dat"));
}

TEST(FindFiles, ListsMatchingFilesOnlySortedInAnyCase) {
  TempFolder folder;
  for (const char* name : {"b_TEAM.DAT", "A_team.dat", "CC_TEAM.DAT", "c_TEAM.DAT.bak", "x.txt", "\xC3\xA9_TEAM.DAT"}) {
    folder.Write(name, "x");
  }
  // This folder's name fits the patterns below, yet it must not be listed.
  std::filesystem::create_directory(folder.Path() / "D_TEAM.DAT");
  const std::u16string device = folder.Device();

  using Names = std::vector<std::u16string>;
  // Matching ignores case but the order does not: names sort by character code, so the capitals A
  // and C come before the small b, and the accented letter comes last.
  EXPECT_EQ(FindFiles(device + u"\\*_team.dat"),
            (Names{u"A_team.dat", u"CC_TEAM.DAT", u"b_TEAM.DAT", u"\u00E9_TEAM.DAT"}));
  // The question mark stands for one UTF-16 unit, so the accented letter fits although it takes
  // two bytes on disk, and CC does not.
  EXPECT_EQ(FindFiles(device + u"\\?_TEAM.DAT"), (Names{u"A_team.dat", u"b_TEAM.DAT", u"\u00E9_TEAM.DAT"}));
  EXPECT_EQ(FindFiles(device + u"\\\u00C9*"), (Names{u"\u00E9_TEAM.DAT"}));
  EXPECT_EQ(FindFiles(device + u"\\*.txt"), (Names{u"x.txt"}));
  EXPECT_TRUE(FindFiles(device + u"\\none\\*").empty());
  EXPECT_TRUE(FindFiles(device + u"\\*.png").empty());
}

TEST(FindFiles, WildcardTable) {
  const struct {
    std::u16string_view pattern;
    std::u16string_view name;
    bool matches;
  } cases[] = {
      {u"*", u"", true},           {u"*", u"abc", true},
      {u"", u"", true},            {u"", u"a", false},
      {u"a?c", u"abc", true},      {u"a?c", u"ac", false},
      {u"?", u"", false},          {u"*.DAT", u"x.dat", true},
      {u"*.DAT", u"x.dat.bak", false}, {u"*.DAT", u".DAT", true},
      {u"a*b*c", u"aXbYbZc", true}, {u"a*b", u"a", false},
      {u"*ab", u"aab", true},      {u"**x", u"x", true},
      {u"*a*", u"bbb", false},     {u"AbC", u"aBc", true},
      {u"\u00C9T\u00C9", u"\u00E9t\u00E9", true}, {u"\u00D7", u"\u00F7", false},
  };
  // Matching "*ab" with "aab" needs a second try: the star first takes nothing, b then fails
  // against the second a, and the star has to take one character more. U+00D7 and U+00F7 lie 0x20
  // apart like a letter pair but are the signs for times and divide, so case folding must leave
  // them alone.
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches)
        << Utf16ToUtf8(c.pattern) << " / " << Utf16ToUtf8(c.name);
  }
}

TEST(MappedFile, MapsAWholeFileAndRefusesEmptyOrMissingOnes) {
  TempFolder folder;
  folder.Write("gfx.dat", "PACK1234");
  folder.Write("empty.dat", "");

  auto mapped = MappedFile::Map(folder.Path() / "gfx.dat");
  ASSERT_TRUE(mapped);
  const auto bytes = mapped->Bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "PACK1234");

  // An empty file, a missing one and a folder all give the same null, so a caller cannot tell from
  // the result which it was.
  EXPECT_EQ(MappedFile::Map(folder.Path() / "empty.dat"), nullptr);
  EXPECT_EQ(MappedFile::Map(folder.Path() / "none.dat"), nullptr);
  EXPECT_EQ(MappedFile::Map(folder.Path()), nullptr);
}
