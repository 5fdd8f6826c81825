#include "kit/KitFont.h"

#include <algorithm>

namespace {

constexpr uint16_t kMarkerWhite = 0xFFFF;

bool IsMarkerColumn(const KitSurface& sheet, int32_t column) {
  return sheet.Row(0)[column] == kMarkerWhite;
}

// A column holds ink when a pixel below the marker row differs from the key.
bool HasInkBelowMarker(const KitSurface& sheet, int32_t column, uint16_t key) {
  for (int32_t y = 1; y < sheet.GetHeight(); ++y) {
    if (sheet.Row(y)[column] != key) return true;
  }
  return false;
}

}  // namespace

KitResult KitFont::Build(std::u16string_view characterSet, uint32_t colorKey,
                         uint32_t /*options*/, const void* spacing) {
  if (spacing != nullptr) return kKitErrInvalidParams;
  SetColorKey(colorKey);
  glyphs_ = {};
  built_ = false;
  if (!HasPixels()) return kKitErrNoPixels;

  const uint16_t key = ColorKey();
  const int32_t width = GetWidth();
  const std::size_t count = characterSet.size();

  // Glyph pass: a glyph runs from its first ink column to the first column
  // that is neither ink nor under a marker, so strokes inside a cell stay one.
  std::size_t glyphsFound = 0;
  bool open = false;
  int32_t start = 0;
  for (int32_t column = 0; column < width && glyphsFound < count; ++column) {
    const char16_t ch = characterSet[glyphsFound];
    const bool marker = IsMarkerColumn(*this, column);
    const bool ink = HasInkBelowMarker(*this, column, key) || (ch == u' ' && marker);
    if (ink) {
      if (!open) {
        open = true;
        start = column;
      }
    } else if (!marker && open) {
      Glyph& glyph = glyphs_[ch & 0xFF];
      glyph.x = start;
      glyph.width = column - start;
      open = false;
      ++glyphsFound;
    }
  }

  // Cell pass: each run of marker pixels is the cell of the next character.
  std::size_t cellsFound = 0;
  bool inCell = false;
  for (int32_t column = 0; column < width && cellsFound < count; ++column) {
    Glyph& glyph = glyphs_[characterSet[cellsFound] & 0xFF];
    const bool marker = IsMarkerColumn(*this, column);
    if (marker && !inCell) {
      inCell = true;
      glyph.preSpace = glyph.x - column;
    } else if (!marker && inCell) {
      inCell = false;
      glyph.postSpace = column - glyph.x - glyph.width;
      ++cellsFound;
    }
  }

  if (glyphsFound != cellsFound) {
    glyphs_ = {};
    return kKitErrFontSheet;
  }
  built_ = true;
  return kKitOk;
}

KitResult KitSurface::DrawText(int32_t x, int32_t y, std::u16string_view text,
                               const KitFont* font, uint32_t /*alignment*/,
                               uint32_t /*flags*/) {
  if (font == nullptr || !font->IsBuilt()) return kKitErrInvalidParams;
  if (!HasPixels()) return kKitErrNoPixels;

  const std::size_t end = std::min(text.find(u'\0'), text.size());
  const int32_t glyphBottom = font->GetHeight();
  int32_t pen = x;
  for (std::size_t i = 0; i < end; ++i) {
    const KitFont::Glyph& glyph = font->GlyphOf(text[i]);
    if (i > 0) pen += glyph.preSpace;
    if (glyph.width == 0) continue;
    const KitRect rect{glyph.x, 1, glyph.x + glyph.width, glyphBottom};
    Blit(pen, y, font, &rect, blit_flag::kSourceColorKey);
    pen += glyph.width;
    if (i + 1 < end) pen += glyph.postSpace;
  }
  return kKitOk;
}
