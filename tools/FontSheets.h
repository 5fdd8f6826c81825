#pragma once
// The font sheets of the pack: the menus' glyph-font sheets (cyan markers, two
// colour bands over their grey masks) and the kit's bitmap-font sheets (white
// marker row over fixed-width cells on a magenta key).
#include "kit/ImageCodec.h"

namespace tools {

// The 88 glyphs of a glyph-font sheet, in cell order.
inline constexpr char kGlyphOrder[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    "?!@#$%*.,:_-=+()[]<>/\\|'\" ";
// The characters of the kit fonts, in cell order.
inline constexpr char kKitCharacterSet[] = "* @!?+-=,.:|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

enum class MenuFont { kBig, kSmall };

// "/Data/Menu/font.png" (big) or "/Data/Menu/font_menu_small.png" (small):
// band 1 in the normal colour, band 2 highlighted. 0, or nonzero when the font
// file cannot be read.
int DrawMenuFontSheet(MenuFont which, image_codec::RgbaImage& sheet);

// "/Data/font_1.png" .. "/Data/font_3.png" for number 1..3. Every cell is as
// wide as the fixed advance that the game measures that font's texts with, and
// every glyph starts in its cell's first column, so texts draw as wide as they
// measure. 0, or nonzero for a missing font file or another number.
int DrawKitFontSheet(int number, image_codec::RgbaImage& sheet);

}  // namespace tools
