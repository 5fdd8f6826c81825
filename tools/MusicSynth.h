#pragma once
// The game's default music: a tune of 16 bars over a chord progression, with
// bass, soft chords, a melody and a light beat, 16-bit mono at 22050 Hz.
#include <cstdint>
#include <vector>

namespace tools {

// Samples per beat: 64 beats make exactly 704 ADPCM blocks of 1012 samples,
// so the encoded tune ends on a block's end.
inline constexpr int kMusicBeatSamples = 11132;
inline constexpr int kMusicBeats = 64;

// The whole tune (about 32 seconds). Every note's tail that runs past the end
// sounds at the start instead, so the tune loops without a seam.
std::vector<int16_t> SynthesiseMusic();

}  // namespace tools
