/*
 * Generates the game's pictures, packs them into gfx.dat and loads them back through the same
 * archive, surface and font classes the game uses. The pack is made once for the suite and shared,
 * while each test opens it anew. The tests compare the names with a fixed table, then check sizes
 * and masks, the figure and shadow cells, and the advances and colours of the fonts. The last test
 * needs no pack: it examines the drawn figures directly, before they become pictures.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/GlyphFont.h"
#include "gfx/GraphicsPack.h"
#include "kit/KitArchive.h"
#include "kit/KitFont.h"
#include "kit/KitSurface.h"
#include "match/MatchRules.h"
#include "platform/Text.h"
#include "tools/FigureShape.h"
#include "tools/PackWriter.h"
#include "tools/PictureGenerator.h"

namespace {

// How the game reads a picture's mask.
enum class Mask {
  kNone,     // colour only
  kAlpha,    // whole-image mask load: the alpha channel, see-through in places
  kOpaque,   // whole-image mask load of a picture that is opaque throughout
  kGrey,     // rectangle mask load: grey in the colour channels
  kSheet,    // a font sheet
};

// One row of the table below. The path serves both to load the picture and to check the pack's
// contents; a size of 0 skips that check.
struct Expected {
  const char* path;
  int width;   // 0: any (font sheets)
  int height;
  Mask mask;
};

// This list is exact: a picture added to or dropped from the generator needs the same change here.
// Row order is free, since the comparison sorts both sides. The heights of the two grey sheets
// come from their cells: 544 / 32 and 867 / 51 both give 17 rows.
const Expected kPictures[] = {
    {"/Data/PL_ALPHA.png", 98, 544, Mask::kGrey},
    {"/Data/ball.png", 50, 49, Mask::kAlpha},
    {"/Data/branka.png", 24, 152, Mask::kAlpha},
    {"/Data/branka_shadow.png", 24, 162, Mask::kAlpha},
    {"/Data/font_1.png", 0, 16, Mask::kSheet},
    {"/Data/font_2.png", 0, 31, Mask::kSheet},
    {"/Data/font_3.png", 0, 43, Mask::kSheet},
    {"/Data/lines_shadow.png", 614, 384, Mask::kAlpha},
    {"/Data/loading.png", 640, 480, Mask::kNone},
    {"/Data/players_shadow.png", 222, 867, Mask::kGrey},
    {"/Data/players_shadow_bl.png", 111, 51, Mask::kNone},
    {"/Data/scoreboard_top.png", 640, 90, Mask::kNone},
    {"/Data/stadion_bottom.png", 614, 6, Mask::kNone},
    {"/Data/stadion_leftside.png", 14, 390, Mask::kNone},
    {"/Data/stadion_rightside.png", 14, 390, Mask::kNone},
    {"/Data/uchyt_tycky_bottom.png", 23, 13, Mask::kAlpha},
    {"/Data/uchyt_tycky_top.png", 23, 10, Mask::kAlpha},
    {"/Data/Menu/acc_activated.png", 338, 40, Mask::kAlpha},
    {"/Data/Menu/account_inputfield.png", 338, 47, Mask::kAlpha},
    {"/Data/Menu/blank_flagsmall.png", 25, 17, Mask::kAlpha},
    {"/Data/Menu/board_dot_black.png", 2, 2, Mask::kOpaque},
    {"/Data/Menu/board_dot_green.png", 2, 2, Mask::kOpaque},
    {"/Data/Menu/board_sipka.png", 26, 14, Mask::kAlpha},
    {"/Data/Menu/board_sipka_up.png", 26, 14, Mask::kAlpha},
    {"/Data/Menu/board_tables.png", 615, 271, Mask::kAlpha},
    {"/Data/Menu/enter_valid_email.png", 338, 20, Mask::kAlpha},
    {"/Data/Menu/final_tournament_table.png", 600, 260, Mask::kAlpha},
    {"/Data/Menu/font.png", 0, 0, Mask::kSheet},
    {"/Data/Menu/font_menu_small.png", 0, 0, Mask::kSheet},
    {"/Data/Menu/group_tournament_table.png", 418, 228, Mask::kAlpha},
    {"/Data/Menu/keyboard_off.png", 523, 215, Mask::kAlpha},
    {"/Data/Menu/keyboard_on.png", 523, 215, Mask::kAlpha},
    {"/Data/Menu/lost_state.png", 234, 22, Mask::kAlpha},
    {"/Data/Menu/menu_background.png", 640, 480, Mask::kNone},
    {"/Data/Menu/msg_box_large.png", 446, 274, Mask::kAlpha},
    {"/Data/Menu/msg_box_mid.png", 346, 194, Mask::kAlpha},
    {"/Data/Menu/new_continue_tournament.png", 292, 148, Mask::kAlpha},
    {"/Data/Menu/options_connected.png", 260, 22, Mask::kAlpha},
    {"/Data/Menu/select_ball.png", 30, 30, Mask::kAlpha},
    {"/Data/Menu/select_center.png", 193, 37, Mask::kAlpha},
    {"/Data/Menu/select_center_options.png", 148, 38, Mask::kAlpha},
    {"/Data/Menu/select_left.png", 28, 39, Mask::kAlpha},
    {"/Data/Menu/title.png", 560, 44, Mask::kAlpha},
};

// Each of these is plain ASCII, so the tests can cast it to char for messages. The set must keep
// "8", which the drawing test uses as the neighbour of every character.
constexpr char16_t kKitCharacters[] = u"* @!?+-=,.:|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The fixed advance the game centres kit-font texts with.
int Measure(int font, char16_t ch) {
  // The measuring functions take a string, so the character becomes a string of length one.
  // Numbers other than 1 and 2 use the large font.
  const std::u16string text(1, ch);
  return font == 1 ? GraphicsPack::MeasureSmallText(text)
         : font == 2 ? GraphicsPack::MeasureMediumText(text)
                     : GraphicsPack::MeasureLargeText(text);
}

// A colour value holds red in the lowest byte, then green, then blue: 0x332211 has red 0x11, green
// 0x22 and blue 0x33.
uint32_t Red(uint32_t colorRef) { return colorRef & 0xFF; }
uint32_t Green(uint32_t colorRef) { return (colorRef >> 8) & 0xFF; }
uint32_t Blue(uint32_t colorRef) { return (colorRef >> 16) & 0xFF; }

class PicturesTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so the pictures are generated a single time.
  static void SetUpTestSuite() {
    folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("rb-pictures-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*folder_);
    std::vector<tools::Picture> pictures;
    // The result is only kept here. SetUp checks it, so a failed generation is reported by each
    // test with a hint at the font package it needs.
    generated_ = tools::GeneratePictures(pictures);
    const std::vector<uint8_t> pack = tools::PackPictures(pictures);
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // before a test opens it.
    std::ofstream(*folder_ / "gfx.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
  }
  static void TearDownTestSuite() {
    std::error_code error;
    // The overload with an error code does not throw if the removal fails.
    std::filesystem::remove_all(*folder_, error);
    delete folder_;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works on a missing
    // pack.
    ASSERT_EQ(generated_, 0) << "fonts-dejavu-core is needed";
    ASSERT_EQ(archive_.Open(platform::Utf8ToUtf16((*folder_ / "gfx.dat").string())), kKitOk);
  }

  std::u16string Path(const char* path) const { return platform::Utf8ToUtf16(path); }

  // A picture as the game loads it; fails the test when it does not load.
  void Load(KitSurface& surface, const char* path, uint32_t option) {
    // The assertion macro needs a function that returns void, which is why the surface is passed
    // in to be filled. The option decides whether it receives the colours or the alpha mask.
    ASSERT_EQ(surface.CreateFromArchive(option, archive_, Path(path)), kKitOk) << path;
  }

  static std::filesystem::path* folder_;
  static int generated_;
  KitDevice device_;
  KitArchive archive_;
};

std::filesystem::path* PicturesTest::folder_ = nullptr;
// Starts as a failure value; only a generation that returns 0 lets the tests run.
int PicturesTest::generated_ = 1;

TEST_F(PicturesTest, ThePackHoldsExactlyTheNamedPictures) {
  std::ifstream in(*folder_ / "gfx.dat", std::ios::binary);
  // The empty braces stand for the end-of-stream iterator, so this reads the whole file.
  const std::vector<uint8_t> pack{std::istreambuf_iterator<char>(in), {}};
  const auto files = tools::ListPack(pack);
  ASSERT_TRUE(files.has_value());
  std::vector<std::string> names;
  for (const tools::PackFileInfo& file : *files) names.push_back(file.path);
  std::vector<std::string> expected;
  for (const Expected& picture : kPictures) expected.push_back(picture.path);
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  // Comparing sorted lists, not sets, also catches a picture packed twice.
  EXPECT_EQ(names, expected);
}

TEST_F(PicturesTest, EveryPictureDecodesAtItsSizeWithTheMaskTheGameReads) {
  for (const Expected& picture : kPictures) {
    SCOPED_TRACE(picture.path);
    KitSurface colour(&device_);
    Load(colour, picture.path, surface_option::kNone);
    if (picture.width != 0) {
      EXPECT_EQ(colour.GetWidth(), picture.width);
    }
    if (picture.height != 0) {
      EXPECT_EQ(colour.GetHeight(), picture.height);
    }
    // Only the whole-image masks go further. The grey sheets have their own test on the colour
    // channels, and the font sheets are checked by building fonts from them.
    if (picture.mask != Mask::kAlpha && picture.mask != Mask::kOpaque) continue;

    KitSurface mask(&device_);
    Load(mask, picture.path, surface_option::kAlphaMask);
    int seeThrough = 0, visible = 0;
    for (int y = 0; y < mask.GetHeight(); ++y) {
      for (int x = 0; x < mask.GetWidth(); ++x) {
        const uint32_t level = Red(mask.GetPixel(x, y));
        // The two counts overlap on purpose: a half-covered level such as 0x80 is both see-through
        // and visible. A fully opaque picture must keep every pixel at 0xF0 or above.
        seeThrough += level < 0xF0;
        visible += level > 0x20;
      }
    }
    EXPECT_GT(visible, 0);
    if (picture.mask == Mask::kAlpha) {
      // A mask of one solid level would load without error but hide nothing, so some pixels have
      // to let the background through.
      EXPECT_GT(seeThrough, 0);
    } else {
      EXPECT_EQ(seeThrough, 0);
    }
  }
}

TEST_F(PicturesTest, FigureAndShadowCellsAreGreyMasksInsideTheirCuts) {
  struct Sheet {
    const char* path;
    int cellWidth, cellHeight, columns;
    int cutWidth, cutHeight;  // what the game takes of each cell
  };
  // The shadow sheet has two columns of cells, 2 * 111 = 222 pixels wide, and the figure sheet has
  // one. Poses run down the sheet, one row of cells each.
  const Sheet sheets[] = {
      {"/Data/PL_ALPHA.png", 98, 32, 1, kFigureWidth, kFigureHeight},
      {"/Data/players_shadow.png", 111, 51, 2, kShadowWidth, kShadowHeight},
  };
  for (const Sheet& sheet : sheets) {
    KitSurface surface(&device_);
    // Loaded without the mask option, because these masks are kept as grey in the colour channels.
    Load(surface, sheet.path, surface_option::kNone);
    for (int pose = 0; pose < kPoseCount; ++pose) {
      for (int column = 0; column < sheet.columns; ++column) {
        SCOPED_TRACE(std::string(sheet.path) + " pose " + std::to_string(pose) + " column " +
                     std::to_string(column));
        int lit = 0;
        for (int y = 0; y < sheet.cellHeight; ++y) {
          for (int x = 0; x < sheet.cellWidth; ++x) {
            const uint32_t p =
                surface.GetPixel(column * sheet.cellWidth + x, pose * sheet.cellHeight + y);
            // Grey: the three fields agree but for the green field's extra bit.
            ASSERT_EQ(Red(p), Blue(p));
            // Green has one bit more than red and blue, and that bit is worth 4 on the 0 to 255
            // scale, so a difference up to 4 is still grey.
            ASSERT_LE(std::abs(static_cast<int>(Green(p)) - static_cast<int>(Red(p))), 4);
            if (x >= sheet.cutWidth || y >= sheet.cutHeight) {
              // Pixels beyond the cut must be pure black. Ink there would be lost when the game
              // takes its part of the cell.
              ASSERT_EQ(p, 0u) << "outside the cut at " << x << "," << y;
            }
            lit += Red(p) >= 0x40;
          }
        }
        // Keeps a blank or nearly blank cell from passing the grey test, which plain black would
        // satisfy.
        EXPECT_GT(lit, 40);
      }
    }
  }
}

TEST_F(PicturesTest, KitFontsBuildAndDrawEachCharacterAsWideAsItsMeasure) {
  const char* sheets[] = {"/Data/font_1.png", "/Data/font_2.png", "/Data/font_3.png"};
  const std::u16string characters(kKitCharacters);
  for (int number = 1; number <= 3; ++number) {
    KitFont font(&device_);
    Load(font, sheets[number - 1], surface_option::kNone);
    ASSERT_EQ(font.Build(characters, 0xFF00FF, 0, nullptr), kKitOk) << sheets[number - 1];
    const int glyphHeights[3] = {15, 30, 42};
    // The font is one row taller than its glyphs: the sheets are 16, 31 and 43 high for glyphs of
    // 15, 30 and 42.
    EXPECT_EQ(font.GetHeight() - 1, glyphHeights[number - 1]);

    // "8" drawn alone at x0, and "8", c, "8" drawn so that the last "8" should
    // land at x0 by the measures: right of x0 both must be the same, so c
    // advances the pen by its measure, between others, and stays inside it.
    constexpr int x0 = 120;
    KitSurface alone(&device_);
    // Both surfaces have the same size, so they can be compared pixel by pixel. Starting the
    // comparison at column 120 leaves 80 columns for the last "8" and room on the left for the two
    // characters before it.
    alone.Create(surface_option::kNone, 200, font.GetHeight());
    ASSERT_EQ(alone.DrawText(x0, 0, u"8", &font, 0, 0), kKitOk);
    for (const char16_t ch : characters) {
      SCOPED_TRACE("font " + std::to_string(number) + " character '" +
                   std::string(1, static_cast<char>(ch)) + "'");
      // Holds for the space too: a glyph without width would mean the sheet has no cell for the
      // character.
      EXPECT_GT(font.GlyphOf(ch).width, 0);
      KitSurface row(&device_);
      row.Create(surface_option::kNone, 200, font.GetHeight());
      const std::u16string text{u'8', ch, u'8'};
      // With measures of 10 for "8" and 6 for c, drawing would start at 120 - 16 = 104 and the
      // last "8" would land on 120.
      ASSERT_EQ(row.DrawText(x0 - Measure(number, u'8') - Measure(number, ch), 0, text, &font, 0, 0),
                kKitOk);
      int differences = 0;
      for (int y = 0; y < row.GetHeight(); ++y) {
        // One wrong pixel of advance shifts the last "8", and ink of c that reaches past its
        // measure also shows up here.
        for (int x = x0; x < row.GetWidth(); ++x) differences += row.GetPixel(x, y) != alone.GetPixel(x, y);
      }
      EXPECT_EQ(differences, 0);
    }
  }
}

TEST_F(PicturesTest, GlyphFontSheetsBuildNormalAndHighlightedMenuFonts) {
  GraphicsPack pack;
  pack.Init(&device_);
  ASSERT_EQ(pack.OpenArchive(platform::Utf8ToUtf16((*folder_ / "gfx.dat").string())), kKitOk);
  for (const char16_t* path : {u"/Data/Menu/font.png", u"/Data/Menu/font_menu_small.png"}) {
    SCOPED_TRACE(platform::Utf16ToUtf8(path));
    GlyphFont normal;
    GlyphFont highlighted;
    // One call fills both fonts from the same sheet, so their cells can be compared index by
    // index.
    pack.BuildGlyphFont(normal, highlighted, path);
    int differentColours = 0;
    for (const char16_t ch : kGlyphOrder) {
      const int index = GlyphIndexOf(ch);
      SCOPED_TRACE(std::string("glyph '") + static_cast<char>(ch) + "'");
      const GlyphCell& a = normal.cells[index];
      const GlyphCell& b = highlighted.cells[index];
      ASSERT_TRUE(a.colour && a.mask && b.colour && b.mask);
      EXPECT_GT(a.right, a.left);
      EXPECT_EQ(a.colour->GetHeight(), b.colour->GetHeight());
      int ink = 0;
      for (int y = 0; y < a.mask->GetHeight(); ++y) {
        for (int x = 0; x < a.mask->GetWidth(); ++x) {
          // Colours are compared only where the mask shows ink; a difference in the hidden part of
          // a cell would not be seen on screen.
          const bool lit = Red(a.mask->GetPixel(x, y)) > 0x80;
          ink += lit;
          differentColours += lit && a.colour->GetPixel(x, y) != b.colour->GetPixel(x, y);
        }
      }
      // The space still needs a cell with some width, checked above, but nothing may be drawn in
      // it.
      if (ch == u' ') {
        EXPECT_EQ(ink, 0);
      } else {
        EXPECT_GT(ink, 0);
      }
    }
    EXPECT_GT(differentColours, 0) << "the highlighted font looks like the normal one";
    // Highlighting may change the colour but not the advances, or a menu text would change its
    // width when selected.
    EXPECT_EQ(GraphicsPack::MeasureText(normal, u"CHAMPIONSHIP"),
              GraphicsPack::MeasureText(highlighted, u"CHAMPIONSHIP"));
  }
}

TEST(FigureShapeTest, TheRightSideIsTheMirrorAndFeetSwingTowardsTheGoals) {
  // Finds how far the figure reaches to one side of column 48, counting pixels at least half
  // covered. A pixel in column 90 gives 42 to the right and -42 to the left, and the maximum with
  // 0 drops the latter.
  auto extent = [](const std::vector<tools::FigurePixel>& figure, bool rightOfRod) {
    int reach = 0;
    for (int y = 0; y < kFigureHeight; ++y) {
      for (int x = 0; x < kFigureWidth; ++x) {
        if (figure[y * kFigureWidth + x].coverage < 0.5f) continue;
        reach = std::max(reach, rightOfRod ? x - 48 : 48 - x);
      }
    }
    return reach;
  };
  for (int pose = 0; pose < kPoseCount; ++pose) {
    const auto left = tools::DrawFigure(pose, false);
    const auto right = tools::DrawFigure(pose, true);
    for (int y = 0; y < kFigureHeight; ++y) {
      for (int x = 0; x < kFigureWidth; ++x) {
        // Mirroring happens within a row: column x on the left side matches column kFigureWidth -
        // 1 - x on the right.
        ASSERT_FLOAT_EQ(left[y * kFigureWidth + x].coverage,
                        right[y * kFigureWidth + (kFigureWidth - 1 - x)].coverage)
            << "pose " << pose << " at " << x << "," << y;
      }
    }
  }
  // Upright the figure is narrow; a left-side figure's feet reach towards the
  // right-hand goal as the pose rises, about as far as the match's foot.
  const auto upright = tools::DrawFigure(kUprightPose, false);
  const auto forward = tools::DrawFigure(16, false);
  const auto back = tools::DrawFigure(0, false);
  // The sum of both reaches is the figure's width apart from the middle column.
  EXPECT_LT(extent(upright, true) + extent(upright, false), 20);
  // Poses 16 and 0 must swing to opposite sides. Each needs a reach of 40 on its own side and less
  // on the other, so a reversed swing or a figure widened both ways fails.
  EXPECT_GE(extent(forward, true), 40);
  EXPECT_LT(extent(forward, false), extent(forward, true));
  EXPECT_GE(extent(back, false), 40);
  EXPECT_LT(extent(back, true), extent(back, false));
}

}  // namespace
