#pragma once
// A 16-bit RGB565 picture in memory with the kit's blits. A surface that was
// never created, or whose load failed, has no pixels: every blit from or onto
// it is refused and draws nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/KitDevice.h"
#include "kit/KitRect.h"
#include "kit/KitResult.h"

class KitArchive;
class KitFont;

// Options of Create, CreateFromArchive and CreateFromMemory.
namespace surface_option {
constexpr uint32_t kNone = 0;
// A grey alpha mask: created empty, or made from an image's alpha channel
// (red and blue = alpha >> 3, green = alpha >> 2).
constexpr uint32_t kAlphaMask = 2;
}  // namespace surface_option

// Flags of the blits.
namespace blit_flag {
constexpr uint32_t kNone = 0;
// Source pixels equal to the source's colour key are not drawn.
constexpr uint32_t kSourceColorKey = 0x01;
// Mirror left to right (StretchBlit).
constexpr uint32_t kMirrorLeftRight = 0x10;
}  // namespace blit_flag

// Colour helpers. A COLORREF is 0x00BBGGRR.
constexpr uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
constexpr uint16_t Rgb565FromColorRef(uint32_t colorRef) {
  return Rgb565(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}
// An alpha mask holds one byte a pixel, a grey g whose level (0..31) is
// g >> 3; it reads as the RGB565 grey of g, as the 16-bit masks held it.
constexpr uint16_t Rgb565FromGrey(uint8_t grey) { return Rgb565(grey, grey, grey); }
// The grey that reads back as this pixel when it is a grey (red and blue
// equal, green twice red or one more); its level is always the red field.
constexpr uint8_t GreyFromRgb565(uint16_t pixel) {
  return static_cast<uint8_t>(((pixel >> 8) & 0xF8) | ((pixel >> 3) & 0x04));
}
// Each field widened by shifting left, as GetPixel reports it.
constexpr uint32_t ColorRefFromRgb565(uint16_t pixel) {
  const uint32_t r = ((pixel >> 11) & 0x1F) << 3;
  const uint32_t g = ((pixel >> 5) & 0x3F) << 2;
  const uint32_t b = (pixel & 0x1F) << 3;
  return r | (g << 8) | (b << 16);
}

// Grows a plane without filling the new pixels first, for planes that are
// written whole before they are read: a decode hands over every row.
// Filling them cost as much as a copy of every picture at start-up.
template <class Pixel>
struct UnfilledAllocator : std::allocator<Pixel> {
  template <class Other>
  struct rebind {
    using other = UnfilledAllocator<Other>;
  };
  UnfilledAllocator() = default;
  template <class Other>
  explicit UnfilledAllocator(const UnfilledAllocator<Other>&) noexcept {}
  template <class Other>
  void construct(Other* at) noexcept {
    ::new (static_cast<void*>(at)) Other;
  }
  template <class Other, class... Args>
  void construct(Other* at, Args&&... args) {
    ::new (static_cast<void*>(at)) Other(std::forward<Args>(args)...);
  }
};
template <class Pixel>
using PixelStore = std::vector<Pixel, UnfilledAllocator<Pixel>>;

class KitSurface {
 public:
  explicit KitSurface(KitDevice* device);
  virtual ~KitSurface();
  KitSurface(const KitSurface&) = delete;
  KitSurface& operator=(const KitSurface&) = delete;

  // An empty (black) surface of the given size; replaces any earlier content.
  KitResult Create(uint32_t options, int32_t width, int32_t height);
  // Decodes an image (PNG or BMP) from a pack entry or from memory at its own
  // size. On failure the surface is left without pixels.
  KitResult CreateFromArchive(uint32_t options, KitArchive& archive, std::u16string_view path);
  KitResult CreateFromMemory(uint32_t options, std::span<const uint8_t> bytes);
  // One decode for both forms of a picture: this surface gets the colour
  // (option 0), mask the alpha mask (option kAlphaMask), as the two loads
  // above would give them. On failure both are left without pixels.
  KitResult CreatePairFromArchive(KitArchive& archive, std::u16string_view path, KitSurface& mask);
  KitResult CreatePairFromMemory(std::span<const uint8_t> bytes, KitSurface& mask);
  // Moves the other surface's pixels, size and form here (the colour key
  // stays); the other is left without pixels.
  void TakePixels(KitSurface& other);

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  bool HasPixels() const {
    return alphaMask_ ? !greys_.Get().empty() : !colours_.Get().empty();
  }
  bool IsAlphaMask() const { return alphaMask_; }
  // The pixel as RGB565, a mask's grey as its RGB565 grey; inside only.
  uint16_t PixelAt(int32_t x, int32_t y) const;
  // Stores an RGB565 pixel, in a mask as its grey (GreyFromRgb565); inside only.
  void SetPixelAt(int32_t x, int32_t y, uint16_t pixel);
  // The pixel as a COLORREF; 0 outside the surface.
  uint32_t GetPixel(int32_t x, int32_t y) const;

  // The colour key, as a COLORREF, used by blits with kSourceColorKey.
  void SetColorKey(uint32_t colorRef);
  uint16_t ColorKey() const { return colorKey_; }

  // Copies the source rectangle (the whole source when null) to (x, y),
  // clipped to this surface. The rectangle must lie inside the source.
  KitResult Blit(int32_t x, int32_t y, const KitSurface* source, const KitRect* sourceRect,
                 uint32_t flags);
  // Copies the source rectangle onto the destination rectangle (either whole
  // when null). Both must have the same size: this kit does not scale.
  // kMirrorLeftRight mirrors the copy.
  KitResult StretchBlit(const KitRect* destRect, const KitSurface* source,
                        const KitRect* sourceRect, uint32_t flags);
  // Blends the source through the mask's grey level (32 steps; black leaves
  // this surface unchanged, white draws the source). Draws the size of the
  // mask rectangle and is refused when the source rectangle is smaller.
  KitResult BlitWithMask(int32_t x, int32_t y, const KitSurface* source,
                         const KitRect* sourceRect, const KitSurface* mask,
                         const KitRect* maskRect, uint32_t flags);
  // As a mask: the smallest rectangle holding every pixel whose grey level
  // is above 0. Outside it a masked blit through this mask changes nothing;
  // empty (all zero) when there is no such pixel.
  KitRect LevelBounds() const;
  // Draws a text with a kit font, left-aligned, up to its first zero.
  KitResult DrawText(int32_t x, int32_t y, std::u16string_view text, const KitFont* font,
                     uint32_t alignment, uint32_t flags);

  // Direct access to the pixels (pitch = width): a colour surface's RGB565
  // pixels, empty for an alpha mask, whose pixels are its Greys. The
  // writable forms first give the surface pixels of its own when it shares
  // them.
  std::span<uint16_t> Pixels() {
    Own();
    return colours_.own;
  }
  std::span<const uint16_t> Pixels() const { return colours_.Get(); }
  uint16_t* Row(int32_t y) {
    Own();
    return colours_.own.data() + static_cast<std::size_t>(y) * width_;
  }
  const uint16_t* Row(int32_t y) const {
    return colours_.Get().data() + static_cast<std::size_t>(y) * width_;
  }
  std::span<uint8_t> Greys() {
    Own();
    return greys_.own;
  }
  std::span<const uint8_t> Greys() const { return greys_.Get(); }
  const uint8_t* GreyRow(int32_t y) const {
    return greys_.Get().data() + static_cast<std::size_t>(y) * width_;
  }

  // Holds the other surface's pixels instead of its own when both are the
  // same picture (size, form and every pixel); false, and nothing changes,
  // when they differ. The other keeps its pixels where they are; a write to
  // either surface later gives it its own copy again.
  bool ShareEqualPixels(KitSurface& other);
  bool SharesPixels() const { return colours_.shared != nullptr || greys_.shared != nullptr; }

 protected:
  KitDevice* Device() const { return device_; }

 private:
  // Pixels of one kind: its own, or none while the picture is held in
  // shared with other surfaces that show the same picture.
  template <class Pixel>
  struct Plane {
    PixelStore<Pixel> own;
    std::shared_ptr<PixelStore<Pixel>> shared;

    const PixelStore<Pixel>& Get() const { return shared != nullptr ? *shared : own; }
    void Own() {
      if (shared == nullptr) return;
      if (shared.use_count() == 1) {
        own = std::move(*shared);
      } else {
        own = *shared;
      }
      shared.reset();
    }
    void ShareWith(Plane& other) {
      if (other.shared == nullptr) {
        // Moving the vector keeps its pixels at their address.
        other.shared = std::make_shared<PixelStore<Pixel>>(std::move(other.own));
        other.own = PixelStore<Pixel>();
      }
      // Assigning a new vector frees the storage; clear() would keep it.
      own = PixelStore<Pixel>();
      shared = other.shared;
    }
    void Reset() {
      own = PixelStore<Pixel>();
      shared.reset();
    }
  };

  void Reset();
  void Own() {
    colours_.Own();
    greys_.Own();
  }
  // Copies between a mask and a colour surface, and keyed copies of masks:
  // pixel by pixel through the RGB565 view.
  void CopyConverting(int32_t x, int32_t y, const KitSurface& source, const KitRect& from,
                      bool keyed, bool mirrored);

  KitDevice* device_;
  Plane<uint16_t> colours_;  // a colour surface's pixels
  Plane<uint8_t> greys_;     // an alpha mask's pixels
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool alphaMask_ = false;
  uint16_t colorKey_ = 0;
};
