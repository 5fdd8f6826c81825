#include "kit/KitFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::u16string_view kCharacterSet = u"* @!?+-=,.:|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kCharacterSet8 = "* @!?+-=,.:|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr uint32_t kMagentaColorRef = 0xFF00FF;
constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBackground = 0x0841;
constexpr int32_t kSheetHeight = 8;

// Each character's ink has its own colour, so a drawn row tells which glyph
// landed where.
uint16_t InkOf(std::size_t index) { return static_cast<uint16_t>(0x0100 * (index + 1)); }

struct Cell {
  int32_t width;
  std::vector<int32_t> inkColumns;  // relative to the cell; may overhang it
  int32_t gapAfter;
};

// Cells and ink of the test sheet:
//   '*'  cell 1..4,   ink 2..4
//   ' '  cell 6..8,   no ink
//   '@'  cell 10..16, ink 10,11 and 14,15 (two strokes, empty columns inside)
//   '!'  cell 18..19, ink 19..21 (overhangs its cell by two columns)
//   the rest: 4-column cells with ink in their last three columns, from 23 on.
std::vector<Cell> SheetCells(bool emptyStar) {
  std::vector<Cell> cells;
  for (char ch : kCharacterSet8) {
    switch (ch) {
      case '*': cells.push_back({4, emptyStar ? std::vector<int32_t>{} : std::vector<int32_t>{1, 2, 3}, 1}); break;
      case ' ': cells.push_back({3, {}, 1}); break;
      case '@': cells.push_back({7, {0, 1, 4, 5}, 1}); break;
      case '!': cells.push_back({2, {1, 2, 3}, 3}); break;
      default: cells.push_back({4, {1, 2, 3}, 1}); break;
    }
  }
  return cells;
}

// Writes a font sheet into the font's surface: magenta background, white
// marker row over the cells, ink in rows 2 to the bottom (row 1 stays key).
// Without the last separator the last cell runs to the right edge.
void MakeSheet(KitFont& font, bool emptyStar = false, bool lastSeparator = true) {
  const std::vector<Cell> cells = SheetCells(emptyStar);
  int32_t width = 1;
  for (const Cell& cell : cells) width += cell.width + cell.gapAfter;
  if (!lastSeparator) width -= cells.back().gapAfter;
  ASSERT_EQ(font.Create(0, width, kSheetHeight), kKitOk);
  for (uint16_t& pixel : font.Pixels()) pixel = kKey;
  int32_t start = 1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (int32_t c = 0; c < cells[i].width; ++c) font.Row(0)[start + c] = kWhite;
    for (int32_t ink : cells[i].inkColumns) {
      for (int32_t y = 2; y < kSheetHeight; ++y) font.Row(y)[start + ink] = InkOf(i);
    }
    start += cells[i].width + cells[i].gapAfter;
  }
}

class KitFontTest : public ::testing::Test {
 protected:
  KitDevice device_;
  KitFont font_{&device_};
};

TEST_F(KitFontTest, GoodSheetFillsTablesFromCellsAndInk) {
  MakeSheet(font_);
  ASSERT_EQ(font_.Build(kCharacterSet, kMagentaColorRef, 0, nullptr), kKitOk);
  EXPECT_TRUE(font_.IsBuilt());
  EXPECT_EQ(font_.ColorKey(), kKey);

  struct Expected {
    char16_t ch;
    int32_t x, width, preSpace, postSpace;
  };
  const Expected cases[] = {
      {u'*', 2, 3, 1, 0},    // leading empty column of the cell is pre-space
      {u' ', 6, 3, 0, 0},    // the space is its whole cell
      {u'@', 10, 7, 0, 0},   // strokes and the trailing empty column stay one glyph
      {u'!', 19, 3, 1, -2},  // ink past the cell gives a negative post-space
      {u'?', 24, 3, 1, 0},
      {u'Z', 239, 3, 1, 0},
      {u'a', 0, 0, 0, 0},  // not in the set
  };
  for (const Expected& e : cases) {
    const KitFont::Glyph& glyph = font_.GlyphOf(e.ch);
    SCOPED_TRACE(static_cast<char>(e.ch));
    EXPECT_EQ(glyph.x, e.x);
    EXPECT_EQ(glyph.width, e.width);
    EXPECT_EQ(glyph.preSpace, e.preSpace);
    EXPECT_EQ(glyph.postSpace, e.postSpace);
  }
}

TEST_F(KitFontTest, SheetWithEmptyFirstCellIsRefusedAndClearsEarlierTables) {
  MakeSheet(font_);
  ASSERT_EQ(font_.Build(kCharacterSet, kMagentaColorRef, 0, nullptr), kKitOk);

  // Every glyph shifts one cell along, so one glyph fewer than cells is found.
  MakeSheet(font_, /*emptyStar=*/true);
  EXPECT_EQ(font_.Build(kCharacterSet, kMagentaColorRef, 0, nullptr), kKitErrFontSheet);
  EXPECT_FALSE(font_.IsBuilt());
  for (char16_t ch : {u'*', u'?', u'Z'}) {
    EXPECT_EQ(font_.GlyphOf(ch).width, 0);
    EXPECT_EQ(font_.GlyphOf(ch).preSpace, 0);
  }
}

TEST_F(KitFontTest, LastCellRunningToTheEdgeLosesOnlyTheLastGlyph) {
  MakeSheet(font_, /*emptyStar=*/false, /*lastSeparator=*/false);
  ASSERT_EQ(font_.Build(kCharacterSet, kMagentaColorRef, 0, nullptr), kKitOk);
  EXPECT_EQ(font_.GlyphOf(u'Z').width, 0);
  EXPECT_EQ(font_.GlyphOf(u'Y').x, 234);
  EXPECT_EQ(font_.GlyphOf(u'Y').width, 3);
}

TEST_F(KitFontTest, BuildRefusesMissingPixelsAndSpacing) {
  EXPECT_EQ(font_.Build(kCharacterSet, kMagentaColorRef, 0, nullptr), kKitErrNoPixels);
  EXPECT_FALSE(font_.IsBuilt());

  MakeSheet(font_);
  const int32_t spacing[256] = {};
  EXPECT_EQ(font_.Build(kCharacterSet, kMagentaColorRef, 0, spacing), kKitErrInvalidParams);
  EXPECT_FALSE(font_.IsBuilt());
}

class KitFontDrawTest : public KitFontTest {
 protected:
  static constexpr int32_t kTextX = 2;
  static constexpr int32_t kTextY = 3;

  void SetUp() override {
    MakeSheet(font_);
    ASSERT_EQ(font_.Build(kCharacterSet, kMagentaColorRef, 0, nullptr), kKitOk);
    ASSERT_EQ(dest_.Create(0, 24, 16), kKitOk);
    for (uint16_t& pixel : dest_.Pixels()) pixel = kBackground;
  }

  // One character per column of a destination row: the glyph whose ink is
  // there, '.' for the untouched background, '#' for anything else.
  std::string RowPicture(int32_t y) const {
    std::string picture;
    for (int32_t x = 0; x < dest_.GetWidth(); ++x) {
      const uint16_t pixel = dest_.Row(y)[x];
      char shown = pixel == kBackground ? '.' : '#';
      for (std::size_t i = 0; i < kCharacterSet8.size(); ++i) {
        if (pixel == InkOf(i)) shown = kCharacterSet8[i];
      }
      picture += shown;
    }
    return picture;
  }

  KitSurface dest_{&device_};
};

TEST_F(KitFontDrawTest, PlacesGlyphsByTheirSpacing) {
  struct Case {
    std::u16string text;
    std::string inkRow;
  };
  const Case cases[] = {
      {u"*", "..***..................."},      // first pre-space not applied
      {u"?*", "..???.***..............."},     // second one's pre-space applied
      {u"!?", "..!!???................."},     // negative post-space pulls back
      {u"? *", "..???....***............"},    // the space advances, draws nothing
      {u"?a*", "..???.***..............."},    // outside the set: adds nothing
      {u"@", "..@@..@@................"},      // keyed columns left as they were
      {std::u16string(u"?\0*", 3), "..???..................."},  // ends at zero
      {u"\u013F", "..???..................."},  // low byte picks the glyph
  };
  for (const Case& c : cases) {
    for (uint16_t& pixel : dest_.Pixels()) pixel = kBackground;
    SCOPED_TRACE(c.inkRow);
    EXPECT_EQ(dest_.DrawText(kTextX, kTextY, c.text, &font_, 0, 0), kKitOk);
    EXPECT_EQ(RowPicture(kTextY + 1), c.inkRow);
    EXPECT_EQ(RowPicture(kTextY + kSheetHeight - 2), c.inkRow);
    // The glyph's top row is key on the sheet; nothing above or below either.
    for (int32_t y : {kTextY - 1, kTextY, kTextY + kSheetHeight - 1}) {
      EXPECT_EQ(RowPicture(y), std::string(24, '.')) << "row " << y;
    }
  }
}

TEST_F(KitFontDrawTest, DrawnWidthIsTheSumOfAdvances) {
  const std::u16string text = u"AB!C D";
  int32_t advances = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const KitFont::Glyph& glyph = font_.GlyphOf(text[i]);
    if (i > 0) advances += glyph.preSpace;
    advances += glyph.width;
    if (i + 1 < text.size()) advances += glyph.postSpace;
  }
  ASSERT_EQ(advances, 3 + 4 + 2 + 4 + 3 + 4);

  ASSERT_EQ(dest_.DrawText(kTextX, kTextY, text, &font_, 0, 0), kKitOk);
  const std::string row = RowPicture(kTextY + 1);
  ASSERT_EQ(row, "..AAA.BBB.!!CCC....DDD..");
  EXPECT_EQ(static_cast<int32_t>(row.find_last_not_of('.')) + 1 - kTextX, advances);
}

TEST_F(KitFontDrawTest, RefusesMissingFontOrPixels) {
  KitFont unbuilt(&device_);
  KitSurface empty(&device_);
  EXPECT_NE(dest_.DrawText(0, 0, u"A", nullptr, 0, 0), kKitOk);
  EXPECT_NE(dest_.DrawText(0, 0, u"A", &unbuilt, 0, 0), kKitOk);
  EXPECT_NE(empty.DrawText(0, 0, u"A", &font_, 0, 0), kKitOk);
  for (int32_t y = 0; y < dest_.GetHeight(); ++y) EXPECT_EQ(RowPicture(y), std::string(24, '.'));
}

}  // namespace
