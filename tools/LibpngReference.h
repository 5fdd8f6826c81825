#pragma once
// libpng's own reading of an 8-bit RGB or RGBA PNG to RGBA rows, set up as the
// game's codec sets it up, and a sink that gathers a decoder's rows: the
// reference that the plain PNG reader is held to by its tests and its fuzzer.
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "kit/ImageCodec.h"

namespace tools {

class RgbaRows final : public image_codec::RowSink {
 public:
  KitResult Begin(int32_t width, int32_t height) override {
    width_ = width;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return kKitOk;
  }
  void Row(int32_t y, std::span<const uint8_t> row) override {
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * width_ * 4, row.data(), row.size());
  }
  std::vector<uint8_t> rgba;

 private:
  int32_t width_ = 0;
};

namespace libpng_reference {

struct Source {
  const std::vector<uint8_t>* bytes;
  std::size_t at;
};
inline void Read(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (count > source->bytes->size() - source->at) png_error(png, "short");
  std::memcpy(out, source->bytes->data() + source->at, count);
  source->at += count;
}
inline void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void Ignore(png_structp, png_const_charp) {}
// Holds nothing with a destructor, as libpng's errors leave through longjmp.
inline bool Rows(png_structp png, png_infop info, std::vector<uint8_t>* rgba) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) return false;
  rgba->assign(static_cast<std::size_t>(width) * height * 4, 0);
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, rgba->data() + static_cast<std::size_t>(y) * width * 4, nullptr);
  }
  return true;
}

}  // namespace libpng_reference

// False where libpng refuses the image or it is not 8-bit RGB or RGBA.
inline bool DecodeWithLibpng(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& rgba) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, libpng_reference::Fail,
                                           libpng_reference::Ignore);
  png_infop info = png_create_info_struct(png);
  libpng_reference::Source source{&bytes, 0};
  png_set_read_fn(png, &source, libpng_reference::Read);
  png_set_user_limits(png, image_codec::kMaxDimension, image_codec::kMaxDimension);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  const bool read = libpng_reference::Rows(png, info, &rgba);
  png_destroy_read_struct(&png, &info, nullptr);
  return read;
}

}  // namespace tools
