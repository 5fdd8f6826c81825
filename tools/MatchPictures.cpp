#include "tools/MatchPictures.h"

#include <algorithm>
#include <cmath>

#include "kit/AppConfig.h"
#include "tools/Canvas.h"
#include "tools/FigureShape.h"
#include "tools/GlyphRenderer.h"
#include "tools/PictureStyle.h"

namespace tools::match_pictures {

namespace {

using namespace tools::style;

// Table-relative x of the rod bars; the rods' centre lines (and the figures'
// and handles' centres) lie 11.5 pixels to the right.
constexpr int kBarX[] = {38, 140, 242, 344, 446, 548};
constexpr float kRodCentre = 11.5f;

// The ring of a circle of the radius and line width, as a distance.
Distance Ring(float cx, float cy, float radius, float width) {
  return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - width / 2; };
}

// A rectangle's outline drawn inside its edges.
Distance Frame(float x0, float y0, float x1, float y1, float width) {
  const Distance box = RoundRectDistance(x0, y0, x1, y1, 0);
  return [=](float x, float y) { return std::fabs(box(x, y) + width / 2) - width / 2; };
}

Distance Clipped(Distance shape, Distance keep) {
  return [=](float x, float y) { return std::max(shape(x, y), keep(x, y)); };
}

// A recessed, dark display window of the scoreboard.
void DrawInset(Canvas& c, float x0, float y0, float x1, float y1) {
  c.FillRoundRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 7, Solid(Hex(0x000000, 0.5f)));
  c.FillRoundRect(x0, y0, x1, y1, 6, VerticalGradient(y0, Hex(0x030405), y1, Hex(0x0A0D10)));
  c.FillRoundRect(x0 + 1, y0 + 1, x1 - 1, y0 + 9, 5,
                  VerticalGradient(y0, Hex(0x000000, 0.6f), y0 + 9, Hex(0x000000, 0.0f)));
  c.StrokeRoundRect(x0, y0, x1, y1, 6, 1, VerticalGradient(y0, Hex(0x2C343C), y1, Hex(0x56626E)));
}

image_codec::RgbaImage GreyImage(int width, int height) {
  image_codec::RgbaImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

void PutGrey(image_codec::RgbaImage& image, int x, int y, float value) {
  const auto grey = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  p[0] = p[1] = p[2] = grey;
}

}  // namespace

// 50 x 49: the collision circle (centre (33, 23), radius 15) with room for the
// shadow that falls down and to the left.
image_codec::RgbaImage Ball() {
  Canvas c(50, 49);
  c.DropShadow(EllipseDistance(29, 28, 14, 12.5f), 15, 15.5f, 43, 40.5f, 0, 0, 2, Hex(0x000000, 0.45f));
  c.DropShadow(EllipseDistance(31.5f, 25.5f, 12, 11), 19.5f, 14.5f, 43.5f, 36.5f, 0, 0, 1, Hex(0x000000, 0.35f));
  DrawBallSphere(c, 33, 23, 14.7f);
  return c.ToImage();
}

// 24 x 152, the right-hand goal from above: the right goal stands at (616, 206)
// and reaches the screen's edge; its rows 9..143 are the mouth (table y
// 125..260) and column 10 its line (table x 612). The left goal is its mirror.
image_codec::RgbaImage Goal() {
  Canvas c(24, 152);
  c.FillRect(12, 9, 24, 144, LinearGradient(12, 0, Hex(0x000000, 0.30f), 24, 0, Hex(0x000000, 0.55f)));
  Mask net(24, 152);
  for (int x = 15; x < 24; x += 4) net.AddShape(SegmentDistance(x + 0.5f, 9, x + 0.5f, 144, 0.5f), 0, 0, 24, 152);
  for (int y = 12; y < 144; y += 4) net.AddShape(SegmentDistance(12, y + 0.5f, 24, y + 0.5f, 0.5f), 0, 0, 24, 152);
  c.Fill(net, Solid(Hex(0xFFFFFF, 0.38f)));
  c.FillRoundRect(10, 3, 24, 8, 2, Chrome(3, 8, false));
  c.FillRoundRect(10, 145, 24, 150, 2, Chrome(145, 150, false));
  c.FillRoundRect(8, 4, 13, 149, 2.5f, Chrome(8, 13, true));
  for (const float y : {5.0f, 148.0f}) {
    c.FillEllipse(10.5f, y, 4, 4, RadialGradient(9.5f, y - 1.2f, 4.5f, Hex(0xFFFFFF), Hex(0x707980)));
    c.StrokeEllipse(10.5f, y, 4, 4, 0.8f, Solid(Hex(0x2A3036, 0.7f)));
  }
  return c.ToImage();
}

// 24 x 162, drawn 5 rows above the goal: the frame's shadow on the felt.
image_codec::RgbaImage GoalShadow() {
  Canvas c(24, 162);
  Mask frame(24, 162);
  frame.AddShape(RoundRectDistance(8, 9, 13, 154, 2.5f), 0, 0, 24, 162);
  frame.AddShape(RoundRectDistance(10, 8, 24, 13, 2), 0, 0, 24, 162);
  frame.AddShape(RoundRectDistance(10, 150, 24, 155, 2), 0, 0, 24, 162);
  frame.AddShape(EllipseDistance(10.5f, 10, 4, 4), 0, 0, 24, 162);
  frame.AddShape(EllipseDistance(10.5f, 153, 4, 4), 0, 0, 24, 162);
  c.Fill(frame.Shifted(-3, 4).Blurred(2), Solid(Hex(0x000000, 0.5f)));
  return c.ToImage();
}

// 614 x 384 over the table surface: wall shade, field markings, the rods'
// shadows.
image_codec::RgbaImage LinesShadow() {
  constexpr float w = 614, h = 384;
  Canvas c(614, 384);
  c.FillRect(0, 0, w, h, RadialGradient(w / 2, h / 2, 390, Hex(0x000000, 0.0f), Hex(0x000000, 0.22f)));
  c.FillRect(0, 0, w, 16, VerticalGradient(0, Hex(0x000000, 0.42f), 16, Hex(0x000000, 0.0f)));
  c.FillRect(0, h - 12, w, h, VerticalGradient(h - 12, Hex(0x000000, 0.0f), h, Hex(0x000000, 0.3f)));
  c.FillRect(0, 0, 12, h, LinearGradient(0, 0, Hex(0x000000, 0.32f), 12, 0, Hex(0x000000, 0.0f)));
  c.FillRect(w - 12, 0, w, h, LinearGradient(w - 12, 0, Hex(0x000000, 0.0f), w, 0, Hex(0x000000, 0.32f)));

  Mask lines(614, 384);
  auto add = [&](const Distance& d) { lines.AddShape(d, 0, 0, 614, 384); };
  constexpr float lw = 3;
  constexpr float cx = 307.5f, cy = 192.5f;
  add(Frame(5, 5, 610, 380, lw));
  add(SegmentDistance(cx, 6, cx, 379, lw / 2));
  add(Ring(cx, cy, 52, lw));
  add(EllipseDistance(cx, cy, 3.5f, 3.5f));
  // Goal and penalty areas, spots and arcs, at both ends.
  for (const bool right : {false, true}) {
    auto mx = [right](float x) { return right ? w - x : x; };
    add(Frame(std::min(mx(5), mx(45)), 105, std::max(mx(5), mx(45)), 280, lw));
    add(Frame(std::min(mx(5), mx(108)), 58, std::max(mx(5), mx(108)), 327, lw));
    add(EllipseDistance(mx(80), cy, 2.5f, 2.5f));
    const float edge = mx(108);
    add(Clipped(Ring(mx(80), cy, 44, lw), [edge, right](float x, float) {
      return right ? x - (edge - 1.5f) : (edge + 1.5f) - x;
    }));
  }
  for (const float x : {5.0f, w - 5}) {
    for (const float y : {5.0f, h - 4}) {
      add(Clipped(Ring(x, y, 10, lw), RoundRectDistance(5, 5, w - 5, h - 4, 0)));
    }
  }
  c.Fill(lines, Solid(WithAlpha(kLine, 0.8f)));

  Mask rods(614, 384);
  for (const int bar : kBarX) {
    const float x = static_cast<float>(bar) + kRodCentre + kRodHeight * kShadowShiftX;
    rods.AddShape(RoundRectDistance(x - 4.5f, -20, x + 4.5f, h + 20, 0), 0, 0, 614, 384);
  }
  c.Fill(rods.Blurred(2), Solid(Hex(0x000000, 0.26f)));
  return c.ToImage();
}

// 640 x 90 above the table: code panels (texts centred on x 69 and 559),
// score panels (one digit at 171 / 426, two at 153 / 408), the clock window
// (text from x 267, y 12), the period label strip (y 54) and the top wall.
image_codec::RgbaImage Scoreboard() {
  Canvas c(640, 90);
  c.FillRect(0, 0, 640, 90, VerticalGradient(0, Hex(0x1E252C), 82, Hex(0x0C0F13)));
  DrawDotGrid(c, 1, 1, 213, 27, 2, Hex(0xFFFFFF, 0.025f));
  c.FillRect(0, 0, 640, 1, Solid(Hex(0x4A5661)));

  DrawInset(c, 8, 5, 130, 57);
  DrawInset(c, 498, 5, 620, 57);
  DrawInset(c, 144, 5, 232, 57);
  DrawInset(c, 398, 5, 486, 57);
  // Clock and period label, joined by a yellow rim.
  c.FillRoundRect(253, 4, 379, 75, 9, VerticalGradient(4, Hex(0x2E3741), 75, Hex(0x161B21)));
  c.StrokeRoundRect(253, 4, 379, 75, 9, 1.5f, VerticalGradient(4, Hex(0xFFE08A, 0.9f), 75, WithAlpha(kAccentDeep, 0.9f)));
  DrawInset(c, 259, 9, 373, 47);
  DrawInset(c, 266, 52, 366, 71);
  // Accent bars under the team panels.
  for (const float x : {20.0f, 510.0f}) {
    c.FillRoundRect(x, 62, x + 98, 65, 1.5f, Solid(WithAlpha(kAccent, 0.75f)));
  }
  for (const float x : {156.0f, 410.0f}) {
    c.FillRoundRect(x, 62, x + 64, 65, 1.5f, Solid(Hex(0xDCE3E9, 0.35f)));
  }

  // The top wall of the table.
  DrawWood(c, 0, 82, 640, 90, true, 3);
  c.FillRect(0, 82, 640, 83, Solid(Hex(0xFFFFFF, 0.25f)));
  c.FillRect(0, 88, 640, 90, Solid(Hex(0x000000, 0.45f)));
  c.AddGrain(0.01f, 11);
  return c.ToImage();
}

// 14 x 390 from y 90 to the screen's bottom: wood with the goal's slot in rows
// 125..260 (the mouth); the inner edge faces the felt.
image_codec::RgbaImage StadiumSide(bool left) {
  Canvas c(14, 390);
  DrawWood(c, 0, 0, 14, 390, false, left ? 5 : 6);
  const float inner = left ? 13 : 0;
  const float outer = left ? 0 : 13;
  c.FillRect(outer, 0, outer + 1, 390, Solid(Hex(0x000000, 0.45f)));
  c.FillRect(inner, 0, inner + 1, 390, Solid(Hex(0x000000, 0.5f)));
  const float lit = left ? 12 : 1;
  c.FillRect(lit, 0, lit + 1, 390, Solid(Hex(0xFFFFFF, 0.22f)));
  c.FillRect(0, 125, 14, 260,
             LinearGradient(inner, 0, Hex(0x15191D), outer, 0, Hex(0x050607)));
  c.FillRect(0, 122, 14, 125, Chrome(122, 125, false));
  c.FillRect(0, 260, 14, 263, Chrome(260, 263, false));
  c.FillRect(0, 383, 14, 384, Solid(Hex(0x000000, 0.35f)));
  return c.ToImage();
}

// 614 x 6 at (14, 474): the bottom wall.
image_codec::RgbaImage StadiumBottom() {
  Canvas c(614, 6);
  DrawWood(c, 0, 0, 614, 6, true, 9);
  c.FillRect(0, 0, 614, 1, Solid(Hex(0x000000, 0.5f)));
  c.FillRect(0, 1, 614, 2, Solid(Hex(0xFFFFFF, 0.22f)));
  return c.ToImage();
}

// 23 x 10 at (bar x, 0): the bushing where a rod leaves the top wall, centred
// on the rod (bar x + 11.5).
image_codec::RgbaImage HandleTop() {
  Canvas c(23, 10);
  c.FillRoundRect(0.5f, 0, 22.5f, 4, 1.5f, Chrome(0.5f, 22.5f, true));
  c.FillRoundRect(5, 0, 18, 9.5f, 3, Chrome(5, 18, true));
  c.StrokeRoundRect(5, 0, 18, 9.5f, 3, 0.8f, Solid(Hex(0x20262C, 0.6f)));
  c.FillRect(5.5f, 8, 17.5f, 9.5f, Solid(Hex(0x000000, 0.25f)));
  return c.ToImage();
}

// 23 x 13 at (bar x, 377): the bushing on the bottom wall (rows 7.. lie on
// the wall, the screen's last rows).
image_codec::RgbaImage HandleBottom() {
  Canvas c(23, 13);
  c.FillRoundRect(0.5f, 6, 22.5f, 13, 2, Chrome(0.5f, 22.5f, true));
  c.StrokeRoundRect(0.5f, 6, 22.5f, 13, 2, 0.8f, Solid(Hex(0x20262C, 0.6f)));
  c.FillRoundRect(5, 0, 18, 10, 3, Chrome(5, 18, true));
  c.StrokeRoundRect(5, 0, 18, 10, 3, 0.8f, Solid(Hex(0x20262C, 0.6f)));
  return c.ToImage();
}

// 98 x 544: the default figure masks, one 98 x 32 cell per pose (the game
// cuts 97 x 31 from each); grey in the colour channels.
image_codec::RgbaImage FigureMasks() {
  image_codec::RgbaImage image = GreyImage(kFigureCellWidth, kFigureCellHeight * kPoseCount);
  for (int pose = 0; pose < kPoseCount; ++pose) {
    const std::vector<FigurePixel> figure = DrawFigure(pose, false);
    for (int y = 0; y < kFigureHeight; ++y) {
      for (int x = 0; x < kFigureWidth; ++x) {
        PutGrey(image, x, pose * kFigureCellHeight + y,
                figure[static_cast<std::size_t>(y) * kFigureWidth + x].coverage);
      }
    }
  }
  return image;
}

// 222 x 867: per pose a row of two 111 x 51 shadow masks, left side then
// right side; grey in the colour channels.
image_codec::RgbaImage FigureShadowMasks() {
  constexpr float kDarkness = 0.7f;
  image_codec::RgbaImage image = GreyImage(2 * kShadowWidth, kShadowHeight * kPoseCount);
  for (int pose = 0; pose < kPoseCount; ++pose) {
    for (const bool right : {false, true}) {
      const std::vector<float> shadow = DrawFigureShadow(pose, right);
      for (int y = 0; y < kShadowHeight; ++y) {
        for (int x = 0; x < kShadowWidth; ++x) {
          PutGrey(image, x + (right ? kShadowWidth : 0), pose * kShadowHeight + y,
                  shadow[static_cast<std::size_t>(y) * kShadowWidth + x] * kDarkness);
        }
      }
    }
  }
  return image;
}

// 111 x 51: the colour of every figure shadow.
image_codec::RgbaImage ShadowColour() {
  Canvas c(kShadowWidth, kShadowHeight);
  c.Clear(Hex(0x020A05));
  return c.ToImage();
}

// The whole screen, shown on the first frame: the title, a ball, figures of
// two teams at their rods, and a loading line.
int Loading(image_codec::RgbaImage& picture) {
  GlyphRenderer bold;
  if (bold.Open(kSansBoldFont) != 0) return 1;
  Canvas c(kScreenWidth, kScreenHeight);
  DrawBackdrop(c);
  DrawTitleBanner(c, bold, 80, 100, 560, 164, false);

  // A strip of felt with two rods and their figures.
  c.DropShadow(RoundRectDistance(110, 206, 530, 352, 10), 110, 206, 530, 352, 0, 4, 5, Hex(0x000000, 0.6f));
  DrawWood(c, 104, 200, 536, 358, true, 21);
  c.FillRoundRect(114, 210, 526, 348, 4, VerticalGradient(210, Hex(0x34974A), 348, Hex(0x247634)));
  c.FillRect(114, 210, 526, 222, VerticalGradient(210, Hex(0x000000, 0.3f), 222, Hex(0x000000, 0.0f)));
  c.Line(320, 210, 320, 348, 3, Solid(WithAlpha(kLine, 0.8f)));
  c.StrokeEllipse(320, 279, 40, 40, 3, Solid(WithAlpha(kLine, 0.8f)));
  const Color teams[2][3] = {{Hex(0xD8342C), Hex(0xF2F2F2), Hex(0x1A1A1A)},
                             {Hex(0x2F66D8), Hex(0x1B2A55), Hex(0x1A1A1A)}};
  const int rods[2] = {225, 415};
  for (int side = 0; side < 2; ++side) {
    const float rx = static_cast<float>(rods[side]);
    c.Line(rx + 5 + kRodHeight * kShadowShiftX, 210, rx + 5 + kRodHeight * kShadowShiftX, 348, 8,
           Solid(Hex(0x000000, 0.22f)));
    c.FillRect(rx - 4, 204, rx + 4, 354, Chrome(rx - 4, rx + 4, true));
    for (int k = 0; k < 2; ++k) {
      const int pose = side == 0 ? (k == 0 ? 8 : 12) : (k == 0 ? 8 : 5);
      const std::vector<FigurePixel> figure = DrawFigure(pose, side == 1);
      const int fx = rods[side] - 48;
      const int fy = 232 + k * 62;
      for (int y = 0; y < kFigureHeight; ++y) {
        for (int x = 0; x < kFigureWidth; ++x) {
          const FigurePixel& p = figure[static_cast<std::size_t>(y) * kFigureWidth + x];
          if (p.coverage <= 0) continue;
          Color base = teams[side][1];
          if (p.part == FigurePart::kShirt || p.part == FigurePart::kSleeve) base = teams[side][0];
          if (p.part == FigurePart::kSkin) base = Hex(0xE2B48A);
          if (p.part == FigurePart::kHair || p.part == FigurePart::kShoe) base = teams[side][2];
          const float light = 0.45f + 0.65f * p.light;
          c.Blend(fx + x, fy + y, {std::min(1.0f, base.r * light), std::min(1.0f, base.g * light),
                                   std::min(1.0f, base.b * light), 1.0f},
                  p.coverage);
        }
      }
    }
  }
  c.DropShadow(EllipseDistance(316, 285, 12, 11), 304, 274, 328, 296, 0, 0, 2, Hex(0x000000, 0.45f));
  DrawBallSphere(c, 320, 281, 12);

  bold.SetSize(26, 0.94f);
  DrawTextCentred(c, bold, U"Loading...", 320, 410, VerticalGradient(390, kText, 410, Hex(0xCFE0D4)), 1.6f, kInk);
  c.FillRoundRect(220, 424, 420, 430, 3, Solid(Hex(0x000000, 0.45f)));
  c.FillRoundRect(220, 424, 340, 430, 3, LinearGradient(220, 0, kGreenDeep, 340, 0, kGreenLight));
  picture = c.ToImage();
  return 0;
}

}  // namespace tools::match_pictures
