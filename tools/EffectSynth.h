#pragma once
// The game's default effects, synthesised: 16-bit mono samples at 22050 Hz.
#include <cstdint>
#include <vector>

namespace tools {

// By the game's sound id: 1 the end of a period (a long whistle), 2 a goal (a
// cheer), 3 a figure striking the ball (a short crack), 4 a list step (a tick),
// 5 a click, 6 the referee's signal (a short whistle). Empty for another id.
std::vector<int16_t> SynthesiseEffect(int id);

}  // namespace tools
