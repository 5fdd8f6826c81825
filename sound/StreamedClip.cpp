#include "sound/StreamedClip.h"

#include <algorithm>

#include "sound/SoundFilePath.h"

namespace sound {

StreamedClip::~StreamedClip() { CloseSource(); }

int StreamedClip::Open(std::u16string_view name, uint32_t offset) {
  CloseSource();
  path_ = MakeSoundFilePath(name);
  if (path_.empty() || !ownFile_.Open(path_, platform::File::Mode::kRead)) return 1;
  if (ReadWaveHeader(ownFile_, offset, wave_) != 0) {
    ownFile_.Close();
    return 1;
  }
  // A file that says it is ADPCM must be well-formed ADPCM to load at all.
  isAdpcm_ = ReadAdpcmFormat(wave_, format_) == 0;
  if (wave_.head.formatTag == kAdpcmFormatTag && !isAdpcm_) {
    ownFile_.Close();
    return 1;
  }
  sampleRate_ = static_cast<int32_t>(wave_.head.samplesPerSecond);
  file_ = &ownFile_;
  ownsSource_ = true;
  return 0;
}

int StreamedClip::InitVoiceFrom(const SoundClip& clip) {
  const auto& loaded = static_cast<const StreamedClip&>(clip);
  wave_ = loaded.wave_;
  format_ = loaded.format_;
  isAdpcm_ = loaded.isAdpcm_;
  channel_ = loaded.channel_;
  readPosition_ = 0;
  path_ = loaded.path_;
  file_ = loaded.file_;
  if (!isAdpcm_) return 1;
  readBuffer_.resize(2u * format_.head.blockAlign);
  ownSamples_.resize(2u * format_.samplesPerBlock);
  // Position = length = 0: the first mixing step refills.
  UseOwnSamples(0);
  return SoundClip::InitVoiceFrom(clip);
}

int StreamedClip::Refill() {
  // Twice at most: a partial block at the end of the data, then the wrap to
  // the first block. Data with no whole block at all ends the voice.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int result = RefillOnce();
    if (result != 2) return result;
  }
  return 1;
}

int StreamedClip::RefillOnce() {
  if (Loop() && readPosition_ >= wave_.dataSize) readPosition_ = 0;
  if (readPosition_ >= wave_.dataSize || file_ == nullptr || readBuffer_.empty()) return 1;
  // The file is shared with the other voices: always seek first.
  if (!file_->Seek(wave_.dataStart + readPosition_)) return 1;
  std::size_t count = file_->Read(readBuffer_);
  if (count == 0) return 1;
  count = std::min<std::size_t>(count, wave_.dataSize - readPosition_);
  if (format_.head.bitsPerSample != 4) return 1;
  if (DecodeAdpcmBlocks(std::span(readBuffer_).first(count)) != 0) return 1;
  readPosition_ += static_cast<uint32_t>(count);
  return length_ == 0 ? 2 : 0;
}

int StreamedClip::DecodeAdpcmBlocks(std::span<const uint8_t> bytes) {
  const int samples = sound::DecodeAdpcmBlocks(bytes, format_.head.blockAlign, format_.samplesPerBlock,
                                               format_.coefficients, ownSamples_, channel_);
  if (samples < 0) return 1;
  UseOwnSamples(samples);
  return 0;
}

void StreamedClip::CloseSource() {
  if (ownsSource_) {
    ownFile_.Close();
    file_ = nullptr;
  } else {
    readBuffer_.clear();
    readBuffer_.shrink_to_fit();
  }
}

}  // namespace sound
