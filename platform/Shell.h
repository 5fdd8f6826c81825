#pragma once
// What the handheld's shell offered the program at start-up.
#include <cstdint>

namespace platform {

// Asks for that much program memory. Here it always succeeds, unless a test
// made the shell refuse.
bool RequestProgramMemory(uint64_t bytes);
void SetProgramMemoryRefused(bool refused);

}  // namespace platform
