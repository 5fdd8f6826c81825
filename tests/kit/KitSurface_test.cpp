/*
 * Exercises the 16-bit 5-6-5 surface: loading from PNG bytes, sharing of equal pixels, creation,
 * reading, plain, mirrored and masked blits, and refusals. The fixture builds its pictures from a
 * function of x and y. After the operation, ExpectPixels compares the result with a second
 * function that works out the expected value of each position on its own. Source pixels are mostly
 * numbered, so a wrong offset shows up as a wrong number and not just as a wrong colour. Colour
 * surfaces are read through Row, while alpha masks go through PixelAt or Greys because they store
 * a byte a pixel.
 */
#include "kit/KitSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "kit/ImageCodec.h"
#include "kit/KitArchive.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The numbered pictures blitted over this background hold values of 18 or less, so an untouched
// pixel cannot be mistaken for a copied one.
constexpr uint16_t kBackground = 0x1234;

// Owns the device and the surfaces a test asks for. The helpers return references that stay valid
// until the test ends, so a test can hold several at once.
class KitSurfaceTest : public ::testing::Test {
 protected:
  // A surface of the given size whose pixels come from the function.
  KitSurface& Make(int32_t width, int32_t height, const std::function<uint16_t(int, int)>& pixel,
                   uint32_t options = surface_option::kNone) {
    // Each surface has its own heap allocation, so growth of the vector moves only the pointers
    // and earlier references keep working.
    surfaces_.push_back(std::make_unique<KitSurface>(&device_));
    KitSurface& s = *surfaces_.back();
    // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void.
    EXPECT_EQ(s.Create(options, width, height), kKitOk);
    for (int y = 0; y < height; ++y) {
      // SetPixelAt works for both kinds of surface; a mask has no 16-bit pixels to write through
      // Row.
      for (int x = 0; x < width; ++x) s.SetPixelAt(x, y, pixel(x, y));
    }
    return s;
  }
  // Pixels 1, 2, 3, ... row by row: every pixel tells where it came from.
  KitSurface& Numbered(int32_t width, int32_t height) {
    // In a picture 3 wide, column 2 of row 1 holds 1 + 1 * 3 + 2 = 6. Counting from 1 keeps every
    // number apart from the zero that a fresh Create leaves.
    return Make(width, height, [width](int x, int y) { return static_cast<uint16_t>(1 + y * width + x); });
  }
  KitSurface& Plain(int32_t width, int32_t height, uint16_t value = kBackground) {
    return Make(width, height, [value](int, int) { return value; });
  }
  // A surface on which Create was not called: the starting point for loads, and the operand
  // without pixels in the refusal tests.
  KitSurface& Empty() {
    surfaces_.push_back(std::make_unique<KitSurface>(&device_));
    return *surfaces_.back();
  }

  // Declared before the surfaces, so it is destroyed after them; they are constructed with a
  // pointer to it.
  KitDevice device_;
  std::vector<std::unique_ptr<KitSurface>> surfaces_;
};

// Checks every pixel of the surface against the function.
void ExpectPixels(const KitSurface& s, const std::function<uint16_t(int, int)>& expected) {
  // The loops follow the surface's own size, so a surface without pixels passes with nothing
  // compared; check the size or HasPixels separately where that matters. The ASSERT leaves only
  // this helper at the first mismatch, and the calling test goes on.
  for (int y = 0; y < s.GetHeight(); ++y) {
    for (int x = 0; x < s.GetWidth(); ++x) {
      ASSERT_EQ(s.PixelAt(x, y), expected(x, y)) << "at " << x << "," << y;
    }
  }
}

// Takes four bytes a pixel in the order red, green, blue, alpha, row by row, so the buffer has to
// hold width * height * 4 bytes.
Bytes PngOf(int32_t width, int32_t height, Bytes rgba) {
  return image_codec::EncodePng(image_codec::RgbaImage{width, height, std::move(rgba)});
}

// --- loading ---

TEST_F(KitSurfaceTest, LoadsColourTruncatedTo565) {
  struct Case {
    uint8_t r, g, b;
    uint16_t expected;
  };
  // Red and blue lose their low three bits and green its low two. So 7, 3, 7 still gives zero,
  // while 8, 4, 8 sets the lowest bit of each field. For 0x12, 0x34, 0x56 the fields are 2, 13 and
  // 10, which makes 0x1000 + 0x01A0 + 0x000A = 0x11AA.
  const std::vector<Case> cases = {
      {0, 0, 0, 0x0000},       {255, 255, 255, 0xFFFF}, {7, 3, 7, 0x0000},
      {8, 4, 8, 0x0821},       {255, 0, 0, 0xF800},     {0, 255, 0, 0x07E0},
      {0, 0, 255, 0x001F},     {0x80, 0x80, 0x80, 0x8410}, {0x12, 0x34, 0x56, 0x11AA},
  };
  Bytes rgba;
  for (const Case& c : cases) rgba.insert(rgba.end(), {c.r, c.g, c.b, 0});  // alpha plays no part
  const Bytes png = PngOf(static_cast<int32_t>(cases.size()), 1, rgba);

  KitSurface& s = Empty();
  ASSERT_EQ(s.CreateFromMemory(surface_option::kNone, png), kKitOk);
  ASSERT_EQ(s.GetWidth(), static_cast<int32_t>(cases.size()));
  ASSERT_EQ(s.GetHeight(), 1);
  EXPECT_FALSE(s.IsAlphaMask());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(s.Row(0)[i], cases[i].expected) << "case " << i;
  }
}

TEST_F(KitSurfaceTest, AlphaMaskOptionMakesGreyFromAlpha) {
  // Pure red, green and blue with alpha 0, 128 and 255: the colours differ from the expected
  // greys, so a mask made from colour instead of alpha would fail.
  const Bytes png = PngOf(3, 1, {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255});
  KitSurface& s = Empty();
  ASSERT_EQ(s.CreateFromMemory(surface_option::kAlphaMask, png), kKitOk);
  EXPECT_TRUE(s.IsAlphaMask());
  EXPECT_EQ(s.PixelAt(0, 0), 0x0000);
  // Alpha 128 becomes 128 >> 3 = 16 in the five-bit fields and 128 >> 2 = 32 in the six-bit one.
  EXPECT_EQ(s.PixelAt(1, 0), (16 << 11) | (32 << 5) | 16);
  EXPECT_EQ(s.PixelAt(2, 0), 0xFFFF);
}

TEST_F(KitSurfaceTest, PairLoadGivesWhatTheColourAndMaskLoadsGive) {
  const Bytes png = PngOf(2, 1, {200, 100, 50, 0, 8, 4, 248, 128});
  KitSurface& colour = Empty();
  KitSurface& mask = Empty();
  ASSERT_EQ(colour.CreatePairFromMemory(png, mask), kKitOk);
  // The single loads serve as the reference, so this test needs no pixel values of its own.
  KitSurface& colourAlone = Empty();
  KitSurface& maskAlone = Empty();
  ASSERT_EQ(colourAlone.CreateFromMemory(surface_option::kNone, png), kKitOk);
  ASSERT_EQ(maskAlone.CreateFromMemory(surface_option::kAlphaMask, png), kKitOk);
  EXPECT_FALSE(colour.IsAlphaMask());
  EXPECT_TRUE(mask.IsAlphaMask());
  ExpectPixels(colour, [&](int x, int y) { return colourAlone.Row(y)[x]; });
  ExpectPixels(mask, [&](int x, int y) { return maskAlone.PixelAt(x, y); });
  // Both surfaces are full at this point, so the failed load has to empty the pair and not only
  // the surface it was called on.
  EXPECT_NE(colour.CreatePairFromMemory(Bytes{1, 2, 3}, mask), kKitOk);
  EXPECT_FALSE(colour.HasPixels());
  EXPECT_FALSE(mask.HasPixels());
}

// Equal pictures hold one copy of their pixels; a write to either gives it
// its own again and leaves the other as it was.
TEST_F(KitSurfaceTest, EqualPicturesShareTheirPixelsUntilOneIsWritten) {
  KitSurface& first = Numbered(3, 2);
  KitSurface& second = Numbered(3, 2);
  // Same size and written with the same numbers, but of the other kind, which is enough to rule
  // out sharing.
  KitSurface& mask = Make(3, 2, [](int x, int y) { return static_cast<uint16_t>(1 + y * 3 + x); },
                          surface_option::kAlphaMask);
  KitSurface& other = Numbered(3, 2);
  // Only the last pixel differs, so a comparison that stops early would wrongly call the pictures
  // equal.
  other.Row(1)[2] = 0;
  EXPECT_FALSE(second.ShareEqualPixels(other));
  EXPECT_FALSE(second.ShareEqualPixels(mask));
  EXPECT_FALSE(second.SharesPixels());

  // The non-const Row hands out a writable pointer; going through the const one takes the address
  // as a plain read and does not disturb the sharing.
  const uint16_t* kept = std::as_const(first).Row(0);
  // The caller gives up its own copy and takes over the argument's: the address seen in first
  // stays, and second now shows the same one.
  ASSERT_TRUE(second.ShareEqualPixels(first));
  EXPECT_TRUE(first.SharesPixels());
  EXPECT_EQ(std::as_const(first).Row(0), kept);
  EXPECT_EQ(std::as_const(second).Row(0), kept);

  KitSurface& spot = Plain(1, 1, 0x7777);
  // A blit onto a sharing surface counts as a write, so second must get its own pixels before the
  // first one is stored.
  ASSERT_EQ(second.Blit(0, 0, &spot, nullptr, blit_flag::kNone), kKitOk);
  EXPECT_EQ(second.Row(0)[0], 0x7777);
  ExpectPixels(first, [](int x, int y) { return static_cast<uint16_t>(1 + y * 3 + x); });
  // Now the write goes the other way: first loses its 2 in column 1 while second still has it.
  first.Pixels()[1] = 0;
  EXPECT_FALSE(first.SharesPixels());
  EXPECT_EQ(first.Row(0)[1], 0);
  EXPECT_EQ(second.Row(0)[1], 2);
}

TEST_F(KitSurfaceTest, FailedLoadLeavesNoPixels) {
  const Bytes png = PngOf(2, 2, Bytes(16, 200));
  KitSurface& s = Empty();
  // Loading a mask first gives the failure something to clear: pixels, size and the mask flag.
  ASSERT_EQ(s.CreateFromMemory(surface_option::kAlphaMask, png), kKitOk);

  const Bytes garbage = {'B', 'M', 1, 2, 3};
  EXPECT_EQ(s.CreateFromMemory(surface_option::kNone, garbage), kKitErrImageFormat);
  EXPECT_FALSE(s.HasPixels());
  EXPECT_EQ(s.GetWidth(), 0);
  EXPECT_EQ(s.GetHeight(), 0);
  EXPECT_FALSE(s.IsAlphaMask());

  // Loaded again before each further failure, so that the missing pixels afterwards are the work
  // of that failure. Empty input is reported as a bad parameter, not as a bad image format.
  ASSERT_EQ(s.CreateFromMemory(surface_option::kNone, png), kKitOk);
  EXPECT_EQ(s.CreateFromMemory(surface_option::kNone, {}), kKitErrInvalidParams);
  EXPECT_FALSE(s.HasPixels());

  ASSERT_EQ(s.CreateFromMemory(surface_option::kNone, png), kKitOk);
  KitArchive notOpen;
  EXPECT_NE(s.CreateFromArchive(surface_option::kNone, notOpen, u"/Data/ball.png"), kKitOk);
  EXPECT_FALSE(s.HasPixels());
}

TEST_F(KitSurfaceTest, CreateChecksTheSizeAndReplacesTheContent) {
  KitSurface& s = Numbered(3, 3);
  // Zero, negative and one past the largest dimension. The first refusal already drops the 3 x 3
  // picture: a refused Create does not keep the old content.
  for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-1, 5}, {image_codec::kMaxDimension + 1, 1}}) {
    EXPECT_EQ(s.Create(surface_option::kNone, w, h), kKitErrInvalidParams) << w << "x" << h;
    EXPECT_FALSE(s.HasPixels());
  }
  ASSERT_EQ(s.Create(surface_option::kAlphaMask, 2, 3), kKitOk);
  EXPECT_EQ(s.GetWidth(), 2);
  EXPECT_EQ(s.GetHeight(), 3);
  EXPECT_TRUE(s.IsAlphaMask());
  // New pixels start at zero, with nothing left of the numbers from before.
  ExpectPixels(s, [](int, int) { return uint16_t{0}; });
}

TEST_F(KitSurfaceTest, GetPixelWidensEachFieldByShifting) {
  KitSurface& s = Make(2, 1, [](int x, int) { return x == 0 ? uint16_t{0x07FF} : uint16_t{0xF801}; });
  // The result has blue in the high byte and red in the low one. 0x07FF has fields 0, 63 and 31;
  // 63 << 2 is 0xFC and 31 << 3 is 0xF8, hence 0xF8FC00. Shifting leaves the low bits zero, so a
  // full field does not reach 255.
  EXPECT_EQ(s.GetPixel(0, 0), 0xF8FC00u);
  EXPECT_EQ(s.GetPixel(1, 0), 0x0800F8u);
  // A position just outside any edge reads as zero instead of failing.
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 1}}) EXPECT_EQ(s.GetPixel(x, y), 0u);

  const image_codec::RgbaImage rgba = image_codec::SurfaceToRgba(s);
  // The same widened values as above, but with red first and an alpha of 255 for each pixel.
  EXPECT_EQ(rgba.rgba, (Bytes{0x00, 0xFC, 0xF8, 255, 0xF8, 0x00, 0x08, 255}));

  // A mask's picture is its greys, as GetPixel reads them.
  KitSurface& mask = Make(2, 1, [](int x, int) { return x == 0 ? uint16_t{0xFFFF} : uint16_t{0x8410}; },
                          surface_option::kAlphaMask);
  const image_codec::RgbaImage greys = image_codec::SurfaceToRgba(mask);
  EXPECT_EQ(greys.rgba, (Bytes{0xF8, 0xFC, 0xF8, 255, 0x80, 0x80, 0x80, 255}));
}

// --- plain blits ---

struct Placement {
  // Where the top left corner of the copied rectangle lands, which may be outside the destination.
  // Without a rect the whole source is meant.
  int x, y;
  std::optional<KitRect> rect;
};

// Every placement that touches each edge, corners, and ones wholly off.
const std::vector<Placement> kPlacements = {
    {1, 1, {}},  {-1, -1, {}}, {3, 2, {}},  {-2, 2, {}}, {3, -2, {}},
    {-3, 0, {}}, {5, 0, {}},   {0, -3, {}}, {0, 4, {}},  {-1, 3, KitRect{1, 0, 3, 2}},
    {4, -1, KitRect{0, 1, 2, 3}},
};

TEST_F(KitSurfaceTest, BlitIsClippedOnEveryEdge) {
  const KitSurface& source = Numbered(3, 3);
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
    KitSurface& dest = Plain(5, 4);
    ASSERT_EQ(dest.Blit(p.x, p.y, &source, p.rect ? &*p.rect : nullptr, blit_flag::kNone), kKitOk);
    const KitRect r = p.rect.value_or(KitRect{0, 0, 3, 3});
    ExpectPixels(dest, [&](int x, int y) {
      // Maps a destination pixel back to its source. For the placement at -1,3 with rectangle
      // 1,0,3,2, pixel 0,3 comes from column 0 + 1 + 1 = 2 of row 0: cutting a column on the left
      // must also skip a column of the source.
      const int sx = x - p.x + r.left;
      const int sy = y - p.y + r.top;
      // Right and bottom are exclusive, here and in the other rectangles of these tests.
      const bool inside = sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom;
      return inside ? source.Row(sy)[sx] : kBackground;
    });
  }
}

TEST_F(KitSurfaceTest, ColorKeySkipsOnlyKeyedPixelsWhenAsked) {
  constexpr uint16_t kMagenta = 0xF81F;
  KitSurface& source = Make(2, 1, [](int x, int) { return x == 0 ? kMagenta : uint16_t{0x1111}; });
  // The key is given as a 24-bit colour and kept as 5-6-5, the form in which pixels are compared
  // with it.
  source.SetColorKey(0x00FF00FF);
  EXPECT_EQ(source.ColorKey(), kMagenta);

  KitSurface& keyed = Plain(2, 1);
  ASSERT_EQ(keyed.Blit(0, 0, &source, nullptr, blit_flag::kSourceColorKey), kKitOk);
  EXPECT_EQ(keyed.Row(0)[0], kBackground);
  EXPECT_EQ(keyed.Row(0)[1], 0x1111);

  // The key alone changes nothing: without the flag, the keyed pixel is copied like the others.
  KitSurface& plain = Plain(2, 1);
  ASSERT_EQ(plain.Blit(0, 0, &source, nullptr, blit_flag::kNone), kKitOk);
  EXPECT_EQ(plain.Row(0)[0], kMagenta);
}

TEST_F(KitSurfaceTest, BlitWithinOneSurfaceCopiesTheOriginalPixels) {
  struct Case {
    int x, y;
    KitRect rect;
    uint32_t flags;
  };
  // Source and target overlap in each case. The first and third move down and to the right, where
  // a copy from the top left would read pixels it has already overwritten; the second moves the
  // other way, where a copy from the bottom right would. None of them is clipped.
  const std::vector<Case> cases = {
      {2, 1, {0, 0, 4, 2}, blit_flag::kNone},
      {0, 0, {1, 1, 6, 3}, blit_flag::kNone},
      {1, 1, {0, 0, 5, 2}, blit_flag::kSourceColorKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.x << "," << c.y);
    KitSurface& s = Numbered(6, 3);
    const std::vector<uint16_t> before(s.Pixels().begin(), s.Pixels().end());
    s.SetColorKey(0x00FFFFFF);  // white: no pixel here has it
    ASSERT_EQ(s.Blit(c.x, c.y, &s, &c.rect, c.flags), kKitOk);
    ExpectPixels(s, [&](int x, int y) {
      const int sx = x - c.x + c.rect.left;
      const int sy = y - c.y + c.rect.top;
      const bool inside = x >= c.x && y >= c.y && sx < c.rect.right && sy < c.rect.bottom;
      // Inside the target the value comes from the snapshot at the shifted position, elsewhere
      // from the same position. In the first case pixel 5,2 takes column 3 of row 1, which is 1 +
      // 6 + 3 = 10.
      return before[(inside ? sy : y) * 6 + (inside ? sx : x)];
    });
  }
}

// --- copies with and without the mirror ---

TEST_F(KitSurfaceTest, StretchBlitCopiesOrMirrorsAndClips) {
  const KitSurface& source = Numbered(3, 2);
  // The destination rectangles have the size of the source: StretchBlit refuses a different size,
  // as the refusal test shows.
  struct Case {
    KitRect dest;
    uint32_t flags;
  };
  const std::vector<Case> cases = {
      {{0, 0, 3, 2}, blit_flag::kNone},
      {{0, 0, 3, 2}, blit_flag::kMirrorLeftRight},
      {{-1, 0, 2, 2}, blit_flag::kMirrorLeftRight},  // cut on the left
      {{2, 1, 5, 3}, blit_flag::kMirrorLeftRight},   // cut on the right and the bottom
      {{-1, -1, 2, 1}, blit_flag::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dest " << c.dest.left << "," << c.dest.top
                                    << " flags " << c.flags);
    KitSurface& dest = Plain(4, 2);
    ASSERT_EQ(dest.StretchBlit(&c.dest, &source, nullptr, c.flags), kKitOk);
    const bool mirror = c.flags & blit_flag::kMirrorLeftRight;
    ExpectPixels(dest, [&](int x, int y) {
      if (x < c.dest.left || x >= c.dest.right || y < c.dest.top || y >= c.dest.bottom) {
        return kBackground;
      }
      const int i = x - c.dest.left;
      // The mirror runs across the full rectangle, not across the part left after clipping. With
      // the rectangle starting at -1, destination column 0 has i = 1 and shows source column 1,
      // and column 1 shows source column 0.
      return source.Row(y - c.dest.top)[mirror ? 2 - i : i];
    });
  }

  // The whole destination by default, from a source rectangle.
  KitSurface& whole = Plain(2, 1);
  // This part holds 5 and 6 of the numbered source, so the mirrored row must read 6, 5.
  const KitRect part{1, 1, 3, 2};
  ASSERT_EQ(whole.StretchBlit(nullptr, &source, &part, blit_flag::kMirrorLeftRight), kKitOk);
  EXPECT_EQ(whole.Row(0)[0], source.Row(1)[2]);
  EXPECT_EQ(whole.Row(0)[1], source.Row(1)[1]);
}

// --- masked blits ---

// A mask holds a byte a pixel. What is copied into it from a colour surface
// keeps its level (the red field) and reads back as the grey of that level;
// blending through it draws what blending through the colour surface draws.
TEST_F(KitSurfaceTest, MaskHoldsAByteAPixelAndKeepsTheLevelOfAColourCopiedIn) {
  // Pure green and pure blue have an empty red field and so count as level 0, while pure red
  // counts as level 31.
  const std::vector<uint16_t> colours = {0x0000, 0xFFFF, Rgb565(128, 128, 128), 0x07E0,
                                         Rgb565(200, 10, 90), 0x8410, 0xF800, 0x001F};
  const KitSurface& colour = Make(8, 1, [&](int x, int) { return colours[static_cast<std::size_t>(x)]; });
  KitSurface& mask = Empty();
  ASSERT_EQ(mask.Create(surface_option::kAlphaMask, 8, 1), kKitOk);
  EXPECT_EQ(mask.Greys().size(), 8u);
  // A mask offers no 16-bit pixels, so code that walks Pixels sees nothing here and must use Greys
  // or PixelAt.
  EXPECT_TRUE(mask.Pixels().empty());
  ASSERT_EQ(mask.Blit(0, 0, &colour, nullptr, blit_flag::kNone), kKitOk);
  KitSurface& mirrored = Empty();
  ASSERT_EQ(mirrored.Create(surface_option::kAlphaMask, 8, 1), kKitOk);
  ASSERT_EQ(mirrored.StretchBlit(nullptr, &colour, nullptr, blit_flag::kMirrorLeftRight), kKitOk);
  KitSurface& back = Plain(8, 1, 0x1234);
  ASSERT_EQ(back.Blit(0, 0, &mask, nullptr, blit_flag::kNone), kKitOk);
  for (int x = 0; x < 8; ++x) {
    const uint16_t level = colours[static_cast<std::size_t>(x)] >> 11;
    // The level sits in the upper five bits of the byte; the red value 200, for example, is level
    // 25.
    EXPECT_EQ(mask.Greys()[static_cast<std::size_t>(x)] >> 3, level) << x;
    EXPECT_EQ(mask.PixelAt(x, 0) >> 11, level) << x;
    EXPECT_EQ(mirrored.PixelAt(7 - x, 0), mask.PixelAt(x, 0)) << x;
    EXPECT_EQ(back.PixelAt(x, 0), mask.PixelAt(x, 0)) << x;
  }
  // Greys read back unchanged.
  EXPECT_EQ(mask.PixelAt(2, 0), Rgb565(128, 128, 128));
  EXPECT_EQ(mask.PixelAt(5, 0), 0x8410);

  const KitSurface& source = Numbered(8, 1);
  KitSurface& throughColour = Plain(8, 1, Rgb565(0, 252, 40));
  KitSurface& throughMask = Plain(8, 1, Rgb565(0, 252, 40));
  ASSERT_EQ(throughColour.BlitWithMask(0, 0, &source, nullptr, &colour, nullptr, 0), kKitOk);
  ASSERT_EQ(throughMask.BlitWithMask(0, 0, &source, nullptr, &mask, nullptr, 0), kKitOk);
  // Colour and mask surface must give the same blend for each level, since only the red field of
  // the colour surface counts.
  ExpectPixels(throughMask, [&](int x, int y) { return throughColour.PixelAt(x, y); });
}

TEST_F(KitSurfaceTest, MaskGreyLevelBlendsSourceOverDestination) {
  const uint16_t src = Rgb565(248, 0, 200);
  const uint16_t dst = Rgb565(0, 252, 40);
  const KitSurface& source = Plain(3, 1, src);
  const KitSurface& mask = Make(3, 1, [](int x, int) {
    // Level 0, level 31 and level 16: the two ends must give exactly the destination and the
    // source, and the middle one a mixture.
    const uint16_t levels[] = {0x0000, 0xFFFF, Rgb565(128, 128, 128)};
    return levels[x];
  }, surface_option::kAlphaMask);
  KitSurface& dest = Plain(3, 1, dst);
  ASSERT_EQ(dest.BlitWithMask(0, 0, &source, nullptr, &mask, nullptr, blit_flag::kNone), kKitOk);

  EXPECT_EQ(dest.Row(0)[0], dst);
  EXPECT_EQ(dest.Row(0)[1], src);
  const uint16_t mid = dest.Row(0)[2];
  struct Field {
    int shift, bits;
  };
  for (const Field f : {Field{11, 5}, Field{5, 6}, Field{0, 5}}) {
    const int limit = (1 << f.bits) - 1;
    const int s = (src >> f.shift) & limit;
    const int d = (dst >> f.shift) & limit;
    const int got = (mid >> f.shift) & limit;
    // The inner division is in integers: (16 * 32 + 15) / 31 = 17, a weight of 17 out of 32. For
    // red, going from 0 to 31, that gives about 16.5. The tolerance of 1 below leaves room for
    // rounding either way.
    const double exact = d + (s - d) * ((16 * 32 + 15) / 31) / 32.0;  // grey 16 of 31
    EXPECT_GT(got, std::min(s, d)) << "field at " << f.shift;
    EXPECT_LT(got, std::max(s, d)) << "field at " << f.shift;
    EXPECT_LE(std::abs(got - exact), 1.0) << "field at " << f.shift;
  }
}

// Rows of every width up to 41, so that whole blocks of eight and sixteen,
// clear and opaque runs and the last few pixels all occur, with levels of
// every kind.
TEST_F(KitSurfaceTest, WideMaskedBlitsBlendEveryFieldByTheSameRule) {
  for (int width = 1; width <= 41; ++width) {
    SCOPED_TRACE(width);
    const KitSurface& source = Make(width, 3, [](int x, int y) {
      return static_cast<uint16_t>((x * 40503u + y * 7919u) ^ 0xA5C3u);
    });
    const KitSurface& mask = Make(width, 3, [width](int x, int y) {
      if ((x / 8 + y) % 3 == 0) return uint16_t{0};  // a clear block
      // Runs of full level starting at every offset from the row's start.
      if (((x + width) / 19 + y) % 3 == 1) return uint16_t{0xFFFF};
      const int level = (x * 7 + y * 13) % 32;
      return Rgb565(static_cast<uint8_t>(level << 3), static_cast<uint8_t>(level << 3),
                    static_cast<uint8_t>(level << 3));
    }, surface_option::kAlphaMask);
    // One column wider than the source on each side, so a block store that runs over either end of
    // the row is noticed.
    KitSurface& dest = Make(width + 2, 3, [](int x, int y) {
      return static_cast<uint16_t>(x * 2654u + y * 977u);
    });
    const std::vector<uint16_t> before(dest.Pixels().begin(), dest.Pixels().end());
    ASSERT_EQ(dest.BlitWithMask(1, 0, &source, nullptr, &mask, nullptr, blit_flag::kNone), kKitOk);
    ExpectPixels(dest, [&](int x, int y) {
      const uint16_t d = before[static_cast<std::size_t>(y * (width + 2) + x)];
      if (x == 0 || x > width) return d;
      const uint16_t s = source.Row(y)[x - 1];
      const int level = mask.PixelAt(x - 1, y) >> 11;
      // Stretches the levels 0 to 31 to weights 0 to 32: 15 stays 15, 16 becomes 17 and 31 becomes
      // 32. Full level therefore gives the source exactly.
      const int weight = level + (level >> 4);
      int result = 0;
      for (const auto& [shift, limit] : {std::pair{11, 31}, std::pair{5, 63}, std::pair{0, 31}}) {
        const int sf = (s >> shift) & limit;
        const int df = (d >> shift) & limit;
        const int diff = (sf - df) * weight;
        // Division in C++ rounds towards zero, but the rule rounds down. A diff of -1 gives -((1 +
        // 31) / 32) = -1, where plain division would give 0.
        const int floored = diff >= 0 ? diff / 32 : -((-diff + 31) / 32);
        // With a weight of at most 32 the sum stays between the two field values, so no field
        // spills into its neighbour.
        result |= (df + floored) << shift;
      }
      return static_cast<uint16_t>(result);
    });
  }
}

TEST_F(KitSurfaceTest, MaskedBlitDrawsTheMaskRectangleClippedOnEveryEdge) {
  const KitSurface& source = Numbered(3, 3);
  // White but for one black pixel, so that a shift between mask and source shows.
  const KitSurface& mask = Make(4, 4, [](int x, int y) {
    return x == 2 && y == 1 ? uint16_t{0} : uint16_t{0xFFFF};
  }, surface_option::kAlphaMask);
  const KitRect maskRect{1, 1, 3, 3};  // 2 x 2: smaller than the source, so it sets the size
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
    KitSurface& dest = Plain(5, 4);
    // Every source rectangle used here is at least 2 x 2, so the mask rectangle fits into it; a
    // larger one would be refused.
    const KitRect r = p.rect.value_or(KitRect{0, 0, 3, 3});
    ASSERT_EQ(dest.BlitWithMask(p.x, p.y, &source, &r, &mask, &maskRect, blit_flag::kNone), kKitOk);
    ExpectPixels(dest, [&](int x, int y) {
      const int i = x - p.x;
      const int j = y - p.y;
      if (i < 0 || j < 0 || i >= 2 || j >= 2) return kBackground;
      // The same offset is applied to the mask rectangle and to the source rectangle. The black
      // pixel lies at offset 1,0, so for the placement at 1,1 destination pixel 2,1 keeps the
      // background.
      const bool drawn = mask.PixelAt(maskRect.left + i, maskRect.top + j) != 0;
      return drawn ? source.Row(r.top + j)[r.left + i] : kBackground;
    });
  }
}

// --- refusals ---

TEST_F(KitSurfaceTest, BlitsRefuseMissingPixelsAndBadRectangles) {
  const KitSurface& source = Numbered(3, 3);
  // An ordinary colour surface serves as the mask, which BlitWithMask accepts.
  const KitSurface& mask = Plain(3, 3, 0xFFFF);
  const KitSurface& noPixels = Empty();
  // The result of the load is ignored on purpose: what matters is that a surface whose load failed
  // is treated like one that was never filled.
  const KitSurface& garbageLoaded = [&]() -> KitSurface& {
    KitSurface& s = Empty();
    s.CreateFromMemory(surface_option::kNone, Bytes{1, 2, 3});
    return s;
  }();
  KitSurface& dest = Plain(4, 4);
  KitSurface& destWithoutPixels = Empty();

  const KitRect pastRight{1, 0, 4, 2};
  const KitRect inverted{2, 0, 1, 2};
  const KitRect negative{-1, 0, 1, 1};
  // Zero width but otherwise within the source: this counts as valid and succeeds without drawing,
  // unlike the inverted rectangle.
  const KitRect empty{1, 1, 1, 3};
  const KitRect smallSource{0, 0, 2, 2};
  const KitRect twoByOne{0, 0, 2, 1};

  // The call is stored and runs only in the loop below, so the destination can be checked after
  // each one.
  struct Case {
    const char* name;
    std::function<KitResult()> call;
    KitResult expected;
  };
  const std::vector<Case> cases = {
      {"blit of null", [&] { return dest.Blit(0, 0, nullptr, nullptr, 0); }, kKitErrInvalidParams},
      {"blit from no pixels", [&] { return dest.Blit(0, 0, &noPixels, nullptr, 0); }, kKitErrNoPixels},
      {"blit from a failed load", [&] { return dest.Blit(0, 0, &garbageLoaded, nullptr, 0); }, kKitErrNoPixels},
      {"blit onto no pixels", [&] { return destWithoutPixels.Blit(0, 0, &source, nullptr, 0); }, kKitErrNoPixels},
      {"rectangle past the source", [&] { return dest.Blit(0, 0, &source, &pastRight, 0); }, kKitErrInvalidParams},
      {"inverted rectangle", [&] { return dest.Blit(0, 0, &source, &inverted, 0); }, kKitErrInvalidParams},
      {"negative rectangle", [&] { return dest.Blit(0, 0, &source, &negative, 0); }, kKitErrInvalidParams},
      {"empty rectangle draws nothing", [&] { return dest.Blit(0, 0, &source, &empty, 0); }, kKitOk},
      {"stretch of another size", [&] { return dest.StretchBlit(&twoByOne, &source, &smallSource, 0); }, kKitErrInvalidParams},
      {"stretch onto no pixels", [&] { return destWithoutPixels.StretchBlit(nullptr, &source, nullptr, 0); }, kKitErrNoPixels},
      {"stretch from no pixels", [&] { return dest.StretchBlit(&twoByOne, &noPixels, nullptr, 0); }, kKitErrNoPixels},
      {"mask rectangle larger than the source's",
       [&] { return dest.BlitWithMask(0, 0, &source, &smallSource, &mask, nullptr, 0); }, kKitErrInvalidParams},
      {"null mask", [&] { return dest.BlitWithMask(0, 0, &source, nullptr, nullptr, nullptr, 0); }, kKitErrInvalidParams},
      {"mask without pixels", [&] { return dest.BlitWithMask(0, 0, &source, nullptr, &noPixels, nullptr, 0); }, kKitErrNoPixels},
      {"masked blit from no pixels", [&] { return dest.BlitWithMask(0, 0, &noPixels, nullptr, &mask, nullptr, 0); }, kKitErrNoPixels},
      {"masked blit onto no pixels",
       [&] { return destWithoutPixels.BlitWithMask(0, 0, &source, nullptr, &mask, nullptr, 0); }, kKitErrNoPixels},
      {"mask rectangle past the mask",
       [&] { return dest.BlitWithMask(0, 0, &source, nullptr, &mask, &pastRight, 0); }, kKitErrInvalidParams},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
    // A refusal has to come before the first pixel is written; since dest is shared by the cases,
    // a stray write would show here at once.
    ExpectPixels(dest, [](int, int) { return kBackground; });
    EXPECT_FALSE(destWithoutPixels.HasPixels());
  }
}

}  // namespace
