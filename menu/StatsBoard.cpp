/*
 * Draws a statistics board, a grid of dots with headers, scroll bands, a selection bar and rows of
 * text, and works out how keys and taps move a scrolling list. DotStrips::Build composes the
 * repeated dots into a few surfaces once, and DrawBoard then copies those, or draws dot by dot
 * when they were not built. Texts go through DotStrips::DrawText, which keeps rendered runs for
 * one font at a time. The list functions share a ListWindow, its top row and selected row, and
 * learn the list's extent only by asking the caller's exists function about single rows.
 */
#include "menu/StatsBoard.h"

#include <algorithm>
#include <string>

namespace board {

namespace {

// Also the largest dot size Build accepts, so that neighbouring dots in a strip never overlap.
constexpr int32_t kDotPitch = 3;
constexpr int32_t kBoardLeft = 23;
constexpr int32_t kDotsAcross = 199;  // x = 23 .. 617
constexpr int32_t kBoardTop = 150;
constexpr int32_t kDotsDown = 84;  // y = 150 .. 399
constexpr std::array<int32_t, 2> kHeaderRules{195, 198};
// Tops of the two scroll bands: five lines at pitch 3 put the upper band's dots at y = 201, 204,
// 207, 210 and 213.
constexpr std::array<int32_t, 2> kBandTops{201, 384};
constexpr int32_t kBandLines = 5;
constexpr std::array<int32_t, 3> kArrowXs{236, 290, 341};
constexpr int32_t kBarTop = 219;
// Bounds the run cache; DrawText drops the whole cache on reaching it.
constexpr std::size_t kMaxRuns = 512;

void Dot(KitSurface& target, const Sprite& sprite, int32_t x, int32_t y) {
  target.BlitWithMask(x, y, sprite.colour, nullptr, sprite.mask, nullptr, blit_flag::kNone);
}

void Across(KitSurface& target, const Sprite& sprite, int32_t y) {
  for (int32_t i = 0; i < kDotsAcross; ++i) Dot(target, sprite, kBoardLeft + kDotPitch * i, y);
}

void Down(KitSurface& target, const Sprite& sprite, int32_t x) {
  for (int32_t i = 0; i < kDotsDown; ++i) Dot(target, sprite, x, kBoardTop + kDotPitch * i);
}

void Band(KitSurface& target, const Sprite& sprite, int32_t top) {
  for (int32_t j = 0; j < kBandLines; ++j) Across(target, sprite, top + kDotPitch * j);
}

// True when every mask pixel draws the source whole: blending is then a copy.
bool Opaque(const KitSurface& mask) {
  // An alpha mask holds 8-bit greys, other masks 16-bit pixels, of which the top five bits are
  // read. Full means 31 in five bits, so 8-bit greys from 248 up count as opaque.
  if (mask.IsAlphaMask()) {
    return std::all_of(mask.Greys().begin(), mask.Greys().end(),
                       [](uint8_t grey) { return (grey >> 3) == 31; });
  }
  return std::all_of(mask.Pixels().begin(), mask.Pixels().end(),
                     [](uint16_t grey) { return (grey >> 11) == 31; });
}

// A colour no dot pixel has, to key the gaps with.
uint16_t GapKey(const KitSurface& dot) {
  // The search ends quickly: Build lets through dots of at most 3 x 3 pixels, so at most nine
  // values can be taken.
  uint16_t key = 0xF81F;
  while (std::find(dot.Pixels().begin(), dot.Pixels().end(), key) != dot.Pixels().end()) ++key;
  return key;
}

// Dots in a grid of columns x rows at their pitches. Opaque dots make a
// colour-keyed strip (a keyed copy gives what their blend gives); others a
// strip with a mask that is black between the dots.
DotStrips::Strip Compose(KitDevice* device, const Sprite& dot, int32_t columns, int32_t columnPitch,
                         int32_t rows, int32_t rowPitch) {
  // The last dot adds its own width, not a whole pitch: 199 columns of a dot 2 pixels wide give
  // 198 * 3 + 2 = 596.
  const int32_t width = (columns - 1) * columnPitch + dot.colour->GetWidth();
  const int32_t height = (rows - 1) * rowPitch + dot.colour->GetHeight();
  DotStrips::Strip strip{std::make_unique<KitSurface>(device), nullptr};
  strip.colour->Create(surface_option::kNone, width, height);
  const bool keyed = Opaque(*dot.mask);
  if (keyed) {
    const uint16_t key = GapKey(*dot.colour);
    // The key must fill the strip before the dots are copied in, so that what they leave uncovered
    // stays transparent.
    std::fill(strip.colour->Pixels().begin(), strip.colour->Pixels().end(), key);
    strip.colour->SetColorKey(ColorRefFromRgb565(key));
  } else {
    strip.mask = std::make_unique<KitSurface>(device);
    strip.mask->Create(surface_option::kAlphaMask, width, height);
  }
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      strip.colour->Blit(c * columnPitch, r * rowPitch, dot.colour, nullptr, blit_flag::kNone);
      if (!keyed) strip.mask->Blit(c * columnPitch, r * rowPitch, dot.mask, nullptr, blit_flag::kNone);
    }
  }
  return strip;
}

// A strip without a mask is a colour-keyed one; Compose sets the mask only for dots that need
// blending.
void DrawStrip(KitSurface& target, const DotStrips::Strip& strip, int32_t x, int32_t y) {
  if (strip.mask == nullptr) {
    target.Blit(x, y, strip.colour.get(), nullptr, blit_flag::kSourceColorKey);
  } else {
    target.BlitWithMask(x, y, strip.colour.get(), nullptr, strip.mask.get(), nullptr,
                        blit_flag::kNone);
  }
}

std::u16string Number(int32_t value) {
  std::u16string text;
  for (char ch : std::to_string(value)) text += static_cast<char16_t>(ch);
  return text;
}

// Titles on two lines stand at y = 155 and 176, those on one line at 170. The letters are parted
// by '*' as Spaced parts them.
constexpr Header kStatsHeaders[] = {
    {u"T*E*A*M", 29, 170},           {u"T*I*M*E", 113, 155},
    {u"P*L*A*Y*E*D", 95, 176},       {u"M*A*T*C*H*E*S", 185, 155},
    {u"P*L*A*Y*E*D", 189, 176},      {u"W*I*N*S", 278, 170},
    {u"D*R*A*W*S", 329, 170},        {u"L*O*S*E*S", 398, 170},
    {u"G*O*A*L*S", 476, 155},        {u"A*G*A*I*N*S*T", 467, 176},
    {u"G*O*A*L*S", 557, 155},        {u"F*O*R", 569, 176},
};
// Each x is the left of two dot columns: 80 draws dots at x = 80 and 83.
constexpr int32_t kStatsRules[] = {80, 176, 269, 320, 389, 458, 545};
// Code, hours, minutes, matches, wins, draws, losses, goals against, goals for.
constexpr int32_t kStatsColumns[] = {32, 89, 140, 209, 281, 341, 410, 488, 569};

}  // namespace

const Layout kStatsLayout{kStatsHeaders, kStatsRules, kStatsColumns};

void DotStrips::Clear() {
  headerRules_ = {};
  columnRule_ = {};
  band_ = {};
  built_ = false;
  runFont_ = nullptr;
  runs_.clear();
}

// Draws a text from a cached surface, rendering it on first use. Without a device, or with a font
// unbuilt or too low to leave a run any height, it draws directly. The cache knows its font by
// address only, so a font rebuilt in place needs Clear before the next draw.
void DotStrips::DrawText(KitSurface& target, int32_t x, int32_t y, std::u16string_view text,
                         const KitFont& font) const {
  if (device_ == nullptr || !font.IsBuilt() || font.GetHeight() < 2) {
    target.DrawText(x, y, text, &font, 0, blit_flag::kNone);
    return;
  }
  // This comes before the lookup, because clearing the map afterwards would invalidate the
  // iterator.
  if (runFont_ != &font || runs_.size() >= kMaxRuns) {
    runs_.clear();
    runFont_ = &font;
  }
  auto found = runs_.find(std::u16string(text));
  if (found == runs_.end()) {
    // The run's width: the font's pen walk, to the right edge of its last glyph.
    const std::u16string_view shown = text.substr(0, text.find(u'\0'));
    int32_t pen = 0;
    int32_t width = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const KitFont::Glyph& glyph = font.GlyphOf(shown[i]);
      // The first glyph's preSpace and the last one's postSpace are left out. Widths 5 and 6, with
      // postSpace 1 on the first and preSpace 2 on the second, put the second at 5 + 1 + 2 = 8 and
      // make the run 14 wide.
      if (i > 0) pen += glyph.preSpace;
      if (glyph.width == 0) continue;
      width = std::max(width, pen + glyph.width);
      pen += glyph.width;
      if (i + 1 < shown.size()) pen += glyph.postSpace;
    }
    auto run = std::make_unique<KitSurface>(device_);
    // A text with nothing to show is still cached, as a surface without pixels, so it is not
    // measured again.
    if (width > 0) {
      run->Create(surface_option::kNone, width, font.GetHeight() - 1);
      std::fill(run->Pixels().begin(), run->Pixels().end(), font.ColorKey());
      run->SetColorKey(ColorRefFromRgb565(font.ColorKey()));
      run->DrawText(0, 0, shown, &font, 0, blit_flag::kNone);
    }
    found = runs_.emplace(std::u16string(text), std::move(run)).first;
  }
  if (found->second->HasPixels()) {
    target.Blit(x, y, found->second.get(), nullptr, blit_flag::kSourceColorKey);
  }
}

void DotStrips::Build(KitDevice* device, const Sprites& sprites) {
  Clear();
  // Set before the dots are checked, so texts are cached even when the dots turn out unfit for
  // strips.
  device_ = device;
  const auto fits = [](const Sprite& dot) {
    return dot.colour != nullptr && dot.mask != nullptr && dot.colour->HasPixels() &&
           dot.mask->HasPixels() && dot.colour->GetWidth() <= kDotPitch &&
           dot.colour->GetHeight() <= kDotPitch && dot.mask->GetWidth() == dot.colour->GetWidth() &&
           dot.mask->GetHeight() == dot.colour->GetHeight();
  };
  if (!fits(sprites.greenDot) || !fits(sprites.blackDot)) return;
  // The strip holds both header rules, its row pitch being the distance between them, 198 - 195 =
  // 3.
  headerRules_ = Compose(device, sprites.blackDot, kDotsAcross, kDotPitch, 2,
                         kHeaderRules[1] - kHeaderRules[0]);
  columnRule_ = Compose(device, sprites.blackDot, 2, kDotPitch, kDotsDown, kDotPitch);
  band_ = Compose(device, sprites.greenDot, kDotsAcross, kDotPitch, kBandLines, kDotPitch);
  built_ = true;
}

// Paints from back to front: the bar comes before the row texts, which would otherwise be covered.
// barRow counts from the first visible row, and a negative one means no bar. Rows beyond
// kVisibleRows and columns beyond kMaxColumns are not drawn.
void DrawBoard(KitSurface& target, const Layout& layout, const Sprites& sprites,
               const DotStrips& strips, const KitFont* font, int32_t barRow,
               std::span<const RowTexts> rows) {
  // Before the menu's font is made the texts are left out.
  if (font == nullptr) rows = {};
  for (const Header& header : font != nullptr ? layout.headers : std::span<const Header>{}) {
    strips.DrawText(target, header.x, header.y, header.text, *font);
  }
  const auto band = [&](int32_t top) {
    strips.Built() ? DrawStrip(target, strips.Band(), kBoardLeft, top)
                   : Band(target, sprites.greenDot, top);
  };
  if (strips.Built()) {
    DrawStrip(target, strips.HeaderRules(), kBoardLeft, kHeaderRules[0]);
    for (int32_t x : layout.columnRules) DrawStrip(target, strips.ColumnRule(), x, kBoardTop);
  } else {
    for (int32_t y : kHeaderRules) Across(target, sprites.blackDot, y);
    for (int32_t x : layout.columnRules) {
      Down(target, sprites.blackDot, x);
      Down(target, sprites.blackDot, x + kDotPitch);
    }
  }
  for (int32_t top : kBandTops) band(top);
  for (int32_t x : kArrowXs) {
    Dot(target, sprites.arrowUp, x, kBandTops[0]);
    Dot(target, sprites.arrowDown, x, kBandTops[1]);
  }
  if (barRow >= 0) band(kBarTop + kRowPitch * barRow);
  const std::size_t shown = std::min<std::size_t>(rows.size(), kVisibleRows);
  for (std::size_t k = 0; k < shown; ++k) {
    const int32_t y = kFirstRowY + kRowPitch * static_cast<int32_t>(k);
    for (std::size_t c = 0; c < layout.rowColumns.size() && c < kMaxColumns; ++c) {
      if (rows[k][c].empty()) continue;
      strips.DrawText(target, layout.rowColumns[c], y, rows[k][c], *font);
    }
  }
}

// For callers without strips: the temporary one was never built, so the dots are drawn singly.
void DrawBoard(KitSurface& target, const Layout& layout, const Sprites& sprites,
               const KitFont* font, int32_t barRow, std::span<const RowTexts> rows) {
  DrawBoard(target, layout, sprites, DotStrips{}, font, barRow, rows);
}

// An uncut text keeps its trailing '*', a cut one loses it: with maxChars 3, "ABC" gives "A*B*C*"
// and "ABCD" gives "A*B*C".
std::u16string Spaced(std::u16string_view text, std::size_t maxChars) {
  std::u16string spaced;
  const bool cut = text.size() > maxChars;
  if (cut) text = text.substr(0, maxChars);
  for (char16_t ch : text) {
    spaced += ch;
    spaced += u'*';
  }
  if (cut && !spaced.empty()) spaced.pop_back();
  return spaced;
}

// Pads with zeros and never drops high digits: Places(7, 3) is "0*0*7", Places(125, 2) is "12*5".
// places must not exceed 10, the size of the digit array.
std::u16string Places(int32_t value, int32_t places) {
  // Digits from the last place up: the first place keeps what is left.
  std::array<int32_t, 10> digits{};
  int32_t rest = value;
  for (int32_t p = places - 1; p > 0; --p) {
    digits[static_cast<std::size_t>(p)] = rest % 10;
    rest /= 10;
  }
  digits[0] = rest;
  std::u16string text;
  for (int32_t p = 0; p < places; ++p) {
    if (p > 0) text += u'*';
    text += Number(digits[static_cast<std::size_t>(p)]);
  }
  return text;
}

std::u16string HoursText(int32_t hours) { return Places(hours, 3) + u"*H"; }
std::u16string MinutesText(int32_t minutes) { return Places(minutes, 2) + u"*M"; }
std::u16string CountText(int32_t count) { return Places(count, 3); }

// Scrolls whenever a row exists above the window, not just at its top edge: top 3 and selected 5
// become 2 and 4. exists must answer false for -1, or top would go below 0.
ListMove ListUp(ListWindow& window, const RowExists& exists) {
  if (window.selected == 0) return {ListExit::kToPrevious, false};
  if (exists(window.top - 1)) --window.top;
  if (window.selected - 1 >= window.top) {
    --window.selected;
    return {ListExit::kNone, true};
  }
  return {};
}

// Unlike ListUp, scrolls only when the selection steps past the last visible row. At the list's
// end, or in an empty list, the key leaves for the next item.
ListMove ListDown(ListWindow& window, const RowExists& exists) {
  if (!exists(window.selected + 1)) return {ListExit::kToNext, false};
  if (window.selected + 1 > window.top + kVisibleRows) return {};
  ++window.selected;
  if (window.selected == window.top + kVisibleRows) ++window.top;
  return {ListExit::kNone, true};
}

// Falls back to the top row when no row in the window exists.
int32_t LastShownRow(const ListWindow& window, const RowExists& exists) {
  int32_t last = window.top;
  for (int32_t row = window.top; row < window.top + kVisibleRows; ++row) {
    if (exists(row)) last = row;
  }
  return last;
}

// With the list not selected, the key moves between the screen's items, and the row is set ready
// for entering the list from that side: the last shown row when going up, the top one when going
// down.
ListMove ListScreenKey(ListWindow& window, const RowExists& exists, bool listSelected, bool up) {
  if (listSelected) return up ? ListUp(window, exists) : ListDown(window, exists);
  window.selected = up ? LastShownRow(window, exists) : window.top;
  return {up ? ListExit::kToPrevious : ListExit::kToNext, true};
}

ListTapResult ListTap(ListWindow& window, int32_t y, const RowExists& exists) {
  // The three zones overlap: a tap near an arrow scrolls, then picks a row.
  const int32_t before = window.selected;
  if (y >= 201 && y <= 225) {
    if (exists(window.top - 1)) --window.top;
    if (window.selected - 1 >= window.top) --window.selected;
  }
  if (y >= 384 && y <= 408 && window.selected + 1 <= window.top + kVisibleRows) {
    if (exists(window.selected + 1)) ++window.selected;
    if (window.selected == window.top + kVisibleRows && exists(window.selected)) ++window.top;
  }
  ListTapResult result;
  if (y >= kFirstRowY && y <= 385) {
    // Uses the top as already scrolled above, so the picked row is the one at that height after
    // the scroll.
    const int32_t row = (y - kFirstRowY) / kRowPitch + window.top;
    if (exists(row)) {
      window.selected = row;
      result.pickedRow = row;
    }
  }
  // Compares the net result: tapping the row already selected sets pickedRow but leaves moved
  // false.
  result.moved = window.selected != before;
  return result;
}

}  // namespace board
