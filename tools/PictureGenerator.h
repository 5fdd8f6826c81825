#pragma once
// Draws every picture of the game's graphics pack, at the sizes and with the
// alpha that the game reads, and packs them.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/ImageCodec.h"

namespace tools {

struct Picture {
  std::string path;  // in the pack: "/Data/ball.png"
  image_codec::RgbaImage image;
  bool compress = false;  // stored as one zlib stream in the pack
};

// Every picture, in the order of their paths. 0, or nonzero when a font file
// is missing.
int GeneratePictures(std::vector<Picture>& pictures);

// The "GDvf" pack of the pictures as PNG files; empty on failure.
std::vector<uint8_t> PackPictures(const std::vector<Picture>& pictures);

}  // namespace tools
