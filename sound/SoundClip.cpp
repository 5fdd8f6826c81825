/*
 * Copies a loaded clip's settings into a voice, so later changes to the clip leave voices already
 * started alone.
 */
#include "sound/SoundClip.h"

namespace sound {

int SoundClip::InitVoiceFrom(const SoundClip& clip) {
  sampleRate_ = clip.sampleRate_;
  eightBitSamples_ = clip.eightBitSamples_;
  paused_ = clip.paused_;
  stopped_ = clip.stopped_;
  loop_.store(clip.Loop());
  volume_.store(clip.Volume());
  ownsSource_ = false;
  source_ = &clip;
  return 0;
}

}  // namespace sound
