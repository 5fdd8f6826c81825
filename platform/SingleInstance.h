#pragma once
// One running copy per user and window: the first start holds a named guard,
// a second start finds it, tells the first to come to the front and ends.
//
// The guard is a locked file and a socket beside it, in a folder that only
// the user can enter: $XDG_RUNTIME_DIR, or else "rodster-<uid>" under the
// temporary folder ($TMPDIR or /tmp). Another user cannot squat the name: a
// folder of that name that is not the user's own and private is passed over
// for the next one ("rodster-<uid>-1", ...). The lock goes with the process
// that holds it, so the socket of a copy that was killed is taken over.
//
// Besides, the guard holds "rodster.lock" in the game folder (the program
// folder, where "rodster.cfg" is saved) locked, so that two copies never run
// on one folder's files, whatever their names and private folders. The file
// stays when the game ends: it is one fixed name, and removing it could let a
// copy that has just opened it and a later one each lock a file of its own.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class SingleInstanceGuard {
 public:
  // The name identifies the program (the window's class name and title).
  explicit SingleInstanceGuard(std::u16string_view name);
  ~SingleInstanceGuard();
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // Takes the guard. False when another copy holds it (the name, or the game
  // folder), or when the folder's lock file cannot be used (Refused). When no
  // private folder can be had, the guard is held without a socket (and said
  // on stderr), so that the game still starts; where the game folder cannot
  // be written, nothing is saved there and the socket alone guards.
  bool Acquire();
  // True when this object holds the guard.
  bool Held() const { return held_; }
  // True after an Acquire that failed because something other than a regular
  // file stands at the lock file's name (said on stderr): no copy may start.
  bool Refused() const { return refused_; }
  // For the holder: true once for each time a second start asked to be
  // brought to the front since the last call. Never blocks.
  bool TakeBringToFrontRequest();

  // For a second start: true when another copy holds a guard of this name.
  static bool IsRunning(std::u16string_view name);
  // For a second start: asks the holder to come to the front. True when told.
  static bool RequestBringToFront(std::u16string_view name);

  // The private folder that holds the guards of this user (empty when none).
  static std::filesystem::path PrivateFolder();
  // The socket of a guard of the name, in that folder.
  static std::filesystem::path SocketPath(std::u16string_view name);

 private:
  // The game folder's lock; false when another copy holds it or the lock
  // file cannot be used.
  bool LockGameFolder();
  void ReleaseGameFolder();

  std::u16string name_;
  std::filesystem::path socketPath_;
  int folderLockFd_ = -1;
  int lockFd_ = -1;
  int listenFd_ = -1;
  bool held_ = false;
  bool refused_ = false;
};

}  // namespace platform
