#pragma once
// A picture as the lists keep it: [0] the colour surface, [1] its alpha mask
// (null where the picture has none). Both belong to the GraphicsPack.
#include <array>

#include "kit/KitSurface.h"

using ImagePair = std::array<KitSurface*, 2>;
