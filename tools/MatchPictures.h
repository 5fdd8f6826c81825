#pragma once
// The match screen's fixed pictures (sizes beside each drawing).
#include "kit/ImageCodec.h"

namespace tools::match_pictures {

image_codec::RgbaImage Ball();
image_codec::RgbaImage Goal();
image_codec::RgbaImage GoalShadow();
image_codec::RgbaImage LinesShadow();
image_codec::RgbaImage Scoreboard();
image_codec::RgbaImage StadiumSide(bool left);
image_codec::RgbaImage StadiumBottom();
image_codec::RgbaImage HandleTop();
image_codec::RgbaImage HandleBottom();
image_codec::RgbaImage FigureMasks();       // PL_ALPHA
image_codec::RgbaImage FigureShadowMasks();  // players_shadow
image_codec::RgbaImage ShadowColour();       // players_shadow_bl
// 0, or nonzero when a font file is missing.
int Loading(image_codec::RgbaImage& picture);

}  // namespace tools::match_pictures
