// Decodes arbitrary bytes as an image, as pictures from packs and content
// files are decoded; starts from PNG and BMP seeds. Also checks the plain PNG
// reader against libpng on the bytes with their chunk checksums made right.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kit/ImageCodec.h"
#include "kit/KitSurface.h"
#include "kit/PlainPngReader.h"
#include "tools/LibpngReference.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes with every chunk's CRC made right, so that mutations reach the
// pixel data of the plain reader instead of ending at a checksum.
Bytes WithChunkCrcsRight(const uint8_t* data, std::size_t size) {
  Bytes fixed(data, data + size);
  for (std::size_t at = 8; at + 12 <= fixed.size();) {
    const uint32_t length = static_cast<uint32_t>(fixed[at]) << 24 | static_cast<uint32_t>(fixed[at + 1]) << 16 |
                            static_cast<uint32_t>(fixed[at + 2]) << 8 | fixed[at + 3];
    if (length > fixed.size() - at - 12) break;
    const auto crc = static_cast<uint32_t>(crc32(0, fixed.data() + at + 4, length + 4));
    for (int i = 0; i < 4; ++i) fixed[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + static_cast<std::size_t>(length);
  }
  return fixed;
}

// What the plain reader takes, libpng must read to the same pixels.
void CompareWithLibpng(const uint8_t* data, std::size_t size) {
  const Bytes bytes = WithChunkCrcsRight(data, size);
  tools::RgbaRows plain;
  if (!image_codec::ReadPlainPng(bytes, plain)) return;
  Bytes expected;
  if (!tools::DecodeWithLibpng(bytes, expected) || expected != plain.rgba) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  image_codec::RgbaImage image;
  const KitResult decoded = image_codec::Decode(bytes, image);

  KitDevice device;
  KitSurface surface(&device);
  for (const uint32_t option : {surface_option::kNone, surface_option::kAlphaMask}) {
    const KitResult loaded = surface.CreateFromMemory(option, bytes);
    // Both paths share one decoder, so they must agree.
    if (size != 0 && (loaded == kKitOk) != (decoded == kKitOk)) __builtin_trap();
    if (loaded == kKitOk && (surface.GetWidth() != image.width || surface.GetHeight() != image.height)) {
      __builtin_trap();
    }
  }
  CompareWithLibpng(data, size);
  return 0;
}
