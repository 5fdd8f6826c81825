// The text operations of the GraphicsPack: glyph fonts cut from their sheets,
// drawn and measured, and the fixed-advance widths of the kit fonts.
#include "gfx/GlyphFont.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "gfx/GraphicsPack.h"

namespace {

constexpr std::array<int8_t, 128> kGlyphOfCharacter = [] {
  std::array<int8_t, 128> table{};
  table.fill(-1);
  for (std::size_t i = 0; i < kGlyphOrder.size(); ++i) {
    table[kGlyphOrder[i]] = static_cast<int8_t>(i);
  }
  return table;
}();

constexpr uint32_t kMarker = ColorRefFromRgb565(0x07FF);
// Bands start three rows down; masks repeat the layout below the colours.
constexpr int32_t kBandTop = 3;
constexpr int32_t kFirstCellColumn = 2;

bool IsMarker(const KitSurface& sheet, int32_t x, int32_t y) {
  return x < sheet.GetWidth() && y < sheet.GetHeight() && sheet.GetPixel(x, y) == kMarker;
}

int32_t MarkerRunDown(const KitSurface& sheet, int32_t top) {
  int32_t y = top;
  while (IsMarker(sheet, 0, y)) ++y;
  return y - top;
}

// One band of a sheet: where its colours and masks begin, and its height.
struct Band {
  int32_t colourTop;
  int32_t maskTop;
  int32_t height;

  bool FitsIn(const KitSurface& sheet) const {
    return height > 0 && colourTop + height <= sheet.GetHeight() &&
           maskTop + height <= sheet.GetHeight();
  }
};

// Cuts one cell of a band into a font's cell; a cell that does not fit the
// sheet keeps no surfaces.
void CutCell(KitDevice* device, const KitSurface& sheet, const Band& band, int32_t start,
             int32_t end, GlyphCell& cell) {
  cell.colour.reset();
  cell.mask.reset();
  cell.ink = {};
  if (end <= start || !band.FitsIn(sheet)) return;
  const int32_t width = end - start;
  const KitRect colourRect{start, band.colourTop, end, band.colourTop + band.height};
  const KitRect maskRect{start, band.maskTop, end, band.maskTop + band.height};
  cell.colour = std::make_unique<KitSurface>(device);
  cell.colour->Create(surface_option::kNone, width, band.height);
  cell.colour->StretchBlit(nullptr, &sheet, &colourRect, blit_flag::kNone);
  cell.mask = std::make_unique<KitSurface>(device);
  cell.mask->Create(surface_option::kAlphaMask, width, band.height);
  cell.mask->StretchBlit(nullptr, &sheet, &maskRect, blit_flag::kNone);
  cell.ink = cell.mask->LevelBounds();
}

// A highlighted band usually draws the same shapes in another colour: its
// masks (or colours) then hold the normal band's pixels instead of a copy.
void ShareEqualCell(GlyphCell& normal, GlyphCell& highlighted) {
  if (normal.mask != nullptr && highlighted.mask != nullptr) {
    highlighted.mask->ShareEqualPixels(*normal.mask);
  }
  if (normal.colour != nullptr && highlighted.colour != nullptr) {
    highlighted.colour->ShareEqualPixels(*normal.colour);
  }
}

constexpr std::u16string_view kNarrowCharacters = u" !,.:I|";

struct FixedAdvances {
  int32_t normal;
  int32_t narrow;
  int32_t star;
  int32_t at;
};

int32_t MeasureFixed(std::u16string_view text, const FixedAdvances& advances) {
  int32_t width = 0;
  for (const char16_t ch : text) {
    if (ch == 0) break;
    if (kNarrowCharacters.find(ch) != std::u16string_view::npos) {
      width += advances.narrow;
    } else if (ch == u'*') {
      width += advances.star;
    } else if (ch == u'@') {
      width += advances.at;
    } else {
      width += advances.normal;
    }
  }
  return width;
}

}  // namespace

int32_t GlyphIndexOf(char16_t ch) { return ch < 128 ? kGlyphOfCharacter[ch] : -1; }

int32_t GraphicsPack::BuildGlyphFont(GlyphFont& first, GlyphFont& second,
                                     std::u16string_view sheetPath) {
  // Cells this sheet does not reach stay empty, so a sheet that fails to load
  // leaves fonts that draw nothing.
  ForgetRecentDecodes();
  FreeGlyphFont(first);
  FreeGlyphFont(second);
  KitSurface sheet(device_);
  sheet.CreateFromArchive(surface_option::kNone, archive_, sheetPath);
  const int32_t width = sheet.GetWidth();
  if (width <= 0) return 0;

  const int32_t h1 = MarkerRunDown(sheet, kBandTop);
  const int32_t h2 = IsMarker(sheet, 0, h1 + 4) ? MarkerRunDown(sheet, h1 + 4) : 0;
  const Band band1{kBandTop, h2 == 0 ? h1 + 6 : h1 + h2 + 8, h1};
  const Band band2{h1 + 4, 2 * h1 + h2 + 9, h2};

  int32_t x = kFirstCellColumn;
  for (int32_t n = 0; n < GlyphFont::kCellCount && x < width; ++n) {
    const int32_t start = x;
    while (x < width && IsMarker(sheet, x, 0)) ++x;
    const int32_t end = x < width ? x : width - 1;

    // The glyph's columns are marked in row 1; a mark that runs on to the
    // separator ends with the cell.
    int32_t left = 0;
    int32_t right = 0;
    bool marked = false;
    for (int32_t column = start; column <= end; ++column) {
      if (!marked) {
        if (IsMarker(sheet, column, 1)) {
          left = column - start;
          right = end - start;
          marked = true;
        }
      } else if (!IsMarker(sheet, column, 1)) {
        right = column - start;
        break;
      }
    }

    CutCell(device_, sheet, band1, start, end, first.cells[n]);
    if (h2 > 0) CutCell(device_, sheet, band2, start, end, second.cells[n]);
    ShareEqualCell(first.cells[n], second.cells[n]);
    for (GlyphFont* font : {&first, &second}) {
      font->cells[n].left = left;
      font->cells[n].right = right;
    }
    x = end + 1;
  }
  return 0;
}

int32_t GraphicsPack::DrawText(KitSurface* destination, int32_t x, int32_t y, const GlyphFont& font,
                               std::u16string_view text) {
  if (destination == nullptr || text.data() == nullptr) return 1;
  int32_t pen = x;
  for (const char16_t ch : text) {
    if (ch == 0) break;
    const int32_t glyph = GlyphIndexOf(ch);
    if (glyph < 0) continue;
    const GlyphCell& cell = font.cells[glyph];
    // Only the ink: the clear rest of the cell would leave every pixel as it is.
    if (cell.colour != nullptr && cell.mask != nullptr && cell.ink.right > cell.ink.left) {
      destination->BlitWithMask(pen - cell.left + cell.ink.left, y + cell.ink.top,
                                cell.colour.get(), &cell.ink, cell.mask.get(), &cell.ink,
                                blit_flag::kNone);
    }
    pen += cell.right - cell.left;
  }
  return 0;
}

int32_t GraphicsPack::MeasureText(const GlyphFont& font, std::u16string_view text) {
  int32_t width = 0;
  for (const char16_t ch : text) {
    if (ch == 0) break;
    const int32_t glyph = GlyphIndexOf(ch);
    if (glyph < 0) continue;
    width += font.cells[glyph].right - font.cells[glyph].left;
  }
  return width;
}

// The font owns its surfaces, so clearing it frees them.
int32_t GraphicsPack::ClearGlyphFont(GlyphFont& font) { return FreeGlyphFont(font); }

int32_t GraphicsPack::FreeGlyphFont(GlyphFont& font) {
  for (GlyphCell& cell : font.cells) cell = GlyphCell{};
  return 0;
}

int32_t GraphicsPack::MeasureSmallText(std::u16string_view text) {
  return MeasureFixed(text, {8, 2, 4, 14});
}

int32_t GraphicsPack::MeasureMediumText(std::u16string_view text) {
  return MeasureFixed(text, {17, 5, 6, 29});
}

int32_t GraphicsPack::MeasureLargeText(std::u16string_view text) {
  return MeasureFixed(text, {32, 10, 6, 54});
}
