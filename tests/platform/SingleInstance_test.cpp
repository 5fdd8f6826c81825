/*
 * Exercises the single-copy guard with real locks, sockets and child processes. A guard relies on
 * two things, a lock file in the game folder and a socket in a private folder of the user; the
 * tests disable one at a time and check that the other still keeps a second copy out. A second
 * start asks the holder through the socket to come to the front, and the holder picks the request
 * up by polling. Folder and environment belong to the whole process, so scope objects put them
 * back. Children leave by _exit or a kill, so they never run the rest of the test program.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/ProgramFolder.h"
#include "tests/platform/TempFolder.h"

using namespace platform;

namespace {

// A name of this process alone, so that parallel test runs do not meet.
std::u16string UniqueName(std::u16string_view what) {
  // The same word gives the same name throughout one process. A forked child has another id and
  // would get another name, so tests make the name before they fork.
  std::u16string name = u"RodsterBall test ";
  name += what;
  for (char digit : std::to_string(::getpid())) name += static_cast<char16_t>(digit);
  return name;
}

// Each test runs on a game folder of its own: the guard locks the folder.
class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override { SetProgramFolder(game_.Path()); }
  void TearDown() override { ResetProgramFolder(); }

  std::filesystem::path LockFile() const { return game_.Path() / "rodster.lock"; }

  TempFolder game_;
};

}  // namespace

TEST_F(SingleInstance, SecondGuardFailsWhileTheFirstHoldsIt) {
  const std::u16string name = UniqueName(u"hold");
  EXPECT_FALSE(SingleInstanceGuard::IsRunning(name));
  // Held by pointer, so that the test can release it midway with reset.
  auto first = std::make_unique<SingleInstanceGuard>(name);
  ASSERT_TRUE(first->Acquire());
  EXPECT_TRUE(first->Held());
  EXPECT_TRUE(SingleInstanceGuard::IsRunning(name));

  SingleInstanceGuard second(name);
  EXPECT_FALSE(second.Acquire());
  EXPECT_FALSE(second.Held());
  // The name is new but the folder is not, so it is the folder's lock that refuses.
  SingleInstanceGuard sameFolder(UniqueName(u"other"));
  EXPECT_FALSE(sameFolder.Acquire()) << "one copy a game folder, whatever its name";
  TempFolder otherGame;
  SetProgramFolder(otherGame.Path());
  SingleInstanceGuard other(UniqueName(u"other"));
  EXPECT_TRUE(other.Acquire());
  // Back to the shared folder before the second guard tries again.
  SetProgramFolder(game_.Path());

  first.reset();
  EXPECT_FALSE(SingleInstanceGuard::IsRunning(name));
  // A guard that failed once may try again, and succeeds as soon as the holder has gone.
  EXPECT_TRUE(second.Acquire());
  // With no holder of that name there is nobody to ask, and the call says so.
  EXPECT_FALSE(SingleInstanceGuard::RequestBringToFront(UniqueName(u"nobody")));
}

TEST_F(SingleInstance, SecondStartBringsTheHolderToTheFront) {
  const std::u16string name = UniqueName(u"front");
  SingleInstanceGuard guard(name);
  ASSERT_TRUE(guard.Acquire());
  EXPECT_FALSE(guard.TakeBringToFrontRequest());

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports by its exit code alone, since a failed expectation there would not reach
  // this process.
  if (child == 0) ::_exit(SingleInstanceGuard::RequestBringToFront(name) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The child has ended, but its request may take a moment to be seen, so this polls every 10ms
  // for up to 5 seconds.
  bool taken = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!taken && std::chrono::steady_clock::now() < deadline) {
    taken = guard.TakeBringToFrontRequest();
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(taken);
  // Taking a request clears it: one second start gives one request.
  EXPECT_FALSE(guard.TakeBringToFrontRequest());
}

namespace {

// Points the guard's folder at a fresh temporary folder for one test.
class PrivateFolderScope {
 public:
  // The old values are copied into strings before anything is changed, because the pointers from
  // getenv may not survive setenv or unsetenv. XDG_RUNTIME_DIR is removed so that the guard falls
  // back to TMPDIR.
  PrivateFolderScope() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* tmp = std::getenv("TMPDIR");
    if (runtime) runtime_ = runtime;
    if (tmp) tmp_ = tmp;
    ::unsetenv("XDG_RUNTIME_DIR");
    // Open to everyone, so that a child running as another user can create entries here.
    std::filesystem::permissions(folder_.Path(), std::filesystem::perms::all);
    ::setenv("TMPDIR", folder_.Path().c_str(), 1);
  }
  // A variable that was unset before is unset again, not left empty. folder_ is destroyed after
  // this body, when the environment no longer names it.
  ~PrivateFolderScope() {
    if (runtime_) ::setenv("XDG_RUNTIME_DIR", runtime_->c_str(), 1);
    if (tmp_) {
      ::setenv("TMPDIR", tmp_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  TempFolder folder_;
  std::optional<std::string> runtime_;
  std::optional<std::string> tmp_;
};

// Blocks until the child has written. If the child dies first, read returns 0 and the check fails
// instead of hanging, provided the parent has closed its own write end.
void WaitForByte(int fd) {
  char byte = 0;
  ASSERT_EQ(::read(fd, &byte, 1), 1);
}

}  // namespace

// Another user makes the folder and the socket of the guard's name first, and
// even holds its lock: the game's guard passes that folder over.
TEST_F(SingleInstance, ANameSquattedByAnotherUserDoesNotStopTheGame) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::u16string name = UniqueName(u"squat");
  // Only the file name is kept: the folder part comes from the environment before the scope below
  // changes it.
  const std::filesystem::path socketName = SingleInstanceGuard::SocketPath(name).filename();
  PrivateFolderScope scope;
  // Built before the fork, so it holds the id of the game's user and not that of the child.
  const std::filesystem::path squatted = scope.Path() / ("rodster-" + std::to_string(::getuid()));
  const std::filesystem::path socketPath = squatted / socketName;

  // ready tells the parent that the squatted names are in place, done tells the child that it may
  // end.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::mkdir(squatted.c_str(), 0777);
    ::chmod(squatted.c_str(), 0777);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and one byte is left out of the copy, so the path keeps its
    // terminator.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    // The guard's lock stands beside its socket, under the same name with the ending ".lock".
    std::filesystem::path lockPath = socketPath;
    lockPath.replace_extension(".lock");
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0666);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
        ::flock(lock, LOCK_EX) != 0) {
      ::_exit(3);
    }
    (void)::write(ready[1], "r", 1);
    // Waiting here keeps the socket and the lock held while the parent runs its checks.
    char byte;
    (void)::read(done[0], &byte, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(done[0]);
  WaitForByte(ready[0]);

  {
    // A block of its own, so both guards are released before the child is told to end.
    SingleInstanceGuard guard(name);
    ASSERT_TRUE(guard.Acquire());
    EXPECT_NE(SingleInstanceGuard::SocketPath(name), socketPath);
    EXPECT_TRUE(SingleInstanceGuard::IsRunning(name));
    SingleInstanceGuard second(name);
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(SingleInstanceGuard::RequestBringToFront(name));
    EXPECT_TRUE(guard.TakeBringToFrontRequest());
  }
  (void)::write(done[1], "d", 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Exit code 0 shows that the squatting was really set up; 2 means the change of user failed, 3
  // the socket or the lock.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ::close(ready[0]);
  ::close(done[1]);
}

TEST_F(SingleInstance, TheSocketOfAKilledCopyIsTakenOver) {
  PrivateFolderScope scope;
  const std::u16string name = UniqueName(u"stale");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* guard = new SingleInstanceGuard(name);  // never deleted: the copy is killed
    (void)::write(ready[1], guard->Acquire() ? "y" : "n", 1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char held = 0;
  // The answer comes after Acquire, so from here on the child is known to hold the guard.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_TRUE(SingleInstanceGuard::IsRunning(name));
  ::kill(child, SIGKILL);
  // Once the killed child has been waited for, its descriptors are closed and its locks are gone.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  // SIGKILL runs no destructor, so the socket's file is left behind. The file alone must not count
  // as a running copy, since nobody listens on it.
  EXPECT_TRUE(std::filesystem::exists(SingleInstanceGuard::SocketPath(name)));
  EXPECT_FALSE(SingleInstanceGuard::IsRunning(name));

  SingleInstanceGuard guard(name);
  EXPECT_TRUE(guard.Acquire());
  EXPECT_TRUE(SingleInstanceGuard::RequestBringToFront(name));
  EXPECT_TRUE(guard.TakeBringToFrontRequest());
  ::close(ready[0]);
}

// With no private folder to be had (XDG_RUNTIME_DIR unset and the 16 names in
// the temporary folder taken), the socket guards nothing: the game folder's
// lock still keeps a second copy, of any name, off the folder's files.
TEST_F(SingleInstance, WithoutAPrivateFolderAGameFolderStillRunsOneCopy) {
  PrivateFolderScope scope;
  const std::string base = "rodster-" + std::to_string(::getuid());
  // Plain files take the names "rodster-<uid>" and "rodster-<uid>-1" to "-15", so none of them can
  // serve as a folder.
  for (int i = 0; i < 16; ++i) std::ofstream(scope.Path() / (i == 0 ? base : base + "-" + std::to_string(i)));
  ASSERT_TRUE(SingleInstanceGuard::PrivateFolder().empty());

  auto first = std::make_unique<SingleInstanceGuard>(UniqueName(u"nofolder"));
  ASSERT_TRUE(first->Acquire());
  SingleInstanceGuard second(UniqueName(u"nofolder"));
  EXPECT_FALSE(second.Acquire());
  // Refused is kept apart from an ordinary failure: here another copy holds the lock, and the name
  // itself is in order.
  EXPECT_FALSE(second.Refused());
  SingleInstanceGuard otherName(UniqueName(u"othername"));
  EXPECT_FALSE(otherName.Acquire());

  first.reset();
  EXPECT_TRUE(std::filesystem::is_regular_file(LockFile())) << "the lock file stays for the next copy";
  EXPECT_TRUE(second.Acquire());
}

// Whatever else stands at the lock file's name is neither followed nor
// replaced: the copy does not start.
TEST_F(SingleInstance, ALockNameThatIsNotARegularFileStopsTheStart) {
  namespace fs = std::filesystem;
  TempFolder elsewhere;
  const fs::path target = elsewhere.Path() / "target";
  elsewhere.Write("target", "kept");
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"a link to a file", [&](const fs::path& at) { fs::create_symlink(target, at); }},
      {"a link to nothing", [&](const fs::path& at) { fs::create_symlink(elsewhere.Path() / "none", at); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case made; remove_all deletes a link itself and leaves its target
    // alone.
    fs::remove_all(LockFile());
    c.make(LockFile());
    SingleInstanceGuard guard(UniqueName(u"refused"));
    EXPECT_FALSE(guard.Acquire());
    // Tells the caller that the lock's name is unusable, not that another copy is running.
    EXPECT_TRUE(guard.Refused());
    EXPECT_FALSE(guard.Held());
  }
  // Opening the lock through the link could have emptied or changed the target, and the link to
  // nothing could have created its file.
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
  EXPECT_FALSE(fs::exists(elsewhere.Path() / "none"));
}

// Where the game folder cannot be written nothing is saved there: the socket
// alone guards it, and the folder stays as it was.
TEST_F(SingleInstance, AGameFolderThatCannotBeWrittenIsGuardedByTheSocket) {
  PrivateFolderScope scope;
  const std::u16string name = UniqueName(u"readonly");
  // Gives 0 for success, so the result can serve as a child's exit code. The && keeps the order:
  // the second guard tries only once the first one holds.
  const auto check = [&] {
    SingleInstanceGuard first(name);
    SingleInstanceGuard second(name);
    return first.Acquire() && !second.Acquire() && !second.Refused() ? 0 : 1;
  };
  int result = -1;
  if (::getuid() == 0) {
    // Root writes anywhere: another user, for whom the folder is read-only.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      ::_exit(check());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so it gives -1 and fails the check below.
    result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  } else {
    std::filesystem::permissions(game_.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    result = check();
    // The rights come back before anything is checked, so a failure does not leave a locked folder
    // behind.
    std::filesystem::permissions(game_.Path(), std::filesystem::perms::owner_all);
  }
  EXPECT_EQ(result, 0);
  // Not even a lock file may have been left in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(game_.Path()));
}
