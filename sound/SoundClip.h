#pragma once
// A sound read from a RIFF/WAVE file. A loaded clip is never played itself:
// the mixer's voices are clip objects too, each made a voice of a loaded clip
// when a sound starts, with its own position, volume and flags.
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace sound {

// The loudest volume of a voice, a clip and the master; 0 is silent.
inline constexpr int32_t kFullVolume = 64;

enum class ClipKind : int { kStreamed = 0, kMemory = 1 };

class SoundClip {
 public:
  SoundClip() = default;
  SoundClip(const SoundClip&) = delete;
  SoundClip& operator=(const SoundClip&) = delete;
  virtual ~SoundClip() = default;

  virtual ClipKind Kind() const = 0;
  // Called when the voice has played all its samples: 0 when it has samples
  // again from position 0, nonzero when it has come to its end.
  virtual int Refill() = 0;
  virtual void CloseSource() = 0;
  // Makes this object a voice of the loaded clip, which has this kind:
  // 0 success, 1 a format it cannot play, 3 out of memory.
  virtual int InitVoiceFrom(const SoundClip& clip);

  void Start() {
    stopped_ = false;
    paused_ = false;
  }
  void Stop() {
    stopped_ = true;
    paused_ = false;
  }
  void Pause() { paused_ = !stopped_; }
  bool IsPlaying() const { return !paused_ && !stopped_; }
  bool IsStopped() const { return stopped_; }
  bool IsPaused() const { return paused_; }
  bool AtEnd() const { return position_ >= length_; }

  // Volumes are 0..kFullVolume; anything above (a negative one taken as
  // unsigned) is kFullVolume.
  void SetVolume(uint32_t volume) {
    volume_.store(volume > kFullVolume ? kFullVolume : static_cast<int32_t>(volume));
  }
  int32_t Volume() const { return volume_.load(std::memory_order_relaxed); }
  void SetLoop(bool loop) { loop_.store(loop); }
  bool Loop() const { return loop_.load(std::memory_order_relaxed); }
  void SetOwnsSource(bool owns) { ownsSource_ = owns; }
  bool OwnsSource() const { return ownsSource_; }

  int32_t SampleRate() const { return sampleRate_; }
  // The loaded clip this voice plays; null for a loaded clip.
  const SoundClip* Source() const { return source_; }
  int32_t Position() const { return position_; }
  int32_t Length() const { return length_; }
  std::span<const int16_t> Samples() const {
    return {pcm_, static_cast<std::size_t>(length_ > 0 ? length_ : 0)};
  }

  // Adds count samples from the position on, times gain, to sums; the
  // position moves on. Only up to the length.
  void AddSamples(int32_t* sums, int32_t count, int32_t gain) {
    if (eightBitSamples_) {
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pcm_) + position_;
      for (int32_t k = 0; k < count; ++k) sums[k] += (bytes[k] - 128) * 256 * gain;
    } else {
      const int16_t* samples = pcm_ + position_;
      for (int32_t k = 0; k < count; ++k) sums[k] += samples[k] * gain;
    }
    position_ += count;
  }

  // The sample at the position, which then moves on; only when not AtEnd.
  int32_t TakeSample() {
    const int32_t position = position_++;
    if (eightBitSamples_) return (reinterpret_cast<const uint8_t*>(pcm_)[position] - 128) * 256;
    return pcm_[position];
  }

 protected:
  // Samples the object owns (a loaded in-memory clip, a streamed voice).
  void UseOwnSamples(int32_t length) {
    pcm_ = ownSamples_.data();
    length_ = length;
    position_ = 0;
    eightBitSamples_ = false;
  }
  // Samples of another object that outlives this one.
  void UseSharedSamples(const int16_t* samples, int32_t length) {
    pcm_ = samples;
    length_ = length;
    position_ = 0;
  }

  int32_t sampleRate_ = 22050;
  bool eightBitSamples_ = true;  // cleared by every decoder
  bool paused_ = false;
  bool stopped_ = true;
  std::atomic<bool> loop_{false};
  std::atomic<int32_t> volume_{kFullVolume};
  bool ownsSource_ = true;
  int32_t position_ = 0;
  int32_t length_ = 0;
  const int16_t* pcm_ = nullptr;
  std::vector<int16_t> ownSamples_;
  const SoundClip* source_ = nullptr;
};

}  // namespace sound
