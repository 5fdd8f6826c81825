/*
 * Turns one RGB565 frame into window pixels in a single pass over the destination rows. Paint
 * checks the input, fits the viewport, refreshes the column table, blackens the bars and then
 * picks a pixel converter for the row loop, which is instantiated for 2-byte or 4-byte pixels. The
 * column table is the state kept between calls, so the divisions for it are repeated only when the
 * viewport or the turn changes.
 */
#include "kit/sdl/ScreenPainter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// An RGB565 pixel widened to 8 bits a channel (the top bits repeated below).
struct Wide {
  uint32_t red, green, blue;
};
// Repeating the top bits makes full intensity come out as 255, not 248: a red of 31 gives 248 | 7.
// Zero stays 0.
inline Wide Widen(uint16_t pixel) {
  const uint32_t r = pixel >> 11;
  const uint32_t g = (pixel >> 5) & 0x3F;
  const uint32_t b = pixel & 0x1F;
  return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

struct Shifts {
  int red, green, blue;
  uint32_t alpha;
};

// Pixel must match window.bytesPerPixel, and columns must already be prepared for this viewport
// and turn. A half turn reverses both axes: rows are reversed here, while columns are reversed by
// the table or, at one to one, by the reversed copy.
template <class Pixel, class Convert>
void PaintRows(std::span<const uint16_t> screen, const WindowPixels& window, const ScreenViewport& viewport,
               bool turned, const std::vector<uint16_t>& columns, Convert convert) {
  const bool oneToOne = viewport.width == kScreenWidth && viewport.height == kScreenHeight;
  for (int32_t y = 0; y < viewport.height; ++y) {
    int32_t sourceY = oneToOne ? y : y * kScreenHeight / viewport.height;
    if (turned) sourceY = kScreenHeight - 1 - sourceY;
    const uint16_t* source = screen.data() + static_cast<std::size_t>(sourceY) * kScreenWidth;
    // The pitch counts bytes, so the row is found on the byte pointer; viewport.x counts pixels
    // and is added after the cast.
    auto* out = reinterpret_cast<Pixel*>(window.pixels + static_cast<std::ptrdiff_t>(viewport.y + y) * window.pitch) +
                viewport.x;
    if (oneToOne && !turned) {
      for (int32_t x = 0; x < kScreenWidth; ++x) out[x] = convert(source[x]);
    } else if (oneToOne) {
      // Reversed first, then converted: both loops vectorise.
      std::array<uint16_t, kScreenWidth> reversed;
      std::reverse_copy(source, source + kScreenWidth, reversed.begin());
      for (int32_t x = 0; x < kScreenWidth; ++x) out[x] = convert(reversed[static_cast<std::size_t>(x)]);
    } else {
      for (int32_t x = 0; x < viewport.width; ++x) out[x] = convert(source[columns[static_cast<std::size_t>(x)]]);
    }
  }
}

// Black everywhere in the window outside the viewport.
void ClearBorders(const WindowPixels& window, const ScreenViewport& viewport) {
  const auto row = [&](int32_t y) { return window.pixels + static_cast<std::ptrdiff_t>(y) * window.pitch; };
  const std::size_t rowBytes = static_cast<std::size_t>(window.width) * window.bytesPerPixel;
  for (int32_t y = 0; y < viewport.y; ++y) std::memset(row(y), 0, rowBytes);
  for (int32_t y = viewport.y + viewport.height; y < window.height; ++y) std::memset(row(y), 0, rowBytes);
  const std::size_t left = static_cast<std::size_t>(viewport.x) * window.bytesPerPixel;
  // When the spare width is odd, FitScreen's halving rounds down, so the right bar is one pixel
  // wider than the left.
  const std::size_t right = static_cast<std::size_t>(window.width - viewport.x - viewport.width) * window.bytesPerPixel;
  if (left == 0 && right == 0) return;
  for (int32_t y = viewport.y; y < viewport.y + viewport.height; ++y) {
    std::memset(row(y), 0, left);
    std::memset(row(y) + rowBytes - right, 0, right);
  }
}

}  // namespace

ScreenViewport FitScreen(int32_t windowWidth, int32_t windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  // A 1000 x 600 window compares 480000 with 384000, so the height is kept, the width becomes 800
  // and x is 100. The products are 64-bit so that they can't overflow, and a very thin window
  // still gets at least one pixel.
  ScreenViewport viewport;
  // The wider side gets bars: width / height against 640 / 480.
  if (static_cast<int64_t>(windowWidth) * kScreenHeight > static_cast<int64_t>(windowHeight) * kScreenWidth) {
    viewport.height = windowHeight;
    viewport.width = std::max<int32_t>(1, static_cast<int32_t>(int64_t{windowHeight} * kScreenWidth / kScreenHeight));
  } else {
    viewport.width = windowWidth;
    viewport.height = std::max<int32_t>(1, static_cast<int32_t>(int64_t{windowWidth} * kScreenHeight / kScreenWidth));
  }
  viewport.x = (windowWidth - viewport.width) / 2;
  viewport.y = (windowHeight - viewport.height) / 2;
  return viewport;
}

bool ScreenPainter::CanPaint(const WindowPixels& window) {
  if (window.bytesPerPixel == 2) {
    return window.redMask == 0xF800 && window.greenMask == 0x07E0 && window.blueMask == 0x001F;
  }
  if (window.bytesPerPixel != 4) return false;
  for (const uint32_t mask : {window.redMask, window.greenMask, window.blueMask}) {
    // Zero is ruled out first, since shifting a 32-bit value by 32 is undefined. The rest demands
    // eight adjacent bits: a 10-bit channel leaves 0x3FF and is refused.
    if (mask == 0 || (mask >> std::countr_zero(mask)) != 0xFF) return false;
  }
  return true;
}

void ScreenPainter::PrepareColumns(const ScreenViewport& viewport, bool turned) {
  if (viewport == viewport_ && turned == turned_ && columns_.size() == static_cast<std::size_t>(viewport.width)) {
    return;
  }
  viewport_ = viewport;
  turned_ = turned;
  columns_.resize(static_cast<std::size_t>(viewport.width));
  for (int32_t x = 0; x < viewport.width; ++x) {
    // At a viewport width of 1280, x = 3 reads column 1, or 638 when turned. The result stays
    // within 0 to 639, so it fits 16 bits.
    const int32_t column = x * kScreenWidth / viewport.width;
    columns_[static_cast<std::size_t>(x)] = static_cast<uint16_t>(turned ? kScreenWidth - 1 - column : column);
  }
}

void ScreenPainter::Paint(std::span<const uint16_t> screen, const WindowPixels& window, bool turned) {
  // On a short frame, a null window or an unsupported format the window is left untouched, bars
  // included.
  if (screen.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight || window.pixels == nullptr ||
      !CanPaint(window)) {
    return;
  }
  const ScreenViewport viewport = FitScreen(window.width, window.height);
  if (viewport.width == 0) return;
  PrepareColumns(viewport, turned);
  ClearBorders(window, viewport);
  if (window.bytesPerPixel == 2) {
    PaintRows<uint16_t>(screen, window, viewport, turned, columns_, [](uint16_t pixel) { return pixel; });
    return;
  }
  // CanPaint has made sure that each colour mask is non-zero and 8 bits wide, so its trailing
  // zeros are the shift for a widened channel. The alpha mask is ORed in whole, which makes the
  // picture opaque where the format has alpha.
  const Shifts shifts{std::countr_zero(window.redMask), std::countr_zero(window.greenMask),
                      std::countr_zero(window.blueMask), window.alphaMask};
  if (shifts.red == 16 && shifts.green == 8 && shifts.blue == 0) {
    // X11's usual format, with the shifts known to the vectoriser.
    PaintRows<uint32_t>(screen, window, viewport, turned, columns_, [alpha = shifts.alpha](uint16_t pixel) {
      const Wide wide = Widen(pixel);
      return (wide.red << 16) | (wide.green << 8) | wide.blue | alpha;
    });
    return;
  }
  PaintRows<uint32_t>(screen, window, viewport, turned, columns_, [shifts](uint16_t pixel) {
    const Wide wide = Widen(pixel);
    return (wide.red << shifts.red) | (wide.green << shifts.green) | (wide.blue << shifts.blue) | shifts.alpha;
  });
}
