// The headless game's audio output: nothing is heard, but each buffer comes
// back when the clock in use has moved on by its duration, so the mixer runs
// at the pace of the game's time (the virtual clock's, in tests).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/AudioOutput.h"
#include "platform/Clock.h"

namespace platform {
namespace {

// How often the clock is looked at while buffers wait.
constexpr auto kPollInterval = std::chrono::milliseconds(1);

class NullAudioOutput final : public AudioOutput {
 public:
  ~NullAudioOutput() override { Close(); }

  uint32_t DeviceCount() override { return 1; }

  bool Open(uint32_t device, const AudioFormat& format, BufferDone bufferDone) override {
    std::lock_guard lock(mutex_);
    if (open_ || device != 0 || format.BytesPerSecond() == 0) return false;
    open_ = true;
    stopping_ = false;
    playing_ = true;
    bytesPerSecond_ = format.BytesPerSecond();
    bufferDone_ = std::move(bufferDone);
    now_ = 0;
    lastEnd_ = 0;
    lastTick_ = GetClock().TickCount();
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  bool Write(AudioBuffer& buffer) override {
    {
      std::lock_guard lock(mutex_);
      if (!open_) return false;
      // A device left without buffers starts this one now.
      AdvanceLocked();
      lastEnd_ = std::max(lastEnd_, now_) + static_cast<uint64_t>(buffer.length) * 1000;
      queued_.push_back({&buffer, lastEnd_});
    }
    wake_.notify_one();
    return true;
  }

  void Pause() override {
    std::lock_guard lock(mutex_);
    AdvanceLocked();
    playing_ = false;
  }

  void Restart() override {
    {
      std::lock_guard lock(mutex_);
      AdvanceLocked();
      playing_ = true;
    }
    wake_.notify_one();
  }

  void Reset() override {
    std::deque<Queued> returned;
    BufferDone bufferDone;
    {
      std::lock_guard lock(mutex_);
      returned.swap(queued_);
      AdvanceLocked();
      lastEnd_ = now_;
      bufferDone = bufferDone_;
    }
    if (bufferDone) {
      for (const Queued& queued : returned) bufferDone(queued.buffer);
    }
  }

  void Close() override {
    {
      std::lock_guard lock(mutex_);
      if (!open_) return;
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    std::lock_guard lock(mutex_);
    open_ = false;
    queued_.clear();
    bufferDone_ = nullptr;
  }

 private:
  struct Queued {
    AudioBuffer* buffer;
    uint64_t end;  // when the device will have played it
  };

  // The device's time, which stands still while paused, counts in units of
  // 1/bytesPerSecond ms, so that buffer lengths add up without rounding.
  void AdvanceLocked() {
    const uint32_t tick = GetClock().TickCount();
    if (playing_) now_ += static_cast<uint64_t>(tick - lastTick_) * bytesPerSecond_;
    lastTick_ = tick;
  }

  void Run() {
    std::vector<AudioBuffer*> done;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      AdvanceLocked();
      while (playing_ && !queued_.empty() && queued_.front().end <= now_) {
        done.push_back(queued_.front().buffer);
        queued_.pop_front();
      }
      if (!done.empty()) {
        BufferDone bufferDone = bufferDone_;
        lock.unlock();
        for (AudioBuffer* buffer : done) bufferDone(buffer);
        done.clear();
        lock.lock();
        continue;
      }
      if (playing_ && !queued_.empty()) {
        wake_.wait_for(lock, kPollInterval);
      } else {
        wake_.wait(lock, [this] { return stopping_ || (playing_ && !queued_.empty()); });
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool open_ = false;
  bool stopping_ = false;
  bool playing_ = false;
  uint32_t bytesPerSecond_ = 0;
  BufferDone bufferDone_;
  std::deque<Queued> queued_;
  uint32_t lastTick_ = 0;
  uint64_t now_ = 0;
  uint64_t lastEnd_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeNullAudioOutput() { return std::make_unique<NullAudioOutput>(); }

}  // namespace platform
