// Feeds an arbitrary "sfx.dat" to the clip readers at the offsets the game
// loads its effects from, and at one offset the input chooses (its first two
// bytes, times two), in memory and streamed, each played to its end or a bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzFolder.h"
#include "platform/Text.h"
#include "sound/MemoryClip.h"
#include "sound/SoundId.h"
#include "sound/StreamedClip.h"

namespace {

constexpr int kMaxRefills = 16;
constexpr int32_t kMaxSamples = 1 << 13;
volatile uint32_t g_sink = 0;

void Drain(sound::SoundClip& voice) {
  int32_t played = 0;
  for (int refill = 0; refill < kMaxRefills && played < kMaxSamples; ++refill) {
    while (!voice.AtEnd() && played++ < kMaxSamples) g_sink = g_sink + static_cast<uint32_t>(voice.TakeSample());
    if (voice.Refill() != 0) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = FuzzProgramFolder("fuzz_sfx");
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "sfx.dat";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::u16string path = platform::Utf8ToUtf16(file.native());
  std::replace(path.begin(), path.end(), u'/', u'\\');

  std::vector<uint32_t> offsets;
  for (const sound::EffectClip& effect : sound::kEffectClips) offsets.push_back(effect.offset);
  if (size >= 2) offsets.push_back(2u * (data[0] | (data[1] << 8)));
  for (const uint32_t offset : offsets) {
    sound::MemoryClip memory;
    if (memory.Load(path, offset) == 0) {
      sound::MemoryClip voice;
      if (voice.InitVoiceFrom(memory) == 0) {
        voice.SetLoop(true);
        Drain(voice);
      }
    }
    sound::StreamedClip streamed;
    if (streamed.Open(path, offset) == 0) {
      sound::StreamedClip voice;
      if (voice.InitVoiceFrom(streamed) == 0) {
        voice.SetLoop(true);
        Drain(voice);
      }
    }
  }
  return 0;
}
