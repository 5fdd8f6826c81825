#pragma once
// The numbers of the match that its rules, its scene, the application's input
// and the picture generator must agree on, and the live values the options
// give: each is written here once.
#include <array>
#include <cstdint>
#include <optional>

// Figure poses 0..16; a kick and a shot settle upright.
inline constexpr int32_t kPoseCount = 17;
inline constexpr int32_t kMaxPose = kPoseCount - 1;
inline constexpr int32_t kUprightPose = 8;

// Frames of the READY countdown before play (re)starts.
inline constexpr int32_t kReadyFrames = 30;

// The table on the screen: its top-left corner and size. Match coordinates
// are relative to the corner.
inline constexpr int32_t kTableOriginX = 14;
inline constexpr int32_t kTableOriginY = 90;
inline constexpr int32_t kTableWidth = 614;
inline constexpr int32_t kTableHeight = 384;

// A team's rod set moves 0..kRodSetMax; the goalie stands at the rod set, the
// pairs of rods 2 and 3 this far above and below it.
inline constexpr int32_t kRodSetMax = 340;
inline constexpr int32_t kDefenceHalfSpacing = 86;
inline constexpr int32_t kAttackHalfSpacing = 63;
// Rod x of the goalie, rod 2 and rod 3 of each side, in table pixels.
inline constexpr std::array<int32_t, 3> kLeftRodX{1, 205, 409};
inline constexpr std::array<int32_t, 3> kRightRodX{510, 306, 102};
// A figure at position 0 stands this far down the table.
inline constexpr int32_t kFigureTop = 7;

// A figure sprite, cut from the top-left of a sheet cell (one row of cells
// per pose), and its shadow, placed at the sprite's (x - 12, y - 7).
inline constexpr int32_t kFigureWidth = 97;
inline constexpr int32_t kFigureHeight = 31;
inline constexpr int32_t kFigureCellWidth = 98;
inline constexpr int32_t kFigureCellHeight = 32;
inline constexpr int32_t kShadowWidth = 111;
inline constexpr int32_t kShadowHeight = 51;
inline constexpr int32_t kShadowOffsetX = 12;
inline constexpr int32_t kShadowOffsetY = 7;

// The lengths of a match and of its half.
struct MatchLength {
  int32_t matchMinutes = 0;
  int32_t matchSeconds = 0;
  int32_t halfMinutes = 0;
  int32_t halfSeconds = 0;
};

// The lengths of the match-length options 0..2; none for any other value.
constexpr std::optional<MatchLength> MatchLengthOf(int32_t option) {
  switch (option) {
    case 0:
      return MatchLength{5, 0, 2, 30};
    case 1:
      return MatchLength{10, 0, 5, 0};
    case 2:
      return MatchLength{20, 0, 10, 0};
    default:
      return std::nullopt;
  }
}

// The live control divisors of the speed options (steps 0..15 give 48..3
// and 16..1); any step is taken.
constexpr int32_t RotationDivisorOf(int32_t step) { return 48 - 3 * step; }
constexpr int32_t MovementDivisorOf(int32_t step) { return 16 - step; }
