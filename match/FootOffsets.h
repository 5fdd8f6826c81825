#pragma once
// Where a figure's foot (the circle that strikes the ball) stands relative to
// its rod x and figure y, by table side (0 left, 1 right) and pose 0..16. On
// the left a rising pose moves the foot toward the right-hand goal, on the
// right toward the left-hand goal.
#include <array>
#include <cstdint>

#include "match/MatchRules.h"

inline constexpr std::array<std::array<int32_t, kPoseCount>, 2> FootOffsetXTable = {{
    {11, 12, 15, 19, 23, 29, 35, 42, 48, 55, 62, 69, 74, 79, 82, 84, 88},
    {88, 84, 82, 79, 74, 69, 62, 55, 48, 42, 35, 29, 23, 19, 15, 12, 11},
}};

inline constexpr std::array<std::array<int32_t, kPoseCount>, 2> FootOffsetYTable = {{
    {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
    {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
}};

// The ball image's corner to its collision centre, in pixels, and the radii.
inline constexpr int32_t kBallCentreDX = 33;
inline constexpr int32_t kBallCentreDY = 23;
inline constexpr int32_t kBallRadius = 15;
inline constexpr int32_t kFootRadius = 10;
