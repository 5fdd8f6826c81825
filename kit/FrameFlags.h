#pragma once
#include <cstdint>

// The bits handed to each frame.
struct FrameFlags {
  static constexpr uint32_t kPreviousFrameLate = 1;
  static constexpr uint32_t kFirstAfterIdle = 2;
  static constexpr uint32_t kSurfacesRestored = 4;

  uint32_t bits = 0;
};
