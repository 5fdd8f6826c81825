/*
 * Turns PNG and BMP bytes into rows of 8-bit RGBA, and pixels back into PNG. DecodeRows picks the
 * decoder by signature; the decoder checks the header, calls Begin on the sink once with the size,
 * then hands it one converted row at a time with its index. Decode is the same path with a sink
 * that fills an RgbaImage. Rows may come bottom first and decoding may fail partway, so a sink
 * must place rows by index and treat its content as incomplete until kKitOk comes back. In the
 * other direction SurfaceToRgba feeds EncodePng, which WritePngFile uses.
 */
#include "kit/ImageCodec.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <fstream>

#include "kit/KitSurface.h"
#include "kit/PlainPngReader.h"

namespace image_codec {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> prefix) {
  // The size test comes first, so input shorter than the prefix is a mismatch and memcmp never
  // reads past its end.
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// --- PNG reading ---

struct PngSource {
  // Borrowed from the caller's span, which has to outlive the decode.
  const uint8_t* data;
  std::size_t size;
  // Bytes already handed to libpng; never more than size, which ReadFromSource relies on.
  std::size_t offset;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // Compared with what remains rather than as offset + count, which could wrap for a huge count.
  // png_error does not return, so the copy below runs only when enough bytes are left.
  if (count > source->size - source->offset) png_error(png, "truncated");
  std::memcpy(out, source->data + source->offset, count);
  source->offset += count;
}

// Errors jump back quietly; outside data is refused, not reported.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// A warning is dropped and decoding goes on; only errors end it.
void OnPngWarning(png_structp, png_const_charp) {}

// Owns libpng's two read structs. It lives in DecodePng, a frame above the functions that call
// setjmp, so an error that jumps back into one of those still lets this destructor run. Copying is
// barred because two handles would destroy the same structs.
class PngReadHandle {
 public:
  PngReadHandle() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  // Also runs after a half-finished construction: libpng accepts a null png struct, and the info
  // pointer is passed only when there is one.
  ~PngReadHandle() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
  PngReadHandle(const PngReadHandle&) = delete;
  PngReadHandle& operator=(const PngReadHandle&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }
  bool Valid() const { return png_ != nullptr && info_ != nullptr; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// Width and height are the file's own; the other fields describe the rows after the transforms,
// which is what DecodePng has to verify.
struct PngLayout {
  png_uint_32 width;
  png_uint_32 height;
  std::size_t rowBytes;
  int channels;
  int bitDepth;
};

// Reads the header and sets the transforms to 8-bit RGBA. Holds nothing with
// a destructor, as libpng's errors leave through longjmp.
bool ReadPngHeader(png_structp png, png_infop info, PngLayout* layout) {
  // An error in a libpng call below returns here a second time with a nonzero value, which becomes
  // false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  // Interlaced rows arrive in several passes over the picture, while ReadPngRows makes a single
  // pass, so such files are refused.
  if (interlace != PNG_INTERLACE_NONE) return false;

  const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // Each source form ends as four 8-bit channels. A 4-bit grey without transparency, for example,
  // is unpacked and scaled to 8 bits, tripled to RGB, then given a 0xFF filler as its alpha.
  png_set_strip_16(png);
  png_set_packing(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTransparency) png_set_tRNS_to_alpha(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  // The filler is only for pictures with no alpha of either kind; an alpha channel or a tRNS chunk
  // already supplies the fourth channel.
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency) {
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  // Applies the transforms to info. Without this call the row size, channels and depth read below
  // would still describe the stored format.
  png_read_update_info(png, info);

  layout->width = width;
  layout->height = height;
  layout->rowBytes = png_get_rowbytes(png, info);
  layout->channels = png_get_channels(png, info);
  layout->bitDepth = png_get_bit_depth(png, info);
  return true;
}

// Reads the rows into one row buffer and hands each to the sink.
bool ReadPngRows(png_structp png, uint8_t* row, int32_t width, int32_t height, RowSink* sink) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Equals the size of the buffer, since DecodePng has already checked the layout's row size
  // against width * 4.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  for (int32_t y = 0; y < height; ++y) {
    png_read_row(png, row, nullptr);
    sink->Row(y, std::span<const uint8_t>(row, rowBytes));
  }
  return true;
}

KitResult DecodePng(std::span<const uint8_t> bytes, RowSink& sink) {
  // Tried first. When it returns false, libpng starts again from the first byte.
  if (ReadPlainPng(bytes, sink)) return kKitOk;
  PngReadHandle handle;
  if (!handle.Valid()) return kKitErrOutOfMemory;
  PngSource source{bytes.data(), bytes.size(), 0};
  png_set_read_fn(handle.png(), &source, ReadFromSource);
  // Makes libpng itself refuse oversized pictures while it reads the header.
  png_set_user_limits(handle.png(), kMaxDimension, kMaxDimension);
  // Every chunk's CRC is checked over its stored bytes, so a damaged image is
  // still refused; zlib's own checksum of the inflated bytes adds nothing to
  // that and cost a sixth of each decode.
  png_set_option(handle.png(), PNG_IGNORE_ADLER32, PNG_OPTION_ON);

  PngLayout layout{};
  if (!ReadPngHeader(handle.png(), handle.info(), &layout)) return kKitErrImageFormat;
  // Guards the row buffer: rows are passed on as width * 4 bytes, so any other layout would be
  // misread or overrun.
  if (layout.width == 0 || layout.height == 0 || layout.width > kMaxDimension ||
      layout.height > kMaxDimension || layout.channels != 4 || layout.bitDepth != 8 ||
      layout.rowBytes != static_cast<std::size_t>(layout.width) * 4) {
    return kKitErrImageFormat;
  }
  const auto width = static_cast<int32_t>(layout.width);
  const auto height = static_cast<int32_t>(layout.height);
  if (const KitResult result = sink.Begin(width, height); result != kKitOk) return result;

  // Allocated here and not in ReadPngRows, where a jump out of libpng would skip the vector's
  // destructor.
  std::vector<uint8_t> row(layout.rowBytes);
  if (!ReadPngRows(handle.png(), row.data(), width, height, &sink)) return kKitErrImageFormat;
  return kKitOk;
}

// --- BMP reading ---

constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::size_t kBmpInfoHeaderSize = 40;
// The colour masks follow the 40-byte header, and longer headers keep them at this same place, so
// one offset serves both.
constexpr std::size_t kBmpMasksOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize;
constexpr uint32_t kBmpRgb = 0;
constexpr uint32_t kBmpBitFields = 3;

// Neither reader checks bounds; callers make sure the bytes exist first.
uint16_t ReadLe16(std::span<const uint8_t> bytes, std::size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}
uint32_t ReadLe32(std::span<const uint8_t> bytes, std::size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<uint32_t>(bytes[offset + 2]) << 16) |
         (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// A 5- or 6-bit field widened to 8 bits.
constexpr uint8_t Widen5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
// The top bits are repeated in the low ones so that both ends of the range map exactly: 63 gives
// 252 | 3 = 255 and 0 stays 0. Widen5 does the same, with 31 giving 255 and 16 giving 128 | 4 =
// 132.
constexpr uint8_t Widen6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

enum class BmpPixels { kIndexed, k555, k565, k24, k32 };

using Palette = std::array<std::array<uint8_t, 4>, 256>;

// Converts one stored row to width RGBA pixels. The caller guarantees that in holds a whole row
// and out has width * 4 bytes. Alpha is 0xFF in every form.
void ConvertBmpRow(const uint8_t* in, int32_t width, BmpPixels kind, int bits,
                   const Palette& palette, uint8_t* out) {
  switch (kind) {
    case BmpPixels::kIndexed: {
      const int perByte = 8 / bits;
      const unsigned indexMask = (1u << bits) - 1;
      for (int32_t x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits. With 4 bits, pixel 2 is in byte 1 with
        // shift 8 - 4 * 1 = 4, and pixel 3 in the same byte with shift 0.
        const unsigned shift = 8 - bits * (x % perByte + 1);
        const unsigned index = (in[x / perByte] >> shift) & indexMask;
        std::memcpy(out + x * 4, palette[index].data(), 4);
      }
      break;
    }
    case BmpPixels::k555:
    case BmpPixels::k565:
      for (int32_t x = 0; x < width; ++x, out += 4) {
        const uint32_t v = in[x * 2] | (in[x * 2 + 1] << 8);
        if (kind == BmpPixels::k565) {
          out[0] = Widen5(v >> 11);
          out[1] = Widen6((v >> 5) & 0x3F);
        } else {
          // The mask drops the unused top bit of a 555 pixel; a 565 pixel has no spare bit, so its
          // red needs none.
          out[0] = Widen5((v >> 10) & 0x1F);
          out[1] = Widen5((v >> 5) & 0x1F);
        }
        out[2] = Widen5(v & 0x1F);
        out[3] = 0xFF;
      }
      break;
    case BmpPixels::k24:
    case BmpPixels::k32: {
      const int step = kind == BmpPixels::k24 ? 3 : 4;
      for (int32_t x = 0; x < width; ++x, in += step, out += 4) {
        // BMP stores blue first, so the outer two are swapped. The fourth byte of a 32-bit pixel
        // is skipped, not taken as alpha.
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 0xFF;
      }
      break;
    }
  }
}

// Everything that can be wrong with the file is checked before Begin, so a refused BMP never
// reaches the sink and, once Begin succeeds, no row can fail.
KitResult DecodeBmp(std::span<const uint8_t> bytes, RowSink& sink) {
  if (bytes.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize) return kKitErrImageFormat;
  const uint32_t pixelOffset = ReadLe32(bytes, 10);
  const uint32_t headerSize = ReadLe32(bytes, 14);
  const auto width = static_cast<int32_t>(ReadLe32(bytes, 18));
  const auto rawHeight = static_cast<int32_t>(ReadLe32(bytes, 22));
  const int bits = ReadLe16(bytes, 28);
  const uint32_t compression = ReadLe32(bytes, 30);
  const uint32_t colorsUsed = ReadLe32(bytes, 46);
  // Besides refusing the older short headers, this keeps the palette's offset within the file, so
  // the subtraction in the palette check cannot wrap.
  if (headerSize < kBmpInfoHeaderSize || headerSize > bytes.size() - kBmpFileHeaderSize) {
    return kKitErrImageFormat;
  }
  // The lower bound is tested before the height is negated, so the most negative 32-bit value
  // never gets that far.
  if (width <= 0 || width > kMaxDimension || rawHeight == 0 || rawHeight > kMaxDimension ||
      rawHeight < -kMaxDimension) {
    return kKitErrImageFormat;
  }
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;

  BmpPixels kind{};
  Palette palette{};
  // Entries the file does not supply stay opaque black, which is what a pixel with an index beyond
  // the stored colours becomes.
  for (auto& entry : palette) entry[3] = 0xFF;
  if (bits == 1 || bits == 4 || bits == 8) {
    if (compression != kBmpRgb) return kKitErrImageFormat;
    kind = BmpPixels::kIndexed;
    const uint32_t capacity = 1u << bits;
    // Zero colours used means the full table, 16 entries for 4 bits.
    const uint32_t count = colorsUsed != 0 ? colorsUsed : capacity;
    const std::size_t paletteOffset = kBmpFileHeaderSize + headerSize;
    // The capacity test comes first and limits count to 256, so count * 4 cannot overflow.
    if (count > capacity || count * 4u > bytes.size() - paletteOffset) return kKitErrImageFormat;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* bgr = bytes.data() + paletteOffset + i * 4;
      palette[i] = {bgr[2], bgr[1], bgr[0], 0xFF};
    }
  } else if (bits == 16 && compression == kBmpRgb) {
    kind = BmpPixels::k555;
  } else if (bits == 16 && compression == kBmpBitFields) {
    if (bytes.size() < kBmpMasksOffset + 12) return kKitErrImageFormat;
    const uint32_t red = ReadLe32(bytes, kBmpMasksOffset);
    const uint32_t green = ReadLe32(bytes, kBmpMasksOffset + 4);
    const uint32_t blue = ReadLe32(bytes, kBmpMasksOffset + 8);
    // Only these two layouts have a converter; any other set of masks is refused.
    if (red == 0xF800 && green == 0x07E0 && blue == 0x001F) {
      kind = BmpPixels::k565;
    } else if (red == 0x7C00 && green == 0x03E0 && blue == 0x001F) {
      kind = BmpPixels::k555;
    } else {
      return kKitErrImageFormat;
    }
  } else if ((bits == 24 || bits == 32) && compression == kBmpRgb) {
    kind = bits == 24 ? BmpPixels::k24 : BmpPixels::k32;
  } else {
    return kKitErrImageFormat;
  }

  // Rows are padded to four bytes.
  const uint64_t rowSize = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  // The offset is checked first so that the subtraction cannot wrap.
  if (pixelOffset > bytes.size() ||
      rowSize * static_cast<uint64_t>(height) > bytes.size() - pixelOffset) {
    return kKitErrImageFormat;
  }
  if (const KitResult result = sink.Begin(width, height); result != kKitOk) return result;

  std::vector<uint8_t> row(static_cast<std::size_t>(width) * 4);
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* in = bytes.data() + pixelOffset + r * rowSize;
    ConvertBmpRow(in, width, kind, bits, palette, row.data());
    // A positive height means the file starts with the bottom row: with height 3, stored row 0 is
    // handed over as y = 2.
    sink.Row(topDown ? r : height - 1 - r, row);
  }
  return kKitOk;
}

// Collects rows into a caller's image, which must outlive the sink.
class RgbaImageSink final : public RowSink {
 public:
  explicit RgbaImageSink(RgbaImage& image) : image_(image) {}
  KitResult Begin(int32_t width, int32_t height) override {
    image_.width = width;
    image_.height = height;
    image_.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return kKitOk;
  }
  void Row(int32_t y, std::span<const uint8_t> rgba) override {
    // The row's own size serves as the stride, so each row must be exactly width * 4 bytes; the
    // order of rows does not matter.
    std::memcpy(image_.rgba.data() + static_cast<std::size_t>(y) * rgba.size(), rgba.data(),
                rgba.size());
  }

 private:
  RgbaImage& image_;
};

// --- PNG writing ---

void WriteToVector(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}
// The vector has nothing to flush, but passing null would make libpng install its default flush,
// which takes the io pointer for a FILE.
void FlushNothing(png_structp) {}

// The writing counterpart of PngReadHandle, with the same ownership and the same tolerance of a
// failed construction.
class PngWriteHandle {
 public:
  PngWriteHandle() {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngWriteHandle() { png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr); }
  PngWriteHandle(const PngWriteHandle&) = delete;
  PngWriteHandle& operator=(const PngWriteHandle&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }
  bool Valid() const { return png_ != nullptr && info_ != nullptr; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// Holds nothing with a destructor, as libpng's errors leave through longjmp.
bool WritePngImage(png_structp png, png_infop info, const RgbaImage* image, PngDeflate deflate) {
  // Errors raised while writing land here; EncodePng then discards the bytes gathered so far.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
               static_cast<png_uint_32>(image->height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Unfiltered rows: the drawn pictures compress as well without filters, and
  // reading them back skips libpng's per-byte unfiltering, most of a decode.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  if (deflate == PngDeflate::kStored) png_set_compression_level(png, Z_NO_COMPRESSION);
  png_write_info(png, info);
  const std::size_t rowBytes = static_cast<std::size_t>(image->width) * 4;
  for (int32_t y = 0; y < image->height; ++y) {
    png_write_row(png, image->rgba.data() + static_cast<std::size_t>(y) * rowBytes);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

// Looks only at the first 24 bytes: signature, the start of an IHDR chunk of length 13, and both
// sides within 1 to kMaxDimension. True does not promise that the rest decodes.
bool HasPngHeader(std::span<const uint8_t> bytes) {
  // Signature, chunk length, chunk type, width, height.
  constexpr std::size_t kHeaderBytes = 24;
  constexpr std::array<uint8_t, 8> kIhdrStart = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (bytes.size() < kHeaderBytes || !StartsWith(bytes, kPngSignature) ||
      !StartsWith(bytes.subspan(kPngSignature.size()), kIhdrStart)) {
    return false;
  }
  // PNG numbers are big-endian: 00 00 02 80 is 2 * 256 + 128 = 640.
  const auto bigEndian = [&](std::size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
  };
  const auto inRange = [](uint32_t side) { return side >= 1 && side <= static_cast<uint32_t>(kMaxDimension); };
  return inRange(bigEndian(16)) && inRange(bigEndian(20));
}

KitResult DecodeRows(std::span<const uint8_t> bytes, RowSink& sink) {
  static constexpr std::array<uint8_t, 2> kBmpSignature = {'B', 'M'};
  if (StartsWith(bytes, kPngSignature)) return DecodePng(bytes, sink);
  if (StartsWith(bytes, kBmpSignature)) return DecodeBmp(bytes, sink);
  return kKitErrImageFormat;
}

KitResult Decode(std::span<const uint8_t> bytes, RgbaImage& image) {
  RgbaImageSink sink(image);
  const KitResult result = DecodeRows(bytes, sink);
  // A decode can fail after some rows are stored, so the partial picture is dropped and the caller
  // gets an empty image.
  if (result != kKitOk) image = RgbaImage{};
  return result;
}

std::vector<uint8_t> EncodePng(const RgbaImage& image, PngDeflate deflate) {
  // Row pointers are computed from width and height alone, so the buffer must match them exactly.
  // An empty result is the sign of failure.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return {};
  }
  std::vector<uint8_t> bytes;
  PngWriteHandle handle;
  if (!handle.Valid()) return {};
  png_set_write_fn(handle.png(), &bytes, WriteToVector, FlushNothing);
  if (!WritePngImage(handle.png(), handle.info(), &image, deflate)) return {};
  return bytes;
}

bool WritePngFile(const std::filesystem::path& path, const RgbaImage& image) {
  // Encoded before the file is opened, so a picture that cannot be encoded leaves an existing file
  // untouched.
  const std::vector<uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

RgbaImage SurfaceToRgba(const KitSurface& surface) {
  RgbaImage image;
  if (!surface.HasPixels()) return image;
  image.width = surface.GetWidth();
  image.height = surface.GetHeight();
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  uint8_t* out = image.rgba.data();
  // Writes one pixel and moves on, so calls must come in row order and number exactly width *
  // height. Red is the lowest byte of the colour value.
  const auto put = [&out](uint16_t pixel) {
    const uint32_t color = ColorRefFromRgb565(pixel);
    out[0] = static_cast<uint8_t>(color);
    out[1] = static_cast<uint8_t>(color >> 8);
    out[2] = static_cast<uint8_t>(color >> 16);
    out[3] = 0xFF;
    out += 4;
  };
  if (surface.IsAlphaMask()) {
    // A mask holds its greys a byte a pixel; each reads as its RGB565 grey.
    for (int32_t y = 0; y < image.height; ++y) {
      for (int32_t x = 0; x < image.width; ++x) put(surface.PixelAt(x, y));
    }
  } else {
    for (const uint16_t pixel : surface.Pixels()) put(pixel);
  }
  return image;
}

}  // namespace image_codec
