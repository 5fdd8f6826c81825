/*
 * Draws small glyph sheets in memory, has GraphicsPack::BuildGlyphFont cut two fonts from each,
 * and checks the cuts, the text widths and the drawn pixels. A Sheet describes the layout, and its
 * Draw lays cyan marker runs over a painted picture. The fixture's Build carries that picture
 * through a PackFolder into the pack and on into first_ and second_, so it has to run before a
 * test looks at the fonts; a second Build cuts into the same two fonts. The last two tests need
 * neither sheet nor pack.
 */
#include "gfx/GlyphFont.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/GraphicsPack.h"
#include "tests/gfx/PackFolder.h"

namespace {

constexpr Rgba kCyan{0, 255, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr uint16_t kBackground = 0x0841;
constexpr char kSheetPath[] = "/Data/Menu/font.png";
constexpr char16_t kSheetPath16[] = u"/Data/Menu/font.png";

// A colour of its own for each column and row (never the marker), so that a
// cut tells which sheet rows it came from.
Rgba Unique(int32_t x, int32_t y) {
  // Each channel uses only its high bits, five for red and blue and six for green, so nothing is
  // lost in 565 and no channel reaches the marker's 255. Columns repeat after 32: x = 33 gives the
  // red of x = 1.
  return {static_cast<uint8_t>((x & 31) << 3), static_cast<uint8_t>((y & 63) << 2),
          static_cast<uint8_t>((y >> 6) << 3), 255};
}

uint16_t Unique565(int32_t x, int32_t y) {
  const Rgba c = Unique(x, y);
  return Rgb565(c.r, c.g, c.b);
}

struct SheetCell {
  int32_t width;
  int32_t markFrom;  // row-1 marker columns [markFrom, markTo) relative to the cell;
  int32_t markTo;    // markTo may run past the cell
};

struct Sheet {
  // Band heights in rows, drawn as cyan runs in column 0: the first from row 3, the second from
  // row h1 + 4, with one row between them. Zero draws no run.
  int32_t h1;
  int32_t h2;
  // Set apart from h1 and h2, so that a test can make a sheet too short. One band needs 2 * h1 + 6
  // rows, two need 2 * (h1 + h2) + 9.
  int32_t height;
  std::vector<SheetCell> cells;
  // The picture under the markers; Unique unless a test paints its own.
  std::function<Rgba(int32_t x, int32_t y)> paint = Unique;
  // The last cell's run reaches the right edge, with no separator after it.
  bool lastCellAtEdge = false;

  // Cells begin at column 2, and a separator column follows each: widths 4, 5 and 3 start at 2, 7
  // and 13. With n equal to the number of cells the result is 17, the column after the last
  // separator, which Width builds on.
  int32_t CellStart(std::size_t n) const {
    int32_t x = 2;
    for (std::size_t i = 0; i < n; ++i) x += cells[i].width + 1;
    return x;
  }
  int32_t Width() const { return CellStart(cells.size()) + (lastCellAtEdge ? -1 : 1); }

  image_codec::RgbaImage Draw() const {
    const int32_t width = Width();
    image_codec::RgbaImage image = MakeImage(width, height);
    // The picture goes in first, because the markers have to end up on top of it.
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) SetPixel(image, x, y, paint(x, y));
    }
    for (int32_t y = 3; y < 3 + h1 && y < height; ++y) SetPixel(image, 0, y, kCyan);
    for (int32_t y = h1 + 4; h2 > 0 && y < h1 + 4 + h2 && y < height; ++y) {
      SetPixel(image, 0, y, kCyan);
    }
    for (std::size_t n = 0; n < cells.size(); ++n) {
      const int32_t start = CellStart(n);
      for (int32_t x = start; x < start + cells[n].width; ++x) SetPixel(image, x, 0, kCyan);
      // Only this run is held to the sheet's width: markTo may pass the cell, while a row-0 run
      // ends with its cell, and Width leaves room for that.
      for (int32_t x = start + cells[n].markFrom; x < start + cells[n].markTo && x < width; ++x) {
        SetPixel(image, x, 1, kCyan);
      }
    }
    return image;
  }
};

// Cells of varied widths and glyph columns, as many as the glyph set has.
std::vector<SheetCell> FullSetOfCells() {
  std::vector<SheetCell> cells;
  for (int32_t n = 0; n < static_cast<int32_t>(kGlyphOrder.size()); ++n) {
    // Widths cycle through 3 to 6, even cells start their glyph one column in, and every third
    // ends it one column early. Cell 0, 3 wide with its glyph in [1, 2), is the tightest case, so
    // no glyph is empty.
    const int32_t width = 3 + n % 4;
    cells.push_back({width, (n + 1) % 2, width - (n % 3 == 0 ? 1 : 0)});
  }
  return cells;
}

class GlyphFontTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pack_->Init(&device_), 0); }

  // Packs the sheet, opens the pack and cuts the two fonts from it.
  void Build(const Sheet& sheet) {
    auto folder = std::make_unique<PackFolder>();
    folder->Add(kSheetPath, sheet.Draw());
    ASSERT_EQ(pack_->OpenArchive(folder->Write()), 0);
    EXPECT_EQ(pack_->BuildGlyphFont(first_, second_, kSheetPath16), 0);
    // The pack stays open after this call, so the folder it was opened from is kept as long as the
    // fixture.
    folders_.push_back(std::move(folder));
  }

  std::unique_ptr<KitSurface> Canvas(int32_t width, int32_t height, uint16_t pixel = kBackground) {
    auto surface = std::make_unique<KitSurface>(&device_);
    surface->Create(surface_option::kNone, width, height);
    for (uint16_t& p : surface->Pixels()) p = pixel;
    return surface;
  }

  static bool Untouched(const KitSurface& surface) {
    for (uint16_t pixel : surface.Pixels()) {
      if (pixel != kBackground) return false;
    }
    return true;
  }

  // Members are destroyed from last to first, so the fonts and the pack go before the folders and
  // the device they were made with. A new member has to fit that order.
  KitDevice device_;
  std::vector<std::unique_ptr<PackFolder>> folders_;
  std::unique_ptr<GraphicsPack> pack_ = std::make_unique<GraphicsPack>();
  GlyphFont first_;
  GlyphFont second_;
};

// Every pixel of a cut equals the sheet's at (left + x, top + y).
void ExpectCutFrom(const KitSurface* cut, int32_t left, int32_t top, int32_t width, int32_t height,
                   const char* what) {
  ASSERT_NE(cut, nullptr) << what;
  ASSERT_EQ(cut->GetWidth(), width) << what;
  ASSERT_EQ(cut->GetHeight(), height) << what;
  // Mismatches are counted, so that a shifted cut gives one failure and not one for each pixel.
  int32_t wrong = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // A mask holds the grey of the level of the sheet's pixel.
      const uint16_t sheet = Unique565(left + x, top + y);
      const uint16_t expected = cut->IsAlphaMask() ? Rgb565FromGrey(GreyFromRgb565(sheet)) : sheet;
      wrong += Rgb565FromColorRef(cut->GetPixel(x, y)) != expected;
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

TEST_F(GlyphFontTest, BandsAndMasksAreCutFromTheirRows) {
  struct Case {
    int32_t h1, h2, height;
    int32_t colour1Top, mask1Top, colour2Top, mask2Top;
  };
  // Each sheet is exactly as high as its layout needs.
  const std::vector<Case> cases = {
      {20, 0, 46, 3, 26, 0, 0},
      {20, 20, 89, 3, 48, 24, 69},
  };
  // With h1 = 20 alone the masks start at h1 + 6 = 26. With both bands at 20 the second colour
  // starts at h1 + 4 = 24, and the masks at h1 + h2 + 8 = 48 and 2 * h1 + h2 + 9 = 69.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h2 == 0 ? "one band" : "two bands");
    const Sheet sheet{c.h1, c.h2, c.height, {{4, 1, 3}, {5, 0, 5}, {3, 2, 3}}};
    Build(sheet);
    for (std::size_t n = 0; n < sheet.cells.size(); ++n) {
      const int32_t start = sheet.CellStart(n);
      const SheetCell& cell = sheet.cells[n];
      const GlyphCell& one = first_.cells[n];
      const GlyphCell& two = second_.cells[n];
      EXPECT_EQ(one.left, cell.markFrom);
      EXPECT_EQ(one.right, cell.markTo);
      // Both fonts take their glyph columns from the one run in row 1, so they agree even without
      // a second band.
      EXPECT_EQ(two.left, one.left);
      EXPECT_EQ(two.right, one.right);
      ExpectCutFrom(one.colour.get(), start, c.colour1Top, cell.width, c.h1, "band 1 colour");
      ExpectCutFrom(one.mask.get(), start, c.mask1Top, cell.width, c.h1, "band 1 mask");
      EXPECT_TRUE(one.mask->IsAlphaMask());
      if (c.h2 == 0) {
        EXPECT_EQ(two.colour, nullptr);
        EXPECT_EQ(two.mask, nullptr);
      } else {
        ExpectCutFrom(two.colour.get(), start, c.colour2Top, cell.width, c.h2, "band 2 colour");
        ExpectCutFrom(two.mask.get(), start, c.mask2Top, cell.width, c.h2, "band 2 mask");
      }
    }
    EXPECT_EQ(first_.cells[sheet.cells.size()].colour, nullptr);
  }
}

TEST_F(GlyphFontTest, CellIsDrawnFromItsGlyphColumnOnThePen) {
  // One 12-column cell for "0", its glyph in columns 2 to 9; opaque masks.
  const int32_t h1 = 4;
  Sheet sheet{h1, 0, 2 * h1 + 6, {{12, 2, 10}}};
  sheet.paint = [&](int32_t x, int32_t y) { return y >= h1 + 6 ? kWhite : Unique(x, y); };
  Build(sheet);
  EXPECT_EQ(first_.cells[0].left, 2);
  EXPECT_EQ(first_.cells[0].right, 10);
  // Text advances by right - left, 8 columns here, and not by the cell's width of 12.
  EXPECT_EQ(GraphicsPack::MeasureText(first_, u"00"), 16);

  auto canvas = Canvas(40, h1);
  // The pen at 10 puts column 0 of the cell at 10 - 2 = 8. The second pen is 18, so its cell
  // covers 16 to 27 and overwrites the first cell's last four columns. Canvas row 1 shows sheet
  // row 3 + 1 = 4.
  ASSERT_EQ(GraphicsPack::DrawText(canvas.get(), 10, 0, first_, u"00"), 0);
  const int32_t cellStart = sheet.CellStart(0);
  const auto drawn = [&](int32_t x) { return canvas->Row(1)[x]; };
  EXPECT_EQ(drawn(7), kBackground);
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(drawn(8 + k), Unique565(cellStart + k, 4)) << k;
  for (int32_t k = 0; k < 12; ++k) EXPECT_EQ(drawn(16 + k), Unique565(cellStart + k, 4)) << k;
  EXPECT_EQ(drawn(28), kBackground);
}

TEST_F(GlyphFontTest, TextMeasuresExactlyAsFarAsItDraws) {
  // Only the '|' glyph shows; it lands where the text before it ends.
  const int32_t h1 = 3;
  const std::size_t bar = kGlyphOrder.find(u'|');
  Sheet sheet{h1, 0, 2 * h1 + 6, FullSetOfCells()};
  const int32_t barStart = sheet.CellStart(bar);
  const int32_t barEnd = barStart + sheet.cells[bar].width;
  // White over the whole bar cell, margins included, puts its first drawn column at the pen less
  // left; the black masks hide the other glyphs.
  sheet.paint = [&](int32_t x, int32_t y) {
    if (y < h1 + 6) return Rgba{248, 0, 0, 255};
    return x >= barStart && x < barEnd ? kWhite : kBlack;
  };
  Build(sheet);
  const int32_t barLeft = first_.cells[bar].left;
  ASSERT_GT(barLeft, 0);

  const std::vector<std::u16string> texts = {
      u"OK", u"Hello, world!", u"O&K", u"O;K~^{}`", u"\u00e9O\u0130K\u0141", u"\x7fOK\x01",
  };
  for (const std::u16string& text : texts) {
    const int32_t width = GraphicsPack::MeasureText(first_, text);
    auto canvas = Canvas(400, h1);
    ASSERT_EQ(GraphicsPack::DrawText(canvas.get(), 5, 0, first_, text + u"|"), 0);
    int32_t firstDrawn = 0;
    while (firstDrawn < 400 && canvas->Row(0)[firstDrawn] == kBackground) ++firstDrawn;
    // O is cell 24 with an advance of 1 and K is cell 20 with 2, so "OK" measures 3 and the bar
    // shows from 5 + 3 - 1 = 7.
    EXPECT_EQ(firstDrawn, 5 + width - barLeft) << platform::Utf16ToUtf8(text);
  }
  // Characters without a glyph measure nothing; the text ends at its first zero.
  EXPECT_EQ(GraphicsPack::MeasureText(first_, u"O&K\u0130"),
            GraphicsPack::MeasureText(first_, u"OK"));
  EXPECT_EQ(GraphicsPack::MeasureText(first_, std::u16string_view(u"O\0K", 3)),
            GraphicsPack::MeasureText(first_, u"O"));
  EXPECT_GT(GraphicsPack::MeasureText(first_, u"O"), 0);
}

TEST_F(GlyphFontTest, MaskBlendsTheGlyphOverTheBackground) {
  // Mask columns: black, white, mid grey.
  const int32_t h1 = 2;
  Sheet sheet{h1, 0, 2 * h1 + 6, {{3, 0, 3}}};
  sheet.paint = [&](int32_t x, int32_t y) {
    if (y < h1 + 6) return Rgba{248, 0, 0, 255};
    const int32_t column = x - 2;
    return column == 0 ? kBlack : column == 1 ? kWhite : Rgba{128, 128, 128, 255};
  };
  Build(sheet);
  constexpr uint16_t kBlue = 0x001F;
  auto canvas = Canvas(3, h1, kBlue);
  ASSERT_EQ(GraphicsPack::DrawText(canvas.get(), 0, 0, first_, u"0"), 0);
  const uint16_t* row = canvas->Row(1);
  EXPECT_EQ(row[0], kBlue);
  EXPECT_EQ(row[1], 0xF800);
  const int32_t red = row[2] >> 11;
  const int32_t blue = row[2] & 0x1F;
  // The exact weight of the grey is left open: the pixel has only to hold some of both colours,
  // neither at 0 nor at the full 31.
  EXPECT_TRUE(red > 0 && red < 31 && blue > 0 && blue < 31) << std::hex << row[2];
}

TEST_F(GlyphFontTest, CellsThatDoNotFitTheSheetStayEmpty) {
  struct Case {
    const char* what;
    Sheet sheet;
    bool firstHasSurfaces;
    bool secondHasSurfaces;
  };
  const std::vector<SheetCell> cells = {{4, 1, 3}, {3, 0, 3}};
  const std::vector<Case> cases = {
      {"band 1 masks past the sheet", {20, 0, 30, cells}, false, false},
      {"band 2 masks past the sheet", {4, 4, 22, cells}, true, false},
      {"no marker in column 0", {0, 0, 20, cells}, false, false},
  };
  // With h1 = 20 the masks would need rows 26 to 45 of 30. With 4 and 4 the first masks fit in
  // rows 16 to 19, but the second need 21 to 24 of 22. The last sheet follows one that filled the
  // first font, so the rebuild also has to drop old surfaces.
  for (const Case& c : cases) {
    Build(c.sheet);
    for (std::size_t n = 0; n < cells.size(); ++n) {
      EXPECT_EQ(first_.cells[n].colour != nullptr, c.firstHasSurfaces) << c.what;
      EXPECT_EQ(second_.cells[n].colour != nullptr, c.secondHasSurfaces) << c.what;
      EXPECT_EQ(first_.cells[n].mask != nullptr, c.firstHasSurfaces) << c.what;
      EXPECT_EQ(second_.cells[n].mask != nullptr, c.secondHasSurfaces) << c.what;
      // The glyph columns come from row 1 and are set even when the cell gets no surfaces.
      EXPECT_EQ(first_.cells[n].left, cells[n].markFrom) << c.what;
      EXPECT_EQ(first_.cells[n].right, cells[n].markTo) << c.what;
    }
    if (!c.firstHasSurfaces) {
      auto canvas = Canvas(20, 20);
      EXPECT_EQ(GraphicsPack::DrawText(canvas.get(), 0, 0, first_, u"0101"), 0) << c.what;
      EXPECT_TRUE(Untouched(*canvas)) << c.what;
    }
  }
}

TEST_F(GlyphFontTest, MalformedCellRowsStayInsideTheFont) {
  // 140 cells: only 128 are taken. Cell 0's glyph mark runs on over its
  // separator and ends with the cell.
  std::vector<SheetCell> cells(140, SheetCell{2, 0, 1});
  // The mark covers columns 2 to 9 from the cell's start, past its 6 columns and over the whole
  // next cell, so right has to be held at 6.
  cells[0] = {6, 2, 6 + 4};
  cells[127] = {2, 1, 2};
  Build(Sheet{2, 0, 10, cells});
  EXPECT_EQ(first_.cells[0].left, 2);
  EXPECT_EQ(first_.cells[0].right, 6);
  EXPECT_EQ(first_.cells[127].left, 1);
  EXPECT_EQ(first_.cells[127].right, 2);
  EXPECT_NE(first_.cells[127].colour, nullptr);

  // A run that reaches the right edge leaves the edge column out of its cell.
  Sheet atEdge{2, 0, 10, {{3, 0, 3}, {4, 0, 4}}};
  atEdge.lastCellAtEdge = true;
  Build(atEdge);
  ASSERT_NE(first_.cells[1].colour, nullptr);
  // The second cell's run fills columns 6 to 9 of a sheet 10 wide. Without column 9 the cell is 3
  // wide, and right shrinks with it.
  EXPECT_EQ(first_.cells[1].colour->GetWidth(), 3);
  EXPECT_EQ(first_.cells[1].right, 3);
}

TEST_F(GlyphFontTest, SheetThatDoesNotLoadLeavesFontsThatDrawNothing) {
  Build(Sheet{3, 3, 2 * 3 + 2 * 3 + 9, FullSetOfCells()});
  ASSERT_GT(GraphicsPack::MeasureText(first_, u"OK"), 0);
  // A sheet that cannot be loaded is not reported as an error; both fonts, filled just before, are
  // emptied instead.
  EXPECT_EQ(pack_->BuildGlyphFont(first_, second_, u"/Data/Menu/missing.png"), 0);
  for (const GlyphFont* font : {&first_, &second_}) {
    EXPECT_EQ(GraphicsPack::MeasureText(*font, kGlyphOrder), 0);
    auto canvas = Canvas(400, 8);
    EXPECT_EQ(GraphicsPack::DrawText(canvas.get(), 0, 0, *font, kGlyphOrder), 0);
    EXPECT_TRUE(Untouched(*canvas));
  }
}

TEST_F(GlyphFontTest, DrawTextRefusesAMissingDestinationOrText) {
  auto canvas = Canvas(4, 4);
  EXPECT_EQ(GraphicsPack::DrawText(nullptr, 0, 0, first_, u"OK"), 1);
  // A default-built view has a null data pointer, which counts as a missing text.
  EXPECT_EQ(GraphicsPack::DrawText(canvas.get(), 0, 0, first_, std::u16string_view()), 1);
  EXPECT_EQ(GraphicsPack::DrawText(canvas.get(), 0, 0, first_, u""), 0);
}

TEST(GlyphOrder, FollowsTheCellsOfTheSheet) {
  const std::vector<std::pair<char16_t, int32_t>> cases = {
      {u'0', 0},   {u'9', 9},  {u'A', 10},   {u'Z', 35},   {u'a', 36},  {u'z', 61},
      {u'?', 62},  {u'@', 64}, {u'*', 68},   {u'_', 72},   {u'\\', 83}, {u'|', 84},
      {u'\'', 85}, {u'"', 86}, {u' ', 87},   {u'&', -1},   {u';', -1},  {u'~', -1},
      {u'`', -1},  {0x7F, -1}, {0x00E9, -1}, {0x0130, -1},
  };
  // The pairs sit at the ends of the runs: digits from 0, capitals from 10, small letters from 36,
  // then signs from 62. A character without a cell gives -1.
  for (const auto& [ch, glyph] : cases) EXPECT_EQ(GlyphIndexOf(ch), glyph) << int(ch);
}

TEST(KitTextMeasures, AddTheFixedAdvances) {
  using Measure = int32_t (*)(std::u16string_view);
  struct Case {
    Measure measure;
    std::u16string_view text;
    int32_t width;
  };
  const std::vector<Case> cases = {
      {GraphicsPack::MeasureSmallText, u"G*O*A*L", 44},
      {GraphicsPack::MeasureSmallText, u"!.:", 6},
      {GraphicsPack::MeasureSmallText, u"", 0},
      {GraphicsPack::MeasureMediumText, u" ,I|@*x", 4 * 5 + 29 + 6 + 17},
      {GraphicsPack::MeasureLargeText, u"@", 54},
      {GraphicsPack::MeasureLargeText, std::u16string_view(u"AB\0CD", 5), 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.measure(c.text), c.width) << platform::Utf16ToUtf8(c.text);
  }
}

}  // namespace
