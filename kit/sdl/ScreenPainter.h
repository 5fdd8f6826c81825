#pragma once
// Paints the 640 x 480 RGB565 screen straight into a window's pixels, with no
// renderer: scaled by nearest pixel to the largest rectangle of the screen's
// aspect that fits the window, turned by 180 degrees when asked, converted to
// the window's 32-bit (8 bits a channel) or RGB565 format, all in one pass,
// and black around it.
#include <cstdint>
#include <span>
#include <vector>

#include "kit/AppConfig.h"

// Where the screen stands in the window.
struct ScreenViewport {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const ScreenViewport&) const = default;
};
ScreenViewport FitScreen(int32_t windowWidth, int32_t windowHeight);

// A window's pixels: rows of pitch bytes, pixels of 2 or 4 bytes.
struct WindowPixels {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerPixel = 4;
  uint32_t redMask = 0x00FF0000;
  uint32_t greenMask = 0x0000FF00;
  uint32_t blueMask = 0x000000FF;
  uint32_t alphaMask = 0;
};

class ScreenPainter {
 public:
  // True for the formats Paint draws: RGB565, or 32 bits with 8-bit channels.
  static bool CanPaint(const WindowPixels& window);

  // The screen (kScreenWidth x kScreenHeight pixels) into the window.
  void Paint(std::span<const uint16_t> screen, const WindowPixels& window, bool turned);

 private:
  void PrepareColumns(const ScreenViewport& viewport, bool turned);

  ScreenViewport viewport_;
  bool turned_ = false;
  std::vector<uint16_t> columns_;  // the screen column of each window column
};
