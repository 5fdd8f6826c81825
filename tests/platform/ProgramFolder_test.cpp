/*
 * Checks where the program folder is taken to be, how names are joined under it, and how
 * backslashed device paths turn into host paths. The folder is state of the whole process, so the
 * tests that set it use a fixture that resets it, while the pure path conversions need none.
 */
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

using namespace platform;

namespace {

class ProgramFolderTest : public ::testing::Test {
 protected:
  // Without this, a folder set by one test would still be in force in the next.
  void TearDown() override { ResetProgramFolder(); }
};

}  // namespace

TEST_F(ProgramFolderTest, DefaultIsTheRunningExecutable) {
  const std::u16string path = ProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], u'\\');
  EXPECT_EQ(path.find(u'/'), std::u16string::npos);
  EXPECT_EQ(ToHostPath(path), std::filesystem::read_symlink("/proc/self/exe"));

  const auto config = PathInProgramFolder(u"Teams\\ABC_TEAM.DAT");
  ASSERT_TRUE(config);
  EXPECT_EQ(ToHostPath(*config), std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Teams/ABC_TEAM.DAT");
}

TEST_F(ProgramFolderTest, SetFolderJoinsNamesUnderIt) {
  TempFolder folder;
  SetProgramFolder(folder.Path());
  // With a set folder the program's own file name is always "rodster", whatever the test binary is
  // called.
  EXPECT_EQ(ProgramPath(), folder.Device() + u"\\rodster");
  EXPECT_EQ(PathInProgramFolder(u"Teams\\ABC_TEAM.DAT"), folder.Device() + u"\\Teams\\ABC_TEAM.DAT");
  EXPECT_EQ(ToHostPath(*PathInProgramFolder(u"Teams\\ABC_TEAM.DAT")), folder.Path() / "Teams" / "ABC_TEAM.DAT");

  // A relative folder is taken from the working folder.
  SetProgramFolder("data");
  EXPECT_EQ(ToHostPath(ProgramPath()), std::filesystem::current_path() / "data" / "rodster");

  // Goes back to the running executable, not to the folder set before "data".
  ResetProgramFolder();
  EXPECT_EQ(ToHostPath(ProgramPath()), std::filesystem::read_symlink("/proc/self/exe"));
}

TEST_F(ProgramFolderTest, EmptyFolderMeansNoProgramFolder) {
  SetProgramFolder({});
  EXPECT_EQ(ProgramPath(), u"rodster");
  // Joining gives nothing at all here, not a relative name that would land in the working folder.
  EXPECT_EQ(PathInProgramFolder(u"sfx.dat"), std::nullopt);
}

TEST(DevicePaths, TurnIntoHostPaths) {
  // A leading backslash becomes the root, a drive letter is dropped, a bare name stays relative,
  // and U+00E9 becomes the UTF-8 bytes C3 A9.
  const struct {
    std::u16string_view device;
    std::string host;
  } cases[] = {
      {u"\\opt\\rb\\rodster", "/opt/rb/rodster"},
      {u"C:\\x\\y.dat", "/x/y.dat"},
      {u"Teams\\A.DAT", "Teams/A.DAT"},
      {u"\\\u00E9t\u00E9", "/\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToHostPath(c.device).native(), c.host);
}

TEST(DevicePaths, KnowsAbsoluteNames) {
  // Absolute means a leading backslash, or one letter, a colon and a backslash: "C:a" lacks the
  // backslash and "1:\\a" has a digit for its letter.
  const struct {
    std::u16string_view name;
    bool absolute;
  } cases[] = {
      {u"\\a\\b", true}, {u"C:\\a", true},      {u"z:\\", true},  {u"Teams\\A.DAT", false},
      {u"", false},      {u"C:a", false},       {u"1:\\a", false}, {u"a\\b", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAbsoluteDevicePath(c.name), c.absolute) << Utf16ToUtf8(c.name);
  }
}
