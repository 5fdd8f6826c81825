#include "kit/KitSurface.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// The level (0..31) of a mask pixel: the red field of an RGB565 grey, the
// top five bits of a mask's byte.
inline uint32_t LevelOf(uint16_t grey) { return grey >> 11; }
inline uint32_t LevelOf(uint8_t grey) { return grey >> 3; }

// 32 levels a (0..31) become the weights a + (a >> 4), which is
// (a * 32 + 15) / 31: 0 keeps the destination and 31 gives full weight 32.
// Each field is then blended on its own as (s * w + d * (32 - w)) >> 5; every
// sum fits 16 bits, so a vector register takes a pixel in each 16-bit lane.
inline uint16_t BlendPixel(uint32_t s, uint32_t d, uint32_t level) {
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
template <class Grey>
void BlendRow(uint16_t* out, const uint16_t* in, const Grey* grey, int32_t count) {
  for (int32_t i = 0; i < count; ++i) out[i] = BlendPixel(in[i], out[i], LevelOf(grey[i]));
}

// Eight and sixteen pixels in the lanes of one vector. Vectors are passed by
// reference: by value, the wide ones would be passed differently with and
// without AVX.
using Lanes8 = uint16_t __attribute__((vector_size(16)));
using Lanes16 = uint16_t __attribute__((vector_size(32)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Words2 = uint64_t __attribute__((vector_size(16)));

template <class Lanes>
[[gnu::always_inline]] inline void Load(Lanes& lanes, const uint16_t* at) {
  std::memcpy(&lanes, at, sizeof(Lanes));
}

template <class Lanes>
[[gnu::always_inline]] inline void Store(uint16_t* at, const Lanes& lanes) {
  std::memcpy(at, &lanes, sizeof(Lanes));
}

// The levels of as many mask pixels as the lanes hold, one in each lane.
template <class Lanes>
[[gnu::always_inline]] inline void LoadLevels(Lanes& levels, const uint16_t* grey) {
  Load(levels, grey);
  levels = levels >> 11;
}

[[gnu::always_inline]] inline void LoadLevels(Lanes8& levels, const uint8_t* grey) {
  Bytes8 bytes;
  std::memcpy(&bytes, grey, sizeof(bytes));
  levels = __builtin_convertvector(bytes, Lanes8) >> 3;
}

[[gnu::always_inline]] inline void LoadLevels(Lanes16& levels, const uint8_t* grey) {
  Bytes16 bytes;
  std::memcpy(&bytes, grey, sizeof(bytes));
  levels = __builtin_convertvector(bytes, Lanes16) >> 3;
}

[[gnu::always_inline]] inline bool AllZero(const Lanes8& lanes) {
  Words2 words;
  std::memcpy(&words, &lanes, sizeof(words));
  return (words[0] | words[1]) == 0;
}

[[gnu::always_inline]] inline bool AllZero(const Lanes16& lanes) {
  Lanes8 low;
  Lanes8 high;
  std::memcpy(&low, &lanes, sizeof(low));
  std::memcpy(&high, reinterpret_cast<const char*>(&lanes) + sizeof(low), sizeof(high));
  return AllZero(low | high);
}

// Whether a vector's worth of mask pixels has every level 0 (nothing is
// drawn), every level 31 (the source is copied) or a mix (a blend).
enum class LevelRun { kNone, kFull, kMixed };

template <class Lanes>
[[gnu::always_inline]] inline LevelRun RunOf(const uint16_t* grey) {
  Lanes g;
  Load(g, grey);
  const Lanes level = g & 0xF800;
  if (AllZero(level)) return LevelRun::kNone;
  return AllZero(level ^ 0xF800) ? LevelRun::kFull : LevelRun::kMixed;
}

// Bytes tested as they are, before any widening.
template <class Lanes>
[[gnu::always_inline]] inline LevelRun RunOf(const uint8_t* grey) {
  constexpr std::size_t kWords = sizeof(Lanes) / 2 / sizeof(uint64_t);
  std::array<uint64_t, kWords> words;
  std::memcpy(words.data(), grey, sizeof(words));
  constexpr uint64_t kLevelBits = 0xF8F8F8F8F8F8F8F8u;
  uint64_t any = 0;
  uint64_t missing = 0;
  for (const uint64_t word : words) {
    any |= word & kLevelBits;
    missing |= (word & kLevelBits) ^ kLevelBits;
  }
  if (any == 0) return LevelRun::kNone;
  return missing == 0 ? LevelRun::kFull : LevelRun::kMixed;
}

// Every lane exactly as BlendPixel gives it.
template <class Lanes>
[[gnu::always_inline]] inline void BlendLanes(Lanes& out, const Lanes& s, const Lanes& d,
                                              const Lanes& level) {
  const Lanes weight = level + (level >> 4);
  const Lanes keep = 32 - weight;
  const Lanes red = ((s >> 11) * weight + (d >> 11) * keep) >> 5;
  const Lanes green = (((s >> 5) & 0x3F) * weight + ((d >> 5) & 0x3F) * keep) >> 5;
  const Lanes blue = ((s & 0x1F) * weight + (d & 0x1F) * keep) >> 5;
  out = (red << 11) | (green << 5) | blue;
}

// Lane k of the lanes loaded at kKeptLanes + 16 - lanes + r is kept (all
// ones) when k < lanes - r.
alignas(32) constexpr std::array<uint16_t, 32> kKeptLanes{
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

// A row of at least one vector's width, a vector at a time. Lanes whose
// levels are all 0 (the destination stays) or all 31 (weight 32 gives the
// source itself) skip the blend: glyph cells, box edges and pictures are
// mostly such runs. The last few pixels go with the pixels before them,
// which keep what they were given.
template <class Lanes, class Grey>
[[gnu::always_inline]] inline void BlendBlocks(uint16_t* out, const uint16_t* in,
                                               const Grey* grey, int32_t count) {
  constexpr int32_t kCount = sizeof(Lanes) / sizeof(uint16_t);
  Lanes level;
  Lanes s;
  Lanes d;
  Lanes blended;
  int32_t i = 0;
  for (; i + kCount <= count; i += kCount) {
    const LevelRun run = RunOf<Lanes>(grey + i);
    if (run == LevelRun::kNone) continue;
    Load(s, in + i);
    if (run == LevelRun::kFull) {
      Store(out + i, s);
      continue;
    }
    LoadLevels(level, grey + i);
    Load(d, out + i);
    BlendLanes(blended, s, d, level);
    Store(out + i, blended);
  }
  if (i == count) return;
  const int32_t last = count - kCount;
  if (RunOf<Lanes>(grey + last) == LevelRun::kNone) return;
  LoadLevels(level, grey + last);
  Lanes kept;
  Load(kept, kKeptLanes.data() + 16 - kCount + (count - i));
  Load(s, in + last);
  Load(d, out + last);
  BlendLanes(blended, s, d, level);
  blended = (kept & d) | (~kept & blended);
  Store(out + last, blended);
}

// The rows of a blend: where each begins and how far apart they lie.
template <class Grey>
struct BlendRows {
  uint16_t* out;
  const uint16_t* in;
  const Grey* grey;
  int32_t outPitch;
  int32_t inPitch;
  int32_t greyPitch;
  int32_t width;
  int32_t height;
};

template <class Grey>
void BlendRowsInOrder(const BlendRows<Grey>& rows) {
  for (int32_t row = 0; row < rows.height; ++row) {
    BlendRow(rows.out + static_cast<std::ptrdiff_t>(row) * rows.outPitch,
             rows.in + static_cast<std::ptrdiff_t>(row) * rows.inPitch,
             rows.grey + static_cast<std::ptrdiff_t>(row) * rows.greyPitch, rows.width);
  }
}

// Rows of a destination that neither the source nor the mask shares: the
// widest vectors when a row holds one, else eight pixels, else pixel by pixel.
template <class Lanes, class Grey>
[[gnu::always_inline]] inline void BlendSeparateRowsBy(const BlendRows<Grey>& rows) {
  for (int32_t row = 0; row < rows.height; ++row) {
    BlendBlocks<Lanes>(rows.out + static_cast<std::ptrdiff_t>(row) * rows.outPitch,
                       rows.in + static_cast<std::ptrdiff_t>(row) * rows.inPitch,
                       rows.grey + static_cast<std::ptrdiff_t>(row) * rows.greyPitch, rows.width);
  }
}

template <class Widest, class Grey>
[[gnu::always_inline]] inline void BlendSeparateRowsWith(const BlendRows<Grey>& rows) {
  if (rows.width >= static_cast<int32_t>(sizeof(Widest) / sizeof(uint16_t))) {
    BlendSeparateRowsBy<Widest>(rows);
  } else if (rows.width >= 8) {
    BlendSeparateRowsBy<Lanes8>(rows);
  } else {
    BlendRowsInOrder(rows);
  }
}

// The blenders of one kind of mask pixel, eight lanes and, where the
// processor has AVX2, sixteen.
template <class Grey>
struct RowsBlenders {
  using Blender = void (*)(const BlendRows<Grey>& rows);

  static void By8(const BlendRows<Grey>& rows) { BlendSeparateRowsWith<Lanes8>(rows); }
#if defined(__x86_64__) && defined(__GNUC__)
  [[gnu::target("avx2")]] static void By16(const BlendRows<Grey>& rows) {
    BlendSeparateRowsWith<Lanes16>(rows);
  }
  static Blender Choose() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? By16 : By8;
  }
#else
  static Blender Choose() { return By8; }
#endif
  // Chosen on first use, so that a blit from any static initializer finds it.
  static Blender Chosen() {
    static const Blender chosen = Choose();
    return chosen;
  }
};

// Converts decoded rows into a colour buffer, an alpha-mask buffer or both at
// once, so that one decode can fill both forms of a picture.
class SurfaceRowWriter final : public image_codec::RowSink {
 public:
  SurfaceRowWriter(PixelStore<uint16_t>* colour, PixelStore<uint8_t>* mask)
      : colour_(colour), mask_(mask) {}

  // The planes are not filled: a decode that succeeds writes every row, and
  // one that fails leaves no pixels.
  KitResult Begin(int32_t width, int32_t height) override {
    width_ = width;
    height_ = height;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (colour_ != nullptr) {
      colour_->clear();
      colour_->resize(count);
    }
    if (mask_ != nullptr) {
      mask_->clear();
      mask_->resize(count);
    }
    return kKitOk;
  }

  void Row(int32_t y, std::span<const uint8_t> rgba) override {
    // The width in a local: a byte store may alias the member, which kept
    // the mask loop from being vectorised.
    const int32_t width = width_;
    const std::size_t offset = static_cast<std::size_t>(y) * width;
    if (colour_ != nullptr) {
      uint16_t* out = colour_->data() + offset;
      const uint8_t* in = rgba.data();
      for (int32_t x = 0; x < width; ++x, in += 4) {
        out[x] = static_cast<uint16_t>(((in[0] >> 3) << 11) | ((in[1] >> 2) << 5) | (in[2] >> 3));
      }
    }
    if (mask_ != nullptr) {
      // The two low bits of the alpha are in none of its grey's fields.
      uint8_t* out = mask_->data() + offset;
      const uint8_t* in = rgba.data();
      for (int32_t x = 0; x < width; ++x, in += 4) out[x] = in[3] & 0xFC;
    }
  }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  PixelStore<uint16_t>* colour_;
  PixelStore<uint8_t>* mask_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace

KitSurface::KitSurface(KitDevice* device) : device_(device) {}

KitSurface::~KitSurface() = default;

void KitSurface::Reset() {
  colours_.Reset();
  greys_.Reset();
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
  alphaMask_ = (options & surface_option::kAlphaMask) != 0;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  if (alphaMask_) {
    greys_.own.assign(count, 0);
  } else {
    colours_.own.assign(count, 0);
  }
  width_ = width;
  height_ = height;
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
  SurfaceRowWriter writer(alphaMask ? nullptr : &colours_.own, alphaMask ? &greys_.own : nullptr);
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
  SurfaceRowWriter writer(&colours_.own, &mask.greys_.own);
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
  colours_ = std::move(other.colours_);
  greys_ = std::move(other.greys_);
  width_ = other.width_;
  height_ = other.height_;
  alphaMask_ = other.alphaMask_;
  other.Reset();
}

bool KitSurface::ShareEqualPixels(KitSurface& other) {
  if (&other == this || !HasPixels() || width_ != other.width_ || height_ != other.height_ ||
      alphaMask_ != other.alphaMask_) {
    return false;
  }
  if (alphaMask_) {
    if (greys_.Get() != other.greys_.Get()) return false;
    greys_.ShareWith(other.greys_);
  } else {
    if (colours_.Get() != other.colours_.Get()) return false;
    colours_.ShareWith(other.colours_);
  }
  return true;
}

uint16_t KitSurface::PixelAt(int32_t x, int32_t y) const {
  const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
  return alphaMask_ ? Rgb565FromGrey(greys_.Get()[at]) : colours_.Get()[at];
}

void KitSurface::SetPixelAt(int32_t x, int32_t y, uint16_t pixel) {
  Own();
  const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
  if (alphaMask_) {
    greys_.own[at] = GreyFromRgb565(pixel);
  } else {
    colours_.own[at] = pixel;
  }
}

uint32_t KitSurface::GetPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return ColorRefFromRgb565(PixelAt(x, y));
}

void KitSurface::SetColorKey(uint32_t colorRef) { colorKey_ = Rgb565FromColorRef(colorRef); }

void KitSurface::CopyConverting(int32_t x, int32_t y, const KitSurface& source,
                                const KitRect& from, bool keyed, bool mirrored) {
  ClippedArea area;
  if (!ClipToSurface(x, y, from.Width(), from.Height(), width_, height_, area)) return;
  // The part that lands is read first, so a keyed copy within one mask holds.
  std::vector<uint16_t> block(static_cast<std::size_t>(area.width) * area.height);
  for (int32_t row = 0; row < area.height; ++row) {
    for (int32_t i = 0; i < area.width; ++i) {
      const int32_t column = mirrored ? from.Width() - 1 - (area.cutLeft + i) : area.cutLeft + i;
      block[static_cast<std::size_t>(row) * area.width + i] =
          source.PixelAt(from.left + column, from.top + area.cutTop + row);
    }
  }
  Own();
  const uint16_t key = source.colorKey_;
  for (int32_t row = 0; row < area.height; ++row) {
    const std::size_t at = static_cast<std::size_t>(area.y + row) * width_ + area.x;
    const uint16_t* pixels = block.data() + static_cast<std::size_t>(row) * area.width;
    for (int32_t i = 0; i < area.width; ++i) {
      if (keyed && pixels[i] == key) continue;
      if (alphaMask_) {
        greys_.own[at + i] = GreyFromRgb565(pixels[i]);
      } else {
        colours_.own[at + i] = pixels[i];
      }
    }
  }
}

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

  const bool keyed = (flags & blit_flag::kSourceColorKey) != 0;
  if (alphaMask_ != source->alphaMask_ || (alphaMask_ && keyed)) {
    CopyConverting(x, y, *source, rect, keyed, false);
    return kKitOk;
  }
  const int32_t sourceX = rect.left + area.cutLeft;
  const int32_t sourceY = rect.top + area.cutTop;
  // memmove keeps each row right within one surface; rows go bottom-up
  // when the destination lies below the source.
  const bool bottomUp = source == this && area.y > sourceY;
  if (alphaMask_) {
    const uint8_t* from = source->GreyRow(sourceY) + sourceX;
    uint8_t* to = greys_.own.data() + static_cast<std::size_t>(area.y) * width_ + area.x;
    for (int32_t i = 0; i < area.height; ++i) {
      const int32_t row = bottomUp ? area.height - 1 - i : i;
      std::memmove(to + static_cast<std::ptrdiff_t>(row) * width_,
                   from + static_cast<std::ptrdiff_t>(row) * source->width_,
                   static_cast<std::size_t>(area.width));
    }
    return kKitOk;
  }

  PixelBlock from{source->Row(sourceY) + sourceX, source->width_};
  uint16_t* to = Row(area.y) + area.x;

  if (!keyed) {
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

namespace {

// Destination column i of a mirrored copy shows source column right - 1 - i.
template <class Pixel>
void CopyMirrored(Pixel* to, int32_t toPitch, const Pixel* lastColumnOfFirstRow, int32_t fromPitch,
                  int32_t width, int32_t height) {
  for (int32_t row = 0; row < height; ++row) {
    const Pixel* in = lastColumnOfFirstRow + static_cast<std::ptrdiff_t>(row) * fromPitch;
    Pixel* out = to + static_cast<std::ptrdiff_t>(row) * toPitch;
    for (int32_t i = 0; i < width; ++i) out[i] = in[-i];
  }
}

}  // namespace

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
  if (alphaMask_ != source->alphaMask_) {
    CopyConverting(to.left, to.top, *source, from, false, true);
    return kKitOk;
  }

  ClippedArea area;
  if (!ClipToSurface(to.left, to.top, to.Width(), to.Height(), width_, height_, area)) {
    return kKitOk;
  }
  // Columns cut off the left come off the source's right end.
  const int32_t firstSourceX = from.right - 1 - area.cutLeft;
  const int32_t lastSourceX = firstSourceX - (area.width - 1);
  const int32_t sourceY = from.top + area.cutTop;
  if (alphaMask_) {
    const uint8_t* block = source->GreyRow(sourceY) + lastSourceX;
    int32_t pitch = source->width_;
    std::vector<uint8_t> detached;
    if (source == this) {
      for (int32_t row = 0; row < area.height; ++row) {
        const uint8_t* in = block + static_cast<std::ptrdiff_t>(row) * pitch;
        detached.insert(detached.end(), in, in + area.width);
      }
      block = detached.data();
      pitch = area.width;
    }
    CopyMirrored(greys_.own.data() + static_cast<std::size_t>(area.y) * width_ + area.x, width_,
                 block + area.width - 1, pitch, area.width, area.height);
    return kKitOk;
  }
  PixelBlock block{source->Row(sourceY) + lastSourceX, source->width_};
  std::vector<uint16_t> detached;
  if (source == this) {
    detached = DetachBlock(block, area.width, area.height);
    block = {detached.data(), area.width};
  }
  CopyMirrored(Row(area.y) + area.x, width_, block.first + area.width - 1, block.pitch, area.width,
               area.height);
  return kKitOk;
}

KitRect KitSurface::LevelBounds() const {
  KitRect bounds{width_, height_, 0, 0};
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      if (LevelOf(PixelAt(x, y)) == 0) continue;
      bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                std::max(bounds.bottom, y + 1)};
    }
  }
  return bounds.right == 0 ? KitRect{} : bounds;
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
  const int32_t sourceX = from.left + area.cutLeft;
  const int32_t sourceY = from.top + area.cutTop;
  const int32_t maskX = weights.left + area.cutLeft;
  const int32_t maskY = weights.top + area.cutTop;
  if (alphaMask_ || source->alphaMask_) {
    // Blends onto or from a mask go through the masks' RGB565 view, in order.
    for (int32_t row = 0; row < area.height; ++row) {
      for (int32_t i = 0; i < area.width; ++i) {
        const uint32_t level = LevelOf(mask->PixelAt(maskX + i, maskY + row));
        SetPixelAt(area.x + i, area.y + row,
                BlendPixel(source->PixelAt(sourceX + i, sourceY + row),
                           PixelAt(area.x + i, area.y + row), level));
      }
    }
    return kKitOk;
  }
  // This surface owns its pixels since the start of the blit.
  uint16_t* const out = colours_.own.data() + static_cast<std::size_t>(area.y) * width_ + area.x;
  const uint16_t* const in = source->Row(sourceY) + sourceX;
  if (mask->alphaMask_) {
    const BlendRows<uint8_t> rows{out,    in,     mask->GreyRow(maskY) + maskX, width_,
                                  source->width_, mask->width_, area.width,     area.height};
    if (source != this) {
      RowsBlenders<uint8_t>::Chosen()(rows);
    } else {
      BlendRowsInOrder(rows);
    }
    return kKitOk;
  }
  // A colour surface blends through its red field as through a mask. A
  // surface may be blended through itself; such rows take the pixel loop,
  // whose order gives the same result however the rows overlap.
  const BlendRows<uint16_t> rows{out,    in,     mask->Row(maskY) + maskX, width_,
                                 source->width_, mask->width_, area.width, area.height};
  if (source != this && mask != this) {
    RowsBlenders<uint16_t>::Chosen()(rows);
  } else {
    BlendRowsInOrder(rows);
  }
  return kKitOk;
}
