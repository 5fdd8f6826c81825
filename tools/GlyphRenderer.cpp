/*
 * Renders text with FreeType into coverage masks and paints these on a canvas. Open loads a font
 * and sets a first size, SetSize changes the size and horizontal scale, and the later calls use
 * whatever was set last. Render is the base of measuring and line drawing, so both see the same
 * advances. The text functions at the end add an outline and centring, and ToU32 makes the code
 * points that the renderer takes.
 */
#include "tools/GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace tools {

// Owns both FreeType handles. The face must go first, as closing the library also destroys the
// faces that belong to it. The null checks allow for an Open that failed halfway.
struct GlyphRenderer::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

// Defined here because destroying the owned Face needs its complete type.
GlyphRenderer::GlyphRenderer() = default;
GlyphRenderer::~GlyphRenderer() = default;

// Works on a local Face and stores it once both steps succeed, so a failed call keeps the previous
// font usable.
int GlyphRenderer::Open(const char* fontPath) {
  auto face = std::make_unique<Face>();
  if (FT_Init_FreeType(&face->library) != 0) return 1;
  if (FT_New_Face(face->library, fontPath, 0, &face->face) != 0) return 1;
  face_ = std::move(face);
  // A scalable font needs a size before glyphs are loaded; an earlier font's size is not carried
  // over.
  SetSize(16.0f);
  return 0;
}

void GlyphRenderer::SetSize(float pixels, float xScale) {
  if (!face_) return;
  xScale_ = xScale;
  // FreeType sizes are in 1/64 units, and at 72 dpi a point equals a pixel: 16 pixels become 1024.
  // A width of 0 means the same as the height.
  FT_Set_Char_Size(face_->face, 0, static_cast<FT_F26Dot6>(std::lround(pixels * 64.0f)), 72, 72);
  // The matrix is 16.16 fixed point, so a scale of 0.5 is 32768. It stays on the face and applies
  // to each later glyph, including its advance.
  FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(xScale * 65536.0f)), 0, 0, 0x10000};
  FT_Set_Transform(face_->face, &matrix, nullptr);
}

bool GlyphRenderer::HasGlyph(char32_t ch) const {
  // Index 0 is the font's missing-glyph symbol.
  return face_ && FT_Get_Char_Index(face_->face, ch) != 0;
}

RenderedGlyph GlyphRenderer::Render(char32_t ch) const {
  RenderedGlyph glyph;
  if (!face_) return glyph;
  // Hinting fits outlines to the pixel grid before the transform, and a horizontal scale would
  // move them off it again.
  const bool hinted = hinting_ && xScale_ == 1.0f;
  const FT_Int32 flags = FT_LOAD_RENDER | (hinted ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING);
  if (FT_Load_Char(face_->face, ch, flags) != 0) return glyph;
  const FT_GlyphSlot slot = face_->face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.coverage = Mask(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    // The pitch can exceed the width and may be negative; the signed cast keeps a negative pitch
    // from turning into a huge unsigned offset.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      glyph.coverage.Ref(static_cast<int>(x), static_cast<int>(y)) =
          static_cast<float>(row[x]) / 255.0f;
    }
  }
  // The offsets run from the pen to the bitmap's left column, and from the baseline up to its top
  // row.
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
  return glyph;
}

// Adds up advances without kerning, exactly as RenderLine moves its pen. Each character is
// rendered in full to get its advance.
float GlyphRenderer::Measure(std::u32string_view text) const {
  float width = 0;
  for (char32_t ch : text) width += Render(ch).advance;
  return width;
}

Mask GlyphRenderer::RenderLine(std::u32string_view text, int height, int baseline,
                               int margin) const {
  // The two extra columns leave room for rounding: a text 30.2 wide with margin 3 gets 31 + 6 + 2
  // = 39.
  const int width = static_cast<int>(std::ceil(Measure(text))) + 2 * margin + 2;
  Mask line(width, height);
  float pen = static_cast<float>(margin);
  for (char32_t ch : text) {
    const RenderedGlyph glyph = Render(ch);
    // Only the drawing position is rounded, so errors don't add up: advances of 7.4 from pen 0 put
    // the next glyphs at 7, 15 and 22.
    line.AddMask(glyph.coverage, static_cast<int>(std::lround(pen)) + glyph.left,
                 baseline - glyph.top);
    pen += glyph.advance;
  }
  return line;
}

float GlyphRenderer::CapHeight() const { return static_cast<float>(Render(U'H').top); }

int GlyphRenderer::Ascent() const {
  if (!face_) return 0;
  return static_cast<int>(std::ceil(static_cast<double>(face_->face->size->metrics.ascender) / 64.0));
}

int GlyphRenderer::Descent() const {
  if (!face_) return 0;
  // The descender is negative below the baseline, so it is negated before rounding up: -230 / 64
  // gives 4 pixels.
  return static_cast<int>(
      std::ceil(-static_cast<double>(face_->face->size->metrics.descender) / 64.0));
}

// The lead byte gives the number of continuation bytes, each adding six bits: C3 A9 becomes (3 <<
// 6) | 0x29 = U+00E9. Input isn't validated; a sequence cut off by the end yields the bits read so
// far.
std::u32string ToU32(std::string_view utf8) {
  std::u32string result;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    result.push_back(cp);
  }
  return result;
}

void DrawTextLine(Canvas& canvas, const GlyphRenderer& font, std::u32string_view text, float x,
                  float baseline, const Paint& fill, float outline, Color outlineColor) {
  // Leaves room for the outline to grow inside the mask; an outline of 1.5 gives a margin of 4.
  const int margin = 2 + static_cast<int>(std::ceil(outline));
  const int ascent = font.Ascent() + margin;
  const int height = ascent + font.Descent() + margin;
  const Mask line = font.RenderLine(text, height, ascent, margin);
  // The mask's pen starts at the margin and its baseline lies at row ascent, so both are
  // subtracted to bring them to x and baseline.
  const int left = static_cast<int>(std::lround(x)) - margin;
  const int top = static_cast<int>(std::lround(baseline)) - ascent;
  // The grown shape covers the letters as well, so it must be painted before the fill.
  if (outline > 0.0f) canvas.Fill(line.Grown(outline), Solid(outlineColor), left, top);
  canvas.Fill(line, fill, left, top);
}

void DrawTextCentred(Canvas& canvas, const GlyphRenderer& font, std::u32string_view text,
                     float centreX, float baseline, const Paint& fill, float outline,
                     Color outlineColor) {
  // Centres the advance width, not the visible ink: 41 wide around 100 starts at 79.5, which
  // DrawTextLine rounds to 80.
  DrawTextLine(canvas, font, text, centreX - font.Measure(text) / 2, baseline, fill, outline,
               outlineColor);
}

}  // namespace tools
