#pragma once
// An audio output for tests: it "plays" each buffer the moment it may (at once
// while not paused) by keeping a copy of its bytes, and hands it back.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/AudioOutput.h"

namespace platform {

class CaptureAudioOutput final : public AudioOutput {
 public:
  struct Options {
    uint32_t devices = 1;         // 0: a machine without audio
    bool refuseOpen = false;      // every device refuses the format
    bool returnsBuffers = true;   // false: a device that never finishes a buffer
    std::size_t capacity = 1u << 22;  // bytes kept; later ones are played but not kept
  };

  CaptureAudioOutput();
  explicit CaptureAudioOutput(const Options& options);

  uint32_t DeviceCount() override;
  bool Open(uint32_t device, const AudioFormat& format, BufferDone bufferDone) override;
  bool Write(AudioBuffer& buffer) override;
  void Pause() override;
  void Restart() override;
  void Reset() override;
  void Close() override;

  bool IsOpen() const;
  int OpenCount() const;
  AudioFormat Format() const;
  // The bytes played so far since the last Open, in order.
  std::vector<uint8_t> Captured() const;
  std::size_t CapturedSize() const;
  // The length of every buffer written since the last Open.
  std::vector<uint32_t> WriteLengths() const;
  // Buffers written but not yet handed back.
  std::size_t QueuedCount() const;

 private:
  void PlayLocked(AudioBuffer& buffer);

  const Options options_;
  mutable std::mutex mutex_;
  bool open_ = false;
  bool paused_ = false;
  int openCount_ = 0;
  AudioFormat format_;
  BufferDone bufferDone_;
  std::deque<AudioBuffer*> queued_;
  std::vector<uint8_t> captured_;
  std::vector<uint32_t> writeLengths_;
};

}  // namespace platform
