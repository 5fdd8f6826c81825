#pragma once
// The dot-matrix board of the statistics and download list screens: its
// headers, rules, green bands, scroll arrows, the bar behind the selected
// row and up to seven rows of spaced texts (each character followed by the
// kit font's spacer '*'), and the list window that keys and taps scroll.
// A view is a layout (data) plus its row texts; the board draws every dot
// each frame.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kit/KitDevice.h"
#include "kit/KitFont.h"
#include "kit/KitSurface.h"

namespace board {

// A dot or arrow picture with its grey alpha mask; null draws nothing.
struct Sprite {
  KitSurface* colour = nullptr;
  KitSurface* mask = nullptr;
};
struct Sprites {
  Sprite greenDot;
  Sprite blackDot;
  Sprite arrowDown;
  Sprite arrowUp;
};

struct Header {
  std::u16string_view text;  // spaced
  int32_t x;
  int32_t y;
};

// What tells one view from another.
struct Layout {
  std::span<const Header> headers;
  std::span<const int32_t> columnRules;  // each a pair of dot lines 3 pixels apart
  std::span<const int32_t> rowColumns;   // x of each column of a row
};

// The board's pictures composed once, so a frame blits a line of dots or a
// text in one go with the same pixels as dot by dot and glyph by glyph:
// - the dot lines, from the dot pictures: the dots never overlap and the
//   mask between them is black (or, for opaque dots, the gaps are keyed);
//   unbuilt (or for dots wider than their pitch) the board draws each dot;
// - the texts drawn so far, each a keyed run of the font's glyphs.
// Built again whenever the pictures and the font are taken again.
class DotStrips {
 public:
  void Build(KitDevice* device, const Sprites& sprites);
  void Clear();
  bool Built() const { return built_; }
  // Draws a text as the font draws it, from a run composed on first use.
  void DrawText(KitSurface& target, int32_t x, int32_t y, std::u16string_view text,
                const KitFont& font) const;

  struct Strip {
    std::unique_ptr<KitSurface> colour;
    std::unique_ptr<KitSurface> mask;  // null: the colour is keyed between the dots
  };
  const Strip& HeaderRules() const { return headerRules_; }
  const Strip& ColumnRule() const { return columnRule_; }
  const Strip& Band() const { return band_; }

 private:
  Strip headerRules_;  // black, the two lines under the headers
  Strip columnRule_;   // black, one pair of columns
  Strip band_;         // green, five lines
  bool built_ = false;
  KitDevice* device_ = nullptr;
  // Text runs of one font; forgotten when another font draws or when full.
  mutable const KitFont* runFont_ = nullptr;
  mutable std::unordered_map<std::u16string, std::unique_ptr<KitSurface>> runs_;
};

constexpr int32_t kVisibleRows = 7;
constexpr int32_t kRowPitch = 24;
constexpr int32_t kFirstRowY = 218;
constexpr std::size_t kMaxColumns = 9;
// One row's texts, column by column (empty: nothing drawn).
using RowTexts = std::array<std::u16string, kMaxColumns>;

// barRow: the selected row's offset from the top row, or -1 for no bar.
// Without strips every dot is blitted by itself.
void DrawBoard(KitSurface& target, const Layout& layout, const Sprites& sprites,
               const KitFont* font, int32_t barRow, std::span<const RowTexts> rows);
void DrawBoard(KitSurface& target, const Layout& layout, const Sprites& sprites,
               const DotStrips& strips, const KitFont* font, int32_t barRow,
               std::span<const RowTexts> rows);

// Spaced texts. Each character followed by '*', at most maxChars of them,
// the spacer after the last one dropped when the text was cut.
std::u16string Spaced(std::u16string_view text, std::size_t maxChars = std::u16string_view::npos);
// The digits of a value in n places (the first takes the whole quotient of
// a value too large), joined by spacers: "%d*%d*%d" for three places.
std::u16string Places(int32_t value, int32_t places);

// The statistics view: team, time, matches, wins, draws, losses, goals.
extern const Layout kStatsLayout;
// Hours as "h*t*o*H", minutes as "t*o*M", counts as "h*t*o".
std::u16string HoursText(int32_t hours);
std::u16string MinutesText(int32_t minutes);
std::u16string CountText(int32_t count);

// The scrolled window of a list: seven rows from top, one selected.
struct ListWindow {
  int32_t top = 0;
  int32_t selected = 0;
};
using RowExists = std::function<bool(int32_t row)>;
enum class ListExit { kNone, kToPrevious, kToNext };
struct ListMove {
  ListExit exit = ListExit::kNone;  // the selection goes to the previous or next item
  bool moved = false;               // the selected row changed or was set
};
// Key up and down while the list is selected.
ListMove ListUp(ListWindow& window, const RowExists& exists);
ListMove ListDown(ListWindow& window, const RowExists& exists);
// Entering from below: the last shown row that exists (top when none).
int32_t LastShownRow(const ListWindow& window, const RowExists& exists);
// Key up or down on a screen with a list, the list selected or not. From
// another item the selection goes to the next item (down) or the previous
// one (up), and the selected row becomes top (down) or the last shown row
// that exists (up); that counts as moved.
ListMove ListScreenKey(ListWindow& window, const RowExists& exists, bool listSelected, bool up);
// A tap on the list at y: the arrows scroll, a row is picked (-1: none).
struct ListTapResult {
  bool moved = false;
  int32_t pickedRow = -1;
};
ListTapResult ListTap(ListWindow& window, int32_t y, const RowExists& exists);

}  // namespace board
