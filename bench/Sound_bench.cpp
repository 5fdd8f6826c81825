// The sound engine: one mixed buffer with 16 voices playing, the share of one
// core that mixing takes at 22050 Hz, and decoding the whole default music
// beside libsndfile decoding the same bytes.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/CaptureAudioOutput.h"
#include "platform/Text.h"
#include "sound/AdpcmDecoder.h"
#include "sound/MemoryClip.h"
#include "sound/SoundId.h"
#include "sound/SoundMixer.h"
#include "sound/WaveFile.h"
#include "tools/SoundData.h"

namespace {

// The default sound files, written once into a folder of this process.
class SoundFiles {
 public:
  SoundFiles() {
    folder_ = std::filesystem::temp_directory_path() / ("rb-sound-bench-" + std::to_string(::getpid()));
    tools::WriteSoundData(folder_);
    std::ifstream file(folder_ / "music.dat", std::ios::binary);
    music_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  ~SoundFiles() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  std::u16string Device(const std::string& name) const {
    std::u16string path = platform::Utf8ToUtf16((folder_ / name).native());
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
  }
  const std::vector<uint8_t>& Music() const { return music_; }

 private:
  std::filesystem::path folder_;
  std::vector<uint8_t> music_;
};

const SoundFiles& Files() {
  static const SoundFiles files;
  return files;
}

// A mixer whose output holds every buffer, so only the benchmark mixes, with
// the music streaming on one voice and looping effects on the others.
std::unique_ptr<sound::SoundMixer> PlayingMixer(int voices) {
  platform::CaptureAudioOutput::Options options;
  options.returnsBuffers = false;
  auto mixer = std::make_unique<sound::SoundMixer>(std::make_unique<platform::CaptureAudioOutput>(options));
  mixer->OpenOutput(1, 1, 0, 16);
  const int music = mixer->LoadStreamedClip(Files().Device("music.dat"), 0);
  mixer->SetSlotLoop(music, 1);
  mixer->StartVoice(music);
  for (const sound::EffectClip& effect : sound::kEffectClips) {
    const int slot = mixer->LoadMemoryClip(Files().Device("sfx.dat"), effect.offset);
    mixer->SetSlotLoop(slot, 1);
  }
  for (int voice = 1; voice < voices; ++voice) mixer->StartVoice(1 + voice % 6);
  return mixer;
}

void BM_MixOneBuffer16Voices(benchmark::State& state) {
  auto mixer = PlayingMixer(16);
  std::vector<uint8_t> buffer(mixer->BufferSize());
  for (auto _ : state) {
    mixer->MixBuffer(buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(buffer.size() / 2));
}
BENCHMARK(BM_MixOneBuffer16Voices);

// One iteration mixes one second of sound at 22050 Hz, buffer by buffer as the
// mixer thread does; "core_percent" is the time that takes over one second.
void BM_MixerCoreShareAt22050(benchmark::State& state) {
  auto mixer = PlayingMixer(static_cast<int>(state.range(0)));
  std::vector<uint8_t> buffer(mixer->BufferSize());
  const std::size_t samplesPerBuffer = buffer.size() / 2;
  for (auto _ : state) {
    for (std::size_t mixed = 0; mixed < 22050; mixed += samplesPerBuffer) {
      const std::size_t samples = std::min<std::size_t>(samplesPerBuffer, 22050 - mixed);
      mixer->MixBuffer(std::span(buffer).first(samples * 2));
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  // 100 x seconds per iteration: the percentage of one core.
  state.counters["core_percent"] =
      benchmark::Counter(0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixerCoreShareAt22050)->Arg(3)->Arg(16)->Unit(benchmark::kMicrosecond);

// Our decoder over the data chunk of "music.dat", held in memory.
void BM_DecodeMusicOurs(benchmark::State& state) {
  const std::vector<uint8_t>& music = Files().Music();
  platform::File file;
  file.Open(Files().Device("music.dat"), platform::File::Mode::kRead);
  sound::WaveFileInfo info;
  sound::AdpcmFormat format;
  if (sound::ReadWaveHeader(file, 0, info) != 0 || sound::ReadAdpcmFormat(info, format) != 0) {
    state.SkipWithError("music.dat does not read");
    return;
  }
  const std::span<const uint8_t> data(music.data() + info.dataStart, info.dataSize);
  std::vector<int16_t> samples(info.dataSize / format.head.blockAlign * format.samplesPerBlock);
  for (auto _ : state) {
    sound::AdpcmChannelState channel;
    benchmark::DoNotOptimize(sound::DecodeAdpcmBlocks(data, format.head.blockAlign, format.samplesPerBlock,
                                                      format.coefficients, samples, channel));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
}
BENCHMARK(BM_DecodeMusicOurs)->Unit(benchmark::kMicrosecond);

// The whole clip as the game loads an effect: read the file and decode it.
void BM_LoadMusicAsMemoryClip(benchmark::State& state) {
  for (auto _ : state) {
    sound::MemoryClip clip;
    benchmark::DoNotOptimize(clip.Load(Files().Device("music.dat"), 0));
  }
}
BENCHMARK(BM_LoadMusicAsMemoryClip)->Unit(benchmark::kMicrosecond);

// libsndfile reading the same bytes from memory.
struct MemoryReader {
  const std::vector<uint8_t>* bytes;
  sf_count_t position = 0;
};

sf_count_t VirtualLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryReader*>(user)->bytes->size()); }

sf_count_t VirtualSeek(sf_count_t offset, int whence, void* user) {
  auto* reader = static_cast<MemoryReader*>(user);
  const auto size = static_cast<sf_count_t>(reader->bytes->size());
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? reader->position : size;
  reader->position = std::clamp<sf_count_t>(base + offset, 0, size);
  return reader->position;
}

sf_count_t VirtualRead(void* destination, sf_count_t count, void* user) {
  auto* reader = static_cast<MemoryReader*>(user);
  const sf_count_t available = static_cast<sf_count_t>(reader->bytes->size()) - reader->position;
  const sf_count_t got = std::min(count, available);
  std::memcpy(destination, reader->bytes->data() + reader->position, static_cast<std::size_t>(got));
  reader->position += got;
  return got;
}

sf_count_t VirtualWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t VirtualTell(void* user) { return static_cast<MemoryReader*>(user)->position; }

void BM_DecodeMusicLibsndfile(benchmark::State& state) {
  SF_VIRTUAL_IO io{VirtualLength, VirtualSeek, VirtualRead, VirtualWrite, VirtualTell};
  std::vector<int16_t> samples(Files().Music().size() * 2);
  sf_count_t total = 0;
  for (auto _ : state) {
    MemoryReader reader{&Files().Music()};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (file == nullptr) {
      state.SkipWithError("libsndfile does not open music.dat");
      return;
    }
    total = sf_readf_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    benchmark::DoNotOptimize(samples.data());
  }
  state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_DecodeMusicLibsndfile)->Unit(benchmark::kMicrosecond);

}  // namespace
