#pragma once
// The one look of the default pictures: colours and the recurring parts
// (panels, chrome, wood, the ball, the LED dot grid) that match and menu
// pictures share.
#include "tools/Canvas.h"
#include "tools/GlyphRenderer.h"

namespace tools::style {

// Felt and field.
inline const Color kFelt = Hex(0x2E8B3E);
inline const Color kLine = Hex(0xF4F8F2);
// Menus: deep green backdrop, dark panels with light rims, yellow accents.
inline const Color kNightTop = Hex(0x123D25);
inline const Color kNightBottom = Hex(0x05140B);
inline const Color kPanelTop = Hex(0x16301F);
inline const Color kPanelBottom = Hex(0x0A1A11);
inline const Color kRim = Hex(0xD8EADF);
inline const Color kAccent = Hex(0xFFC83A);
inline const Color kAccentDeep = Hex(0xF09A10);
inline const Color kGreenLight = Hex(0x5BD77A);
inline const Color kGreenDeep = Hex(0x1E7A3C);
inline const Color kText = Hex(0xF4F8F5);
inline const Color kInk = Hex(0x041008);
// Wood of the stadium walls.
inline const Color kWood = Hex(0x6E4427);
inline const Color kWoodLight = Hex(0x9A6638);
inline const Color kWoodDark = Hex(0x3A2212);
// The dot-matrix boards.
inline const Color kBoardFace = Hex(0x2A3138);
inline const Color kLedOff = Hex(0x343D46);
inline const Color kLedGreen = Hex(0x36B857);
inline const Color kLedWhite = Hex(0xF2F6F0);

// A chrome cylinder across the span from a to b (x or y): dark edges, a bright
// band left of the middle.
Paint Chrome(float a, float b, bool acrossX);

// A dialog or board panel inside the canvas with room for its shadow: soft
// shadow, graded fill, light rim, a fine highlight under the top edge.
struct PanelLook {
  Color top = kPanelTop;
  Color bottom = kPanelBottom;
  float fillAlpha = 0.95f;
  Color rim = kRim;
  float rimAlpha = 0.85f;
  float rimWidth = 2.0f;
  float shadowAlpha = 0.55f;
};
void DrawPanel(Canvas& canvas, float x0, float y0, float x1, float y1, float radius,
               const PanelLook& look = {});

// The ball: a white sphere of the radius with dark patches, lit from the upper right.
void DrawBallSphere(Canvas& canvas, float cx, float cy, float radius);

// Wood with its grain along x (or along y) over the rectangle.
void DrawWood(Canvas& canvas, int x0, int y0, int x1, int y1, bool grainAlongX, uint32_t seed);

// LED dots of the given size on a 3-pixel grid starting at (x0, y0).
void DrawDotGrid(Canvas& canvas, int x0, int y0, int columns, int rows, int size, Color color);

// The menus' backdrop over the whole canvas: deep green, stadium light from
// above, a faint table drawing, a dark header band with a yellow rule.
void DrawBackdrop(Canvas& canvas);

// The game's name on a pill-shaped banner filling the rectangle, symmetric or
// anchored at the left and fading out to the right; `bold` is DejaVu Sans Bold.
void DrawTitleBanner(Canvas& canvas, GlyphRenderer& bold, float x0, float y0, float x1, float y1,
                     bool fadeRight);

}  // namespace tools::style
