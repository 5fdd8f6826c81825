#pragma once
// The one sound object the game talks to: clips are named by ids of the
// caller's choosing (the game's effects 1 to 6, its music 8), loaded from sound
// files at a byte offset, played on 16 voices, with clip, voice and master
// volumes 0..64. Every operation is called on the UI thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/AudioOutput.h"
#include "sound/SoundMixer.h"

namespace sound {

class SoundEngine : private SoundMixer {
 public:
  static constexpr int kVoiceCount = 16;
  static constexpr int kNoId = -1;
  using SoundMixer::kSlotCount;

  // The output is the one Open opens: SDL's device for the desktop, the null
  // or the capture output headless and in tests.
  explicit SoundEngine(std::unique_ptr<platform::AudioOutput> output);
  ~SoundEngine();

  // Rate index 0 11025 Hz, 1 22050 Hz, 2 44100 Hz; 16-bit flag 1 for 16-bit
  // samples. Unloads every clip, then opens the output; true on success.
  bool Open(int rateIndex, int sixteenBit);
  // Stops the mixer, closes the output and unloads every clip.
  void Close();
  using SoundMixer::IsOpen;

  using SoundMixer::SetMasterVolume;
  // An index outside 0..15 is ignored.
  using SoundMixer::SetVoiceVolume;

  // Loads the clip under the id (in memory, or streamed from the open file
  // while it plays): the id, or -1. An id in use already keeps its clip, and
  // the call returns the id without loading anything.
  int LoadClip(std::u16string_view fileName, uint32_t offset, int id, bool inMemory);
  // The voice 0..15 now playing the clip, or -1 (not loaded, not open, every
  // voice busy).
  int PlayClip(int id);
  // Settings of the loaded clip, copied by each voice as it starts; an id not
  // loaded is ignored.
  void SetClipVolume(int id, uint32_t volume);
  void SetClipLoop(int id, int loop);
  // Stops the clip's voices, deletes the clip and frees the id.
  void UnloadClip(int id);
  void UnloadAllClips();
  // The clip slot that holds the id, or -1.
  int FindClipSlot(int id) const;

  // For inspection.
  const SoundMixer& Mixer() const { return *this; }

 private:
  std::array<int, kSlotCount> ids_;
};

}  // namespace sound
