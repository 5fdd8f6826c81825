#pragma once
// A 64-bit hash of a frame's pixels, so that a backend can tell a frame it
// has shown from a new one without keeping a copy of it. Each 16 bytes are
// one 128-bit multiply, folded into one of two lanes: the frame is read once,
// at memory speed.
#include <cstdint>
#include <span>

uint64_t HashFrame(std::span<const uint16_t> pixels);
