#pragma once
// One picture for reviewing the set by eye: every picture on a checkerboard
// (so that its alpha shows) with its name and size beneath.
#include <vector>

#include "kit/ImageCodec.h"
#include "tools/PictureGenerator.h"

namespace tools {

// 0, or nonzero when the label font is missing.
int MakeContactSheet(const std::vector<Picture>& pictures, image_codec::RgbaImage& sheet);

}  // namespace tools
