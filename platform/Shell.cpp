/*
 * Answers memory requests from one atomic flag that starts as not refused; the size asked for is
 * ignored.
 */
#include "platform/Shell.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> g_memoryRefused{false};

}  // namespace

bool RequestProgramMemory(uint64_t /*bytes*/) { return !g_memoryRefused.load(); }

void SetProgramMemoryRefused(bool refused) { g_memoryRefused.store(refused); }

}  // namespace platform
