#pragma once
// A bitmap font: a font sheet (a surface) cut by its white marker row into one
// glyph per character of a character set, drawn with the sheet's colour key.
#include <array>
#include <cstdint>
#include <string_view>

#include "kit/KitSurface.h"

class KitFont : public KitSurface {
 public:
  explicit KitFont(KitDevice* device) : KitSurface(device) {}

  // Sets the colour key and fills the glyph tables from the sheet already
  // loaded into this surface. Refused when the sheet has no pixels or when
  // the numbers of glyphs and cells found differ. Spacing is not supported:
  // pass nullptr.
  KitResult Build(std::u16string_view characterSet, uint32_t colorKey, uint32_t options,
                  const void* spacing);

  struct Glyph {
    int32_t x = 0;           // first column on the sheet
    int32_t width = 0;       // 0: the character has no glyph
    int32_t preSpace = 0;    // glyph start - first column of its cell
    int32_t postSpace = 0;   // column after the cell - column after the glyph
  };
  // Tables indexed by the low byte of a character.
  const Glyph& GlyphOf(char16_t ch) const { return glyphs_[ch & 0xFF]; }
  bool IsBuilt() const { return built_; }

 private:
  std::array<Glyph, 256> glyphs_{};
  bool built_ = false;
};
