#pragma once
// A menu font cut from a glyph-font sheet: per glyph a colour picture and a
// grey mask picture of its cell, drawn by blending the colour through the mask.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "kit/KitSurface.h"

struct GlyphCell {
  std::unique_ptr<KitSurface> colour;  // cell width x band height; null when not built
  std::unique_ptr<KitSurface> mask;    // grey opacity, same size
  int32_t left = 0;                    // first column of the glyph inside its cell
  int32_t right = 0;                   // column after its last one; advance = right - left
  KitRect ink;                         // where the mask is not clear: all the cell draws
};

struct GlyphFont {
  static constexpr int32_t kCellCount = 128;
  std::array<GlyphCell, kCellCount> cells;
};

// Characters in the order of the cells on a sheet.
inline constexpr std::u16string_view kGlyphOrder =
    u"0123456789"
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    u"abcdefghijklmnopqrstuvwxyz"
    u"?!@#$%*.,:_-=+()[]<>/\\|'\" ";

// The glyph number of a character, or -1 when it has none.
int32_t GlyphIndexOf(char16_t ch);
