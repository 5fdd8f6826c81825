#include "tools/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/AppConfig.h"
#include "tools/Canvas.h"
#include "tools/PictureStyle.h"

namespace tools::menu_pictures {

namespace {

using namespace tools::style;

enum class Icon { kWarning, kInfo, kSignal, kCheck };

// A round badge with its sign, centred on (cx, cy).
void DrawIcon(Canvas& c, GlyphRenderer& bold, Icon icon, float cx, float cy, float r) {
  switch (icon) {
    case Icon::kWarning: {
      c.FillPolygon({cx, cy - r, cx + r * 1.05f, cy + r * 0.85f, cx - r * 1.05f, cy + r * 0.85f},
                    VerticalGradient(cy - r, Hex(0xFFE27A), cy + r, kAccentDeep));
      c.FillRect(cx - 1, cy - r * 0.35f, cx + 1, cy + r * 0.3f, Solid(kInk));
      c.FillEllipse(cx, cy + r * 0.55f, 1.2f, 1.2f, Solid(kInk));
      break;
    }
    case Icon::kInfo: {
      c.FillEllipse(cx, cy, r, r, VerticalGradient(cy - r, kGreenLight, cy + r, kGreenDeep));
      bold.SetSize(r * 1.6f);
      DrawTextCentred(c, bold, U"i", cx, cy + bold.CapHeight() / 2, Solid(kText));
      break;
    }
    case Icon::kSignal: {
      // Three waves above a dot, opening upwards.
      const float oy = cy + r * 0.6f;
      Mask waves(c.Width(), c.Height());
      for (int k = 0; k < 3; ++k) {
        const float rr = r * (0.5f + 0.4f * static_cast<float>(k));
        waves.AddShape(
            [=](float x, float y) {
              const float ring = std::fabs(std::hypot(x - cx, y - oy) - rr) - 1.0f;
              const float wedge = (y - oy + std::fabs(x - cx) * 0.75f) * 0.8f;
              return std::max(ring, wedge);
            },
            0, 0, c.Width(), c.Height());
      }
      waves.AddShape(EllipseDistance(cx, oy, 1.8f, 1.8f), 0, 0, c.Width(), c.Height());
      c.Fill(waves, Solid(kGreenLight));
      break;
    }
    case Icon::kCheck: {
      c.FillEllipse(cx, cy, r, r, VerticalGradient(cy - r, kGreenLight, cy + r, kGreenDeep));
      c.Line(cx - r * 0.45f, cy + r * 0.02f, cx - r * 0.1f, cy + r * 0.38f, 2.2f, Solid(kText));
      c.Line(cx - r * 0.1f, cy + r * 0.38f, cx + r * 0.48f, cy - r * 0.35f, 2.2f, Solid(kText));
      break;
    }
  }
}

// A short note: an icon and one or two lines of small text, fitted to the width.
image_codec::RgbaImage Note(Faces& faces, int width, int height, Icon icon,
                            const std::vector<std::u32string>& lines, Color ink) {
  Canvas c(width, height);
  const float iconR = std::min(8.0f, static_cast<float>(height) / 2 - 1.5f);
  DrawIcon(c, faces.bold, icon, iconR + 2, static_cast<float>(height) / 2, iconR);
  const float textX = iconR * 2 + 8;
  const float room = static_cast<float>(width) - textX - 2;
  float size = lines.size() > 1 ? 13.0f : 13.5f;
  for (const std::u32string& line : lines) {
    faces.bold.SetSize(size);
    const float w = faces.bold.Measure(line);
    if (w > room) size *= room / w;
  }
  faces.bold.SetSize(size);
  const float pitch = std::min(static_cast<float>(height) / static_cast<float>(lines.size()), size * 1.3f);
  const float first = (static_cast<float>(height) - pitch * static_cast<float>(lines.size())) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float baseline = first + pitch * static_cast<float>(i) + pitch / 2 + faces.bold.CapHeight() / 2;
    DrawTextLine(c, faces.bold, lines[i], textX, baseline, Solid(ink), 1.2f, Hex(0x041008, 0.85f));
  }
  return c.ToImage();
}

// A dialog box filling the picture but for the shadow's margin.
image_codec::RgbaImage Box(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  DrawPanel(c, 5, 3, w - 5, h - 7, 16);
  c.FillRoundRect(24, 10, w / 2, 13, 1.5f,
                  LinearGradient(24, 0, WithAlpha(kAccent, 0.0f), w / 2, 0, WithAlpha(kAccent, 0.9f)));
  c.FillRoundRect(w / 2, 10, w - 24, 13, 1.5f,
                  LinearGradient(w / 2, 0, WithAlpha(kAccent, 0.9f), w - 24, 0, WithAlpha(kAccent, 0.0f)));
  return c.ToImage();
}

struct Key {
  int x, y, width;
  std::u32string label;
};

std::vector<Key> KeyboardKeys() {
  std::vector<Key> keys;
  auto row = [&keys](const std::u32string& chars, int x, int y) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
      keys.push_back({x + 42 * static_cast<int>(i), y, 40, std::u32string(1, chars[i])});
    }
  };
  row(U"1234567890", 1, 1);
  keys.push_back({421, 1, 72, U"DEL"});
  row(U"QWERTYUIOP_-", 17, 44);
  row(U"ASDFGHJKL", 28, 87);
  keys.push_back({406, 87, 72, U"ENTER"});
  row(U"ZXCVBNM,.@", 39, 130);
  keys.push_back({90, 173, 290, U"SPACE"});
  return keys;
}

}  // namespace

int Faces::Open() {
  if (bold.Open(kSansBoldFont) != 0) return 1;
  return regular.Open(kSansFont);
}

// The whole screen, copied whole.
image_codec::RgbaImage Background() {
  Canvas c(kScreenWidth, kScreenHeight);
  DrawBackdrop(c);
  return c.ToImage();
}

// 560 x 44 at (18, 54) in the menus and (60, 54) on the pre-match screen,
// above the screen titles at y 105.
image_codec::RgbaImage Title(Faces& faces) {
  Canvas c(560, 44);
  DrawTitleBanner(c, faces.bold, 1, 1, 559, 43, true);
  return c.ToImage();
}

// 30 x 30 at (x - 40, y) beside a selected 30-row button.
image_codec::RgbaImage SelectionBall() {
  Canvas c(30, 30);
  c.DropShadow(EllipseDistance(14, 17, 11, 10), 3, 7, 25, 27, 0, 0, 1, Hex(0x000000, 0.55f));
  DrawBallSphere(c, 15, 14.5f, 11.5f);
  return c.ToImage();
}

// The dialog boxes are centred on the screen: the small one at (174, 166),
// the middle one at (147, 143), the large one at (97, 103).
image_codec::RgbaImage SmallBox() { return Box(292, 148); }
image_codec::RgbaImage MiddleBox() { return Box(346, 194); }
image_codec::RgbaImage LargeBox() { return Box(446, 274); }

// The middle of a value box (193 x 37 for the choosers, 148 x 38 for the
// options), open at both ends where the end caps overlap it by a pixel.
image_codec::RgbaImage ValueBox(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  c.FillRect(0, 0, w, h, VerticalGradient(0, Hex(0x02080A, 0.92f), h, Hex(0x0C1D15, 0.92f)));
  c.FillRect(0, 2, w, 8, VerticalGradient(2, Hex(0x000000, 0.45f), 8, Hex(0x000000, 0.0f)));
  c.FillRect(0, 0, w, 2, Solid(WithAlpha(kRim, 0.85f)));
  c.FillRect(0, h - 2, w, h, Solid(WithAlpha(kRim, 0.6f)));
  return c.ToImage();
}

// 28 x 39: the cap at either end of a value box, under its "<" or ">"; the
// same picture serves both ends, so it is symmetric.
image_codec::RgbaImage ValueBoxEnd() {
  Canvas c(28, 39);
  c.FillRoundRect(0.5f, 0.5f, 27.5f, 38.5f, 9, VerticalGradient(0, kGreenLight, 39, kGreenDeep));
  c.FillRoundRect(3, 2.5f, 25, 16, 7, VerticalGradient(2, Hex(0xFFFFFF, 0.35f), 16, Hex(0xFFFFFF, 0.0f)));
  c.StrokeRoundRect(0.5f, 0.5f, 27.5f, 38.5f, 9, 1.5f, Solid(WithAlpha(kRim, 0.9f)));
  return c.ToImage();
}

// 234 x 22 at (203, 288), under PLAY NEW in the small box.
image_codec::RgbaImage LostState(Faces& faces) {
  return Note(faces, 234, 22, Icon::kWarning, {U"Saved championship will be lost"}, Hex(0xFFE9A0));
}

// 418 x 228 at (111, 175): the standings panel. Header text at y 194, rows
// from y 229, columns at x 144 / 159 (team), 222, 260, 306, 351, 388, 431, 473.
image_codec::RgbaImage GroupTable() {
  Canvas c(418, 228);
  PanelLook look;
  look.fillAlpha = 0.9f;
  DrawPanel(c, 4, 2, 414, 222, 12, look);
  // Header band behind y 194..214.
  c.FillRoundRect(8, 8, 410, 38, 8, VerticalGradient(8, Hex(0x2A5A3C), 38, Hex(0x1A3D28)));
  c.FillRect(10, 38, 408, 40, Solid(WithAlpha(kAccent, 0.8f)));
  // The points column lit a little.
  c.FillRect(355, 40, 408, 216, Solid(WithAlpha(kAccent, 0.07f)));
  for (const float x : {99.0f, 141.0f, 185.0f, 230.0f, 269.0f, 312.0f, 355.0f}) {
    c.FillRect(x, 12, x + 1, 214, Solid(Hex(0xFFFFFF, 0.14f)));
  }
  return c.ToImage();
}

// 600 x 260 at (20, 141): the knock-out bracket. Slot frames around the flag
// (25 x 17) and code positions of the 14 slots, connectors, stage captions
// and a glow in the middle where the cup (from y 162) and the champion stand.
image_codec::RgbaImage Bracket(Faces& faces) {
  constexpr int kLeft = 20, kTop = 141;
  Canvas c(600, 260);
  PanelLook look;
  look.fillAlpha = 0.55f;
  look.rimAlpha = 0.35f;
  DrawPanel(c, 3, 2, 597, 254, 14, look);
  c.FillEllipse(300, 110, 95, 95, RadialGradient(300, 110, 95, WithAlpha(kAccent, 0.22f), WithAlpha(kAccent, 0.0f)));

  struct Slot {
    int flagX, flagY;
    bool right;  // the code stands left of the flag
  };
  const Slot slots[] = {
      {41, 169, false},  {134, 169, false}, {41, 345, false},  {134, 345, false},
      {87, 215, false},  {87, 299, false},  {204, 257, false}, {481, 169, true},
      {574, 169, true},  {481, 345, true},  {574, 345, true},  {528, 215, true},
      {528, 299, true},  {411, 257, true},
  };
  auto box = [](const Slot& s, float& x0, float& x1) {
    x0 = static_cast<float>(s.right ? s.flagX - 55 : s.flagX - 6) - kLeft;
    x1 = static_cast<float>(s.right ? s.flagX + 31 : s.flagX + 76) - kLeft;
  };

  // Connectors first, under the frames.
  Mask links(600, 260);
  auto link = [&](float x0, float y0, float x1, float y1) {
    const int left = static_cast<int>(std::min(x0, x1)) - kLeft - 3;
    const int top = static_cast<int>(std::min(y0, y1)) - kTop - 3;
    links.AddShape(SegmentDistance(x0 - kLeft, y0 - kTop, x1 - kLeft, y1 - kTop, 1.0f), left, top,
                   static_cast<int>(std::max(x0, x1)) - kLeft + 4, static_cast<int>(std::max(y0, y1)) - kTop + 4);
  };
  for (const bool right : {false, true}) {
    auto mx = [right](float x) { return right ? 640.0f - x : x; };
    // Quarter-final pairs into their semi-finals (top and bottom), semis into the final.
    link(mx(76), 190, mx(76), 200);
    link(mx(169), 190, mx(169), 200);
    link(mx(76), 200, mx(169), 200);
    link(mx(122), 200, mx(122), 211);
    link(mx(76), 341, mx(76), 331);
    link(mx(169), 341, mx(169), 331);
    link(mx(76), 331, mx(169), 331);
    link(mx(122), 331, mx(122), 320);
    link(mx(163), 223.5f, mx(182), 223.5f);
    link(mx(163), 307.5f, mx(182), 307.5f);
    link(mx(182), 223.5f, mx(182), 307.5f);
    link(mx(182), 265.5f, mx(198), 265.5f);
  }
  c.Fill(links, Solid(Hex(0xDCEBE1, 0.55f)));

  for (const Slot& s : slots) {
    float x0, x1;
    box(s, x0, x1);
    const float y0 = static_cast<float>(s.flagY - 4 - kTop), y1 = static_cast<float>(s.flagY + 21 - kTop);
    const bool final = s.flagY == 257;
    c.DropShadow(RoundRectDistance(x0, y0, x1, y1, 6), x0, y0, x1, y1, 0, 2, 2, Hex(0x000000, 0.5f));
    c.FillRoundRect(x0, y0, x1, y1, 6, VerticalGradient(y0, Hex(0x1C3A28), y1, Hex(0x0B1A11)));
    c.StrokeRoundRect(x0, y0, x1, y1, 6, 1.5f,
                      Solid(final ? WithAlpha(kAccent, 0.95f) : WithAlpha(kRim, 0.75f)));
    // The flag's seat.
    const float fx = static_cast<float>(s.flagX - kLeft), fy = static_cast<float>(s.flagY - kTop);
    c.FillRoundRect(fx - 1, fy - 1, fx + 26, fy + 18, 3, Solid(Hex(0x000000, 0.5f)));
  }

  faces.bold.SetSize(11.5f);
  const Paint caption = Solid(WithAlpha(kAccent, 0.95f));
  const Color outline = Hex(0x041008, 0.8f);
  DrawTextCentred(c, faces.bold, U"QUARTER-FINALS", 122.0f - kLeft, 160.0f - kTop, caption, 1, outline);
  DrawTextCentred(c, faces.bold, U"QUARTER-FINALS", 518.0f - kLeft, 160.0f - kTop, caption, 1, outline);
  DrawTextCentred(c, faces.bold, U"FINAL", 239.0f - kLeft, 249.0f - kTop, caption, 1, outline);
  DrawTextCentred(c, faces.bold, U"FINAL", 399.0f - kLeft, 249.0f - kTop, caption, 1, outline);
  DrawTextCentred(c, faces.bold, U"CHAMPION", 320.0f - kLeft, 390.0f - kTop, caption, 1, outline);
  return c.ToImage();
}

// 25 x 17: the empty slot's flag; its mask also cuts every team's slot flag.
image_codec::RgbaImage BlankFlag() {
  Canvas c(25, 17);
  c.FillRoundRect(0, 0, 25, 17, 3, LinearGradient(0, 0, Hex(0xD6DDD9), 25, 17, Hex(0x8C9691)));
  c.FillRoundRect(1, 1, 24, 7, 2.5f, VerticalGradient(1, Hex(0xFFFFFF, 0.45f), 7, Hex(0xFFFFFF, 0.0f)));
  c.StrokeRoundRect(0, 0, 25, 17, 3, 1, Solid(Hex(0x3A4440, 0.7f)));
  return c.ToImage();
}

// 260 x 22 at (120, 394), under ONLINE on the options screen.
image_codec::RgbaImage OptionsConnected(Faces& faces) {
  return Note(faces, 260, 22, Icon::kSignal, {U"Online needs an internet connection"}, Hex(0xCFE8D7));
}

// 338 x 47: the NAME and E-MAIL fields; their text starts 20 pixels in, 14 down.
image_codec::RgbaImage AccountField() {
  Canvas c(338, 47);
  c.FillRoundRect(1, 1, 337, 46, 10, VerticalGradient(1, Hex(0x020605, 0.94f), 46, Hex(0x0C1C14, 0.94f)));
  c.FillRoundRect(3, 3, 335, 14, 8, VerticalGradient(3, Hex(0x000000, 0.5f), 14, Hex(0x000000, 0.0f)));
  c.StrokeRoundRect(1, 1, 337, 46, 10, 2, VerticalGradient(1, WithAlpha(kRim, 0.55f), 46, WithAlpha(kRim, 0.9f)));
  return c.ToImage();
}

// 338 x 20 at (185, 225), between the E-MAIL field and the keyboard.
image_codec::RgbaImage EmailHint(Faces& faces) {
  return Note(faces, 338, 20, Icon::kInfo, {U"Please enter a valid e-mail address"}, Hex(0xCFE8D7));
}

// 523 x 215: the keyboard at (80, 247); its 44 keys of 40 x 40 on a pitch of
// 42 in rows at y 1, 44, 87, 130, 173. The lit one is its highlighted form,
// and the pressed key is cut from it.
image_codec::RgbaImage Keyboard(Faces& faces, bool lit) {
  Canvas c(523, 215);
  for (const Key& key : KeyboardKeys()) {
    const float x0 = static_cast<float>(key.x), y0 = static_cast<float>(key.y);
    const float x1 = x0 + static_cast<float>(key.width), y1 = y0 + 40;
    c.FillRoundRect(x0, y0 + 1, x1, y1, 7, Solid(Hex(0x000000, 0.6f)));
    if (lit) {
      c.FillRoundRect(x0, y0, x1, y1 - 1, 7, VerticalGradient(y0, Hex(0xFFEB94), y1, kAccentDeep));
      c.StrokeRoundRect(x0, y0, x1, y1 - 1, 7, 1.2f, Solid(Hex(0xFFF6CF, 0.95f)));
    } else {
      c.FillRoundRect(x0, y0, x1, y1 - 1, 7, VerticalGradient(y0, Hex(0x35453C), y1, Hex(0x17211B)));
      c.FillRoundRect(x0 + 2, y0 + 1.5f, x1 - 2, y0 + 14, 6, VerticalGradient(y0, Hex(0xFFFFFF, 0.16f), y0 + 14, Hex(0xFFFFFF, 0.0f)));
      c.StrokeRoundRect(x0, y0, x1, y1 - 1, 7, 1, Solid(Hex(0x9FB5A7, 0.55f)));
    }
    const bool word = key.label.size() > 1;
    faces.bold.SetSize(word ? 12.5f : 19.0f);
    const float baseline = y0 + 20 + faces.bold.CapHeight() / 2;
    const Paint ink = lit ? Solid(Hex(0x2A1800)) : Solid(kText);
    DrawTextCentred(c, faces.bold, key.label, x0 + static_cast<float>(key.width) / 2, baseline, ink);
  }
  return c.ToImage();
}

// 615 x 271 at (13, 140): the dot-matrix board of the statistics and download
// lists; its unlit dots sit on the grid that the views light (x 23 + 3i,
// y 150 + 3i on the screen).
image_codec::RgbaImage ListBoard() {
  Canvas c(615, 271);
  c.FillRoundRect(0, 0, 615, 271, 10, VerticalGradient(0, Hex(0x48525C), 271, Hex(0x252B31)));
  c.FillRoundRect(4, 4, 611, 267, 7, VerticalGradient(4, Hex(0x222830), 267, kBoardFace));
  DrawDotGrid(c, 10, 10, 199, 84, 2, kLedOff);
  c.StrokeRoundRect(0.5f, 0.5f, 614.5f, 270.5f, 10, 1, Solid(Hex(0xFFFFFF, 0.25f)));
  c.StrokeRoundRect(4, 4, 611, 267, 7, 1, Solid(Hex(0x000000, 0.55f)));
  return c.ToImage();
}

// 2 x 2: one lit dot of the boards.
image_codec::RgbaImage Dot(bool green) {
  Canvas c(2, 2);
  c.Clear(green ? kLedGreen : Hex(0x000000));
  if (green) c.Set(0, 0, Hex(0x86E8A0));
  return c.ToImage();
}

// 26 x 14: a dot-matrix arrow of 9 x 5 dots on the boards' grid, laid over
// the green bands.
image_codec::RgbaImage ListArrow(bool up) {
  Canvas c(26, 14);
  for (int row = 0; row < 5; ++row) {
    const int half = up ? row : 4 - row;
    for (int i = 4 - half; i <= 4 + half; ++i) {
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) c.Set(3 * i + dx, 3 * row + dy, kLedWhite);
      }
    }
  }
  return c.ToImage();
}

// 338 x 40 at (151, 363) on the online screen.
image_codec::RgbaImage AccountActivated(Faces& faces) {
  return Note(faces, 338, 40, Icon::kCheck,
              {U"Downloads and online scores need", U"an account activated by e-mail"},
              Hex(0xCFE8D7));
}

}  // namespace tools::menu_pictures
