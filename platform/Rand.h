#pragma once
// The C run-time's random generator of the handheld: one stream for the whole
// program, seeded by Srand, values 0..0x7FFF. A fixed seed repeats a run.
namespace platform {

constexpr int kRandMax = 0x7FFF;
void Srand(unsigned int seed);
int Rand();

}  // namespace platform
