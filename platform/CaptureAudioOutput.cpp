/*
 * Plays a buffer by copying its bytes into a capture and reporting it done at once. Write and
 * Restart lead to PlayLocked; buffers wait in a queue while the output is paused or set never to
 * return them. One non-recursive mutex guards the changing state and is held during the done
 * callback, so the callback must not call back into the output.
 */
#include "platform/CaptureAudioOutput.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Enough for every test; a long run stops recording lengths, not playing.
constexpr std::size_t kMaxLengthsKept = 1u << 16;

}  // namespace

CaptureAudioOutput::CaptureAudioOutput() : CaptureAudioOutput(Options{}) {}

CaptureAudioOutput::CaptureAudioOutput(const Options& options) : options_(options) {}

uint32_t CaptureAudioOutput::DeviceCount() { return options_.devices; }

bool CaptureAudioOutput::Open(uint32_t device, const AudioFormat& format, BufferDone bufferDone) {
  std::lock_guard lock(mutex_);
  // Devices are numbered from 0: with one device only 0 opens, and with none every call fails.
  if (open_ || device >= options_.devices || options_.refuseOpen) return false;
  open_ = true;
  paused_ = false;
  ++openCount_;
  format_ = format;
  bufferDone_ = std::move(bufferDone);
  // The capture is cleared here and not in Close, so a test can still read it after closing.
  captured_.clear();
  writeLengths_.clear();
  return true;
}

bool CaptureAudioOutput::Write(AudioBuffer& buffer) {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  // Lengths are noted on writing, so a buffer still held by a pause is already listed.
  if (writeLengths_.size() < kMaxLengthsKept) writeLengths_.push_back(buffer.length);
  if (paused_ || !options_.returnsBuffers) {
    queued_.push_back(&buffer);
  } else {
    PlayLocked(buffer);
  }
  return true;
}

void CaptureAudioOutput::Pause() {
  std::lock_guard lock(mutex_);
  paused_ = true;
}

void CaptureAudioOutput::Restart() {
  std::lock_guard lock(mutex_);
  paused_ = false;
  // Buffers of a device that never finishes them stay queued until Reset or Close.
  if (!options_.returnsBuffers) return;
  while (!queued_.empty()) {
    AudioBuffer* buffer = queued_.front();
    queued_.pop_front();
    PlayLocked(*buffer);
  }
}

void CaptureAudioOutput::Reset() {
  std::lock_guard lock(mutex_);
  while (!queued_.empty()) {
    AudioBuffer* buffer = queued_.front();
    queued_.pop_front();
    // The buffer is reported done without its bytes entering the capture.
    if (bufferDone_) bufferDone_(buffer);
  }
}

void CaptureAudioOutput::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
  queued_.clear();
  // Lets go of whatever the callback holds; the next Open supplies a new one.
  bufferDone_ = nullptr;
}

// The caller must hold mutex_.
void CaptureAudioOutput::PlayLocked(AudioBuffer& buffer) {
  // The min keeps the unsigned subtraction from wrapping. With a capacity of 10 and 8 bytes
  // captured, a 5-byte buffer adds 2 bytes and is still reported done.
  const std::size_t room = options_.capacity - std::min(options_.capacity, captured_.size());
  const std::size_t kept = std::min<std::size_t>(room, buffer.length);
  captured_.insert(captured_.end(), buffer.data, buffer.data + kept);
  if (bufferDone_) bufferDone_(&buffer);
}

bool CaptureAudioOutput::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

int CaptureAudioOutput::OpenCount() const {
  std::lock_guard lock(mutex_);
  return openCount_;
}

AudioFormat CaptureAudioOutput::Format() const {
  std::lock_guard lock(mutex_);
  return format_;
}

std::vector<uint8_t> CaptureAudioOutput::Captured() const {
  std::lock_guard lock(mutex_);
  return captured_;
}

std::size_t CaptureAudioOutput::CapturedSize() const {
  std::lock_guard lock(mutex_);
  return captured_.size();
}

std::vector<uint32_t> CaptureAudioOutput::WriteLengths() const {
  std::lock_guard lock(mutex_);
  return writeLengths_;
}

std::size_t CaptureAudioOutput::QueuedCount() const {
  std::lock_guard lock(mutex_);
  return queued_.size();
}

}  // namespace platform
