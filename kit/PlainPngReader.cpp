#include "kit/PlainPngReader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/Crc32.h"

namespace image_codec {
namespace {

constexpr std::size_t kSignatureSize = kPngSignature.size();
// Raw bytes (filter byte and row) inflated in one call, at least one row.
constexpr std::size_t kStripBytes = 32 * 1024;
// The largest window a zlib stream can ask for: 2^15 bytes.
constexpr int kMaxWindowBits = 15;

uint32_t ReadBe32(const uint8_t* at) {
  return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
         (static_cast<uint32_t>(at[2]) << 8) | static_cast<uint32_t>(at[3]);
}

struct Chunk {
  uint32_t type = 0;
  std::span<const uint8_t> data;
};

constexpr uint32_t ChunkType(const char (&name)[5]) {
  return (static_cast<uint32_t>(name[0]) << 24) | (static_cast<uint32_t>(name[1]) << 16) |
         (static_cast<uint32_t>(name[2]) << 8) | static_cast<uint32_t>(name[3]);
}
constexpr uint32_t kIhdr = ChunkType("IHDR");
constexpr uint32_t kIdat = ChunkType("IDAT");

// The chunks in order, each checked against its CRC.
class ChunkReader {
 public:
  explicit ChunkReader(std::span<const uint8_t> bytes) : bytes_(bytes), at_(kSignatureSize) {}

  // False at the end of the bytes or at a chunk that is cut short or damaged.
  bool Next(Chunk& chunk) {
    if (at_ > bytes_.size() || bytes_.size() - at_ < 12) return false;
    const uint32_t length = ReadBe32(bytes_.data() + at_);
    if (length > bytes_.size() - at_ - 12) return false;
    const uint8_t* typeAndData = bytes_.data() + at_ + 4;
    const uint32_t stored = ReadBe32(typeAndData + 4 + length);
    if (Crc32(0, std::span<const uint8_t>(typeAndData, length + 4)) != stored) return false;
    chunk.type = ReadBe32(typeAndData);
    chunk.data = std::span<const uint8_t>(typeAndData + 4, length);
    at_ += 12 + static_cast<std::size_t>(length);
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t at_;
};

struct Header {
  int32_t width = 0;
  int32_t height = 0;
  int channels = 0;  // 3 (RGB) or 4 (RGBA)
};

bool ReadHeader(const Chunk& chunk, Header& header) {
  if (chunk.type != kIhdr || chunk.data.size() != 13) return false;
  const uint8_t* d = chunk.data.data();
  const uint32_t width = ReadBe32(d);
  const uint32_t height = ReadBe32(d + 4);
  const uint8_t bitDepth = d[8];
  const uint8_t colourType = d[9];
  // Compression, filter method and interlace all 0.
  if (width == 0 || height == 0 || width > static_cast<uint32_t>(kMaxDimension) ||
      height > static_cast<uint32_t>(kMaxDimension) || bitDepth != 8 || (colourType != 2 && colourType != 6) ||
      d[10] != 0 || d[11] != 0 || d[12] != 0) {
    return false;
  }
  header.width = static_cast<int32_t>(width);
  header.height = static_cast<int32_t>(height);
  header.channels = colourType == 6 ? 4 : 3;
  return true;
}

uint8_t Paeth(uint8_t left, uint8_t up, uint8_t upLeft) {
  const int p = left + up - upLeft;
  const int toLeft = std::abs(p - left);
  const int toUp = std::abs(p - up);
  const int toUpLeft = std::abs(p - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes a row's filter in place; previous is the unfiltered row above (zeros
// above the first). False for a filter type PNG does not have.
bool Unfilter(uint8_t filter, uint8_t* row, const uint8_t* previous, std::size_t size, int bpp) {
  const auto step = static_cast<std::size_t>(bpp);
  switch (filter) {
    case 0: return true;
    case 1:
      for (std::size_t i = step; i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - step]);
      return true;
    case 2:
      for (std::size_t i = 0; i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < size; ++i) {
        const unsigned left = i >= step ? row[i - step] : 0;
        row[i] = static_cast<uint8_t>(row[i] + ((left + previous[i]) >> 1));
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < size; ++i) {
        const uint8_t left = i >= step ? row[i - step] : 0;
        const uint8_t upLeft = i >= step ? previous[i - step] : 0;
        row[i] = static_cast<uint8_t>(row[i] + Paeth(left, previous[i], upLeft));
      }
      return true;
    default: return false;
  }
}

class Inflater {
 public:
  ~Inflater() {
    if (open_) inflateEnd(&stream_);
  }
  bool Open(int windowBits) {
    open_ = inflateInit2(&stream_, -windowBits) == Z_OK;
    return open_;
  }
  z_stream& Stream() { return stream_; }

 private:
  z_stream stream_{};
  bool open_ = false;
};

}  // namespace

bool ReadPlainPng(std::span<const uint8_t> bytes, RowSink& sink) {
  if (bytes.size() < kSignatureSize || !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
    return false;
  }
  ChunkReader chunks(bytes);
  Chunk chunk;
  Header header;
  if (!chunks.Next(chunk) || !ReadHeader(chunk, header)) return false;
  // The image data must follow at once: any other chunk is left to libpng.
  if (!chunks.Next(chunk) || chunk.type != kIdat) return false;

  // The zlib header, read here so that the stream is inflated raw: with no
  // Adler-32 of its own, which libpng is told to skip too.
  std::array<uint8_t, 2> zlibHeader{};
  std::size_t headerHave = 0;
  while (headerHave < 2) {
    const std::size_t take = std::min(chunk.data.size(), 2 - headerHave);
    std::memcpy(zlibHeader.data() + headerHave, chunk.data.data(), take);
    headerHave += take;
    chunk.data = chunk.data.subspan(take);
    if (headerHave < 2 && (!chunks.Next(chunk) || chunk.type != kIdat)) return false;
  }
  const int method = zlibHeader[0] & 0x0F;
  const int windowBits = (zlibHeader[0] >> 4) + 8;
  const bool presetDictionary = (zlibHeader[1] & 0x20) != 0;
  if (method != 8 || windowBits > kMaxWindowBits || presetDictionary || (zlibHeader[0] * 256 + zlibHeader[1]) % 31 != 0) {
    return false;
  }

  const auto bpp = header.channels;
  const std::size_t rowBytes = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(bpp);
  const std::size_t rawRow = rowBytes + 1;
  const std::size_t rawTotal = rawRow * static_cast<std::size_t>(header.height);
  // A window smaller than the largest lets libpng, which inflates a row at a
  // time, refuse a distance that a whole strip would still reach; the two
  // agree while the whole image fits in the window.
  if (windowBits < kMaxWindowBits && rawTotal > (std::size_t{1} << windowBits)) return false;

  Inflater inflater;
  if (!inflater.Open(windowBits)) return false;
  z_stream& stream = inflater.Stream();
  // The next image data into the stream; false when the IDAT chunks end.
  const auto feed = [&] {
    while (chunk.data.empty()) {
      if (!chunks.Next(chunk) || chunk.type != kIdat) return false;
    }
    stream.next_in = const_cast<Bytef*>(chunk.data.data());
    stream.avail_in = static_cast<uInt>(chunk.data.size());
    chunk.data = {};
    return true;
  };

  const std::size_t stripRows = std::max<std::size_t>(1, kStripBytes / rawRow);
  std::vector<uint8_t> strip(stripRows * rawRow);
  std::vector<uint8_t> previous(rowBytes, 0);
  std::vector<uint8_t> rgba(header.channels == 4 ? 0 : static_cast<std::size_t>(header.width) * 4);
  if (sink.Begin(header.width, header.height) != kKitOk) return false;

  bool streamEnded = false;
  int32_t y = 0;
  while (y < header.height) {
    const std::size_t rows = std::min<std::size_t>(stripRows, static_cast<std::size_t>(header.height - y));
    stream.next_out = strip.data();
    stream.avail_out = static_cast<uInt>(rows * rawRow);
    while (stream.avail_out > 0) {
      if (streamEnded) return false;  // the stream ended before the image
      if (stream.avail_in == 0 && !feed()) return false;
      const int result = inflate(&stream, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        streamEnded = true;
      } else if (result != Z_OK) {
        return false;
      }
    }
    for (std::size_t r = 0; r < rows; ++r, ++y) {
      uint8_t* raw = strip.data() + r * rawRow;
      uint8_t* row = raw + 1;
      const uint8_t* above = r == 0 ? previous.data() : row - rawRow;
      if (!Unfilter(raw[0], row, above, rowBytes, bpp)) return false;
      if (header.channels == 4) {
        sink.Row(y, std::span<const uint8_t>(row, rowBytes));
      } else {
        for (int32_t x = 0; x < header.width; ++x) {
          std::memcpy(rgba.data() + static_cast<std::size_t>(x) * 4, row + static_cast<std::size_t>(x) * 3, 3);
          rgba[static_cast<std::size_t>(x) * 4 + 3] = 0xFF;
        }
        sink.Row(y, rgba);
      }
    }
    std::memcpy(previous.data(), strip.data() + (rows - 1) * rawRow + 1, rowBytes);
  }

  // The image is whole; the stream must end here, with only its four-byte
  // checksum after it.
  if (!streamEnded) {
    std::array<uint8_t, 1> spare{};
    stream.next_out = spare.data();
    stream.avail_out = static_cast<uInt>(spare.size());
    while (true) {
      if (stream.avail_in == 0 && !feed()) return false;
      const int result = inflate(&stream, Z_NO_FLUSH);
      if (result == Z_STREAM_END) break;
      if (result != Z_OK || stream.avail_out == 0) return false;  // more data than the image
    }
  }
  std::size_t trailer = stream.avail_in;
  while (trailer < 4 && chunks.Next(chunk) && chunk.type == kIdat) trailer += chunk.data.size();
  return trailer == 4;
}

}  // namespace image_codec
