#pragma once
// The common PNG, read without libpng's row-by-row inflating: 8-bit RGB or
// RGBA, not interlaced, nothing but IHDR, IDAT and IEND, every checksum
// right. libpng inflates one row per call, and rows shorter than zlib's fast
// loop wants (257 bytes) go through its slow one; here the image is inflated
// in strips of many rows. Anything else is left to libpng, so that every
// image decodes to exactly what libpng gives, and fails where it fails.
#include <span>

#include "kit/ImageCodec.h"

namespace image_codec {

// True when the image was read whole into the sink. False for an image this
// reader does not take, or one that turned out damaged: the sink may then
// have begun and taken rows, and the caller decodes the image anew.
bool ReadPlainPng(std::span<const uint8_t> bytes, RowSink& sink);

}  // namespace image_codec
