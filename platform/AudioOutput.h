#pragma once
// The audio output in the shape the mixer was written for: open a device for a
// format, write buffers that play in order, learn when each one is done, pause,
// restart, reset and close. The desktop plays through SDL's audio device; the
// headless game uses a null output that keeps time with the clock in use; tests
// use a capture output that keeps what it was given.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

struct AudioFormat {
  uint32_t sampleRate = 22050;
  uint16_t channels = 1;
  uint16_t bitsPerSample = 16;  // 16 signed little-endian or 8 unsigned

  uint32_t BytesPerSecond() const { return sampleRate * channels * (bitsPerSample / 8u); }
};

// One buffer handed to the output. It stays the writer's: it must live, and its
// bytes must stay untouched, until the output reports it done.
struct AudioBuffer {
  uint8_t* data = nullptr;
  uint32_t length = 0;  // bytes to play
};

class AudioOutput {
 public:
  // Called once for every written buffer when the output has finished with
  // it, in the order written; from any thread, the output's own included.
  using BufferDone = std::function<void(AudioBuffer*)>;

  virtual ~AudioOutput() = default;

  // Devices that Open can be asked for; 0 when the machine has no audio.
  virtual uint32_t DeviceCount() = 0;
  // Opens a device for the format; it plays at once. False when the device
  // refuses the format or the output is open already.
  virtual bool Open(uint32_t device, const AudioFormat& format, BufferDone bufferDone) = 0;
  // Queues a buffer behind those written before. False when not open.
  virtual bool Write(AudioBuffer& buffer) = 0;
  // Holds the queue where it is; Restart plays on from there.
  virtual void Pause() = 0;
  virtual void Restart() = 0;
  // Stops playing and reports every queued buffer done; the output then plays
  // what is written next.
  virtual void Reset() = 0;
  // Closes the device; buffers still queued are dropped without a report.
  virtual void Close() = 0;
};

// The machine's audio device through SDL (SDL_AUDIODRIVER chooses the driver).
std::unique_ptr<AudioOutput> MakeSdlAudioOutput();
// Plays nothing and hands each buffer back once the clock in use has moved on
// by the buffer's duration.
std::unique_ptr<AudioOutput> MakeNullAudioOutput();

}  // namespace platform
