#pragma once
// A clip decoded whole to 16-bit samples when it is loaded (the effects); its
// voices share the samples.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sound/AdpcmDecoder.h"
#include "sound/SoundClip.h"
#include "sound/WaveFile.h"

namespace sound {

class MemoryClip final : public SoundClip {
 public:
  MemoryClip() = default;
  ~MemoryClip() override;

  // 0 success, 1 bad file or format, 3 out of memory. The file is closed
  // afterwards either way.
  int Load(std::u16string_view name, uint32_t offset);

  ClipKind Kind() const override { return ClipKind::kMemory; }
  int Refill() override;
  void CloseSource() override {}
  int InitVoiceFrom(const SoundClip& clip) override;

  const AdpcmFormat& Format() const { return format_; }

 private:
  int DecodeAllAdpcm(std::span<const uint8_t> data);

  WaveFileInfo wave_;
  AdpcmFormat format_;
  AdpcmChannelState channel_;
  std::u16string path_;
};

}  // namespace sound
