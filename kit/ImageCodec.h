#pragma once
// Image decoding (PNG through libpng, BMP) into 8-bit RGBA rows, and PNG
// encoding, which the headless backend and the data tools share.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "kit/KitResult.h"

class KitSurface;

namespace image_codec {

// The eight bytes every PNG file begins with.
inline constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Width and height above this are refused (outside input).
constexpr int32_t kMaxDimension = 8192;

struct RgbaImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// True when the bytes begin as a PNG does: the signature, then an IHDR chunk
// of 13 bytes whose width and height are 1..kMaxDimension. Decodes nothing.
bool HasPngHeader(std::span<const uint8_t> bytes);

// Decodes a PNG or BMP image. 0, or kKitErrImageFormat for data the decoders
// reject (zero-size and interlaced PNGs among them).
KitResult Decode(std::span<const uint8_t> bytes, RgbaImage& image);

// Takes a decoded image row by row, so that a caller can convert each row at
// once instead of holding the whole RGBA picture.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // Called with the size before any row; a nonzero result stops the decode.
  // A decode that starts over calls it again, and the rows before count for
  // nothing.
  virtual KitResult Begin(int32_t width, int32_t height) = 0;
  // One row of width * 4 bytes of RGBA. Rows may come bottom-up (BMP).
  virtual void Row(int32_t y, std::span<const uint8_t> rgba) = 0;
};

// Decode, handing each row to the sink; the same results.
KitResult DecodeRows(std::span<const uint8_t> bytes, RowSink& sink);

// How the pixel data is deflated: as small as zlib makes it, or in stored
// blocks, a file about the size of the pixels that inflates at the speed of
// a copy (for pictures read at every start).
enum class PngDeflate { kSmallest, kStored };

// PNG bytes of an RGBA image (8 bits per channel); empty on failure.
std::vector<uint8_t> EncodePng(const RgbaImage& image, PngDeflate deflate = PngDeflate::kSmallest);
bool WritePngFile(const std::filesystem::path& path, const RgbaImage& image);

// A surface's pixels widened to RGBA (alpha 255), as GetPixel reports them.
RgbaImage SurfaceToRgba(const KitSurface& surface);

}  // namespace image_codec
