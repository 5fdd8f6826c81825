#pragma once
// The game's default effects, synthesised: 16-bit mono samples at 22050 Hz.
#include <cstdint>
#include <vector>

#include "sound/SoundId.h"

namespace tools {

// By the game's sound id: the end of a period (a long whistle), a goal (a
// cheer), a figure striking the ball (a short crack), a list step (a tick), a
// click, the referee's signal (a short whistle). Empty for the music.
std::vector<int16_t> SynthesiseEffect(sound::SoundId id);

}  // namespace tools
