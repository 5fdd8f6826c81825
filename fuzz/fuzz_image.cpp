// Decodes arbitrary bytes as an image, as pictures from packs and content
// files are decoded; starts from PNG and BMP seeds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "kit/ImageCodec.h"
#include "kit/KitSurface.h"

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
  return 0;
}
