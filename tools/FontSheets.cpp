#include "tools/FontSheets.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "tools/Canvas.h"
#include "tools/GlyphRenderer.h"

namespace tools {

namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kCyanMarker{0, 255, 255};
constexpr Rgb kWhiteMarker{255, 255, 255};
constexpr Rgb kMagentaKey{255, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

class Sheet {
 public:
  Sheet(int width, int height, Rgb fill) {
    image_.width = width;
    image_.height = height;
    image_.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) Put(x, y, fill);
    }
  }
  void Put(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    uint8_t* p = &image_.rgba[(static_cast<std::size_t>(y) * image_.width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
  }
  image_codec::RgbaImage Take() { return std::move(image_); }

 private:
  image_codec::RgbaImage image_;
};

Rgb ToRgb(Color c) {
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

// ---- Glyph-font sheets ----

struct MenuFontStyle {
  float em;
  float xScale;
  int band;      // h1 = h2
  int baseline;  // row of the baseline inside a band
  float outline;
  Color normalTop, normalBottom;
  Color highlightTop, highlightBottom;
};

// Big: the buttons and titles (items of 30 rows, "CHAMPIONSHIP" in 244 pixels).
// Small: arrows, value labels, help lines 20 rows apart, standings rows 18 apart.
const MenuFontStyle kBigStyle{27.0f, 0.94f, 36, 26, 1.6f,
                              Hex(0xFFFFFF), Hex(0xD6E4DA), Hex(0xFFF27A), Hex(0xFFAE1A)};
const MenuFontStyle kSmallStyle{16.0f, 0.98f, 21, 16, 1.2f,
                                Hex(0xFFFFFF), Hex(0xDCE6E0), Hex(0xFFF27A), Hex(0xFFB43C)};
const Color kMenuOutline = Hex(0x041008, 0.95f);

struct MenuGlyph {
  int width = 0;  // cell columns
  int left = 0;
  int right = 0;
  Mask fill{0, 0};     // cell-sized coverage of the glyph
  Mask outline{0, 0};  // and of its outline and shadow
};

MenuGlyph CutMenuGlyph(const GlyphRenderer& font, const MenuFontStyle& style, char32_t ch) {
  const RenderedGlyph glyph = font.Render(ch);
  const int pad = static_cast<int>(std::ceil(style.outline)) + 3;
  const int advance = std::max(1, static_cast<int>(std::lround(glyph.advance)));
  const int localWidth = glyph.coverage.Width() + advance + 2 * pad + 4;
  Mask fill(localWidth, style.band);
  const int pen = pad + std::max(0, -glyph.left);
  fill.AddMask(glyph.coverage, pen + glyph.left, style.baseline - glyph.top);
  // The outline, and a soft shadow below it, so that the text reads on any backdrop.
  Mask rim = fill.Grown(style.outline);
  rim.AddMask(rim.Shifted(1, 1).Blurred(1), 0, 0, 0.8f);

  int first = localWidth;
  int last = -1;
  for (int x = 0; x < localWidth; ++x) {
    for (int y = 0; y < style.band; ++y) {
      if (rim.At(x, y) > 0.004f) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  const int start = last < 0 ? pen : std::min(first, pen);
  const int end = last < 0 ? pen + advance : std::max(last + 1, pen + advance);

  MenuGlyph cut;
  cut.width = end - start;
  cut.left = pen - start;
  cut.right = cut.left + advance;
  cut.fill = Mask(cut.width, style.band);
  cut.outline = Mask(cut.width, style.band);
  cut.fill.AddMask(fill, -start, 0);
  cut.outline.AddMask(rim, -start, 0);
  return cut;
}

// Colour and mask of one cell band: the outline under the graded fill.
void PaintMenuBand(Sheet& sheet, const MenuGlyph& glyph, int x, int colourTop, int maskTop,
                   int band, Color top, Color bottom) {
  Canvas cell(glyph.width, band);
  cell.Fill(glyph.outline, Solid(kMenuOutline));
  cell.Fill(glyph.fill, VerticalGradient(band * 0.2f, top, band * 0.85f, bottom));
  for (int y = 0; y < band; ++y) {
    for (int cx = 0; cx < glyph.width; ++cx) {
      const Color c = cell.At(cx, y);
      sheet.Put(x + cx, colourTop + y, c.a > 0 ? ToRgb(c) : kBlack);
      const uint8_t grey = ToRgb({c.a, c.a, c.a, 1}).r;
      sheet.Put(x + cx, maskTop + y, {grey, grey, grey});
    }
  }
}

// ---- Kit font sheets ----

struct KitFontStyle {
  int glyphRows;     // sheet height - 1
  int capTop;        // glyph row of the capitals' top
  int capHeight;
  int defaultWidth;  // the fixed measures of the font
  int narrowWidth;
  int spacerWidth;
  int atWidth;
  int outline;       // whole pixels around the ink
  bool shadow;       // a dark pixel below and right of the ink
  float threshold;   // coverage that counts as ink
  Color top, bottom, outlineColor;
};

// Heights: font 1 serves rows 24 apart on the list boards and the account
// fields; font 2 the clock (tap zone 13..41 from y 12) and messages 39 rows
// apart; font 3 the scores and codes at y 9 in the 90-row scoreboard.
const KitFontStyle kKitStyles[3] = {
    {15, 2, 11, 8, 2, 4, 14, 0, true, 0.36f, Hex(0xFFFFFF), Hex(0xDDE3E6), Hex(0x050807)},
    {30, 4, 22, 17, 5, 6, 29, 1, false, 0.5f, Hex(0xFFE36A), Hex(0xFFA812), Hex(0x1A0E02)},
    {42, 5, 32, 32, 10, 6, 54, 2, false, 0.5f, Hex(0xFFFFFF), Hex(0xC9D3DA), Hex(0x05080C)},
};
const Color kSpacerInk = Hex(0x101010);

bool IsNarrow(char ch) { return std::string_view(" !,.:I|").find(ch) != std::string_view::npos; }

int CellWidth(const KitFontStyle& style, char ch) {
  if (ch == '*') return style.spacerWidth;
  if (ch == '@') return style.atWidth;
  if (IsNarrow(ch)) return style.narrowWidth;
  return style.defaultWidth;
}

// One cell's ink: 0 key, 1 outline, 2 fill.
using Ink = std::vector<uint8_t>;

// Marks as outline every key pixel within `radius` (a square) of the fill,
// shifted by (dx, dy): an outline for (0, 0), a shadow for (1, 1) and radius 0.
void AddRim(Ink& ink, int width, int height, int radius, int dx, int dy) {
  const Ink fill = ink;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (fill[static_cast<std::size_t>(y) * width + x] != 2) continue;
      for (int ry = -radius; ry <= radius; ++ry) {
        for (int rx = -radius; rx <= radius; ++rx) {
          const int tx = x + rx + dx, ty = y + ry + dy;
          if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
          uint8_t& v = ink[static_cast<std::size_t>(ty) * width + tx];
          if (v == 0) v = 1;
        }
      }
    }
  }
}

// Thin signs drawn as bars and dots, so that they stay crisp in two columns.
Ink NarrowInk(const KitFontStyle& style, char ch) {
  const int w = style.narrowWidth;
  const int h = style.glyphRows;
  Ink fill(static_cast<std::size_t>(w) * h, 0);
  const int o = style.outline;
  const int stroke = w - 2 * o;
  const int baseline = style.capTop + style.capHeight;  // first row below the capitals
  const int dot = std::max(2, stroke);
  auto bar = [&](int y0, int y1) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
      for (int x = o; x < o + stroke; ++x) fill[static_cast<std::size_t>(y) * w + x] = 2;
    }
  };
  switch (ch) {
    case 'I': bar(style.capTop, baseline); break;
    case '|': bar(style.capTop - 1, std::min(h - o, baseline + style.capHeight / 4)); break;
    case '.': bar(baseline - dot, baseline); break;
    case ',': bar(baseline - dot, baseline + dot / 2 + 1); break;
    case ':':
      bar(baseline - dot, baseline);
      bar(style.capTop + style.capHeight / 3 - dot / 2, style.capTop + style.capHeight / 3 + dot - dot / 2);
      break;
    case '!':
      bar(style.capTop, baseline - dot - std::max(1, dot / 2));
      bar(baseline - dot, baseline);
      break;
    default: break;
  }
  if (o > 0) AddRim(fill, w, h, o, 0, 0);
  return fill;
}

// A glyph rendered at the font's size and squeezed until its ink (with the
// outline) fits the cell, then moved to the cell's first column. Kit fonts are
// drawn with a colour key, so coverage is cut at a threshold: no blend with the key.
Ink RenderedInk(GlyphRenderer& font, float em, float xScale, const KitFontStyle& style,
                char ch, int cellWidth) {
  const int h = style.glyphRows;
  const int o = style.outline;
  for (int attempt = 0; attempt < 12; ++attempt) {
    font.SetSize(em, xScale);
    const RenderedGlyph glyph = font.Render(static_cast<char32_t>(ch));
    const int pad = o + 2;
    const int localWidth = glyph.coverage.Width() + 2 * pad;
    Mask local(localWidth, h);
    local.AddMask(glyph.coverage, pad, style.capTop + style.capHeight - glyph.top);
    Ink ink(static_cast<std::size_t>(localWidth) * h, 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < localWidth; ++x) {
        if (local.At(x, y) >= style.threshold) ink[static_cast<std::size_t>(y) * localWidth + x] = 2;
      }
    }
    if (o > 0) AddRim(ink, localWidth, h, o, 0, 0);
    if (style.shadow) AddRim(ink, localWidth, h, 0, 1, 1);
    int first = localWidth, last = -1;
    for (int x = 0; x < localWidth; ++x) {
      for (int y = 0; y < h; ++y) {
        if (ink[static_cast<std::size_t>(y) * localWidth + x] != 0) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    if (last < 0) return Ink(static_cast<std::size_t>(cellWidth) * h, 0);
    const int inkWidth = last - first + 1;
    if (inkWidth > cellWidth) {
      xScale *= static_cast<float>(cellWidth) / static_cast<float>(inkWidth) * 0.98f;
      continue;
    }
    Ink cell(static_cast<std::size_t>(cellWidth) * h, 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < inkWidth; ++x) {
        cell[static_cast<std::size_t>(y) * cellWidth + x] =
            ink[static_cast<std::size_t>(y) * localWidth + first + x];
      }
    }
    return cell;
  }
  return Ink(static_cast<std::size_t>(cellWidth) * h, 0);
}

int InkWidth(const Ink& ink, int cellWidth) {
  int last = -1;
  for (std::size_t i = 0; i < ink.size(); ++i) {
    if (ink[i] != 0) last = std::max(last, static_cast<int>(i % static_cast<std::size_t>(cellWidth)));
  }
  return last + 1;
}

}  // namespace

int DrawMenuFontSheet(MenuFont which, image_codec::RgbaImage& sheet) {
  const MenuFontStyle& style = which == MenuFont::kBig ? kBigStyle : kSmallStyle;
  GlyphRenderer font;
  if (font.Open(kSansBoldFont) != 0) return 1;
  font.SetSize(style.em, style.xScale);

  std::vector<MenuGlyph> glyphs;
  int width = 2;
  for (const char ch : std::string_view(kGlyphOrder)) {
    glyphs.push_back(CutMenuGlyph(font, style, static_cast<unsigned char>(ch)));
    width += glyphs.back().width + 1;  // and the separator after it
  }

  const int h1 = style.band;
  const int h2 = style.band;
  const int maskStart = h1 + h2 + 5;
  Sheet out(width, 2 * h1 + 2 * h2 + 9, kBlack);
  for (int y = 3; y < 3 + h1; ++y) out.Put(0, y, kCyanMarker);
  for (int y = h1 + 4; y < h1 + 4 + h2; ++y) out.Put(0, y, kCyanMarker);

  int x = 2;
  for (const MenuGlyph& glyph : glyphs) {
    for (int cx = 0; cx < glyph.width; ++cx) out.Put(x + cx, 0, kCyanMarker);
    for (int cx = glyph.left; cx < glyph.right; ++cx) out.Put(x + cx, 1, kCyanMarker);
    PaintMenuBand(out, glyph, x, 3, maskStart + 3, h1, style.normalTop, style.normalBottom);
    PaintMenuBand(out, glyph, x, h1 + 4, maskStart + h1 + 4, h2, style.highlightTop,
                  style.highlightBottom);
    x += glyph.width + 1;
  }
  sheet = out.Take();
  return 0;
}

int DrawKitFontSheet(int number, image_codec::RgbaImage& sheet) {
  if (number < 1 || number > 3) return 1;
  const KitFontStyle& style = kKitStyles[number - 1];
  GlyphRenderer mono;
  GlyphRenderer sans;
  if (mono.Open(kMonoBoldFont) != 0 || sans.Open(kSansBoldFont) != 0) return 1;

  // Sizes from the capitals' height; the monospaced face is widened or narrowed
  // once so that a digit's ink fills its cell but for a spare column (the
  // shadow takes that column where there is one).
  mono.SetSize(100.0f);
  const float monoEm = 100.0f * static_cast<float>(style.capHeight) / mono.CapHeight();
  float monoScale = 1.0f;
  const int target = style.defaultWidth - (style.shadow ? 0 : 1);
  for (int pass = 0; pass < 3; ++pass) {
    const int inkWidth = InkWidth(RenderedInk(mono, monoEm, monoScale, style, '0', 4 * style.defaultWidth),
                                  4 * style.defaultWidth);
    monoScale *= static_cast<float>(target) / static_cast<float>(std::max(inkWidth, 1));
  }
  sans.SetSize(100.0f);
  const float sansEm = 100.0f * static_cast<float>(style.capHeight) / sans.CapHeight();

  const std::string_view characters(kKitCharacterSet);
  int width = 0;
  for (const char ch : characters) width += CellWidth(style, ch) + 1;
  const int height = style.glyphRows + 1;
  Sheet out(width, height, kMagentaKey);

  const Paint fill = VerticalGradient(static_cast<float>(style.capTop), style.top,
                                      static_cast<float>(style.capTop + style.capHeight),
                                      style.bottom);
  int x = 0;
  for (const char ch : characters) {
    const int cellWidth = CellWidth(style, ch);
    for (int cx = 0; cx < cellWidth; ++cx) out.Put(x + cx, 0, kWhiteMarker);
    if (ch == '*') {
      // The spacer drawn after every character: one dark pixel, so that its
      // cell is found, that reads as nothing on the dark boards.
      out.Put(x, height - 1, ToRgb(kSpacerInk));
    } else if (ch != ' ') {
      const Ink ink = IsNarrow(ch) ? NarrowInk(style, ch)
                      : ch == '@'  ? RenderedInk(sans, sansEm, 1.0f, style, ch, cellWidth)
                                   : RenderedInk(mono, monoEm, monoScale, style, ch, cellWidth);
      for (int y = 0; y < style.glyphRows; ++y) {
        for (int cx = 0; cx < cellWidth; ++cx) {
          const uint8_t kind = ink[static_cast<std::size_t>(y) * cellWidth + cx];
          if (kind == 0) continue;
          const Color c = kind == 2 ? fill(0.0f, static_cast<float>(y) + 0.5f) : style.outlineColor;
          out.Put(x + cx, y + 1, ToRgb(c));
        }
      }
    }
    x += cellWidth + 1;  // the separator: no marker, no ink
  }
  sheet = out.Take();
  return 0;
}

}  // namespace tools
