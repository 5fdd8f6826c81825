#pragma once
// The lower layer of the sound engine: the audio output with a ring of six
// buffers, the voices, the 32 clip slots, and a mixer thread that mixes each
// buffer the output hands back and writes it again. One lock keeps the mixing
// apart from the UI thread starting voices and releasing clips; volumes and
// loop flags are atomics read without it.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/AudioOutput.h"
#include "sound/SoundClip.h"

namespace sound {

inline constexpr std::array<uint32_t, 3> kSampleRateTable = {11025, 22050, 44100};

// Bytes of one output buffer: six of them hold about 135 ms, and each is a
// multiple of 8 bytes.
constexpr uint32_t OutputBufferSize(uint32_t sampleRate, uint32_t bytesPerFrame) {
  const uint32_t size = (sampleRate * bytesPerFrame * 135 / 1000) / 6;
  return (size + 7) / 8 * 8;
}

class SoundMixer {
 public:
  static constexpr int kSlotCount = 32;
  static constexpr int kHeaderCount = 6;
  // The first write of each buffer: a few bytes of silence that come back at
  // once and set the ring going.
  static constexpr uint32_t kPrimerSize = 8;

  // The output that OpenOutput opens; null leaves the mixer without one.
  explicit SoundMixer(std::unique_ptr<platform::AudioOutput> output);
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;
  ~SoundMixer();

  // Opens the first device that takes the format (the rate of the table's
  // index, 16-bit signed or 8-bit unsigned, mono) with the voices, then starts
  // the mixer thread. False when already open or nothing could be opened.
  bool OpenOutput(int rateIndex, int sixteenBit, int stereo, int voiceCount);
  // Stops the thread, closes the output, releases every clip and the voices.
  void Close();
  bool IsOpen() const { return open_; }

  // A new clip in the first empty slot: the slot, or -1.
  int LoadStreamedClip(std::u16string_view name, uint32_t offset);
  int LoadMemoryClip(std::u16string_view name, uint32_t offset);
  // The voice now playing the slot's clip, or -1 (not open, no clip, every
  // voice busy: a playing voice is never taken over).
  int StartVoice(int slot);
  // Stops the voices of the slot's clip, then deletes the clip.
  void ReleaseSlot(int slot);
  void ReleaseAllSlots();

  void SetSlotVolume(int slot, uint32_t volume);
  void SetSlotLoop(int slot, int loop);
  void SetVoiceVolume(int voice, uint32_t volume);
  void SetMasterVolume(uint32_t volume);

  // Mixes every playing voice into the buffer (16-bit little-endian samples or
  // 8-bit unsigned ones, as opened), under the lock.
  void MixBuffer(std::span<uint8_t> buffer);

  int MasterVolume() const { return masterVolume_.load(std::memory_order_relaxed); }
  int VoiceCount() const { return static_cast<int>(voices_.size()); }
  // For inspection on the UI thread; null when out of range or empty.
  const SoundClip* Voice(int voice) const;
  const SoundClip* Slot(int slot) const;
  uint32_t BufferSize() const { return bufferSize_; }
  int SixteenBit() const { return sixteenBit_; }

 private:
  void MixerThread();
  void MixLocked(std::span<uint8_t> buffer);
  void BufferDone(platform::AudioBuffer* buffer);
  void StopThread();
  void ReleaseVoicesAndBuffers();
  static std::unique_ptr<SoundClip> MakeClip(ClipKind kind);

  std::unique_ptr<platform::AudioOutput> output_;
  bool open_ = false;
  int rateIndex_ = 1;
  int sixteenBit_ = 0;
  bool stereo_ = false;
  std::atomic<int32_t> masterVolume_{kFullVolume};
  std::vector<std::unique_ptr<SoundClip>> voices_;
  std::array<std::unique_ptr<SoundClip>, kSlotCount> slots_;
  std::mutex lock_;  // guards the voices against the mixing

  std::thread thread_;
  std::mutex stopMutex_;
  std::condition_variable stopEvent_;
  bool stopRequested_ = false;

  // Buffers the output has handed back, waiting for the mixer thread.
  std::mutex doneMutex_;
  std::vector<platform::AudioBuffer*> doneQueue_;
  std::vector<platform::AudioBuffer*> draining_;

  platform::AudioFormat format_;
  std::array<platform::AudioBuffer, kHeaderCount> headers_{};
  std::vector<uint8_t> bufferMemory_;
  uint32_t bufferSize_ = 0;
  uint32_t bytesPerFrame_ = 1;
  std::vector<int32_t> sums_;  // of one buffer, while it is mixed
};

}  // namespace sound
