/*
 * Checks which file names count as leftovers of interrupted saves and downloads, and which entries
 * of a real folder the sweep then deletes. Such a name carries the id of the process that wrote
 * it, so the tests build names from an ended child, from this process and from one that is
 * running. The sweep works on the process-wide program folder, which the fixture points at a
 * temporary folder and resets afterwards.
 */
#include "platform/SideFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "tests/platform/TempFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The id of a process that has ended.
std::string EndedProcessId() {
  // The child must also be waited for: until then it stays a zombie and its id still counts as in
  // use. _exit keeps it from running the exit handlers and flushing the buffers it shares with the
  // test process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return std::to_string(child);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

constexpr std::array<std::u16string_view, 3> kFolders{u"Teams\\", u"Tables\\", u"Champs\\"};

// A game folder and a folder outside it.
class LeftoverSweep : public ::testing::Test {
 protected:
  void SetUp() override { SetProgramFolder(game_.Path()); }
  void TearDown() override { ResetProgramFolder(); }

  TempFolder game_;
  TempFolder elsewhere_;
};

}  // namespace

TEST(SideFileNames, TheNamesTheGameMakesAreKnownAndLookAlikesAreNot) {
  // Feeds names from the functions that make them into the one that recognises them, so the two
  // cannot drift apart unnoticed.
  EXPECT_TRUE(IsLeftoverSideFileName(SideFilePath("/game/rodster.cfg", 0).filename().native()));
  EXPECT_TRUE(IsLeftoverSideFileName(SideFilePath("/game/trophies.dat", 7).filename().native()));
  EXPECT_EQ(SideFilePath("/game/rodster.cfg", 0).parent_path(), "/game");
  const std::u16string part = DownloadTemporaryPath(u"\\game\\Teams\\ABC_TEAM.DAT");
  ASSERT_TRUE(part.starts_with(u"\\game\\Teams\\.ABC_TEAM.DAT."));
  // The download path is a UTF-16 device path, so the part after the last backslash is cut off and
  // converted before the check.
  EXPECT_TRUE(IsLeftoverSideFileName(Utf16ToUtf8(part.substr(part.rfind(u'\\') + 1))));

  // Two shapes count: a name with ".new-" and three numbers, or a dot, a name, two numbers and
  // ".part". A number too few or too many, a sign, a letter or an empty name rules it out, and so
  // does 99999999999, which exceeds a 32-bit process id. ".X.new-1_TEAM.DAT.123-0.part" passes by
  // its ending, in spite of the ".new-" inside.
  const struct {
    const char* name;
    bool leftover;
  } cases[] = {
      {"rodster.cfg.new-123-0-0", true},
      {"trophies.dat.damaged.new-4-17-99", true},
      {".ABC_TEAM.DAT.123-0.part", true},
      {".X.new-1_TEAM.DAT.123-0.part", true},
      {"rodster.cfg", false},
      {"rodster.cfg.new", false},
      {"rodster.cfg.new-123-0", false},
      {"rodster.cfg.new-123-0-0-1", false},
      {"rodster.cfg.new-123-0-x", false},
      {"rodster.cfg.new--1-0-0", false},
      {"rodster.cfg.new-+1-0-0", false},
      {"rodster.cfg.new-99999999999-0-0", false},
      {".new-123-0-0", false},
      {"trophies.dat.damaged", false},
      {"ABC_TEAM.DAT", false},
      {"ABC_TEAM.DAT.123-0.part", false},
      {".ABC_TEAM.DAT.part", false},
      {".ABC_TEAM.DAT.123.part", false},
      {"..123-0.part", false},
      {".ABC_TEAM.DAT.123-0.part.bak", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLeftoverSideFileName(c.name), c.leftover) << c.name;
}

// A game folder after kills during saves and downloads, with the player's own
// files beside the leftovers: the sweep takes the leftovers only.
TEST_F(LeftoverSweep, RemovesTheLeftoversOfSavesAndDownloadsAndNothingElse) {
  const std::string ended = EndedProcessId();
  const std::string own = std::to_string(::getpid());
  for (const char* folder : {"Teams", "Tables", "Champs"}) fs::create_directory(game_.Path() / folder);
  elsewhere_.Write("target", "not the game's");

  enum class Kind { kFile, kLinkToFile, kFolder };
  // An entry goes only if it is a regular file, its name has a leftover's shape, and the id in it
  // belongs to an ended process or to this very one. Process 1 runs as long as the system does, so
  // its file stays. The link and the folder have fitting names and stay because of what they are.
  const struct {
    std::string name;
    Kind kind;
    std::string bytes;
    bool removed;
  } entries[] = {
      {"rodster.cfg.new-" + ended + "-0-0", Kind::kFile, std::string(70668, 'S'), true},
      {"rodster.cfg.new-" + ended + "-3-0", Kind::kFile, "", true},
      {"trophies.dat.new-" + own + "-0-0", Kind::kFile, "trophy", true},
      {"Teams/.ABC_TEAM.DAT." + ended + "-0.part", Kind::kFile, "part", true},
      {"Tables/.TBL_TABLE.DAT." + ended + "-1.part", Kind::kFile, "part", true},
      {"Champs/.CUP_CHAMP.DAT." + ended + "-2.part", Kind::kFile, "", true},
      // A writer that runs may still need its file.
      {"rodster.cfg.new-1-0-0", Kind::kFile, "live", false},
      {"rodster.cfg.new-" + ended + "-9-0", Kind::kLinkToFile, "", false},
      {"Teams/.XYZ_TEAM.DAT." + ended + "-5.part", Kind::kFolder, "", false},
      {"rodster.cfg", Kind::kFile, "settings", false},
      {"trophies.dat.damaged", Kind::kFile, "damaged", false},
      {"rodster.cfg.new", Kind::kFile, "mine", false},
      {"rodster.cfg.new-" + ended + "-0", Kind::kFile, "mine", false},
      {"Teams/ABC_TEAM.DAT", Kind::kFile, "team", false},
      {"Teams/ABC_TEAM.DAT." + ended + "-0.part", Kind::kFile, "mine", false},
      {"Teams/.ABC_TEAM.DAT.part", Kind::kFile, "mine", false},
  };
  for (const auto& entry : entries) {
    const fs::path path = game_.Path() / entry.name;
    // The stream is a temporary, so the file is written and closed within this statement; empty
    // bytes still create the file.
    if (entry.kind == Kind::kFile) std::ofstream(path, std::ios::binary) << entry.bytes;
    if (entry.kind == Kind::kLinkToFile) fs::create_symlink(elsewhere_.Path() / "target", path);
    if (entry.kind == Kind::kFolder) {
      fs::create_directory(path);
      // Content in the folder shows later that the sweep did not empty it either.
      std::ofstream(path / "inside") << "inside";
    }
  }

  RemoveLeftoverSideFiles(kFolders);

  for (const auto& entry : entries) {
    const fs::path path = game_.Path() / entry.name;
    SCOPED_TRACE(entry.name);
    // symlink_status looks at the entry itself, so the link counts as present without regard to
    // its target.
    EXPECT_EQ(fs::exists(fs::symlink_status(path)), !entry.removed);
    if (entry.removed) continue;
    switch (entry.kind) {
      case Kind::kFile: EXPECT_EQ(Bytes(path), entry.bytes); break;
      case Kind::kLinkToFile: EXPECT_TRUE(fs::is_symlink(path)); break;
      case Kind::kFolder: EXPECT_EQ(Bytes(path / "inside"), "inside"); break;
    }
  }
  // A write or deletion that followed the link would show here.
  EXPECT_EQ(Bytes(elsewhere_.Path() / "target"), "not the game's");
}

// A content folder that is a link may be another game folder's: not entered.
TEST_F(LeftoverSweep, AContentFolderThatIsALinkIsNotEntered) {
  // By name and process id this file would be swept, so only the link in its path can spare it.
  const std::string leftover = ".ABC_TEAM.DAT." + EndedProcessId() + "-0.part";
  elsewhere_.Write(leftover, "theirs");
  fs::create_directory_symlink(elsewhere_.Path(), game_.Path() / "Teams");

  RemoveLeftoverSideFiles(kFolders);

  EXPECT_EQ(Bytes(elsewhere_.Path() / leftover), "theirs");
}
