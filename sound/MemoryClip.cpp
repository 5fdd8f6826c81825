/*
 * Decodes a compressed sound file once, in Load, so that mixing only reads memory. DecodeAllAdpcm
 * fills ownSamples_ and points the clip at it; InitVoiceFrom hands the same pointer to a voice
 * without copying. The loaded clip must therefore outlive the voices that play it and must not be
 * loaded again meanwhile.
 */
#include "sound/MemoryClip.h"

#include <limits>
#include <vector>

#include "platform/Files.h"
#include "sound/SoundFilePath.h"

namespace sound {

MemoryClip::~MemoryClip() { CloseSource(); }

int MemoryClip::Load(std::u16string_view name, uint32_t offset) {
  CloseSource();
  path_ = MakeSoundFilePath(name);
  platform::File file;
  if (path_.empty() || !file.Open(path_, platform::File::Mode::kRead)) return 1;
  if (ReadWaveHeader(file, offset, wave_) != 0 || ReadAdpcmFormat(wave_, format_) != 0) return 1;
  // Counts whole blocks only: 1300 bytes in blocks of 512 with 1012 samples each give 2 blocks, so
  // 2024 samples.
  const uint64_t samples =
      uint64_t{wave_.dataSize / format_.head.blockAlign} * format_.samplesPerBlock;
  if (samples * 2 > std::numeric_limits<uint32_t>::max()) return 1;

  std::vector<uint8_t> data(wave_.dataSize);
  if (file.Read(data) != data.size()) return 1;
  ownSamples_.resize(samples);
  if (DecodeAllAdpcm(data) != 0) return 1;
  sampleRate_ = static_cast<int32_t>(wave_.head.samplesPerSecond);
  ownsSource_ = true;
  return 0;
}

int MemoryClip::DecodeAllAdpcm(std::span<const uint8_t> data) {
  const int samples = DecodeAdpcmBlocks(data, format_.head.blockAlign, format_.samplesPerBlock,
                                        format_.coefficients, ownSamples_, channel_);
  if (samples < 0) {
    ownSamples_.clear();
    UseOwnSamples(0);
    return 1;
  }
  UseOwnSamples(samples);
  return 0;
}

int MemoryClip::Refill() {
  // A clip without a whole block has nothing to loop over.
  if (!Loop() || length_ == 0) return 1;
  // The samples are all still in memory, so looping is just a rewind.
  position_ = 0;
  return 0;
}

int MemoryClip::InitVoiceFrom(const SoundClip& clip) {
  const auto& loaded = static_cast<const MemoryClip&>(clip);
  ownSamples_.clear();
  ownSamples_.shrink_to_fit();
  UseSharedSamples(loaded.pcm_, loaded.length_);
  return SoundClip::InitVoiceFrom(clip);
}

}  // namespace sound
