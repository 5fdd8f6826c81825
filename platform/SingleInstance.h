#pragma once
// One running copy per user and window: the first start holds a named guard,
// a second start finds it, tells the first to come to the front and ends.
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

  // Takes the guard. False when another copy holds it.
  bool Acquire();
  // True when this object holds the guard.
  bool Held() const { return listenFd_ >= 0; }
  // For the holder: true once for each time a second start asked to be
  // brought to the front since the last call. Never blocks.
  bool TakeBringToFrontRequest();

  // For a second start: true when another copy holds a guard of this name.
  static bool IsRunning(std::u16string_view name);
  // For a second start: asks the holder to come to the front. True when told.
  static bool RequestBringToFront(std::u16string_view name);

 private:
  std::string address_;
  int listenFd_ = -1;
};

}  // namespace platform
