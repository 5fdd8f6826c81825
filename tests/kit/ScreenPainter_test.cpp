/*
 * Checks how the screen is fitted into a window and how its 16-bit pixels are painted there. The
 * paint test fills a padded buffer with a marker byte, paints a position-coded screen into it,
 * then samples points and works out for each which screen pixel should show. FitScreen supplies
 * the viewport for that calculation, so the paint checks rely on the values the first test pins
 * down.
 */
#include "kit/sdl/ScreenPainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(ScreenPainter, TheScreenFitsTheWindowWithItsAspect) {
  // Spare space is halved into two bars: 800 - 640 = 160 gives x 80, while the single spare column
  // of 321 gives x 0. A 1 x 1 window still gets height 1, and zero width gives an empty viewport.
  const struct {
    int32_t width, height;
    ScreenViewport viewport;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},    {1280, 960, {0, 0, 1280, 960}}, {800, 480, {80, 0, 640, 480}},
      {640, 960, {0, 240, 640, 480}},  {321, 240, {0, 0, 320, 240}},   {1, 1, {0, 0, 1, 1}},
      {0, 480, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(FitScreen(c.width, c.height), c.viewport);
  }
}

// A screen whose every pixel tells its place: column in red, row in blue.
std::vector<uint16_t> PlaceScreen() {
  std::vector<uint16_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      screen[static_cast<std::size_t>(y) * kScreenWidth + x] =
          static_cast<uint16_t>(((x % 32) << 11) | (y % 32));
    }
  }
  return screen;
}

TEST(ScreenPainter, PaintsScaledTurnedAndInTheWindowsFormat) {
  const std::vector<uint16_t> screen = PlaceScreen();
  const auto expected = [&](int32_t x, int32_t y) { return screen[static_cast<std::size_t>(y) * kScreenWidth + x]; };
  const auto widen = [](uint16_t pixel) {
    const uint32_t r = pixel >> 11, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
    // The top bits are repeated in the low ones so that full intensity stays full: 31 becomes 248
    // | 7 = 255.
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
  };
  const struct {
    const char* what;
    int32_t width, height;
    bool turned;
    int32_t bytesPerPixel;
  } cases[] = {
      {"1:1", 640, 480, false, 4},       {"1:1 turned", 640, 480, true, 4}, {"double", 1280, 960, false, 4},
      {"bars, turned", 900, 480, true, 4}, {"RGB565 bars", 640, 700, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Eight spare bytes per row make the pitch differ from the packed width, so rows must be
    // stepped by pitch.
    const int32_t pitch = c.width * c.bytesPerPixel + 8;
    // The nonzero fill shows whether the bars are really cleared to 0.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(pitch) * c.height, 0xAB);
    WindowPixels window{pixels.data(), pitch, c.width, c.height, c.bytesPerPixel};
    if (c.bytesPerPixel == 2) window = {pixels.data(), pitch, c.width, c.height, 2, 0xF800, 0x07E0, 0x001F};
    ScreenPainter painter;
    painter.Paint(screen, window, c.turned);
    const ScreenViewport viewport = FitScreen(c.width, c.height);
    for (int32_t y = 0; y < c.height; y += 7) {
      for (int32_t x = 0; x < c.width; x += 5) {
        const uint8_t* at = pixels.data() + static_cast<std::ptrdiff_t>(y) * pitch + x * c.bytesPerPixel;
        const uint32_t got = c.bytesPerPixel == 2 ? uint32_t{*reinterpret_cast<const uint16_t*>(at)}
                                                  : *reinterpret_cast<const uint32_t*>(at);
        const bool inside = x >= viewport.x && x < viewport.x + viewport.width && y >= viewport.y &&
                            y < viewport.y + viewport.height;
        if (!inside) {
          ASSERT_EQ(got, 0u) << x << "," << y;
          continue;
        }
        // Multiplying first keeps the fraction until the final truncation: in the doubled window x
        // 5 gives 5 * 640 / 1280 = 2.
        int32_t sx = (x - viewport.x) * kScreenWidth / viewport.width;
        int32_t sy = (y - viewport.y) * kScreenHeight / viewport.height;
        if (c.turned) {
          // A half turn mirrors both axes, so the viewport's top left shows screen pixel (639,
          // 479).
          sx = kScreenWidth - 1 - sx;
          sy = kScreenHeight - 1 - sy;
        }
        const uint16_t source = expected(sx, sy);
        ASSERT_EQ(got, c.bytesPerPixel == 2 ? uint32_t{source} : widen(source)) << x << "," << y;
      }
    }
  }
}

}  // namespace
