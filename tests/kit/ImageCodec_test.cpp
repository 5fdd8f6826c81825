/*
 * Decodes PNG and BMP images built in memory and compares the pixels with RGBA bytes written out
 * by hand. PNG inputs come from libpng's own writer, driven by a PngLayout, and so cover pixel
 * layouts such as palettes and 16-bit channels; BMP inputs are put together field by field from a
 * BmpSpec. The refusal tests start from an image in good order and change one thing, by rewriting
 * header fields or cutting bytes, and expect kKitErrImageFormat. The encoder is tested by sending
 * its output, in memory or through a file, back through Decode.
 */
#include "kit/ImageCodec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using image_codec::Decode;
using image_codec::RgbaImage;
using Bytes = std::vector<uint8_t>;

// --- PNG fixtures written with libpng directly, in any of its layouts ---

struct PngLayout {
  int width;
  int height;
  int colorType;
  // Bits per channel, or per index for a palette image.
  int bitDepth;
  Bytes rows;  // packed rows, top to bottom
  std::vector<png_color> palette = {};
  // Alpha of the first palette entries; it may be shorter than the palette, and the entries left
  // over are opaque.
  Bytes paletteAlpha = {};
  bool interlaced = false;
};

// libpng's write callback. It is called many times for one image, so each piece is appended to the
// Bytes that png_set_write_fn registered.
void AppendToBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

// Every libpng call that can fail while writing is made here, because an error jumps back to the
// setjmp and comes out as false. The function has no local with a destructor and leaves its
// parameters unchanged after setjmp, as the jump requires.
bool WriteLayout(png_structp png, png_infop info, const PngLayout* layout, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, layout->width, layout->height, layout->bitDepth, layout->colorType,
               layout->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette is set before its alpha values, and both before png_write_info, which writes them
  // out ahead of the pixels.
  if (!layout->palette.empty()) {
    png_set_PLTE(png, info, layout->palette.data(), static_cast<int>(layout->palette.size()));
  }
  if (!layout->paletteAlpha.empty()) {
    png_set_tRNS(png, info, layout->paletteAlpha.data(), static_cast<int>(layout->paletteAlpha.size()),
                 nullptr);
  }
  png_write_info(png, info);
  // Takes all rows at once, which lets libpng make the seven Adam7 passes itself when the layout
  // is interlaced.
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// Returns an empty vector when libpng reports an error.
Bytes MakePng(const PngLayout& layout) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToBytes, nullptr);
  // The row size follows from the data, so rows must hold exactly height rows of equal length: 768
  // bytes over 16 rows give 48.
  const std::size_t rowBytes = layout.rows.size() / layout.height;
  std::vector<png_bytep> rows;
  for (int y = 0; y < layout.height; ++y) {
    rows.push_back(const_cast<png_bytep>(layout.rows.data()) + y * rowBytes);
  }
  const bool written = WriteLayout(png, info, &layout, rows.data());
  // Reached after a failure too, since WriteLayout returns normally once it has caught the jump.
  png_destroy_write_struct(&png, &info);
  return written ? out : Bytes{};
}

// Rewrites the width and height in a PNG's header, with a valid checksum.
Bytes WithHeaderSize(Bytes png, uint32_t width, uint32_t height) {
  // PNG stores numbers with the high byte first: 300 becomes 0, 0, 1, 0x2C.
  auto put32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  // The signature takes 8 bytes and the chunk's length and type 4 each, so the header data begins
  // at 16 with the width, followed by the height.
  put32(16, width);
  put32(20, height);
  // The checksum covers the chunk type and its 13 data bytes, 17 bytes from offset 12, so it is
  // computed after both sizes are in place. With a stale one, an image could be refused for its
  // checksum and the size check would go untested.
  put32(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
  return png;
}

Bytes Rgba(std::initializer_list<uint8_t> values) { return Bytes(values); }

TEST(ImageCodecPng, EncodeThenDecodeKeepsEveryByte) {
  // Big enough for stored data to take several deflate blocks of 64 KB.
  RgbaImage image{300, 200, {}};
  // The pattern repeats every 1792 bytes, which gives deflate long matches; the 240,000 bytes have
  // to shrink below 60,000 for the check on the smallest form.
  for (int i = 0; i < 300 * 200 * 4; ++i) image.rgba.push_back(static_cast<uint8_t>(i * 11 / 7));
  const std::size_t pixelBytes = image.rgba.size();
  for (const auto deflate : {image_codec::PngDeflate::kSmallest, image_codec::PngDeflate::kStored}) {
    const Bytes png = image_codec::EncodePng(image, deflate);
    ASSERT_FALSE(png.empty());
    // Stored pixels take at least their own size; deflated ones far less.
    if (deflate == image_codec::PngDeflate::kStored) {
      EXPECT_GT(png.size(), pixelBytes);
    } else {
      EXPECT_LT(png.size(), pixelBytes / 4);
    }
    RgbaImage decoded;
    ASSERT_EQ(Decode(png, decoded), kKitOk);
    EXPECT_EQ(decoded.width, 300);
    EXPECT_EQ(decoded.height, 200);
    EXPECT_EQ(decoded.rgba, image.rgba);
  }
}

TEST(ImageCodecPng, WritePngFileWritesWhatDecodesBack) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("image_codec_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const RgbaImage image{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
  ASSERT_TRUE(image_codec::WritePngFile(folder / "frame.png", image));
  // The folder "missing" is never created, so the write has to report false.
  EXPECT_FALSE(image_codec::WritePngFile(folder / "missing" / "frame.png", image));

  std::ifstream in(folder / "frame.png", std::ios::binary);
  // The extra parentheses keep this from being parsed as the declaration of a function.
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // The file is already in memory, and removing the folder before the ASSERT means that an early
  // return does not leave it behind.
  std::filesystem::remove_all(folder);
  RgbaImage decoded;
  ASSERT_EQ(Decode(bytes, decoded), kKitOk);
  EXPECT_EQ(decoded.rgba, image.rgba);
}

TEST(ImageCodecPng, ADamagedByteOfThePixelDataIsRefused) {
  RgbaImage image{16, 16, {}};
  for (int i = 0; i < 16 * 16 * 4; ++i) image.rgba.push_back(static_cast<uint8_t>(i * 7));
  const Bytes png = image_codec::EncodePng(image);
  const auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1);
  ASSERT_NE(idat, png.end());
  // Each byte of the chunk's data in turn: the stored checksum no longer fits.
  const std::size_t start = static_cast<std::size_t>(idat - png.begin()) + 4;
  for (std::size_t at = start; at < start + 24; ++at) {
    // A new copy for each position, so exactly one bit differs from the good image every time.
    Bytes damaged = png;
    damaged[at] ^= 0x10;
    RgbaImage decoded;
    EXPECT_EQ(Decode(damaged, decoded), kKitErrImageFormat) << "byte " << at;
  }
}

TEST(ImageCodecPng, EncodeRefusesAnInconsistentImage) {
  // A 2 by 2 image needs 16 bytes and gets 15. In the next line the empty pixel data does fit 0 *
  // 1 * 4, so the zero width alone is the reason to refuse.
  EXPECT_TRUE(image_codec::EncodePng(RgbaImage{2, 2, Bytes(15)}).empty());
  EXPECT_TRUE(image_codec::EncodePng(RgbaImage{0, 1, {}}).empty());
}

TEST(ImageCodecPng, ExpandsEveryLayoutToRgba) {
  struct Case {
    const char* name;
    PngLayout layout;
    Bytes expected;
  };
  // Packed pixels start at the high bits: 0b00011000 holds the indices 0, 1, 2 and two bits of
  // padding, and index 2 has no alpha entry and so gets 255. Grey is stretched to the full range,
  // so the 4-bit value 3 becomes 3 * 17 = 0x33 and 15 becomes 0xFF. Of a 16-bit channel the first
  // byte remains: 0x1234 gives 0x12.
  const std::vector<Case> cases = {
      {"2-bit palette with tRNS shorter than the palette",
       {3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00011000}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 128}},
       Rgba({255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255})},
      {"1-bit grey", {3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}},
       Rgba({255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255})},
      {"4-bit grey", {2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x3F}},
       Rgba({0x33, 0x33, 0x33, 255, 0xFF, 0xFF, 0xFF, 255})},
      {"8-bit grey with alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x80, 0x40}},
       Rgba({0x80, 0x80, 0x80, 0x40})},
      {"16-bit RGB keeps the high bytes", {1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}},
       Rgba({0x12, 0xAB, 0xFF, 255})},
      {"16-bit RGBA", {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {1, 2, 3, 4, 5, 6, 0x7F, 0xFF}},
       Rgba({1, 3, 5, 0x7F})},
      {"8-bit RGB gets an opaque alpha", {2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}},
       Rgba({1, 2, 3, 255, 4, 5, 6, 255})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = MakePng(c.layout);
    ASSERT_FALSE(png.empty());
    RgbaImage image;
    ASSERT_EQ(Decode(png, image), kKitOk);
    EXPECT_EQ(image.width, c.layout.width);
    EXPECT_EQ(image.height, c.layout.height);
    EXPECT_EQ(image.rgba, c.expected);
  }
}

TEST(ImageCodecPng, RefusesBrokenImages) {
  // Varied pixels, so that the compressed data is long enough to cut.
  Bytes noise(16 * 16 * 3);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * i * 31 + i);
  const Bytes valid = MakePng({16, 16, PNG_COLOR_TYPE_RGB, 8, noise});
  // Signature, header chunk and the start of the data chunk take 41 bytes, so half of more than
  // 200 bytes ends inside the compressed pixels.
  ASSERT_GT(valid.size(), 200u);
  PngLayout interlaced{16, 16, PNG_COLOR_TYPE_RGB, 8, noise};
  interlaced.interlaced = true;

  struct Case {
    const char* name;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"zero width", WithHeaderSize(valid, 0, 4)},
      {"zero height", WithHeaderSize(valid, 4, 0)},
      {"wider than the limit", WithHeaderSize(valid, image_codec::kMaxDimension + 1, 4)},
      {"higher than the limit", WithHeaderSize(valid, 4, image_codec::kMaxDimension + 1)},
      {"interlaced", MakePng(interlaced)},
      {"truncated in the image data", Bytes(valid.begin(), valid.begin() + valid.size() / 2)},
      {"signature only", Bytes(valid.begin(), valid.begin() + 8)},
      {"empty", {}},
      {"neither PNG nor BMP", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a filled image to show that a failed Decode clears what the caller passed in.
    RgbaImage image{1, 1, Bytes(4)};
    EXPECT_EQ(Decode(c.bytes, image), kKitErrImageFormat);
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.rgba.empty());
  }
}

// --- BMP fixtures ---

struct BmpSpec {
  int32_t width;
  int32_t height;  // negative: top-down
  uint16_t bits;
  Bytes pixels;  // rows as stored, padded to four bytes
  std::vector<uint32_t> palette = {};  // 0x00RRGGBB
  // 0 is uncompressed, 1 run-length coding for 8-bit pixels, 3 bit fields with the masks below.
  uint32_t compression = 0;
  // Red, green and blue, written between the header and the palette.
  std::vector<uint32_t> masks = {};
  // 0 stands for the full palette of the bit depth.
  uint32_t colorsUsed = 0;
};

void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low byte first, so a palette entry 0x00112233 is stored as 33 22 11 00, the blue, green, red
// order of the format.
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes MakeBmp(const BmpSpec& layout) {
  // File header, info header, then masks and palette at 4 bytes an entry: three colours put the
  // pixels at 54 + 12 = 66.
  const uint32_t pixelOffset = 14 + 40 + 4 * static_cast<uint32_t>(layout.masks.size() + layout.palette.size());
  Bytes b = {'B', 'M'};
  Put32(b, pixelOffset + static_cast<uint32_t>(layout.pixels.size()));
  Put32(b, 0);
  Put32(b, pixelOffset);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(layout.width));
  // A negative height keeps its two's complement bits: -2 is stored as 0xFFFFFFFE.
  Put32(b, static_cast<uint32_t>(layout.height));
  Put16(b, 1);
  Put16(b, layout.bits);
  Put32(b, layout.compression);
  Put32(b, static_cast<uint32_t>(layout.pixels.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, layout.colorsUsed);
  Put32(b, 0);
  for (uint32_t mask : layout.masks) Put32(b, mask);
  for (uint32_t color : layout.palette) Put32(b, color);
  b.insert(b.end(), layout.pixels.begin(), layout.pixels.end());
  return b;
}

TEST(ImageCodecBmp, DecodesEachPixelLayout) {
  struct Case {
    const char* name;
    BmpSpec layout;
    Bytes expected;  // RGBA, top row first
  };
  // Stored rows run from the bottom up and are padded to 4 bytes, so in the 24-bit case 7, 8, 9
  // opens the second stored row and comes out as the first pixel, 9, 8, 7. With 4 bits the high
  // half comes first: 0x10, 0x20 are the indices 1, 0, 2. The 16-bit word 0x7C1F has red and blue
  // at 31 and green at 0, which gives 255, 0, 255.
  const std::vector<Case> cases = {
      {"24-bit bottom-up with padded rows",
       {2, 2, 24, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
       Rgba({9, 8, 7, 255, 12, 11, 10, 255, 3, 2, 1, 255, 6, 5, 4, 255})},
      {"8-bit palettized with a short palette",
       {3, 2, 8, {0, 1, 2, 0, 2, 2, 1, 0}, {0x112233, 0x445566, 0x778899}, 0, {}, 3},
       Rgba({0x77, 0x88, 0x99, 255, 0x77, 0x88, 0x99, 255, 0x44, 0x55, 0x66, 255,
             0x11, 0x22, 0x33, 255, 0x44, 0x55, 0x66, 255, 0x77, 0x88, 0x99, 255})},
      {"4-bit palettized", {3, 1, 4, {0x10, 0x20, 0, 0}, {0x000000, 0xFF0000, 0x00FF00}, 0, {}, 3},
       Rgba({255, 0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 255})},
      {"32-bit top-down ignores the fourth byte",
       {1, -2, 32, {1, 2, 3, 0, 4, 5, 6, 0x80}}, Rgba({3, 2, 1, 255, 6, 5, 4, 255})},
      {"16-bit 555", {1, 1, 16, {0x1F, 0x7C, 0, 0}}, Rgba({0xFF, 0x00, 0xFF, 255})},
      {"16-bit 565 by bit fields", {1, 1, 16, {0xE0, 0x07, 0, 0}, {}, 3, {0xF800, 0x07E0, 0x001F}},
       Rgba({0, 0xFF, 0, 255})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RgbaImage image;
    ASSERT_EQ(Decode(MakeBmp(c.layout), image), kKitOk);
    EXPECT_EQ(image.width, c.layout.width);
    EXPECT_EQ(image.height, std::abs(c.layout.height));
    EXPECT_EQ(image.rgba, c.expected);
  }
}

TEST(ImageCodecBmp, RefusesWhatPassesTheEndOrIsUnsupported) {
  const BmpSpec valid{3, 2, 8, {0, 1, 2, 0, 2, 2, 1, 0}, {0x112233, 0x445566, 0x778899}, 0, {}, 3};
  RgbaImage check;
  // Shows that the unpatched image decodes, so each refusal below is due to its one change.
  ASSERT_EQ(Decode(MakeBmp(valid), check), kKitOk);

  // Overwrites a little-endian header field: 10 is the pixel offset, 14 the header size, 18 the
  // width, 22 the height and 46 the number of colours.
  auto patched = [&](std::size_t offset, uint32_t value) {
    Bytes b = MakeBmp(valid);
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
  };
  Bytes truncated = MakeBmp(valid);
  // The byte dropped is only padding of the last row; a row has to be there in full all the same.
  truncated.pop_back();
  BmpSpec rle = valid;
  rle.compression = 1;
  BmpSpec oddMasks{1, 1, 16, {0, 0, 0, 0}, {}, 3, {0xF00, 0xF0, 0xF}};

  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The valid file is 66 + 8 = 74 bytes long. A palette of 200 colours would need 54 + 800 bytes
  // and so passes the end, while 257 is more than an 8-bit index can reach.
  const std::vector<Case> cases = {
      {"pixel offset past the end", patched(10, 0x10000)},
      {"palette count past the end", patched(46, 200)},
      {"palette count above 256", patched(46, 257)},
      {"header size past the end", patched(14, 0x7FFFFFF0)},
      {"header smaller than 40", patched(14, 12)},
      {"rows truncated", truncated},
      {"zero width", patched(18, 0)},
      {"zero height", patched(22, 0)},
      {"wider than the limit", patched(18, image_codec::kMaxDimension + 1)},
      {"run-length compression", MakeBmp(rle)},
      {"bit fields other than 555 or 565", MakeBmp(oddMasks)},
      {"file header only", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RgbaImage image;
    EXPECT_EQ(Decode(c.bytes, image), kKitErrImageFormat);
  }
}

}  // namespace
