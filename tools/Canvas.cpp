/*
 * Shapes are functions giving a signed distance, which a Mask turns into coverage per pixel; Fill
 * then runs a Paint through that coverage into Blend, which lays the colour over what is there.
 * Distances and paints are sampled at pixel centres, hence the 0.5 added to coordinates. Colours
 * are straight at the interface but stored multiplied by alpha, so Blend, Set and Clear multiply
 * on the way in, while At, Composite and ToImage divide on the way out. Pixels outside the canvas
 * are skipped, but Mask::Ref does no bounds check, so its callers must clip first.
 */
#include "tools/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A pixel is covered by the part of it inside the shape, estimated from the
// distance of its centre.
float CoverageOf(float distance) { return Clamp01(0.5f - distance); }

// Averages over a window using running sums, where sums[i] is the total of the first i values. The
// cost does not depend on the radius, and the line can be overwritten in place. The divisor stays
// the full window at the ends, so what lies beyond counts as zero: a line of ones with radius 1
// ends in 2/3.
void BoxBlurLine(std::vector<float>& line, int radius) {
  const int n = static_cast<int>(line.size());
  std::vector<float> sums(n + 1, 0.0f);
  for (int i = 0; i < n; ++i) sums[i + 1] = sums[i] + line[i];
  const float scale = 1.0f / static_cast<float>(2 * radius + 1);
  for (int i = 0; i < n; ++i) {
    const int lo = std::max(0, i - radius);
    const int hi = std::min(n, i + radius + 1);
    line[i] = (sums[hi] - sums[lo]) * scale;
  }
}

}  // namespace

Color Hex(uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Clamping t here is what makes the gradients hold their end colours beyond their ends.
Color Mix(Color from, Color to, float t) {
  t = Clamp01(t);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
          from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Color WithAlpha(Color color, float alpha) {
  color.a = alpha;
  return color;
}

Color Lighter(Color color, float amount) {
  // The white target carries the colour's own alpha, so mixing leaves the alpha unchanged.
  return Mix(color, Color{1, 1, 1, color.a}, amount);
}

Color Darker(Color color, float amount) {
  return Mix(color, Color{0, 0, 0, color.a}, amount);
}

Paint Solid(Color color) {
  return [color](float, float) { return color; };
}

Paint LinearGradient(float x0, float y0, Color c0, float x1, float y1, Color c1) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  // The floor avoids a division by zero when both points coincide; the whole fill is then c0.
  const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
  return [=](float x, float y) {
    // Projects the point onto the gradient's line: from (0, 0) to (0, 10), the point (5, 2.5)
    // gives 25 / 100 = 0.25, whatever its x.
    return Mix(c0, c1, ((x - x0) * dx + (y - y0) * dy) / length2);
  };
}

Paint VerticalGradient(float y0, Color c0, float y1, Color c1) {
  return LinearGradient(0, y0, c0, 0, y1, c1);
}

Paint RadialGradient(float cx, float cy, float radius, Color inner, Color outer) {
  return [=](float x, float y) {
    return Mix(inner, outer, std::hypot(x - cx, y - cy) / std::max(radius, 1e-3f));
  };
}

Distance RoundRectDistance(float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) / 2;
  const float cy = (y0 + y1) / 2;
  const float hx = (x1 - x0) / 2;
  const float hy = (y1 - y0) / 2;
  // A radius beyond half the shorter side would turn the inner rectangle inside out. A 10 x 4
  // rectangle asked for radius 5 gets 2 and becomes a capsule.
  radius = std::min({radius, hx, hy});
  return [=](float x, float y) {
    // Symmetry folds the point into one quarter, measured from the rectangle shrunk by the radius.
    // For a 20 x 20 square at the origin with radius 5, the point (19, 19) gives q = (4, 4) and
    // 5.66 - 5 = 0.66, just outside the rounded corner.
    const float qx = std::fabs(x - cx) - (hx - radius);
    const float qy = std::fabs(y - cy) - (hy - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Distance EllipseDistance(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    // Both radii must be above zero, as they are divisors. For a circle of radius 10 and a point
    // 12 from the centre, k is 1.2 and g is 0.12, giving 0.2 * 1.2 / 0.12 = 2, the true distance.
    const float nx = (x - cx) / rx;
    const float ny = (y - cy) / ry;
    const float k = std::hypot(nx, ny);
    // The implicit form divided by its gradient: exact enough near the edge.
    const float g = std::hypot(nx / rx, ny / ry);
    // At the centre the gradient vanishes and the division below would fail; the nearest edge is
    // the smaller radius away.
    if (g < 1e-6f) return -std::min(rx, ry);
    return (k - 1.0f) * k / g;
  };
}

Distance SegmentDistance(float x0, float y0, float x1, float y1, float halfWidth) {
  return [=](float x, float y) {
    const float ex = x1 - x0;
    const float ey = y1 - y0;
    const float length2 = ex * ex + ey * ey;
    float t = length2 > 0 ? ((x - x0) * ex + (y - y0) * ey) / length2 : 0.0f;
    // Holding t to the segment measures points past an end from that end, which makes round caps.
    // A segment of zero length becomes a dot.
    t = Clamp01(t);
    return std::hypot(x - (x0 + ex * t), y - (y0 + ey * t)) - halfWidth;
  };
}

Distance PolygonDistance(std::vector<float> xy) {
  return [xy = std::move(xy)](float x, float y) {
    const std::size_t n = xy.size() / 2;
    // Fewer than three points enclose nothing, and a huge distance yields no coverage.
    if (n < 3) return 1e9f;
    float best = 1e18f;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included without repeating
    // the first point.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const float vix = xy[2 * i], viy = xy[2 * i + 1];
      const float vjx = xy[2 * j], vjy = xy[2 * j + 1];
      const float ex = vjx - vix, ey = vjy - viy;
      const float wx = x - vix, wy = y - viy;
      const float e2 = std::max(ex * ex + ey * ey, 1e-9f);
      const float t = Clamp01((wx * ex + wy * ey) / e2);
      const float bx = wx - ex * t, by = wy - ey * t;
      best = std::min(best, bx * bx + by * by);
      // Counts edges crossed to one side of the point; an odd count means inside, so overlapping
      // loops can leave holes. The first test also guarantees that viy and vjy differ, so the
      // division is defined, and a vertex level with the point is not counted twice.
      if ((viy > y) != (vjy > y) && x < (vjx - vix) * (y - viy) / (vjy - viy) + vix) {
        inside = !inside;
      }
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
  };
}

// ---- Mask ----

Mask::Mask(int width, int height)
    : width_(width), height_(height),
      values_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f) {}

float Mask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
  return values_[static_cast<std::size_t>(y) * width_ + x];
}

void Mask::AddShape(const Distance& distance, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // An edge through the pixel's centre gives 0.5, and a centre 0.2 outside the shape gives
      // 0.3.
      const float c = CoverageOf(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      float& v = Ref(x, y);
      v = std::max(v, c);
    }
  }
}

void Mask::CutShape(const Distance& distance, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float c = CoverageOf(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      // Multiplying keeps soft edges soft: coverage 0.8 under a cutter's 0.25 becomes 0.6.
      Ref(x, y) *= 1.0f - c;
    }
  }
}

void Mask::AddMask(const Mask& other, int x, int y, float scale) {
  for (int oy = 0; oy < other.height_; ++oy) {
    for (int ox = 0; ox < other.width_; ++ox) {
      const int tx = x + ox;
      const int ty = y + oy;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      float& v = Ref(tx, ty);
      v = std::max(v, other.At(ox, oy) * scale);
    }
  }
}

void Mask::Scale(float factor) {
  for (float& v : values_) v = Clamp01(v * factor);
}

Mask Mask::Blurred(int radius) const {
  Mask result = *this;
  if (radius <= 0) return result;
  std::vector<float> line;
  // Each pass spreads coverage by the radius, three times the radius in all, which DropShadow's
  // margin relies on. Blurring rows and then columns gives the same result as a square window at
  // far less cost.
  for (int pass = 0; pass < 3; ++pass) {
    line.resize(width_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) line[x] = result.Ref(x, y);
      BoxBlurLine(line, radius);
      for (int x = 0; x < width_; ++x) result.Ref(x, y) = line[x];
    }
    line.resize(height_);
    for (int x = 0; x < width_; ++x) {
      for (int y = 0; y < height_; ++y) line[y] = result.Ref(x, y);
      BoxBlurLine(line, radius);
      for (int y = 0; y < height_; ++y) result.Ref(x, y) = line[y];
    }
  }
  return result;
}

Mask Mask::Grown(float radius) const {
  Mask result(width_, height_);
  // The disc has a soft rim: with radius 2, weight is 1 at distance 1, 0.5 at 2 and 0 at 3, so a
  // reach of 3 covers it. That scans 49 neighbours per pixel, and the cost grows with the square
  // of the radius.
  const int reach = static_cast<int>(std::ceil(radius + 0.5f));
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float best = 0.0f;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          const float v = At(x + dx, y + dy);
          // Weights never exceed 1, so a value no larger than the best cannot improve it, and the
          // square root is skipped.
          if (v <= best) continue;
          const float weight = Clamp01(radius + 0.5f - std::hypot(static_cast<float>(dx),
                                                                   static_cast<float>(dy)));
          best = std::max(best, v * weight);
        }
      }
      result.Ref(x, y) = best;
    }
  }
  return result;
}

Mask Mask::Shifted(int dx, int dy) const {
  Mask result(width_, height_);
  for (int y = 0; y < height_; ++y) {
    // Reads backwards from the target, so positive offsets move the mask right and down, and At
    // fills the vacated edge with 0.
    for (int x = 0; x < width_; ++x) result.Ref(x, y) = At(x - dx, y - dy);
  }
  return result;
}

// ---- Canvas ----

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void Canvas::Clear(Color color) {
  // Replaces the pixels rather than blending, so a transparent colour really empties the canvas.
  for (Premultiplied& p : pixels_) {
    p = {color.r * color.a, color.g * color.a, color.b * color.a, color.a};
  }
}

void Canvas::Blend(int x, int y, Color color, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = Clamp01(color.a * coverage);
  if (a <= 0.0f) return;
  Premultiplied& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
  // Stored colours already carry their alpha, so the same weighting serves all four channels
  // without a division. White at alpha 0.5 over opaque black gives 0.5 in each colour channel and
  // alpha 0.5 + 0.5 = 1.
  const float keep = 1.0f - a;
  p.r = color.r * a + p.r * keep;
  p.g = color.g * a + p.g * keep;
  p.b = color.b * a + p.b * keep;
  p.a = a + p.a * keep;
}

void Canvas::BlendRect(int x0, int y0, int x1, int y1, Color color) {
  for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) Blend(x, y, color);
  }
}

void Canvas::Fill(const Mask& mask, const Paint& paint, int x, int y, float opacity) {
  for (int my = 0; my < mask.Height(); ++my) {
    const int ty = y + my;
    if (ty < 0 || ty >= height_) continue;
    for (int mx = 0; mx < mask.Width(); ++mx) {
      const int tx = x + mx;
      if (tx < 0 || tx >= width_) continue;
      const float c = mask.At(mx, my) * opacity;
      if (c <= 0.0f) continue;
      // The paint gets canvas coordinates, not the mask's, so a gradient stays in place however
      // FillWithin crops the mask.
      Blend(tx, ty, paint(static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f), c);
    }
  }
}

void Canvas::FillWithin(const Distance& distance, float x0, float y0, float x1, float y1,
                        const Paint& paint) {
  // Two extra pixels hold the soft edge, which reaches half a pixel past the outline.
  const int left = std::max(0, static_cast<int>(std::floor(x0)) - 2);
  const int top = std::max(0, static_cast<int>(std::floor(y0)) - 2);
  const int right = std::min(width_, static_cast<int>(std::ceil(x1)) + 2);
  const int bottom = std::min(height_, static_cast<int>(std::ceil(y1)) + 2);
  // Must come before the mask is made: a shape wholly off the canvas gives a negative size, which
  // would turn huge when converted to size_t.
  if (left >= right || top >= bottom) return;
  Mask mask(right - left, bottom - top);
  const auto fx = static_cast<float>(left);
  const auto fy = static_cast<float>(top);
  // Mask coordinates start at 0, so the offset is added back before the distance is asked for.
  mask.AddShape([&](float x, float y) { return distance(x + fx, y + fy); }, 0, 0, mask.Width(),
                mask.Height());
  Fill(mask, paint, left, top);
}

void Canvas::FillShape(const Distance& distance, const Paint& paint) {
  FillWithin(distance, 0, 0, static_cast<float>(width_), static_cast<float>(height_), paint);
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, const Paint& paint) {
  FillRoundRect(x0, y0, x1, y1, 0.0f, paint);
}

void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float radius,
                           const Paint& paint) {
  FillWithin(RoundRectDistance(x0, y0, x1, y1, radius), x0, y0, x1, y1, paint);
}

void Canvas::StrokeRoundRect(float x0, float y0, float x1, float y1, float radius, float width,
                             const Paint& paint) {
  const Distance outer = RoundRectDistance(x0, y0, x1, y1, radius);
  const float half = width / 2;
  // Shifting by half the width keeps the whole stroke inside the rectangle: with width 2,
  // distances from -2 to 0 are covered, with the middle at -1. The bounds therefore need no
  // widening.
  FillWithin([outer, half](float x, float y) { return std::fabs(outer(x, y) + half) - half; }, x0,
             y0, x1, y1, paint);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint) {
  FillWithin(EllipseDistance(cx, cy, rx, ry), cx - rx, cy - ry, cx + rx, cy + ry, paint);
}

void Canvas::StrokeEllipse(float cx, float cy, float rx, float ry, float width,
                           const Paint& paint) {
  const Distance e = EllipseDistance(cx, cy, rx, ry);
  const float half = width / 2;
  // Unlike the rectangle's, this stroke is centred on the outline and reaches half the width
  // outside it, so the bounds are widened.
  FillWithin([e, half](float x, float y) { return std::fabs(e(x, y)) - half; }, cx - rx - width,
             cy - ry - width, cx + rx + width, cy + ry + width, paint);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const Paint& paint) {
  FillWithin(SegmentDistance(x0, y0, x1, y1, width / 2), std::min(x0, x1) - width,
             std::min(y0, y1) - width, std::max(x0, x1) + width, std::max(y0, y1) + width, paint);
}

void Canvas::FillPolygon(std::vector<float> xy, const Paint& paint) {
  // Starting inside out makes an empty list give left beyond right, which FillWithin rejects. The
  // bounds must be read before the points are moved away below.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
    x0 = std::min(x0, xy[i]);
    x1 = std::max(x1, xy[i]);
    y0 = std::min(y0, xy[i + 1]);
    y1 = std::max(y1, xy[i + 1]);
  }
  FillWithin(PolygonDistance(std::move(xy)), x0, y0, x1, y1, paint);
}

void Canvas::DropShadow(const Distance& distance, float x0, float y0, float x1, float y1, int dx,
                        int dy, int blur, Color color) {
  // Leaves room for the blur's full spread plus the offset: blur 4 with offset (2, 6) gives 12 + 6
  // + 3 = 21. The mask is not clipped to the canvas, so parts of a shape beyond the edge still
  // cast their shadow into view.
  const int margin = 3 * blur + std::max(std::abs(dx), std::abs(dy)) + 3;
  const int left = static_cast<int>(std::floor(x0)) - margin;
  const int top = static_cast<int>(std::floor(y0)) - margin;
  Mask mask(static_cast<int>(std::ceil(x1)) + margin - left, static_cast<int>(std::ceil(y1)) + margin - top);
  const auto fx = static_cast<float>(left);
  const auto fy = static_cast<float>(top);
  mask.AddShape([&](float x, float y) { return distance(x + fx, y + fy); }, 0, 0, mask.Width(),
                mask.Height());
  Fill(mask.Shifted(dx, dy).Blurred(blur), Solid(color), left, top);
}

void Canvas::Composite(const Canvas& source, int x, int y, float opacity) {
  for (int sy = 0; sy < source.height_; ++sy) {
    for (int sx = 0; sx < source.width_; ++sx) {
      const Premultiplied& s = source.pixels_[static_cast<std::size_t>(sy) * source.width_ + sx];
      // Skipping empty pixels also protects the divisions by alpha below, needed because Blend
      // expects straight colour.
      if (s.a <= 0.0f) continue;
      const int tx = x + sx;
      const int ty = y + sy;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      Blend(tx, ty, {s.r / s.a, s.g / s.a, s.b / s.a, s.a}, opacity);
    }
  }
}

void Canvas::AddGrain(float amount, uint32_t seed) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Premultiplied& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
      // One value serves all three channels, so the grain mainly shifts brightness. Scaling by
      // alpha and clamping to it keep the straight colour within 0..1 and leave transparent pixels
      // untouched.
      const float n = Noise(x, y, seed) * amount * p.a;
      p.r = std::clamp(p.r + n, 0.0f, p.a);
      p.g = std::clamp(p.g + n, 0.0f, p.a);
      p.b = std::clamp(p.b + n, 0.0f, p.a);
    }
  }
}

Color Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const Premultiplied& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
  // With no alpha the colour cannot be recovered, so transparent black is returned.
  if (p.a <= 0.0f) return {};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Canvas::Set(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = {color.r * color.a, color.g * color.a,
                                                        color.b * color.a, color.a};
}

image_codec::RgbaImage Canvas::ToImage() const {
  image_codec::RgbaImage image;
  image.width = width_;
  image.height = height_;
  image.rgba.resize(pixels_.size() * 4);
  auto byte = [](float v) {
    // Rounds to nearest, so 0.5 becomes 128 where plain truncation would give 127.
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
  };
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const Premultiplied& p = pixels_[i];
    const float a = Clamp01(p.a);
    const float inverse = a > 0.0f ? 1.0f / a : 0.0f;
    image.rgba[4 * i + 0] = byte(p.r * inverse);
    image.rgba[4 * i + 1] = byte(p.g * inverse);
    image.rgba[4 * i + 2] = byte(p.b * inverse);
    image.rgba[4 * i + 3] = byte(a);
  }
  return image;
}

float Noise(int x, int y, uint32_t seed) {
  // Depends on position and seed alone, so drawing order does not matter. Unsigned arithmetic
  // wraps by definition, which also makes negative coordinates usable.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 16 bits map 0 to -1 and 65535 to 1.
  return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

}  // namespace tools
