#include "platform/SingleInstance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace platform;

namespace {

// A name of this process alone, so that parallel test runs do not meet.
std::u16string UniqueName(std::u16string_view what) {
  std::u16string name = u"RodsterBall test ";
  name += what;
  for (char digit : std::to_string(::getpid())) name += static_cast<char16_t>(digit);
  return name;
}

}  // namespace

TEST(SingleInstance, SecondGuardFailsWhileTheFirstHoldsIt) {
  const std::u16string name = UniqueName(u"hold");
  EXPECT_FALSE(SingleInstanceGuard::IsRunning(name));
  auto first = std::make_unique<SingleInstanceGuard>(name);
  ASSERT_TRUE(first->Acquire());
  EXPECT_TRUE(first->Held());
  EXPECT_TRUE(SingleInstanceGuard::IsRunning(name));

  SingleInstanceGuard second(name);
  EXPECT_FALSE(second.Acquire());
  EXPECT_FALSE(second.Held());
  SingleInstanceGuard other(UniqueName(u"other"));
  EXPECT_TRUE(other.Acquire());

  first.reset();
  EXPECT_FALSE(SingleInstanceGuard::IsRunning(name));
  EXPECT_TRUE(second.Acquire());
  EXPECT_FALSE(SingleInstanceGuard::RequestBringToFront(UniqueName(u"nobody")));
}

TEST(SingleInstance, SecondStartBringsTheHolderToTheFront) {
  const std::u16string name = UniqueName(u"front");
  SingleInstanceGuard guard(name);
  ASSERT_TRUE(guard.Acquire());
  EXPECT_FALSE(guard.TakeBringToFrontRequest());

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(SingleInstanceGuard::RequestBringToFront(name) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  bool taken = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!taken && std::chrono::steady_clock::now() < deadline) {
    taken = guard.TakeBringToFrontRequest();
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(taken);
  EXPECT_FALSE(guard.TakeBringToFrontRequest());
}
