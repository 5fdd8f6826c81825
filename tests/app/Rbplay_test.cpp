// The runner as its users call it: a program run on a writer-made game
// folder, its output line, its exit codes and its pictures.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/MatchFixture.h"

namespace {

using match_fixture::MatchFolder;

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

class RbplayTest : public ::testing::Test {
 protected:
  RbplayTest() {
    match_fixture::WriteTeam(folder_.Path(), {});
    match_fixture::WriteTeam(folder_.Path(), {"BBB", "Bravo"});
    match_fixture::WriteTable(folder_.Path(), {});
  }

  RunResult Run(const std::string& arguments) const {
    const std::string command =
        std::string(RB_RBPLAY) + " --game " + folder_.Path().string() + " " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) result.output += buffer;
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }
  std::string WriteScript(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = folder_.Path() / name;
    std::ofstream(path) << text;
    return path.string();
  }
  static std::vector<char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  MatchFolder folder_;
};

constexpr const char* kFriendly = "--friendly AAA_TEAM.DAT BBB_TEAM.DAT TBL_TABLE.DAT";

TEST_F(RbplayTest, OneSeedAndScriptGiveTheSameFramesAndLineEveryRun) {
  const std::string script = WriteScript("play.txt",
                                         "0 await match   # the friendly is up\n"
                                         "+2 down down\n"
                                         "+5 up down\n"
                                         "+1 drag 300 200 380 260 6\n"
                                         "+10 key return\n"
                                         "+4 shot mid.png\n"
                                         "+20 quit\n");
  std::vector<RunResult> runs;
  for (const char* shots : {"a", "b"}) {
    runs.push_back(Run(std::string(kFriendly) + " --seed 7 --script " + script + " --shots " +
                       (folder_.Path() / shots).string() + " --every 10"));
    ASSERT_EQ(runs.back().exitCode, 0) << runs.back().output;
  }
  // The match is up on frame 4; the last line quits 42 frames later.
  EXPECT_EQ(runs[0].output.substr(0, 26), "frames=47 score=0:0 trace=");
  EXPECT_EQ(runs[0].output, runs[1].output);
  int32_t pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path() / "a")) {
    ++pictures;
    EXPECT_EQ(Bytes(entry.path()), Bytes(folder_.Path() / "b" / entry.path().filename()))
        << entry.path().filename();
  }
  EXPECT_EQ(pictures, 4 + 1);

  // Undrawn match frames change the match as drawn ones do.
  const RunResult undrawn = Run(std::string(kFriendly) + " --seed 7 --no-draw --script " + script);
  EXPECT_EQ(undrawn.output, runs[0].output);
}

TEST_F(RbplayTest, AwaitAndRelativeFramesCountFromTheFrameTheyWereMet) {
  const struct {
    const char* name;
    bool friendly;
    const char* script;
    const char* line;
  } cases[] = {
      {"a match", true, "0 await match\n+3 quit\n", "frames=8 score=0:0 trace="},
      {"a screen", false, "2 open 4\n0 await screen 4\n+3 quit\n", "frames=6 score=- trace=0\n"},
      {"relative to the last line", false, "3 open 4\n+2 open 1\n+1 quit\n",
       "frames=7 score=- trace=0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result =
        Run(std::string(c.friendly ? kFriendly : "") + " --script " + WriteScript("s.txt", c.script));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.substr(0, std::string(c.line).size()), c.line) << result.output;
  }
}

TEST_F(RbplayTest, MalformedScriptsAndUnknownFilesAreRefusedWithTwo) {
  const struct {
    const char* name;
    const char* script;  // null: none
    const char* friendly;
    const char* message;
  } cases[] = {
      {"unknown event", "0 key up\n5 jump\n", nullptr, "line 2"},
      {"not a frame", "# comment\n\nx key up\n", nullptr, "line 3"},
      {"unknown key", "1 key sideways\n", nullptr, "line 1"},
      {"missing numbers", "1 tap 10\n", nullptr, "line 1"},
      {"unknown team", nullptr, "--friendly AAA_TEAM.DAT NOPE_TEAM.DAT TBL_TABLE.DAT", "NOPE_TEAM.DAT"},
      {"unknown table", nullptr, "--friendly AAA_TEAM.DAT BBB_TEAM.DAT NOPE_TABLE.DAT",
       "NOPE_TABLE.DAT"},
      {"online address without a port", nullptr, "--online localhost", "HOST:PORT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string arguments = c.friendly != nullptr ? c.friendly : "";
    if (c.script != nullptr) arguments += " --script " + WriteScript("bad.txt", c.script);
    const RunResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
}

TEST_F(RbplayTest, AGameThatDoesNotStartEndsWithOneAndItsMessage) {
  std::filesystem::remove(folder_.Path() / "gfx.dat");
  const RunResult result = Run("--frames 5");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("did not start"), std::string::npos) << result.output;
}

}  // namespace
