#include "kit/KitSurface.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kit/ImageCodec.h"
#include "kit/KitArchive.h"

namespace {

// The part of a rectangle placed at (x, y) that lies on a surface: where it
// lands, how much was cut off its left and top, and what is left of its size.
struct ClippedArea {
  int32_t x;
  int32_t y;
  int32_t cutLeft;
  int32_t cutTop;
  int32_t width;
  int32_t height;
};

// False when nothing of the rectangle remains.
bool ClipToSurface(int64_t x, int64_t y, int64_t width, int64_t height, int32_t surfaceWidth,
                   int32_t surfaceHeight, ClippedArea& area) {
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(x + width, surfaceWidth);
  const int64_t bottom = std::min<int64_t>(y + height, surfaceHeight);
  if (right <= left || bottom <= top) return false;
  area = {static_cast<int32_t>(left),         static_cast<int32_t>(top),
          static_cast<int32_t>(left - x),     static_cast<int32_t>(top - y),
          static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top)};
  return true;
}

// The given rectangle, or the whole surface when null; false when it does not
// lie inside the surface or is inverted.
bool ResolveSourceRect(const KitSurface& surface, const KitRect* rect, KitRect& out) {
  out = rect != nullptr ? *rect : KitRect{0, 0, surface.GetWidth(), surface.GetHeight()};
  return out.left >= 0 && out.top >= 0 && out.left <= out.right && out.top <= out.bottom &&
         out.right <= surface.GetWidth() && out.bottom <= surface.GetHeight();
}

// A block of pixels inside a surface's buffer.
struct PixelBlock {
  const uint16_t* first;
  int32_t pitch;
};

// Copies the block into a buffer of its own, for copies whose source and
// destination overlap in one surface and cannot be ordered away.
std::vector<uint16_t> DetachBlock(PixelBlock block, int32_t width, int32_t height) {
  std::vector<uint16_t> copy(static_cast<std::size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(copy.data() + static_cast<std::size_t>(y) * width,
                block.first + static_cast<std::ptrdiff_t>(y) * block.pitch,
                static_cast<std::size_t>(width) * sizeof(uint16_t));
  }
  return copy;
}

// 32 grey steps of a mask's red field a (0..31) become the weights a + (a >> 4),
// which is (a * 32 + 15) / 31: 0 keeps the destination and 31 gives full weight 32.
// Each field is then blended on its own as (s * w + d * (32 - w)) >> 5; every
// sum fits 16 bits, so eight pixels go through in one 128-bit register.
inline uint16_t BlendPixel(uint32_t s, uint32_t d, uint32_t grey) {
  const uint32_t level = grey >> 11;
  const uint32_t weight = level + (level >> 4);
  const uint32_t keep = 32 - weight;
  const uint32_t red = ((s >> 11) * weight + (d >> 11) * keep) >> 5;
  const uint32_t green = (((s >> 5) & 0x3F) * weight + ((d >> 5) & 0x3F) * keep) >> 5;
  const uint32_t blue = ((s & 0x1F) * weight + (d & 0x1F) * keep) >> 5;
  return static_cast<uint16_t>((red << 11) | (green << 5) | blue);
}

// Pixel by pixel in order, right also when the rows overlap. No shortcuts
// for 0 and 32: the blend gives both exactly, and a branch per pixel costs
// more than it saves on masks with soft edges.
void BlendRow(uint16_t* out, const uint16_t* in, const uint16_t* grey, int32_t count) {
  for (int32_t i = 0; i < count; ++i) out[i] = BlendPixel(in[i], out[i], grey[i]);
}

#if defined(__SSE2__)
// Eight pixels at once, exactly as BlendPixel gives each.
inline __m128i BlendEight(__m128i s, __m128i d, __m128i grey) {
  const __m128i level = _mm_srli_epi16(grey, 11);
  const __m128i weight = _mm_add_epi16(level, _mm_srli_epi16(level, 4));
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(32), weight);
  const auto field = [&](__m128i sf, __m128i df) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sf, weight), _mm_mullo_epi16(df, keep)), 5);
  };
  const __m128i six = _mm_set1_epi16(0x3F);
  const __m128i five = _mm_set1_epi16(0x1F);
  const __m128i red = field(_mm_srli_epi16(s, 11), _mm_srli_epi16(d, 11));
  const __m128i green = field(_mm_and_si128(_mm_srli_epi16(s, 5), six),
                              _mm_and_si128(_mm_srli_epi16(d, 5), six));
  const __m128i blue = field(_mm_and_si128(s, five), _mm_and_si128(d, five));
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(red, 11), _mm_slli_epi16(green, 5)), blue);
}

inline __m128i Load(const uint16_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

constexpr short kLevelBits = static_cast<short>(0xF800);

// How much of the source eight grey levels let through: all of it (level 31
// gives weight 32, so the blend is the source itself), none of it (level 0
// leaves the destination), or a mix. Glyph cells, box edges and pictures are
// mostly runs of the first two, which then cost a copy or nothing.
enum class Coverage { kClear, kOpaque, kMixed };

inline Coverage CoverageOf(__m128i grey) {
  const __m128i levelBits = _mm_set1_epi16(kLevelBits);
  const __m128i level = _mm_and_si128(grey, levelBits);
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(level, _mm_setzero_si128())) == 0xFFFF) {
    return Coverage::kClear;
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(level, levelBits)) == 0xFFFF) return Coverage::kOpaque;
  return Coverage::kMixed;
}

// Lane k of a load at kKeptLanes + r is kept (all ones) when k < 8 - r.
alignas(16) constexpr std::array<uint16_t, 16> kKeptLanes{
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0};

// A row of a destination that neither the source nor the mask shares, eight
// pixels at a time. The last few go with the pixels before them, which keep
// what they were given.
void BlendSeparateRow(uint16_t* out, const uint16_t* in, const uint16_t* grey, int32_t count) {
  if (count < 8) {
    BlendRow(out, in, grey, count);
    return;
  }
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i g = Load(grey + i);
    switch (CoverageOf(g)) {
      case Coverage::kClear:
        break;
      case Coverage::kOpaque:
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Load(in + i));
        break;
      case Coverage::kMixed:
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), BlendEight(Load(in + i), Load(out + i), g));
        break;
    }
  }
  if (i == count) return;
  const int32_t last = count - 8;
  const __m128i g = Load(grey + last);
  if (CoverageOf(g) == Coverage::kClear) return;
  // Lanes below 8 - (count - i) are pixels already blended.
  const __m128i doneLanes = Load(kKeptLanes.data() + (count - i));
  const __m128i d = Load(out + last);
  const __m128i blended = BlendEight(Load(in + last), d, g);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last),
                   _mm_or_si128(_mm_and_si128(doneLanes, d), _mm_andnot_si128(doneLanes, blended)));
}
#else
void BlendSeparateRow(uint16_t* out, const uint16_t* in, const uint16_t* grey, int32_t count) {
  BlendRow(out, in, grey, count);
}
#endif

// Converts decoded rows into a colour buffer, an alpha-mask buffer or both at
// once, so that one decode can fill both forms of a picture.
class SurfaceRowWriter final : public image_codec::RowSink {
 public:
  SurfaceRowWriter(std::vector<uint16_t>* colour, std::vector<uint16_t>* mask)
      : colour_(colour), mask_(mask) {}

  KitResult Begin(int32_t width, int32_t height) override {
    width_ = width;
    height_ = height;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (colour_ != nullptr) colour_->assign(count, 0);
    if (mask_ != nullptr) mask_->assign(count, 0);
    return kKitOk;
  }

  void Row(int32_t y, std::span<const uint8_t> rgba) override {
    const std::size_t offset = static_cast<std::size_t>(y) * width_;
    if (colour_ != nullptr) {
      uint16_t* out = colour_->data() + offset;
      const uint8_t* in = rgba.data();
      for (int32_t x = 0; x < width_; ++x, in += 4) {
        out[x] = static_cast<uint16_t>(((in[0] >> 3) << 11) | ((in[1] >> 2) << 5) | (in[2] >> 3));
      }
    }
    if (mask_ != nullptr) {
      uint16_t* out = mask_->data() + offset;
      const uint8_t* in = rgba.data();
      for (int32_t x = 0; x < width_; ++x, in += 4) {
        const uint32_t a = in[3];
        out[x] = static_cast<uint16_t>(((a >> 3) << 11) | ((a >> 2) << 5) | (a >> 3));
      }
    }
  }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  std::vector<uint16_t>* colour_;
  std::vector<uint16_t>* mask_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace

KitSurface::KitSurface(KitDevice* device) : device_(device) {}

KitSurface::~KitSurface() = default;

void KitSurface::Reset() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  shared_.reset();
  width_ = 0;
  height_ = 0;
  alphaMask_ = false;
}

KitResult KitSurface::Create(uint32_t options, int32_t width, int32_t height) {
  Reset();
  if (width <= 0 || height <= 0 || width > image_codec::kMaxDimension ||
      height > image_codec::kMaxDimension) {
    return kKitErrInvalidParams;
  }
  pixels_.assign(static_cast<std::size_t>(width) * height, 0);
  width_ = width;
  height_ = height;
  alphaMask_ = (options & surface_option::kAlphaMask) != 0;
  return kKitOk;
}

KitResult KitSurface::CreateFromArchive(uint32_t options, KitArchive& archive,
                                        std::u16string_view path) {
  KitArchiveEntry entry;
  if (const KitResult result = archive.OpenEntry(path, entry); result != kKitOk) {
    Reset();
    return result;
  }
  return CreateFromMemory(options, entry.Bytes());
}

KitResult KitSurface::CreateFromMemory(uint32_t options, std::span<const uint8_t> bytes) {
  Reset();
  if (bytes.empty()) return kKitErrInvalidParams;
  const bool alphaMask = (options & surface_option::kAlphaMask) != 0;
  SurfaceRowWriter writer(alphaMask ? nullptr : &pixels_, alphaMask ? &pixels_ : nullptr);
  if (const KitResult result = image_codec::DecodeRows(bytes, writer); result != kKitOk) {
    Reset();
    return result;
  }
  width_ = writer.Width();
  height_ = writer.Height();
  alphaMask_ = alphaMask;
  return kKitOk;
}

KitResult KitSurface::CreatePairFromArchive(KitArchive& archive, std::u16string_view path,
                                            KitSurface& mask) {
  KitArchiveEntry entry;
  if (const KitResult result = archive.OpenEntry(path, entry); result != kKitOk) {
    Reset();
    mask.Reset();
    return result;
  }
  return CreatePairFromMemory(entry.Bytes(), mask);
}

KitResult KitSurface::CreatePairFromMemory(std::span<const uint8_t> bytes, KitSurface& mask) {
  Reset();
  mask.Reset();
  if (&mask == this) return kKitErrInvalidParams;
  if (bytes.empty()) return kKitErrInvalidParams;
  SurfaceRowWriter writer(&pixels_, &mask.pixels_);
  if (const KitResult result = image_codec::DecodeRows(bytes, writer); result != kKitOk) {
    Reset();
    mask.Reset();
    return result;
  }
  width_ = mask.width_ = writer.Width();
  height_ = mask.height_ = writer.Height();
  alphaMask_ = false;
  mask.alphaMask_ = true;
  return kKitOk;
}

void KitSurface::TakePixels(KitSurface& other) {
  if (&other == this) return;
  pixels_ = std::move(other.pixels_);
  shared_ = std::move(other.shared_);
  width_ = other.width_;
  height_ = other.height_;
  alphaMask_ = other.alphaMask_;
  other.Reset();
}

bool KitSurface::ShareEqualPixels(KitSurface& other) {
  if (&other == this || !HasPixels() || width_ != other.width_ || height_ != other.height_ ||
      alphaMask_ != other.alphaMask_ || Buffer() != other.Buffer()) {
    return false;
  }
  if (other.shared_ == nullptr) {
    // Moving the vector keeps its pixels at their address.
    other.shared_ = std::make_shared<std::vector<uint16_t>>(std::move(other.pixels_));
    other.pixels_ = std::vector<uint16_t>();
  }
  // Assigning a new vector frees the storage; clear() would keep it.
  pixels_ = std::vector<uint16_t>();
  shared_ = other.shared_;
  return true;
}

void KitSurface::StopSharing() {
  if (shared_.use_count() == 1) {
    pixels_ = std::move(*shared_);
  } else {
    pixels_ = *shared_;
  }
  shared_.reset();
}

uint32_t KitSurface::GetPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return ColorRefFromRgb565(Row(y)[x]);
}

void KitSurface::SetColorKey(uint32_t colorRef) { colorKey_ = Rgb565FromColorRef(colorRef); }

KitResult KitSurface::Blit(int32_t x, int32_t y, const KitSurface* source,
                           const KitRect* sourceRect, uint32_t flags) {
  // Shared pixels are copied before any pointer into them is taken.
  Own();
  if (source == nullptr) return kKitErrInvalidParams;
  if (!HasPixels() || !source->HasPixels()) return kKitErrNoPixels;
  KitRect rect;
  if (!ResolveSourceRect(*source, sourceRect, rect)) return kKitErrInvalidParams;
  ClippedArea area;
  if (!ClipToSurface(x, y, rect.Width(), rect.Height(), width_, height_, area)) return kKitOk;

  const int32_t sourceX = rect.left + area.cutLeft;
  const int32_t sourceY = rect.top + area.cutTop;
  PixelBlock from{source->Row(sourceY) + sourceX, source->width_};
  uint16_t* to = Row(area.y) + area.x;

  if ((flags & blit_flag::kSourceColorKey) == 0) {
    // memmove keeps each row right within one surface; rows go bottom-up
    // when the destination lies below the source.
    const bool bottomUp = source == this && area.y > sourceY;
    const std::size_t rowBytes = static_cast<std::size_t>(area.width) * sizeof(uint16_t);
    for (int32_t i = 0; i < area.height; ++i) {
      const int32_t row = bottomUp ? area.height - 1 - i : i;
      std::memmove(to + static_cast<std::ptrdiff_t>(row) * width_,
                   from.first + static_cast<std::ptrdiff_t>(row) * from.pitch, rowBytes);
    }
    return kKitOk;
  }

  std::vector<uint16_t> detached;
  if (source == this) {
    detached = DetachBlock(from, area.width, area.height);
    from = {detached.data(), area.width};
  }
  const uint16_t key = source->colorKey_;
  for (int32_t row = 0; row < area.height; ++row) {
    const uint16_t* in = from.first + static_cast<std::ptrdiff_t>(row) * from.pitch;
    uint16_t* out = to + static_cast<std::ptrdiff_t>(row) * width_;
    // A select rather than a branch, so the loop vectorises.
    for (int32_t i = 0; i < area.width; ++i) out[i] = in[i] == key ? out[i] : in[i];
  }
  return kKitOk;
}

KitResult KitSurface::StretchBlit(const KitRect* destRect, const KitSurface* source,
                                  const KitRect* sourceRect, uint32_t flags) {
  Own();
  if (source == nullptr) return kKitErrInvalidParams;
  if (!HasPixels() || !source->HasPixels()) return kKitErrNoPixels;
  KitRect from;
  if (!ResolveSourceRect(*source, sourceRect, from)) return kKitErrInvalidParams;
  const KitRect to = destRect != nullptr ? *destRect : KitRect{0, 0, width_, height_};
  if (to.left > to.right || to.top > to.bottom || to.Width() != from.Width() ||
      to.Height() != from.Height()) {
    return kKitErrInvalidParams;
  }
  if ((flags & blit_flag::kMirrorLeftRight) == 0) return Blit(to.left, to.top, source, &from, 0);

  ClippedArea area;
  if (!ClipToSurface(to.left, to.top, to.Width(), to.Height(), width_, height_, area)) {
    return kKitOk;
  }
  // Destination column i of the rectangle shows source column right - 1 - i,
  // so columns cut off the left come off the source's right end.
  const int32_t firstSourceX = from.right - 1 - area.cutLeft;
  const int32_t lastSourceX = firstSourceX - (area.width - 1);
  PixelBlock block{source->Row(from.top + area.cutTop) + lastSourceX, source->width_};
  std::vector<uint16_t> detached;
  if (source == this) {
    detached = DetachBlock(block, area.width, area.height);
    block = {detached.data(), area.width};
  }
  for (int32_t row = 0; row < area.height; ++row) {
    const uint16_t* in = block.first + static_cast<std::ptrdiff_t>(row) * block.pitch + area.width - 1;
    uint16_t* out = Row(area.y + row) + area.x;
    for (int32_t i = 0; i < area.width; ++i) out[i] = in[-i];
  }
  return kKitOk;
}

KitResult KitSurface::BlitWithMask(int32_t x, int32_t y, const KitSurface* source,
                                   const KitRect* sourceRect, const KitSurface* mask,
                                   const KitRect* maskRect, uint32_t /*flags*/) {
  Own();
  if (source == nullptr || mask == nullptr) return kKitErrInvalidParams;
  if (!HasPixels() || !source->HasPixels() || !mask->HasPixels()) return kKitErrNoPixels;
  KitRect from;
  KitRect weights;
  if (!ResolveSourceRect(*source, sourceRect, from) || !ResolveSourceRect(*mask, maskRect, weights) ||
      from.Width() < weights.Width() || from.Height() < weights.Height()) {
    return kKitErrInvalidParams;
  }
  ClippedArea area;
  if (!ClipToSurface(x, y, weights.Width(), weights.Height(), width_, height_, area)) {
    return kKitOk;
  }
  // A surface may be blended through itself; such rows take the pixel loop,
  // whose order gives the same result however the rows overlap.
  const bool separate = source != this && mask != this;
  for (int32_t row = 0; row < area.height; ++row) {
    const uint16_t* in = source->Row(from.top + area.cutTop + row) + from.left + area.cutLeft;
    const uint16_t* grey = mask->Row(weights.top + area.cutTop + row) + weights.left + area.cutLeft;
    uint16_t* out = Row(area.y + row) + area.x;
    if (separate) {
      BlendSeparateRow(out, in, grey, area.width);
    } else {
      BlendRow(out, in, grey, area.width);
    }
  }
  return kKitOk;
}
