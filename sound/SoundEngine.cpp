/*
 * Keeps the caller's ids beside the mixer's slots: ids_[slot] is the id of the clip in that slot,
 * or kNoId for none. A call by id finds its slot with a linear search and passes it to the mixer
 * layer. LoadClip is the one place that enters an id, and UnloadClip clears it again.
 */
#include "sound/SoundEngine.h"

#include <utility>

namespace sound {

SoundEngine::SoundEngine(std::unique_ptr<platform::AudioOutput> output) : SoundMixer(std::move(output)) {
  ids_.fill(kNoId);
}

SoundEngine::~SoundEngine() { Close(); }

bool SoundEngine::Open(int rateIndex, int sixteenBit) {
  // Slots and ids go together, so no id is left naming a freed slot.
  UnloadAllClips();
  return OpenOutput(rateIndex, sixteenBit, 0, kVoiceCount);
}

void SoundEngine::Close() {
  // The mixer's Close returns at once when no output is open, so clips loaded without one are
  // released by UnloadAllClips; otherwise that call only resets the ids.
  SoundMixer::Close();
  UnloadAllClips();
}

int SoundEngine::LoadClip(std::u16string_view fileName, uint32_t offset, int id, bool inMemory) {
  if (id == kNoId) return kNoId;
  if (FindClipSlot(id) >= 0) return id;
  const int slot = inMemory ? LoadMemoryClip(fileName, offset) : LoadStreamedClip(fileName, offset);
  if (slot < 0) return kNoId;
  ids_[slot] = id;
  return id;
}

int SoundEngine::PlayClip(int id) {
  const int slot = FindClipSlot(id);
  return slot < 0 ? -1 : StartVoice(slot);
}

void SoundEngine::SetClipVolume(int id, uint32_t volume) { SetSlotVolume(FindClipSlot(id), volume); }

void SoundEngine::SetClipLoop(int id, int loop) { SetSlotLoop(FindClipSlot(id), loop); }

void SoundEngine::UnloadClip(int id) {
  const int slot = FindClipSlot(id);
  if (slot < 0) return;
  ReleaseSlot(slot);
  ids_[slot] = kNoId;
}

void SoundEngine::UnloadAllClips() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (ids_[slot] != kNoId) UnloadClip(ids_[slot]);
  }
}

int SoundEngine::FindClipSlot(int id) const {
  if (id == kNoId) return -1;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (ids_[slot] == id) return slot;
  }
  return -1;
}

}  // namespace sound
