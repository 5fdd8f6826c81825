#pragma once
// A clip that keeps its file open and decodes two compressed blocks at a time
// while it plays (the music). Its voices share the loaded clip's file and
// format; each has its own read buffer, samples and read position.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "sound/AdpcmDecoder.h"
#include "sound/SoundClip.h"
#include "sound/WaveFile.h"

namespace sound {

class StreamedClip final : public SoundClip {
 public:
  StreamedClip() = default;
  ~StreamedClip() override;

  // 0 success (the file stays open at the data chunk), 1 failure. A file in
  // another format than ADPCM opens but no voice can play it.
  int Open(std::u16string_view name, uint32_t offset);

  ClipKind Kind() const override { return ClipKind::kStreamed; }
  int Refill() override;
  void CloseSource() override;
  int InitVoiceFrom(const SoundClip& clip) override;

  const AdpcmFormat& Format() const { return format_; }
  uint32_t DataSize() const { return wave_.dataSize; }

 private:
  // Reads and decodes the next two blocks: 0, 1 at the end of the data or on
  // a read or decoding failure, 2 when the bytes held no whole block.
  int RefillOnce();
  int DecodeAdpcmBlocks(std::span<const uint8_t> bytes);

  WaveFileInfo wave_;
  AdpcmFormat format_;
  bool isAdpcm_ = false;
  AdpcmChannelState channel_;
  uint32_t readPosition_ = 0;
  std::vector<uint8_t> readBuffer_;
  std::u16string path_;
  platform::File ownFile_;
  platform::File* file_ = nullptr;  // the loaded clip's, for a voice too
};

}  // namespace sound
