/*
 * Draws the shared parts of the pictures onto a Canvas the caller owns, composing each from
 * gradients, rounded shapes and per-pixel formulas. Paints are functions from a pixel position to
 * a colour; they capture their values by copy, so they stay usable after the function that made
 * them returns. Each drawing function works from back to front, so the order of its calls decides
 * what covers what. The title banner reuses the ball, and the chrome paint rests on a small table
 * of colour stops.
 */
#include "tools/PictureStyle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tools::style {

namespace {

// A colour at a position along a gradient. A table of stops runs in ascending order and starts at
// 0, because AtStops does not handle positions before the first stop.
struct Stop {
  float at;
  Color color;
};

// Finds the first stop at or beyond t and mixes it with the one before. In the chrome table t =
// 0.30 lies between 0.22 and 0.38, so (0.30 - 0.22) / 0.16 = 0.5 gives the colour halfway between
// these two stops.
Color AtStops(const Stop* stops, int count, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  for (int i = 1; i < count; ++i) {
    if (t <= stops[i].at) {
      // The lower limit keeps the division finite if two stops share a position.
      const float span = std::max(stops[i].at - stops[i - 1].at, 1e-4f);
      return Mix(stops[i - 1].color, stops[i].color, (t - stops[i - 1].at) / span);
    }
  }
  return stops[count - 1].color;
}

float Length(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

Paint Chrome(float a, float b, bool acrossX) {
  static const Stop kStops[] = {
      {0.00f, Hex(0x4C545C)}, {0.22f, Hex(0xDCE3E9)}, {0.38f, Hex(0xFFFFFF)},
      {0.58f, Hex(0xAEB7C0)}, {0.84f, Hex(0x6A737C)}, {1.00f, Hex(0x40474E)},
  };
  // The stop table is static, so the returned paint can refer to it after this call. The count of
  // 6 must follow the table's length. With a = 10 and b = 20, position 13.8 becomes t = 0.38, the
  // white stop; positions outside the span take the end colours.
  return [=](float x, float y) {
    const float v = acrossX ? x : y;
    return AtStops(kStops, 6, (v - a) / std::max(b - a, 1e-3f));
  };
}

void DrawPanel(Canvas& canvas, float x0, float y0, float x1, float y1, float radius,
               const PanelLook& look) {
  canvas.DropShadow(RoundRectDistance(x0, y0, x1, y1, radius), x0, y0, x1, y1, 0, 3, 4,
                    Hex(0x000000, look.shadowAlpha));
  canvas.FillRoundRect(x0, y0, x1, y1, radius,
                       VerticalGradient(y0, WithAlpha(look.top, look.fillAlpha), y1,
                                        WithAlpha(look.bottom, look.fillAlpha)));
  // The highlight is moved in by the rim's width and one pixel more, 3 pixels for the default rim
  // of 2, so that the rim drawn afterwards does not cover it. Its radius shrinks by the same
  // amount to stay parallel to the rim, but not below 1.
  const float inset = look.rimWidth + 1.0f;
  canvas.StrokeRoundRect(x0 + inset, y0 + inset, x1 - inset, y1 - inset,
                         std::max(radius - inset, 1.0f), 1.0f,
                         VerticalGradient(y0, Hex(0xFFFFFF, 0.22f), y0 + (y1 - y0) * 0.5f,
                                          Hex(0xFFFFFF, 0.0f)));
  canvas.StrokeRoundRect(x0, y0, x1, y1, radius, look.rimWidth,
                         Solid(WithAlpha(look.rim, look.rimAlpha)));
}

void DrawBallSphere(Canvas& canvas, float cx, float cy, float radius) {
  // Patches around the twelve corners of an icosahedron, turned a little so
  // that the ball does not look posed.
  constexpr float kPhi = 1.6180340f;
  static const std::array<std::array<float, 3>, 12> kCorners = {{
      {0, 1, kPhi}, {0, -1, kPhi}, {0, 1, -kPhi}, {0, -1, -kPhi},
      {1, kPhi, 0}, {-1, kPhi, 0}, {1, -kPhi, 0}, {-1, -kPhi, 0},
      {kPhi, 0, 1}, {-kPhi, 0, 1}, {kPhi, 0, -1}, {-kPhi, 0, -1},
  }};
  // Sine and cosine of the two fixed turns, 0.5 radians about the vertical axis and then 0.35
  // about the horizontal one. They are computed once here, not for each pixel.
  const float ca = std::cos(0.5f), sa = std::sin(0.5f);
  const float cb = std::cos(0.35f), sb = std::sin(0.35f);
  // Direction to the light. Since y grows downwards on the canvas, the negative ly means from
  // above.
  const float lx = 0.45f, ly = -0.45f, lz = 0.77f;
  const float ll = Length(lx, ly, lz);
  // The half vector between the light and a viewer looking straight along z, which is where the
  // added 1 comes from. The highlight is strongest where the surface normal points along it.
  const float hx = lx / ll, hy = ly / ll, hz = lz / ll + 1.0f;
  const float hl = Length(hx, hy, hz);
  const Paint shade = [=](float x, float y) {
    float nx = (x - cx) / radius;
    float ny = (y - cy) / radius;
    const float d2 = nx * nx + ny * ny;
    // Pixels on the rim can have centres just outside the circle. Pulling them back to a squared
    // distance of 0.998 keeps the root below real and gives them the colour of the ball's edge.
    if (d2 > 0.998f) {
      const float k = std::sqrt(0.998f / d2);
      nx *= k;
      ny *= k;
    }
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    // Turn the normal into the ball's own frame.
    const float px = nx * ca - nz * sa;
    const float pz1 = nx * sa + nz * ca;
    const float py = ny * cb - pz1 * sb;
    const float pz = ny * sb + pz1 * cb;
    float best = -1.0f;
    for (const auto& c : kCorners) {
      // Each corner is divided by its length, so the dot product is the cosine of the angle to the
      // normal and the largest one belongs to the nearest corner. A point is in a patch when that
      // angle is under 0.36 radians, about 20.6 degrees.
      const float dot = (px * c[0] + py * c[1] + pz * c[2]) / Length(c[0], c[1], c[2]);
      best = std::max(best, dot);
    }
    const bool patch = best > std::cos(0.36f);
    const float edge = std::clamp((best - std::cos(0.36f)) * 60.0f + 0.5f, 0.0f, 1.0f);
    const Color base = Mix(Hex(0xF6F6F2), Hex(0x1E2124), patch ? edge : 0.0f);
    // Lighting uses the normal before the turn, so the light stays fixed on the screen however the
    // patches are turned. At the ball's centre diffuse is about 0.77, and light is 0.36 + 0.72 *
    // 0.77, or about 0.91.
    const float diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / ll);
    const float light = (0.36f + 0.72f * diffuse) * (0.78f + 0.22f * nz);
    const float specular =
        std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 28.0f) * 0.55f;
    return Color{std::min(1.0f, base.r * light + specular), std::min(1.0f, base.g * light + specular),
                 std::min(1.0f, base.b * light + specular), 1.0f};
  };
  Mask mask(canvas.Width(), canvas.Height());
  // The margins make up for the truncation to int and leave room for edge pixels: cx = 20 with
  // radius 7.5 gives 10 to 30 across.
  mask.AddShape(EllipseDistance(cx, cy, radius, radius), static_cast<int>(cx - radius) - 2,
                static_cast<int>(cy - radius) - 2, static_cast<int>(cx + radius) + 3,
                static_cast<int>(cy + radius) + 3);
  canvas.Fill(mask, shade);
}

// Fills x0 to x1 and y0 to y1, both ends exclusive. Rings repeat about every 3.3 pixels across the
// grain (2 pi / 1.9), and wobble bends them slowly along it.
void DrawWood(Canvas& canvas, int x0, int y0, int x1, int y1, bool grainAlongX, uint32_t seed) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float across = static_cast<float>(grainAlongX ? y : x);
      const float along = static_cast<float>(grainAlongX ? x : y);
      const float wobble = 1.3f * std::sin(along * 0.045f + across * 0.9f + static_cast<float>(seed));
      const float rings = 0.5f + 0.5f * std::sin(across * 1.9f + wobble);
      // Dividing by 9 before the cut to int holds one noise value for nine pixels along the grain,
      // 0 to 8 and then 9 to 17, which makes streaks instead of specks.
      const float fibre = Noise(static_cast<int>(across), static_cast<int>(along / 9.0f), seed);
      const float v = std::clamp(0.42f + 0.28f * rings + 0.14f * fibre, 0.0f, 1.0f);
      canvas.Set(x, y, Mix(kWoodDark, kWoodLight, v));
    }
  }
}

// The pitch is fixed at 3, so size 2 leaves a gap of one pixel: from x0 = 10 the dots cover 10 to
// 11, then 13 to 14. A size above 3 would make neighbours overlap and blend twice.
void DrawDotGrid(Canvas& canvas, int x0, int y0, int columns, int rows, int size, Color color) {
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) canvas.Blend(x0 + 3 * i + dx, y0 + 3 * j + dy, color);
      }
    }
  }
}

}  // namespace tools::style

namespace tools::style {

void DrawBackdrop(Canvas& canvas) {
  const float w = static_cast<float>(canvas.Width());
  const float h = static_cast<float>(canvas.Height());
  canvas.FillRect(0, 0, w, h, VerticalGradient(0, kNightTop, h, kNightBottom));
  canvas.FillRect(0, 0, w, h, RadialGradient(w / 2, h * 0.28f, w * 0.62f, Hex(0x2A7A4A, 0.45f),
                                             Hex(0x2A7A4A, 0.0f)));
  // A table seen from above, barely there.
  const float tx0 = w * 0.06f, ty0 = h * 0.25f, tx1 = w * 0.94f, ty1 = h * 0.86f;
  canvas.FillRoundRect(tx0, ty0, tx1, ty1, 18, Solid(Hex(0x2E8B3E, 0.10f)));
  canvas.StrokeRoundRect(tx0, ty0, tx1, ty1, 18, 2, Solid(Hex(0xFFFFFF, 0.06f)));
  const float cx = (tx0 + tx1) / 2, cy = (ty0 + ty1) / 2;
  canvas.Line(cx, ty0, cx, ty1, 2, Solid(Hex(0xFFFFFF, 0.05f)));
  canvas.StrokeEllipse(cx, cy, h * 0.12f, h * 0.12f, 2, Solid(Hex(0xFFFFFF, 0.05f)));
  for (int rod = 0; rod < 6; ++rod) {
    // The half step centres each rod in its sixth of the table: with a table from 48 to 752 the
    // first rod is at about 106.7.
    const float x = tx0 + (tx1 - tx0) * (static_cast<float>(rod) + 0.5f) / 6.0f;
    canvas.Line(x, ty0 - 14, x, ty1 + 14, 3, Solid(Hex(0xDCE3E9, 0.04f)));
  }
  // Header band and its rule; the footer a little darker.
  canvas.FillRect(0, 0, w, 46, VerticalGradient(0, Hex(0x020A05, 0.85f), 46, Hex(0x04120A, 0.65f)));
  canvas.FillRect(0, 46, w, 48, Solid(WithAlpha(kAccent, 0.85f)));
  canvas.FillRect(0, 48, w, 52, VerticalGradient(48, Hex(0x000000, 0.35f), 52, Hex(0x000000, 0.0f)));
  canvas.FillRect(0, h - 70, w, h, VerticalGradient(h - 70, Hex(0x000000, 0.0f), h, Hex(0x000000, 0.35f)));
  // Grain comes last so that it lies over all the layers, the header and footer included.
  canvas.AddGrain(0.012f, 7);
}

void DrawTitleBanner(Canvas& canvas, GlyphRenderer& bold, float x0, float y0, float x1, float y1,
                     bool fadeRight) {
  const float h = y1 - y0;
  const float radius = h / 2;
  // A strip that fades to the right reads well wherever it is placed. It ends
  // in its round cap while still visible: the kit's 32-step blend would show
  // the line where a long fade reaches nothing.
  const float solidTo = x0 + (x1 - x0) * 0.45f;
  // Opacity factor for a column: 1 over the first 45 percent, then falling evenly to 0.3 at x1.
  // For a banner from 0 to 200 it is 1 up to 90, 0.65 at 145 and 0.3 at 200.
  const auto fade = [=](float x) {
    const float t = std::clamp((x - solidTo) / (x1 - solidTo), 0.0f, 1.0f);
    return fadeRight ? 1.0f - 0.7f * t : 1.0f;
  };
  // Wraps a paint so that its alpha is multiplied by the factor of the column. Only the strip and
  // its two outlines use it; the balls and the text keep full strength.
  const auto faded = [fade](Paint paint) -> Paint {
    return [paint, fade](float x, float y) {
      Color c = paint(x, y);
      c.a *= fade(x);
      return c;
    };
  };
  const float right = x1;
  canvas.FillRoundRect(x0, y0, right, y1, radius,
                       faded(VerticalGradient(y0, Hex(0x1A5030, 0.95f), y1, Hex(0x071A0F, 0.95f))));
  canvas.StrokeRoundRect(x0 + 3, y0 + 3, right - 3, y1 - 3, radius - 3, 1,
                         faded(VerticalGradient(y0, Hex(0xFFFFFF, 0.25f), y0 + h / 2, Hex(0xFFFFFF, 0.0f))));
  canvas.StrokeRoundRect(x0, y0, right, y1, radius, 2,
                         faded(VerticalGradient(y0, Hex(0xFFE48A), y1, kAccentDeep)));
  const float ball = h * 0.33f;
  DrawBallSphere(canvas, x0 + radius, y0 + h / 2, ball);
  if (!fadeRight) DrawBallSphere(canvas, x1 - radius, y0 + h / 2, ball);

  // The size must be set before anything is measured, since the widths and the cap height below
  // depend on it.
  bold.SetSize(h * 0.62f, 1.0f);
  const std::u32string first = U"RODSTER ";
  const std::u32string second = U"BALL";
  const float width = bold.Measure(first) + bold.Measure(second);
  // When fading, the text starts 4 pixels after the left cap, which holds the ball; otherwise both
  // words together are centred. The space at the end of the first word is part of its width and
  // makes the gap.
  const float x = fadeRight ? x0 + radius * 2 + 4 : (x0 + x1) / 2 - width / 2;
  // Puts the middle of the capitals, not of the whole line, at half the banner's height.
  const float baseline = y0 + h / 2 + bold.CapHeight() / 2;
  const float top = baseline - bold.CapHeight();
  DrawTextLine(canvas, bold, first, x, baseline, VerticalGradient(top, kText, baseline, Hex(0xC9DDCF)),
               1.5f, kInk);
  DrawTextLine(canvas, bold, second, x + bold.Measure(first), baseline,
               VerticalGradient(top, Hex(0xFFE87A), baseline, kAccentDeep), 1.5f, kInk);
}

}  // namespace tools::style
