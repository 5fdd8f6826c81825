/*
 * Mixes the playing voices into a ring of buffers on a thread of its own. The output returns a
 * buffer through BufferDone, which only queues it; MixerThread takes the queue, fills each buffer
 * through MixBuffer and writes it back. StartVoice and ReleaseSlot change the voices under lock_,
 * which MixBuffer also holds. The mixing reaches clips through the voices and never through
 * slots_, so loading into an empty slot needs no lock.
 */
#include "sound/SoundMixer.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "sound/MemoryClip.h"
#include "sound/StreamedClip.h"

namespace sound {
namespace {

// How often the mixer thread looks for its stop request and returned buffers.
constexpr auto kMixerPollInterval = std::chrono::milliseconds(5);

int16_t ClampSample16(int32_t value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

int8_t ClampSample8(int32_t value) { return static_cast<int8_t>(std::clamp(value, -128, 127)); }

}  // namespace

SoundMixer::SoundMixer(std::unique_ptr<platform::AudioOutput> output) : output_(std::move(output)) {}

SoundMixer::~SoundMixer() { Close(); }

std::unique_ptr<SoundClip> SoundMixer::MakeClip(ClipKind kind) {
  if (kind == ClipKind::kStreamed) return std::make_unique<StreamedClip>();
  return std::make_unique<MemoryClip>();
}

bool SoundMixer::OpenOutput(int rateIndex, int sixteenBit, int /*stereo: the output is mono*/,
                            int voiceCount) {
  if (open_ || output_ == nullptr || rateIndex < 0 || rateIndex >= static_cast<int>(kSampleRateTable.size()) ||
      voiceCount <= 0) {
    return false;
  }
  rateIndex_ = rateIndex;
  sixteenBit_ = sixteenBit != 0 ? 1 : 0;
  stereo_ = false;
  masterVolume_.store(kFullVolume);
  // These objects are placeholders: they start out stopped, hence free, and StartVoice swaps in
  // another kind where a clip needs it.
  for (int voice = 0; voice < voiceCount; ++voice) voices_.push_back(std::make_unique<StreamedClip>());
  // Reserves one sum per byte, which covers a buffer at either sample width, so mixing the ring's
  // buffers does not allocate.
  sums_.reserve(OutputBufferSize(kSampleRateTable[rateIndex], sixteenBit_ ? 2 : 1));

  bytesPerFrame_ = sixteenBit_ ? 2 : 1;
  const uint32_t rate = kSampleRateTable[rateIndex_];
  bufferSize_ = OutputBufferSize(rate, bytesPerFrame_);
  // At 22050 Hz and 16 bits a buffer is 992 bytes, or 496 samples. The headers point into this one
  // block, so it must not be resized while the output is open. Silence is 0 in signed 16-bit
  // samples but 0x80 in unsigned 8-bit ones.
  bufferMemory_.assign(std::size_t{bufferSize_} * kHeaderCount, sixteenBit_ ? 0x00 : 0x80);

  format_ = {};
  format_.sampleRate = rate;
  format_.channels = 1;
  format_.bitsPerSample = static_cast<uint16_t>(bytesPerFrame_ * 8);
  bool opened = false;
  const uint32_t devices = output_->DeviceCount();
  for (uint32_t device = 0; device < devices && !opened; ++device) {
    opened = output_->Open(device, format_, [this](platform::AudioBuffer* buffer) { BufferDone(buffer); });
  }
  if (!opened) {
    // Voices left behind would add up on the next try: 16 would become 32.
    ReleaseVoicesAndBuffers();
    return false;
  }

  output_->Pause();
  for (int k = 0; k < kHeaderCount; ++k) {
    // Each header owns a full bufferSize_ slice but announces only the primer's bytes; MixerThread
    // sets the full length when the buffer comes back.
    headers_[k] = {bufferMemory_.data() + std::size_t{bufferSize_} * k, kPrimerSize};
    output_->Write(headers_[k]);
  }
  // The thread starts only once the output is there to feed.
  stopRequested_ = false;
  thread_ = std::thread([this] { MixerThread(); });
  output_->Restart();
  open_ = true;
  return true;
}

void SoundMixer::Close() {
  if (!open_) return;
  // The thread has to end first, as it writes to the output. Buffers that come back after that
  // stay in the queue, which is emptied before the headers it points to are reset.
  StopThread();
  output_->Reset();
  output_->Close();
  {
    std::lock_guard done(doneMutex_);
    doneQueue_.clear();
  }
  ReleaseAllSlots();
  ReleaseVoicesAndBuffers();
  open_ = false;
}

void SoundMixer::StopThread() {
  {
    std::lock_guard stop(stopMutex_);
    stopRequested_ = true;
  }
  stopEvent_.notify_one();
  thread_.join();
}

void SoundMixer::ReleaseVoicesAndBuffers() {
  voices_.clear();
  headers_ = {};
  bufferMemory_.clear();
  bufferMemory_.shrink_to_fit();
}

void SoundMixer::BufferDone(platform::AudioBuffer* buffer) {
  std::lock_guard done(doneMutex_);
  doneQueue_.push_back(buffer);
}

void SoundMixer::MixerThread() {
  std::unique_lock stop(stopMutex_);
  // The wait returns false when the interval passes without a stop request, which is the moment to
  // look for buffers. The stop lock is released while mixing, so StopThread can set its flag at
  // any time.
  while (!stopEvent_.wait_for(stop, kMixerPollInterval, [this] { return stopRequested_; })) {
    stop.unlock();
    {
      // Only the buffers back so far: an output that hands a buffer back as
      // soon as it is written must not keep this loop from its stop request.
      std::lock_guard done(doneMutex_);
      // The swap leaves the queue empty, as draining_ was cleared after the last round. doneMutex_
      // is free again before Write, because an output that calls BufferDone from inside Write
      // would otherwise lock it twice on one thread.
      draining_.swap(doneQueue_);
    }
    for (platform::AudioBuffer* buffer : draining_) {
      MixBuffer({buffer->data, bufferSize_});
      buffer->length = bufferSize_;
      output_->Write(*buffer);
    }
    draining_.clear();
    stop.lock();
  }
}

void SoundMixer::MixBuffer(std::span<uint8_t> buffer) {
  std::lock_guard lock(lock_);
  MixLocked(buffer);
}

void SoundMixer::MixLocked(std::span<uint8_t> buffer) {
  const std::size_t samples = sixteenBit_ ? buffer.size() / 2 : buffer.size();
  sums_.assign(samples, 0);
  const int32_t master = masterVolume_.load(std::memory_order_relaxed);
  // Voice by voice: each voice's refills and end fall on the same samples as
  // when the voices take turns sample by sample.
  for (const std::unique_ptr<SoundClip>& voice : voices_) {
    if (!voice->IsPlaying()) continue;
    // Both volumes run to 64, so full gain is 64 * 64 >> 6 = 64, and two halves give 32 * 32 >> 6
    // = 16. Sixteen voices at full scale sum to 2^25 at most, well inside 32 bits.
    const int32_t gain = (voice->Volume() * master) >> 6;
    std::size_t mixed = 0;
    while (mixed < samples) {
      // AtEnd is asked again after a successful Refill: with still no samples, count would be 0
      // and the loop would never end.
      if (voice->AtEnd() && (voice->Refill() != 0 || voice->AtEnd())) {
        voice->Stop();
        break;
      }
      // A voice may need several passes: with 496 samples wanted and 300 left, it adds 300,
      // refills, then adds 196.
      const auto count = static_cast<int32_t>(
          std::min<std::size_t>(samples - mixed, static_cast<std::size_t>(voice->Length() - voice->Position())));
      voice->AddSamples(sums_.data() + mixed, count, gain);
      mixed += static_cast<std::size_t>(count);
    }
  }
  if (sixteenBit_) {
    for (std::size_t i = 0; i < samples; ++i) {
      // The shift takes the gain's factor of 64 out again. Clamping comes after the sum, so two
      // voices at 30000 give 32767 instead of wrapping around.
      const auto value = static_cast<uint16_t>(ClampSample16(sums_[i] >> 6));
      buffer[2 * i] = static_cast<uint8_t>(value & 0xFF);
      buffer[2 * i + 1] = static_cast<uint8_t>(value >> 8);
    }
  } else {
    // Six of the 14 bits shifted out undo the gain and eight reduce 16 bits to 8: 16384 at gain 64
    // becomes 64, stored as 192.
    for (std::size_t i = 0; i < samples; ++i) buffer[i] = static_cast<uint8_t>(ClampSample8((sums_[i] >> 7) >> 7) + 128);
  }
}

int SoundMixer::LoadStreamedClip(std::u16string_view name, uint32_t offset) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (slots_[slot]) continue;
    auto clip = std::make_unique<StreamedClip>();
    if (clip->Open(name, offset) != 0) return -1;
    slots_[slot] = std::move(clip);
    return slot;
  }
  return -1;
}

int SoundMixer::LoadMemoryClip(std::u16string_view name, uint32_t offset) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (slots_[slot]) continue;
    auto clip = std::make_unique<MemoryClip>();
    if (clip->Load(name, offset) != 0) return -1;
    slots_[slot] = std::move(clip);
    return slot;
  }
  return -1;
}

int SoundMixer::StartVoice(int slot) {
  if (!open_ || Slot(slot) == nullptr) return -1;
  const SoundClip& clip = *slots_[slot];
  std::lock_guard lock(lock_);
  const auto isFree = [](const std::unique_ptr<SoundClip>& voice) { return voice->IsStopped() && !voice->IsPaused(); };
  // InitVoiceFrom casts the clip to the voice's own class, so the kinds must match. A free voice
  // of the right kind is reused; failing that, any free one is replaced.
  auto chosen = std::find_if(voices_.begin(), voices_.end(), [&](const std::unique_ptr<SoundClip>& voice) {
    return voice->Kind() == clip.Kind() && isFree(voice);
  });
  if (chosen == voices_.end()) {
    chosen = std::find_if(voices_.begin(), voices_.end(), isFree);
    if (chosen == voices_.end()) return -1;
    // The new object is made before the old one goes.
    std::unique_ptr<SoundClip> replacement = MakeClip(clip.Kind());
    chosen->swap(replacement);
  }
  SoundClip& voice = **chosen;
  if (voice.InitVoiceFrom(clip) != 0) {
    voice.Stop();
    return -1;
  }
  // InitVoiceFrom copied the loaded clip's stopped flag, which is set by default, so the voice
  // stays silent until Start.
  voice.Start();
  return static_cast<int>(chosen - voices_.begin());
}

void SoundMixer::ReleaseSlot(int slot) {
  if (Slot(slot) == nullptr) return;
  // Held until the clip is deleted, so the mixing cannot be reading its samples or file meanwhile.
  // Paused voices are stopped too, since they would read them on resuming.
  std::lock_guard lock(lock_);
  const SoundClip* clip = slots_[slot].get();
  for (const std::unique_ptr<SoundClip>& voice : voices_) {
    if (!voice->IsStopped() && voice->Source() == clip) voice->Stop();
  }
  slots_[slot].reset();
}

void SoundMixer::ReleaseAllSlots() {
  for (int slot = 0; slot < kSlotCount; ++slot) ReleaseSlot(slot);
}

void SoundMixer::SetSlotVolume(int slot, uint32_t volume) {
  if (Slot(slot) != nullptr) slots_[slot]->SetVolume(volume);
}

void SoundMixer::SetSlotLoop(int slot, int loop) {
  if (Slot(slot) != nullptr) slots_[slot]->SetLoop(loop != 0);
}

// Lasts only until the voice is started again, when it takes over the new clip's volume.
void SoundMixer::SetVoiceVolume(int voice, uint32_t volume) {
  if (voice >= 0 && voice < VoiceCount()) voices_[voice]->SetVolume(volume);
}

void SoundMixer::SetMasterVolume(uint32_t volume) {
  masterVolume_.store(volume > kFullVolume ? kFullVolume : static_cast<int32_t>(volume));
}

const SoundClip* SoundMixer::Voice(int voice) const {
  return voice >= 0 && voice < VoiceCount() ? voices_[voice].get() : nullptr;
}

// A slot of -1, the engine's result for an unknown id, gives null here, which turns the slot
// setters and ReleaseSlot into no-ops.
const SoundClip* SoundMixer::Slot(int slot) const {
  return slot >= 0 && slot < kSlotCount ? slots_[slot].get() : nullptr;
}

}  // namespace sound
