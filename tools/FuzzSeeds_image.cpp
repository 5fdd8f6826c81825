/*
 * Writes small PNG and BMP files that differ in colour type, bit depth, palette and row order. The
 * plain RGBA picture goes through the image codec; the other PNGs are described by a RawPng and
 * passed to libpng, and the BMPs are assembled byte by byte. An encoder that fails returns no
 * bytes, and WriteFile turns that into a failed result.
 */
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "kit/ImageCodec.h"
#include "tools/FuzzSeeds.h"

namespace tools {
namespace {

using Bytes = std::vector<uint8_t>;

// A PNG's header values with its samples already packed. The rows must have equal length, each
// padded to a whole byte, as EncodeRawPng finds the row length by dividing by the height.
struct RawPng {
  int width;
  int height;
  int colorType;
  int bitDepth;
  Bytes rows;  // packed rows, top to bottom
  std::vector<png_color> palette = {};
  Bytes paletteAlpha = {};
};

// libpng's write callback: the I/O pointer is the vector that EncodeRawPng registered, and each
// piece of output is appended to it.
void AppendBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

// Holds nothing with a destructor, as libpng's errors leave through longjmp.
bool WriteRawPng(png_structp png, png_infop info, const RawPng* image, png_bytepp rows) {
  // An error in a libpng call below jumps back here with a nonzero value, which ends the function
  // with false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, image->width, image->height, image->bitDepth, image->colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency must be set before png_write_info, which writes their chunks ahead of
  // the image data.
  if (!image->palette.empty()) {
    png_set_PLTE(png, info, image->palette.data(), static_cast<int>(image->palette.size()));
  }
  if (!image->paletteAlpha.empty()) {
    png_set_tRNS(png, info, image->paletteAlpha.data(),
                 static_cast<int>(image->paletteAlpha.size()), nullptr);
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

Bytes EncodeRawPng(const RawPng& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  Bytes out;
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  std::vector<png_bytep> rows;
  // For the 5-pixel grey image this is 6 / 2 = 3 bytes: 20 bits rounded up to whole bytes.
  const std::size_t rowBytes = image.rows.size() / image.height;
  for (int y = 0; y < image.height; ++y) {
    rows.push_back(const_cast<png_bytep>(image.rows.data()) + y * rowBytes);
  }
  const bool written = info != nullptr && WriteRawPng(png, info, &image, rows.data());
  // Runs after success and failure alike, as WriteRawPng returns normally even when libpng
  // reported an error.
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  return written ? out : Bytes{};
}

// Low byte first, as BMP stores its numbers: 40 becomes 28 00 in hexadecimal.
void Put16(Bytes& b, uint32_t v) {
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An uncompressed BMP; a negative height stores the rows top-down. The
// palette holds 0x00RRGGBB colours.
Bytes EncodeBmp(int32_t width, int32_t height, uint16_t bits, const std::vector<uint32_t>& palette) {
  // BMP rows are padded to a multiple of four bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 =
  // 12 bytes, not 9.
  const uint32_t rowSize = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
  const uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
  // File header, info header, then four bytes a colour; three colours put the pixels at 66.
  const uint32_t pixelOffset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
  Bytes b = {'B', 'M'};
  Put32(b, pixelOffset + rowSize * rows);
  Put32(b, 0);
  Put32(b, pixelOffset);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(width));
  // The cast keeps the sign in two's complement, so -3 is stored as FD FF FF FF.
  Put32(b, static_cast<uint32_t>(height));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, 0);
  Put32(b, rowSize * rows);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, static_cast<uint32_t>(palette.size()));
  Put32(b, 0);
  for (uint32_t color : palette) Put32(b, color);
  // Padding bytes get the pattern too. With a palette the modulo keeps each index within it.
  for (uint32_t i = 0; i < rowSize * rows; ++i) {
    b.push_back(palette.empty() ? static_cast<uint8_t>(i * 37) : static_cast<uint8_t>(i % palette.size()));
  }
  return b;
}

bool WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

}  // namespace

bool WriteImageSeeds(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder / "image", error);

  image_codec::RgbaImage rgba{4, 3, {}};
  for (int i = 0; i < 4 * 3 * 4; ++i) rgba.rgba.push_back(static_cast<uint8_t>(i * 21));
  // Two bits a pixel: 0x1B holds the indices 0, 1, 2, 3 and 0xE4 the reverse. The alpha list
  // covers the first two colours; PNG treats the rest as opaque.
  const RawPng palette{4, 2, PNG_COLOR_TYPE_PALETTE, 2, {0x1B, 0xE4},
                       {{255, 0, 255}, {0, 128, 0}, {20, 40, 60}, {250, 250, 250}}, {0, 128}};
  // Five 4-bit samples fill two and a half bytes, so the low half of each row's third byte is
  // padding.
  const RawPng grey{5, 2, PNG_COLOR_TYPE_GRAY, 4, {0x01, 0x23, 0x40, 0xFE, 0xDC, 0xB0}};
  const RawPng deep{2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 16, Bytes(2 * 2 * 8, 0x9A)};

  const std::vector<std::pair<std::filesystem::path, Bytes>> files = {
      {folder / "image" / "rgba.png", image_codec::EncodePng(rgba)},
      {folder / "image" / "palette_trns.png", EncodeRawPng(palette)},
      {folder / "image" / "grey4.png", EncodeRawPng(grey)},
      {folder / "image" / "rgba16.png", EncodeRawPng(deep)},
      {folder / "image" / "rgb24.bmp", EncodeBmp(3, 2, 24, {})},
      {folder / "image" / "palette8.bmp", EncodeBmp(5, 3, 8, {0x000000, 0xFF00FF, 0x00FF00})},
      {folder / "image" / "top_down32.bmp", EncodeBmp(2, -3, 32, {})},
  };
  bool written = true;
  // WriteFile stands before the && so that one failure doesn't keep the later files from being
  // written.
  for (const auto& [path, bytes] : files) written = WriteFile(path, bytes) && written;
  return written;
}

}  // namespace tools
