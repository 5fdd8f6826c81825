#pragma once
// An RGBA drawing surface for the picture generator: anti-aliased shapes made
// from signed distances, paints (flat or graded), coverage masks that can be
// blurred or grown for shadows and outlines, and compositing.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "kit/ImageCodec.h"

namespace tools {

// Straight (not premultiplied) colour, channels 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha.
Color Hex(uint32_t rgb, float alpha = 1.0f);
Color Mix(Color from, Color to, float t);
Color WithAlpha(Color color, float alpha);
Color Lighter(Color color, float amount);  // towards white
Color Darker(Color color, float amount);   // towards black

// The colour of a point, so that fills can be graded.
using Paint = std::function<Color(float x, float y)>;
Paint Solid(Color color);
Paint LinearGradient(float x0, float y0, Color c0, float x1, float y1, Color c1);
Paint VerticalGradient(float y0, Color c0, float y1, Color c1);
Paint RadialGradient(float cx, float cy, float radius, Color inner, Color outer);

// Signed distance of a point to a shape: negative inside.
using Distance = std::function<float(float x, float y)>;
Distance RoundRectDistance(float x0, float y0, float x1, float y1, float radius);
Distance EllipseDistance(float cx, float cy, float rx, float ry);
Distance SegmentDistance(float x0, float y0, float x1, float y1, float halfWidth);
Distance PolygonDistance(std::vector<float> xy);  // x0, y0, x1, y1, ...

// Coverage 0..1 per pixel.
class Mask {
 public:
  Mask(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  float At(int x, int y) const;  // 0 outside
  float& Ref(int x, int y) { return values_[static_cast<std::size_t>(y) * width_ + x]; }

  // Adds a shape (union: the larger coverage wins) inside the bounds.
  void AddShape(const Distance& distance, int x0, int y0, int x1, int y1);
  // Removes a shape (coverage times the shape's outside).
  void CutShape(const Distance& distance, int x0, int y0, int x1, int y1);
  // Coverage of another mask placed at (x, y), united with this one.
  void AddMask(const Mask& other, int x, int y, float scale = 1.0f);
  void Scale(float factor);
  // Three box passes of the radius: close to a Gaussian.
  Mask Blurred(int radius) const;
  // The largest coverage within a disc of the radius: an outline's shape.
  Mask Grown(float radius) const;
  Mask Shifted(int dx, int dy) const;

 private:
  int width_;
  int height_;
  std::vector<float> values_;
};

class Canvas {
 public:
  Canvas(int width, int height);  // transparent
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Clear(Color color);
  // Draws the paint over the canvas through the mask's coverage, the mask's
  // (0, 0) at (x, y), times the opacity.
  void Fill(const Mask& mask, const Paint& paint, int x = 0, int y = 0, float opacity = 1.0f);
  // Shape helpers: the shape rasterised into a mask of the canvas size, then filled.
  void FillShape(const Distance& distance, const Paint& paint);
  void FillRect(float x0, float y0, float x1, float y1, const Paint& paint);
  void FillRoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint);
  void StrokeRoundRect(float x0, float y0, float x1, float y1, float radius, float width,
                       const Paint& paint);
  void FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint);
  void StrokeEllipse(float cx, float cy, float rx, float ry, float width, const Paint& paint);
  void Line(float x0, float y0, float x1, float y1, float width, const Paint& paint);
  void FillPolygon(std::vector<float> xy, const Paint& paint);
  // A blurred, offset copy of the shape (inside the bounds) in the colour: a
  // soft drop shadow.
  void DropShadow(const Distance& distance, float x0, float y0, float x1, float y1, int dx, int dy,
                  int blur, Color color);
  void Composite(const Canvas& source, int x, int y, float opacity = 1.0f);
  // Deterministic noise on the colour channels, for felt, wood and large grades
  // (it also hides the banding of 16-bit colour).
  void AddGrain(float amount, uint32_t seed);

  // One pixel of the colour over the canvas, times the coverage.
  void Blend(int x, int y, Color color, float coverage = 1.0f);
  void BlendRect(int x0, int y0, int x1, int y1, Color color);

  // Straight RGBA at a pixel, 0..1.
  Color At(int x, int y) const;
  void Set(int x, int y, Color color);
  image_codec::RgbaImage ToImage() const;

 private:
  // The shape rasterised only over its bounds (plus a margin for the edge).
  void FillWithin(const Distance& distance, float x0, float y0, float x1, float y1,
                  const Paint& paint);

  struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
  };
  int width_;
  int height_;
  std::vector<Premultiplied> pixels_;
};

// A small deterministic hash noise in -1..1.
float Noise(int x, int y, uint32_t seed);

}  // namespace tools
