// The plain reader against libpng itself: the same pixels for every image it
// takes, and every other image left to libpng.
#include "kit/PlainPngReader.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "tools/LibpngReference.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The recipe from which Encode makes one PNG file. The size, filters and level together decide
// which paths of the reader the file reaches.
struct Picture {
  int width;
  int height;
  int colourType;  // PNG_COLOR_TYPE_RGB or PNG_COLOR_TYPE_RGB_ALPHA
  int filters;     // PNG_FILTER_* bits the writer may choose from
  int level;       // zlib level
};

// Write callback for libpng: the io pointer is the Bytes that Encode registered, and each piece is
// added at its end.
void Append(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

// Pixels that make every filter worth choosing somewhere: flat runs,
// gradients and noise.
Bytes Pixels(const Picture& p) {
  // Types other than RGB get four bytes a pixel. The grey picture's rows are thus longer than
  // needed, and libpng reads just the start of each.
  const int channels = p.colourType == PNG_COLOR_TYPE_RGB ? 3 : 4;
  Bytes rows(static_cast<std::size_t>(p.width) * p.height * channels);
  uint32_t noise = 12345;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      for (int c = 0; c < channels; ++c) {
        // A fixed seed and unsigned wraparound give the same picture on every run. The generator
        // steps for every sample, including those that end up flat or in a gradient.
        noise = noise * 1103515245u + 12345u;
        uint8_t value = 0;
        switch ((x / 7 + y / 5) % 3) {
          case 0: value = static_cast<uint8_t>(c * 60); break;
          case 1: value = static_cast<uint8_t>(x * 3 + y * 5 + c * 17); break;
          default: value = static_cast<uint8_t>(noise >> 24); break;
        }
        rows[(static_cast<std::size_t>(y) * p.width + x) * channels + c] = value;
      }
    }
  }
  return rows;
}

bool WriteRows(png_structp png, png_infop info, const Picture* p, Bytes* rows) {
  // An error inside libpng jumps back to this point. The buffers belong to Encode and come in as
  // pointers, so the jump skips no destructors and Encode can still free the libpng structures.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, p->width, p->height, 8, p->colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, p->filters);
  png_set_compression_level(png, p->level);
  png_write_info(png, info);
  const std::size_t rowBytes = rows->size() / p->height;
  for (int y = 0; y < p->height; ++y) png_write_row(png, rows->data() + y * rowBytes);
  png_write_end(png, nullptr);
  return true;
}

Bytes Encode(const Picture& p) {
  Bytes out;
  Bytes rows = Pixels(p);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, nullptr);
  const bool written = WriteRows(png, info, &p, &rows);
  png_destroy_write_struct(&png, &info);
  // Empty output marks a failed write, so callers can tell it from a file.
  return written ? out : Bytes{};
}

TEST(PlainPngReader, GivesLibpngsPixelsForEveryFilterSizeAndWindow) {
  // The sizes are chosen for the reader's limits: 640 x 48 unpacks to about 120 KB, well over
  // deflate's 32 KB window, and 9000 / 4 = 2250 pixels make rows of 9000 bytes.
  const Picture pictures[] = {
      {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_NONE, 6},
      {3, 2, PNG_COLOR_TYPE_RGB, PNG_ALL_FILTERS, 9},
      {97, 31, PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_SUB, 6},
      {97, 31, PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_UP, 6},
      {97, 31, PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_AVG, 6},
      {97, 31, PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_PAETH, 6},
      {97, 31, PNG_COLOR_TYPE_RGB, PNG_ALL_FILTERS, 1},
      {640, 48, PNG_COLOR_TYPE_RGB_ALPHA, PNG_ALL_FILTERS, 6},  // many strips, a whole window
      {9000 / 4, 3, PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_NONE, 0},  // rows longer than a strip, stored blocks
      {20, 400, PNG_COLOR_TYPE_RGB, PNG_ALL_FILTERS, 9},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(testing::Message() << p.width << "x" << p.height << " type " << p.colourType << " filters "
                                    << p.filters << " level " << p.level);
    const Bytes png = Encode(p);
    ASSERT_FALSE(png.empty());
    Bytes expected;
    ASSERT_TRUE(tools::DecodeWithLibpng(png, expected));
    tools::RgbaRows sink;
    ASSERT_TRUE(image_codec::ReadPlainPng(png, sink)) << "a plain image the reader takes";
    EXPECT_EQ(sink.rgba, expected);
  }
}

// Damage anywhere makes the reader decline; what the codec then reports is
// libpng's verdict.
TEST(PlainPngReader, DeclinesWhatIsNotPlainOrNotWhole) {
  const Bytes png = Encode({40, 30, PNG_COLOR_TYPE_RGB_ALPHA, PNG_ALL_FILTERS, 6});
  tools::RgbaRows sink;
  // Nothing at all, the 8-byte signature alone, the signature plus the 25-byte header chunk, half
  // the file, and a cut one byte before the 12-byte end chunk.
  for (std::size_t cut : {std::size_t{0}, std::size_t{8}, std::size_t{33}, png.size() / 2, png.size() - 13}) {
    EXPECT_FALSE(image_codec::ReadPlainPng(Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(cut)), sink))
        << "cut at " << cut;
  }
  // Flips one bit in every seventh byte between the signature and the end chunk, so lengths, chunk
  // names, data and checksums can all be hit.
  for (std::size_t at = 8; at + 12 < png.size(); at += 7) {
    Bytes damaged = png;
    damaged[at] ^= 0x04;
    EXPECT_FALSE(image_codec::ReadPlainPng(damaged, sink)) << "byte " << at;
  }
  // A grey image, and one with a chunk before its data.
  const Picture others[] = {{8, 8, PNG_COLOR_TYPE_GRAY, PNG_FILTER_NONE, 6}};
  for (const Picture& p : others) EXPECT_FALSE(image_codec::ReadPlainPng(Encode(p), sink));
  Bytes withGamma = png;
  // Length, name and four data bytes, followed by four bytes of room for the checksum.
  const uint8_t gama[] = {0, 0, 0, 4, 'g', 'A', 'M', 'A', 0, 0, 0xB1, 0x8F, 0, 0, 0, 0};
  Bytes chunk(std::begin(gama), std::end(gama));
  // A PNG checksum covers the name and the data but not the length, hence 8 bytes from offset 4;
  // it is stored with the high byte first.
  const uint32_t crc = static_cast<uint32_t>(crc32(0, chunk.data() + 4, 8));
  for (int i = 0; i < 4; ++i) chunk[12 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  // Offset 33 is just behind the header chunk (8 + 25 bytes), so the new chunk comes before the
  // image data.
  withGamma.insert(withGamma.begin() + 33, chunk.begin(), chunk.end());
  EXPECT_FALSE(image_codec::ReadPlainPng(withGamma, sink));
  Bytes expected;
  ASSERT_TRUE(tools::DecodeWithLibpng(withGamma, expected));
  image_codec::RgbaImage decoded;
  // The extra chunk is valid, so Decode must still succeed and give the same pixels as libpng
  // called directly.
  ASSERT_EQ(image_codec::Decode(withGamma, decoded), kKitOk) << "libpng takes what the reader declines";
  EXPECT_EQ(decoded.rgba, expected);
}

}  // namespace
