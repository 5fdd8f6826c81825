/*
 * Lays pictures out in rows on one sheet, each over a checkerboard with a frame, its path and its
 * size. A first pass only assigns positions, because the canvas cannot be made until the total
 * height is known; a second pass draws. If the font fails to open, the result is 1 and the sheet
 * is left untouched.
 */
#include "tools/ContactSheet.h"

#include <algorithm>
#include <string>

#include "tools/Canvas.h"
#include "tools/GlyphRenderer.h"

namespace tools {

namespace {

constexpr int kGap = 16;
constexpr int kLabelHeight = 34;
constexpr int kMinimumWidth = 1320;

Canvas ToCanvas(const image_codec::RgbaImage& image) {
  Canvas canvas(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The image must hold four bytes per pixel. They are taken as straight colour, since Set
      // multiplies by alpha.
      const uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      canvas.Set(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    }
  }
  return canvas;
}

struct Placement {
  int x, y;
};

}  // namespace

int MakeContactSheet(const std::vector<Picture>& pictures, image_codec::RgbaImage& sheet) {
  GlyphRenderer font;
  if (font.Open(kSansBoldFont) != 0) return 1;
  font.SetSize(12);

  int width = kMinimumWidth;
  // The sheet widens for a large picture: 1400 pixels need 1432 with a gap on each side.
  for (const Picture& p : pictures) width = std::max(width, p.image.width + 2 * kGap);

  // Shelves left to right, tallest first so that rows pack well.
  std::vector<std::size_t> order(pictures.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, not pictures, so places can still be looked up by original position. Equal
  // heights keep their given order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return pictures[a].image.height > pictures[b].image.height;
  });
  std::vector<Placement> places(pictures.size());
  int x = kGap, y = kGap, rowHeight = 0;
  for (const std::size_t i : order) {
    const image_codec::RgbaImage& image = pictures[i].image;
    const std::u32string name = ToU32(pictures[i].path);
    // A long name widens the cell so that it does not run into its neighbour.
    const int cellWidth = std::max(image.width, static_cast<int>(font.Measure(name)) + 4);
    // With cells 400 wide on a 1320 sheet, x goes 16, 432, 848; a fourth at 1264 would end at 1680
    // with its gap, so it starts a new row.
    if (x + cellWidth + kGap > width) {
      x = kGap;
      y += rowHeight + kLabelHeight + kGap;
      rowHeight = 0;
    }
    places[i] = {x, y};
    x += cellWidth + kGap;
    rowHeight = std::max(rowHeight, image.height);
  }
  // The last row is not yet in y, so its height and labels are added here.
  const int height = y + rowHeight + kLabelHeight + kGap;

  Canvas canvas(width, height);
  canvas.Clear(Hex(0xE6E8E6));
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const image_codec::RgbaImage& image = pictures[i].image;
    const Placement at = places[i];
    for (int cy = 0; cy < image.height; ++cy) {
      for (int cx = 0; cx < image.width; ++cx) {
        // Squares of 8 pixels, which show through wherever the picture drawn next is transparent.
        const bool dark = ((cx / 8) + (cy / 8)) % 2 == 1;
        canvas.Set(at.x + cx, at.y + cy, dark ? Hex(0x9A9C9A) : Hex(0xD2D4D2));
      }
    }
    canvas.Composite(ToCanvas(image), at.x, at.y);
    // The stroke lies inside its bounds, so growing them by 1 puts the frame just around the
    // picture without covering its pixels.
    canvas.StrokeRoundRect(static_cast<float>(at.x) - 1, static_cast<float>(at.y) - 1,
                           static_cast<float>(at.x + image.width) + 1,
                           static_cast<float>(at.y + image.height) + 1, 0, 1,
                           Solid(Hex(0x505250)));
    const std::u32string name = ToU32(pictures[i].path);
    const std::u32string size =
        ToU32(std::to_string(image.width) + " x " + std::to_string(image.height));
    // The two baselines fall 15 and 29 pixels below the picture, within the 34 reserved by
    // kLabelHeight.
    const float baseline = static_cast<float>(at.y + image.height) + 15;
    DrawTextLine(canvas, font, name, static_cast<float>(at.x), baseline, Solid(Hex(0x1A1C1A)));
    DrawTextLine(canvas, font, size, static_cast<float>(at.x), baseline + 14, Solid(Hex(0x505250)));
  }
  sheet = canvas.ToImage();
  return 0;
}

}  // namespace tools
