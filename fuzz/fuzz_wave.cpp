// Feeds arbitrary bytes to the RIFF/WAVE reader and the ADPCM decoder through
// a file, as the game reads its sound files: loaded whole into memory, and
// opened as a stream that a looping voice decodes refill by refill.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/Text.h"
#include "sound/MemoryClip.h"
#include "sound/StreamedClip.h"

namespace {

// Bounds the work per input: a looping voice would play for ever.
constexpr int kMaxRefills = 64;
constexpr int32_t kMaxSamples = 1 << 15;

const std::string& InputPath() {
  static const std::string path = "/tmp/fuzz_wave_" + std::to_string(getpid()) + ".wav";
  return path;
}

std::u16string DevicePath(const std::string& hostPath) {
  std::u16string path = platform::Utf8ToUtf16(hostPath);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

// Plays the voice to its end or the bound, touching every sample.
void Drain(sound::SoundClip& voice) {
  volatile int32_t sum = 0;
  int32_t played = 0;
  for (int refill = 0; refill < kMaxRefills && played < kMaxSamples; ++refill) {
    while (!voice.AtEnd() && played++ < kMaxSamples) sum = sum + voice.TakeSample();
    if (voice.Refill() != 0) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  {
    std::ofstream file(InputPath(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::u16string path = DevicePath(InputPath());

  sound::MemoryClip memory;
  if (memory.Load(path, 0) == 0) {
    sound::MemoryClip voice;
    if (voice.InitVoiceFrom(memory) == 0) {
      voice.SetLoop(true);
      Drain(voice);
    }
  }

  sound::StreamedClip streamed;
  if (streamed.Open(path, 0) == 0) {
    for (const bool loop : {false, true}) {
      sound::StreamedClip voice;
      if (voice.InitVoiceFrom(streamed) != 0) break;
      voice.SetLoop(loop);
      Drain(voice);
    }
  }
  std::remove(InputPath().c_str());
  return 0;
}
