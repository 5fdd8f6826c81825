// The audio outputs: the null output keeps time with the clock in use, and
// SDL's device (its dummy driver here) plays buffers in order.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioOutput.h"
#include "platform/Clock.h"

namespace {

using platform::AudioBuffer;
using platform::AudioOutput;

// The buffers an output handed back, in order.
class DoneLog {
 public:
  // The callback keeps a pointer to this log, so the log has to outlive the output. Both tests
  // declare it before the output, which destroys it after.
  AudioOutput::BufferDone Callback() {
    return [this](AudioBuffer* buffer) {
      std::lock_guard lock(mutex_);
      done_.push_back(buffer);
    };
  }
  // Returns a copy taken under the lock, so a test can look through it while buffers still come
  // back on another thread.
  std::vector<AudioBuffer*> Done() {
    std::lock_guard lock(mutex_);
    return done_;
  }
  // Waits a few seconds at most for count buffers.
  bool WaitFor(std::size_t count) {
    for (int wait = 0; wait < 300 && Done().size() < count; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Done().size() >= count;
  }

 private:
  std::mutex mutex_;
  std::vector<AudioBuffer*> done_;
};

// Real time given to an output before checking that it did nothing; WaitFor can only show that
// something arrived.
void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

TEST(NullAudioOutput, HandsBuffersBackAsTheClockInUseMovesOn) {
  platform::VirtualClock clock;
  platform::SetClock(&clock);
  {
    // The inner scope destroys the output, then the log, while the virtual clock is still set and
    // alive.
    DoneLog log;
    auto output = platform::MakeNullAudioOutput();
    ASSERT_EQ(output->DeviceCount(), 1u);
    ASSERT_TRUE(output->Open(0, {22050, 1, 16}, log.Callback()));
    std::vector<uint8_t> memory(8820);
    AudioBuffer first{memory.data(), 4410};  // 100 ms
    AudioBuffer second{memory.data() + 4410, 4410};
    ASSERT_TRUE(output->Write(first));
    ASSERT_TRUE(output->Write(second));
    // At 22050 samples of 2 bytes a second, 4410 bytes last 100 ms, so 99 ms stops just short of
    // the first buffer's end.
    clock.Advance(99);
    Settle();
    EXPECT_TRUE(log.Done().empty());
    clock.Advance(1);
    ASSERT_TRUE(log.WaitFor(1));
    EXPECT_EQ(log.Done().front(), &first);

    // Paused, time passes without playing.
    output->Pause();
    // Five times the second buffer's length: it would come back here if paused time counted.
    clock.Advance(500);
    Settle();
    EXPECT_EQ(log.Done().size(), 1u);
    output->Restart();
    clock.Advance(100);
    ASSERT_TRUE(log.WaitFor(2));
    EXPECT_EQ(log.Done()[1], &second);

    // Reset hands back what is queued at once.
    AudioBuffer third{memory.data(), 4410};
    ASSERT_TRUE(output->Write(third));
    // The clock does not move after the write, so only Reset can bring the third buffer back.
    output->Reset();
    ASSERT_TRUE(log.WaitFor(3));
    EXPECT_EQ(log.Done()[2], &third);
    output->Close();
    EXPECT_FALSE(output->Write(third));
  }
  platform::SetClock(nullptr);
}

// Sets an environment variable for the scope, as it was before afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, because setenv may change or free what getenv points to.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdlAudioOutput, PlaysBuffersInOrderOnTheDummyDriver) {
  // Has to be in place before SDL picks its audio driver, so it comes before the output is made.
  const ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
  DoneLog log;
  auto output = platform::MakeSdlAudioOutput();
  ASSERT_GE(output->DeviceCount(), 1u) << SDL_GetError();
  ASSERT_TRUE(output->Open(0, {22050, 1, 16}, log.Callback())) << SDL_GetError();
  std::vector<uint8_t> memory(3 * 992);
  std::vector<AudioBuffer> buffers;
  // All three are in the vector before any is written: the output hands back addresses, and a
  // growing vector would move its elements.
  for (int k = 0; k < 3; ++k) buffers.push_back({memory.data() + k * 992, 992});
  AudioBuffer primer{memory.data(), 8};
  ASSERT_TRUE(output->Write(primer));
  for (AudioBuffer& buffer : buffers) ASSERT_TRUE(output->Write(buffer));
  ASSERT_TRUE(log.WaitFor(4));
  EXPECT_EQ(log.Done(), (std::vector<AudioBuffer*>{&primer, &buffers[0], &buffers[1], &buffers[2]}));

  output->Pause();
  std::vector<uint8_t> oneSecond(22050 * 2);
  AudioBuffer held{oneSecond.data(), static_cast<uint32_t>(oneSecond.size())};
  // Paused, a one-second buffer cannot finish by playing, so its return is the work of Reset.
  ASSERT_TRUE(output->Write(held));
  output->Reset();
  ASSERT_TRUE(log.WaitFor(5));
  EXPECT_EQ(log.Done().back(), &held);
  output->Close();
  EXPECT_FALSE(output->Write(held));
}

}  // namespace
