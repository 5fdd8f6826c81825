#pragma once
// The table figure seen from above as its rod turns: one model that gives the
// default figure masks, the figure shadows and, for the team sheets, which
// body part shows at each pixel and how it is lit, so that every team's
// sprites fit the shared masks.
#include <array>
#include <cstdint>
#include <vector>

// The sprite and shadow cells, the poses: as the game cuts and draws them.
#include "match/MatchRules.h"

namespace tools {

enum class FigurePart : uint8_t { kNone, kHair, kSkin, kShirt, kSleeve, kShorts, kSock, kShoe };

struct FigurePixel {
  float coverage = 0;  // 0..1, the silhouette's opacity
  FigurePart part = FigurePart::kNone;
  float light = 0;     // 0..1 diffuse light of the visible surface
};

// Pose 0..16 (8 upright). The left side's figures swing their feet towards the
// right-hand goal as the pose rises; `mirrored` gives the right side's figure,
// the exact mirror image of the left one's silhouette.
std::vector<FigurePixel> DrawFigure(int pose, bool mirrored);  // 97 x 31, rows top to bottom

// Shadow opacity 0..1 on the felt, 111 x 51, the sprite's (0, 0) at (12, 7).
std::vector<float> DrawFigureShadow(int pose, bool mirrored);

// The height of the rods above the felt in pixels, and the shift of a point's
// shadow per pixel of height (the light comes from the upper right), shared with
// the rods' and the ball's shadows.
inline constexpr float kRodHeight = 47.0f;
inline constexpr float kShadowShiftX = -0.12f;
inline constexpr float kShadowShiftY = 0.15f;

}  // namespace tools
