// The desktop's audio output: SDL's audio device pulls from the written
// buffers in order, from its own thread, and reports each one done as soon as
// it has copied the last of its bytes.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/AudioOutput.h"

namespace platform {
namespace {

// Samples per pull from the device: about 23 ms at 22050 Hz, the size of one
// of the mixer's buffers.
constexpr Uint16 kDeviceSamples = 512;

class SdlAudioOutput final : public AudioOutput {
 public:
  ~SdlAudioOutput() override {
    Close();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Device 0 is the system's default; 1..n are the devices SDL names.
  uint32_t DeviceCount() override {
    if (!StartSubsystem()) return 0;
    return 1 + static_cast<uint32_t>(std::max(0, SDL_GetNumAudioDevices(0)));
  }

  bool Open(uint32_t device, const AudioFormat& format, BufferDone bufferDone) override {
    if (device_ != 0 || !StartSubsystem() || device >= DeviceCount()) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    const char* name = device == 0 ? nullptr : SDL_GetAudioDeviceName(static_cast<int>(device - 1), 0);
    if (device != 0 && name == nullptr) return false;

    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.sampleRate);
    wanted.format = format.bitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_U8;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = kDeviceSamples;
    wanted.callback = &SdlAudioOutput::Pull;
    wanted.userdata = this;
    {
      std::lock_guard lock(mutex_);
      bufferDone_ = std::move(bufferDone);
      queued_.clear();
      frontOffset_ = 0;
      silence_ = format.bitsPerSample == 16 ? 0 : 0x80;
    }
    // No changes allowed: SDL converts to what the hardware takes.
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(name, 0, &wanted, &obtained, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  bool Write(AudioBuffer& buffer) override {
    if (device_ == 0) return false;
    std::lock_guard lock(mutex_);
    queued_.push_back(&buffer);
    return true;
  }

  void Pause() override {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
  }

  void Restart() override {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
  }

  void Reset() override {
    if (device_ == 0) return;
    std::deque<AudioBuffer*> returned;
    BufferDone bufferDone;
    SDL_LockAudioDevice(device_);
    {
      std::lock_guard lock(mutex_);
      returned.swap(queued_);
      frontOffset_ = 0;
      bufferDone = bufferDone_;
    }
    SDL_UnlockAudioDevice(device_);
    if (bufferDone) {
      for (AudioBuffer* buffer : returned) bufferDone(buffer);
    }
  }

  void Close() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a pull under way
    device_ = 0;
    std::lock_guard lock(mutex_);
    queued_.clear();
    bufferDone_ = nullptr;
  }

 private:
  bool StartSubsystem() {
    if (!subsystemStarted_) subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return subsystemStarted_;
  }

  static void SDLCALL Pull(void* self, Uint8* stream, int length) {
    static_cast<SdlAudioOutput*>(self)->Fill(stream, static_cast<uint32_t>(std::max(0, length)));
  }

  void Fill(uint8_t* stream, uint32_t length) {
    std::vector<AudioBuffer*>& done = doneScratch_;
    done.clear();
    BufferDone bufferDone;
    {
      std::lock_guard lock(mutex_);
      while (length > 0 && !queued_.empty()) {
        AudioBuffer* buffer = queued_.front();
        const uint32_t count = std::min(length, buffer->length - frontOffset_);
        std::memcpy(stream, buffer->data + frontOffset_, count);
        stream += count;
        length -= count;
        frontOffset_ += count;
        if (frontOffset_ >= buffer->length) {
          queued_.pop_front();
          frontOffset_ = 0;
          done.push_back(buffer);
        }
      }
      bufferDone = bufferDone_;
    }
    // An output left without buffers plays silence.
    std::memset(stream, silence_, length);
    if (bufferDone) {
      for (AudioBuffer* buffer : done) bufferDone(buffer);
    }
  }

  bool subsystemStarted_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::mutex mutex_;
  BufferDone bufferDone_;
  std::deque<AudioBuffer*> queued_;
  uint32_t frontOffset_ = 0;
  uint8_t silence_ = 0;
  std::vector<AudioBuffer*> doneScratch_;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeSdlAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

}  // namespace platform
