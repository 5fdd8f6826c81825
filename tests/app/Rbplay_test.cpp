// The runner as its users call it: a program run on a writer-made game
// folder, its output line, its exit codes and its pictures.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/MatchFixture.h"
#include "tests/platform/TempFolder.h"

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

// A shell command run as a process of its own (the shell execs the runner,
// so the process is the runner), its output in a file; killed if it still
// runs when the test ends.
class Child {
 public:
  Child(const std::string& command, const std::filesystem::path& output) : output_(output) {
    const std::string line = command + " > " + output.string() + " 2>&1";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void Signal(int signal) const { ::kill(pid_, signal); }
  // The exit code; -1 when the process did not exit by itself within the
  // limit (it is then killed) or was ended by a signal.
  int ExitCode(std::chrono::seconds limit = std::chrono::seconds(600)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  // Kills it at once.
  void Kill() {
    Signal(SIGKILL);
    Wait();
  }
  std::string Output() const {
    std::ifstream in(output_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  void Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::filesystem::path output_;
};

// Every file below a folder with its bytes, by relative path; folders end
// in '/'.
using Snapshot = std::map<std::string, std::vector<char>>;

Snapshot Files(const std::filesystem::path& folder) {
  Snapshot files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    if (!entry.is_regular_file()) {
      files[name + "/"];
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    files[name].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The names of the files that differ between two snapshots.
std::vector<std::string> Changed(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : before) {
    const auto found = after.find(name);
    if (found == after.end() || found->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : after) {
    if (!before.contains(name)) names.push_back(name);
  }
  return names;
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// True when a process listens on the socket (a killed run's socket is
// refused).
bool Listens(const std::filesystem::path& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.native().size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.native().size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool listens = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return listens;
}

// Waits until a run holds its single-instance guard in the runtime folder.
bool WaitForGuard(const std::filesystem::path& runtimeFolder) {
  for (int attempt = 0; attempt < 6000; ++attempt) {
    for (const std::string& name : Names(runtimeFolder)) {
      if (name.ends_with(".sock") && Listens(runtimeFolder / name)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A folder of the test's own with a private runtime folder in it, which the
// runs it starts use for their single-instance guards.
class Sandbox {
 public:
  Sandbox() {
    std::filesystem::create_directories(Temporary());
    std::filesystem::create_directories(Runtime());
    ::chmod(Runtime().c_str(), 0700);
  }

  const std::filesystem::path& Path() const { return folder_.Path(); }
  std::filesystem::path Runtime() const { return Path() / "run"; }
  std::filesystem::path Temporary() const { return Path() / "tmp"; }
  // The environment of a run: its temporary and runtime folders here.
  std::string Environment() const {
    return "SDL_AUDIODRIVER=dummy TMPDIR=" + Temporary().string() +
           " XDG_RUNTIME_DIR=" + Runtime().string() + " ";
  }

 private:
  TempFolder folder_;
};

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
  const RunResult undrawn = Run(std::string(kFriendly) + " --seed 7 --no-draw --script " + script +
                                " --shots " + (folder_.Path() / "c").string());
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

TEST_F(RbplayTest, HelpNamesEveryOptionAndScriptEventAndEndsWithZero) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const RunResult result = Run(option);
    EXPECT_EQ(result.exitCode, 0);
    // Each at the start of a line of its own.
    for (const char* name : {"--game", "--window", "--seed", "--frames", "--script", "--shots",
                             "--every", "--friendly", "--autoplay", "--no-draw", "--online",
                             "-h, --help", "key", "down", "up", "tap", "press", "move", "release",
                             "drag", "open", "await screen", "await match", "await menus", "shot",
                             "quit"}) {
      EXPECT_NE(result.output.find(std::string("\n  ") + name + " "), std::string::npos) << name;
    }
  }
}

TEST_F(RbplayTest, AHeadlessRunWithNothingToEndItIsRefusedAtOnceWithTheUsage) {
  Sandbox sandbox;
  for (const char* arguments : {"", "--seed 3 --no-draw", "--autoplay", kFriendly, "--shots x --every 5"}) {
    SCOPED_TRACE(arguments);
    Child run(sandbox.Environment() + "exec " + RB_RBPLAY + " --game " + folder_.Path().string() + " " +
                  arguments,
              sandbox.Path() / "run.log");
    EXPECT_EQ(run.ExitCode(std::chrono::seconds(60)), 2);
    EXPECT_NE(run.Output().find("usage: rbplay"), std::string::npos) << run.Output();
  }
}

// The default game folder is the one beside the runner's build; a run
// without --game plays in a temporary copy of it and removes the copy at its
// end, also when SIGINT or SIGTERM ends it.
TEST_F(RbplayTest, ARunWithoutAGameFolderLeavesTheDefaultOneAsItWas) {
  Sandbox sandbox;
  const std::filesystem::path build = sandbox.Path() / "build";
  const std::filesystem::path game = build / "game";
  std::filesystem::create_directories(build / "tools");
  std::filesystem::copy_file(RB_RBPLAY, build / "tools" / "rbplay");
  std::filesystem::copy(folder_.Path(), game, std::filesystem::copy_options::recursive);
  std::ofstream(game / "trophies.dat", std::ios::binary) << "the player's trophies";
  ASSERT_EQ(Child(sandbox.Environment() + RB_RBPLAY + " --game " + game.string() + " --frames 5",
                  sandbox.Path() / "first.log")
                .ExitCode(),
            0);
  ASSERT_TRUE(std::filesystem::exists(game / "rodster.cfg"));
  const Snapshot before = Files(game);
  // As a newcomer runs it from the project's folder: the default was once
  // build/game of the working folder, the same folder here.
  const std::string runner = "cd " + sandbox.Path().string() + " && " + sandbox.Environment() +
                             "exec build/tools/rbplay ";
  const std::filesystem::path log = sandbox.Path() / "run.log";

  // A whole friendly saves its statistics.
  Child friendly(runner + kFriendly + " --autoplay --no-draw", log);
  ASSERT_EQ(friendly.ExitCode(), 0) << friendly.Output();
  EXPECT_NE(friendly.Output().find("frames="), std::string::npos);
  EXPECT_EQ(Changed(before, Files(game)), std::vector<std::string>{});
  EXPECT_EQ(Names(sandbox.Temporary()), std::vector<std::string>{});

  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    Child run(runner + "--frames 1000000000", log);
    ASSERT_TRUE(WaitForGuard(sandbox.Runtime()));
    run.Signal(signal);
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(Changed(before, Files(game)), std::vector<std::string>{});
    EXPECT_EQ(Names(sandbox.Temporary()), std::vector<std::string>{});
  }
}

// One guard name for each game folder: a second run on the folder is
// refused and says so, and a killed run's socket and lock are the next run's.
TEST_F(RbplayTest, RunsOnOneGameFolderShareOneGuard) {
  Sandbox sandbox;
  const std::string runner =
      sandbox.Environment() + "exec " + RB_RBPLAY + " --game " + folder_.Path().string() + " ";
  for (int killed = 0; killed < 2; ++killed) {
    SCOPED_TRACE(killed);
    Child run(runner + "--frames 1000000000", sandbox.Path() / "run.log");
    ASSERT_TRUE(WaitForGuard(sandbox.Runtime()));
    if (killed == 0) {
      Child second(runner + "--frames 5", sandbox.Path() / "second.log");
      EXPECT_EQ(second.ExitCode(), 4);
      EXPECT_NE(second.Output().find("another rbplay runs on"), std::string::npos) << second.Output();
    }
    run.Kill();
    EXPECT_EQ(Names(sandbox.Runtime()).size(), 2U) << "one socket and one lock";
  }
}

TEST_F(RbplayTest, AGameThatDoesNotStartEndsWithOneAndItsMessage) {
  std::filesystem::remove(folder_.Path() / "gfx.dat");
  const RunResult result = Run("--frames 5");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("did not start"), std::string::npos) << result.output;
}

}  // namespace
