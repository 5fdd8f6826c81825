/*
 * Checks how GraphicsPack loads, cuts, mirrors and caches surfaces, with pictures from a pack on
 * disk, from encoded bytes in memory or from surfaces filled by hand. Most tests ask for a
 * surface, ask again under the same or a changed key, and compare pointers, Count and pixels to
 * tell a cached answer from a new decode. The pack owns the surfaces it hands out, so a pointer is
 * good only until its name is removed or the cache is cleared. Pictures for the pack on disk have
 * to be added before OpenPack writes it.
 */
#include "gfx/GraphicsPack.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/gfx/PackFolder.h"

namespace {

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kBackground = 0x0841;

uint16_t At(const KitSurface& surface, int32_t x, int32_t y) {
  return Rgb565FromColorRef(surface.GetPixel(x, y));
}

// What a mask holds of a colour copied into it: the grey of its level.
uint16_t AsMask(uint16_t colour) { return Rgb565FromGrey(GreyFromRgb565(colour)); }

// The grey that a mask load makes of an alpha value.
uint16_t GreyOf(uint8_t alpha) { return Rgb565(alpha, alpha, alpha); }

void Fill(KitSurface& surface, uint16_t pixel) {
  for (uint16_t& p : surface.Pixels()) p = pixel;
}

class GraphicsPackTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pack_->Init(&device_), 0); }

  // Writes the pictures added so far, so each Add to folder_ has to come first.
  void OpenPack() { ASSERT_EQ(pack_->OpenArchive(folder_.Write()), 0); }

  // A surface made in memory, filled with one colour.
  std::unique_ptr<KitSurface> Solid(int32_t width, int32_t height, uint16_t pixel) {
    auto surface = std::make_unique<KitSurface>(&device_);
    surface->Create(surface_option::kNone, width, height);
    Fill(*surface, pixel);
    return surface;
  }

  // The colour that the surface leaves at (0, 0) of a fresh destination.
  uint16_t Draws(const KitSurface* surface) {
    // A surface without pixels leaves the destination as it was, so a result of kBackground means
    // that nothing was drawn. Sources used with this helper need another colour.
    auto destination = Solid(4, 4, kBackground);
    destination->Blit(0, 0, surface, nullptr, blit_flag::kNone);
    return At(*destination, 0, 0);
  }

  // Members are destroyed from last to first, so the pack goes before the folder it was opened
  // from and the device its surfaces were made with.
  KitDevice device_;
  PackFolder folder_;
  std::unique_ptr<GraphicsPack> pack_ = std::make_unique<GraphicsPack>();
};

TEST_F(GraphicsPackTest, PairLoadMakesColourAndMaskOnce) {
  image_codec::RgbaImage ball = MakeImage(3, 2, {248, 0, 0, 255});
  // The one pixel with half alpha shows that alpha goes into the mask alone: the colour surface
  // still holds full red here.
  SetPixel(ball, 0, 0, {248, 0, 0, 128});
  folder_.Add("/Data/ball.png", ball);
  OpenPack();

  std::array<KitSurface*, 2> pair{};
  ASSERT_EQ(pack_->LoadImagePair(pair, u"/Data/ball.png"), 0);
  EXPECT_EQ(pack_->Count(), 2);
  ASSERT_NE(pair[0], pair[1]);
  EXPECT_EQ(At(*pair[0], 0, 0), kRed);
  EXPECT_EQ(At(*pair[1], 0, 0), GreyOf(128));
  EXPECT_EQ(At(*pair[1], 1, 0), 0xFFFF);
  EXPECT_TRUE(pair[1]->IsAlphaMask());
  // The second argument picks the colour (0) or the mask (1), and a null rectangle means the whole
  // picture. Both halves of the pair are found under the one path.
  EXPECT_EQ(pack_->FindSurface(u"/Data/ball.png", 0, 0, nullptr), pair[0]);
  EXPECT_EQ(pack_->FindSurface(u"/Data/ball.png", 1, 0, nullptr), pair[1]);

  std::array<KitSurface*, 2> again{};
  EXPECT_EQ(pack_->LoadImagePair(again, u"/Data/ball.png"), 0);
  // The second call is answered from the cache, with the same two surfaces and no new entries.
  EXPECT_EQ(again, pair);
  EXPECT_EQ(pack_->Count(), 2);
}

TEST_F(GraphicsPackTest, NameMaskMirrorAndRectangleAreDistinctKeys) {
  folder_.Add("/Data/ball.png", MakeImage(8, 8, {0, 0, 248, 255}));
  OpenPack();
  const auto source = Solid(8, 8, kRed);
  const KitRect first{0, 0, 4, 4};
  const KitRect second{4, 0, 8, 4};
  // Ten loads, each with a key of its own: two loads may share a name, but then they differ in
  // mask, mirroring or rectangle. SHEET and sheet are two names, so case counts.
  const std::vector<std::function<int32_t(KitSurface*&)>> loads = {
      [&](KitSurface*& s) { return pack_->CropSurface(s, source.get(), u"SHEET", first); },
      [&](KitSurface*& s) { return pack_->CropSurface(s, source.get(), u"SHEET", second); },
      [&](KitSurface*& s) { return pack_->CropSurfaceMask(s, source.get(), u"SHEET", first); },
      [&](KitSurface*& s) {
        return pack_->CropSurfaceMaskMirrored(s, source.get(), u"SHEET", first);
      },
      [&](KitSurface*& s) { return pack_->CropSurface(s, source.get(), u"sheet", first); },
      [&](KitSurface*& s) { return pack_->LoadImage(s, u"/Data/ball.png"); },
      [&](KitSurface*& s) { return pack_->LoadImageMirrored(s, u"/Data/ball.png"); },
      [&](KitSurface*& s) { return pack_->LoadImageMaskMirrored(s, u"/Data/ball.png"); },
      [&](KitSurface*& s) { return pack_->LoadImageMaskRect(s, u"/Data/ball.png", first); },
      [&](KitSurface*& s) { return pack_->LoadImageMaskRectMirrored(s, u"/Data/ball.png", first); },
  };
  std::vector<KitSurface*> surfaces;
  for (const auto& load : loads) {
    KitSurface* surface = nullptr;
    EXPECT_EQ(load(surface), 0);
    surfaces.push_back(surface);
  }
  // Ten loads give exactly ten entries, so a mirrored or cut load leaves no extra entry behind for
  // the picture it works from.
  EXPECT_EQ(pack_->Count(), static_cast<int32_t>(loads.size()));
  EXPECT_EQ(std::set<KitSurface*>(surfaces.begin(), surfaces.end()).size(), loads.size());
  // Only cuts of SHEET were made, and a cut does not answer a request for the whole picture.
  EXPECT_EQ(pack_->FindSurface(u"SHEET", 0, 0, nullptr), nullptr);

  // The second round has to find each surface again under its own key, without adding entries.
  for (std::size_t i = 0; i < loads.size(); ++i) {
    KitSurface* surface = nullptr;
    EXPECT_EQ(loads[i](surface), 0);
    EXPECT_EQ(surface, surfaces[i]) << "load " << i;
  }
  EXPECT_EQ(pack_->Count(), static_cast<int32_t>(loads.size()));
}

TEST_F(GraphicsPackTest, FailedLoadFailsOnceThenStaysCachedWithoutPixels) {
  OpenPack();
  const std::vector<uint8_t> notAnImage = {'n', 'o', 't', ' ', 'a', 'n',
                                           ' ', 'i', 'm', 'a', 'g', 'e'};
  struct Case {
    const char* what;
    std::function<int32_t(KitSurface*&)> load;
    bool resultIsOne;  // the loads through a temporary report 1, the others the kit's code
  };
  const std::vector<Case> cases = {
      {"colour", [&](KitSurface*& s) { return pack_->LoadImage(s, u"/Data/none.png"); }, false},
      {"mask", [&](KitSurface*& s) { return pack_->LoadImageMask(s, u"/Data/none.png"); }, false},
      {"mirrored", [&](KitSurface*& s) { return pack_->LoadImageMirrored(s, u"/Data/none.png"); },
       true},
      {"mask mirrored",
       [&](KitSurface*& s) { return pack_->LoadImageMaskMirrored(s, u"/Data/none.png"); }, true},
      {"mask rect",
       [&](KitSurface*& s) {
         return pack_->LoadImageMaskRect(s, u"/Data/none.png", {0, 0, 2, 2});
       },
       true},
      {"memory",
       [&](KitSurface*& s) { return pack_->LoadImageFromMemory(s, notAnImage, u"BLOCK"); }, false},
  };
  for (const Case& c : cases) {
    KitSurface* first = nullptr;
    const int32_t result = c.load(first);
    // The first attempt reports the failure but still hands out a surface, one without pixels, so
    // a caller can draw it and see nothing.
    EXPECT_NE(result, 0) << c.what;
    if (c.resultIsOne) {
      EXPECT_EQ(result, 1) << c.what;
    }
    ASSERT_NE(first, nullptr) << c.what;
    EXPECT_FALSE(first->HasPixels()) << c.what;

    KitSurface* second = nullptr;
    // The failure is cached: the same request now reports 0 and gives the same empty surface. A
    // caller therefore learns of a failed load only from the first call, or from HasPixels.
    EXPECT_EQ(c.load(second), 0) << c.what;
    EXPECT_EQ(second, first) << c.what;
    EXPECT_EQ(Draws(second), kBackground) << c.what;
  }
  // Each form of the missing path has its own entry, so six cases leave six.
  EXPECT_EQ(pack_->Count(), static_cast<int32_t>(cases.size()));

  // A pair stops at a failed colour load, before its mask.
  std::array<KitSurface*, 2> pair{};
  // The path has to be a new one, because the colour of none.png is cached by now and would report
  // 0. Only the failed colour adds an entry, which makes seven.
  EXPECT_NE(pack_->LoadImagePair(pair, u"/Data/other.png"), 0);
  EXPECT_EQ(pack_->Count(), static_cast<int32_t>(cases.size()) + 1);
  EXPECT_EQ(pair[1], nullptr);
}

TEST_F(GraphicsPackTest, MissingSourceCachesNothing) {
  OpenPack();
  // A valid picture, so that a refusal of the load that gets it cannot come from its bytes.
  const std::vector<uint8_t> png = image_codec::EncodePng(MakeImage(1, 1));
  // Stands in the output pointer before each call. A refused request has to leave it there, unlike
  // a failed load, which replaces it with an empty surface.
  KitSurface sentinel(&device_);
  const std::vector<std::function<int32_t(KitSurface*&)>> loads = {
      [&](KitSurface*& s) { return pack_->LoadImage(s, u""); },
      [&](KitSurface*& s) {
        return pack_->LoadImageMaskRect(s, u"", {0, 0, 1, 1});
      },
      [&](KitSurface*& s) { return pack_->LoadImageFromMemory(s, {}, u"BLOCK"); },
      [&](KitSurface*& s) { return pack_->LoadImageMaskFromMemory(s, png, u""); },
      [&](KitSurface*& s) {
        return pack_->CropSurface(s, nullptr, u"CUT", {0, 0, 1, 1});
      },
      [&](KitSurface*& s) {
        return pack_->CropSurfaceMaskMirrored(s, nullptr, u"CUT", {0, 0, 1, 1});
      },
  };
  for (std::size_t i = 0; i < loads.size(); ++i) {
    KitSurface* surface = &sentinel;
    EXPECT_EQ(loads[i](surface), 1) << "load " << i;
    EXPECT_EQ(surface, &sentinel) << "load " << i;
  }
  std::array<KitSurface*, 2> pair{&sentinel, &sentinel};
  EXPECT_EQ(pack_->LoadImagePairMirrored(pair, u""), 1);
  // A refusal adds no entry, so the same name can still be loaded later.
  EXPECT_EQ(pack_->Count(), 0);
}

TEST_F(GraphicsPackTest, NameFromMemoryKeepsFirstPictureUntilRemoved) {
  const std::vector<uint8_t> red = image_codec::EncodePng(MakeImage(2, 2, {248, 0, 0, 255}));
  const std::vector<uint8_t> blue = image_codec::EncodePng(MakeImage(2, 2, {0, 0, 248, 255}));
  KitSurface* first = nullptr;
  ASSERT_EQ(pack_->LoadImageFromMemory(first, red, u"TEAM FLAG"), 0);
  KitSurface* second = nullptr;
  // The name alone is the key; the blue bytes are not looked at while the red picture is cached
  // under it.
  EXPECT_EQ(pack_->LoadImageFromMemory(second, blue, u"TEAM FLAG"), 0);
  EXPECT_EQ(second, first);
  EXPECT_EQ(At(*second, 0, 0), kRed);

  // Ends the life of the surface behind first and second, which are not used after this. The name
  // is then free, and the next load decodes the blue bytes.
  pack_->RemoveByName(u"TEAM FLAG");
  KitSurface* third = nullptr;
  ASSERT_EQ(pack_->LoadImageFromMemory(third, blue, u"TEAM FLAG"), 0);
  EXPECT_EQ(At(*third, 0, 0), kBlue);
  EXPECT_EQ(pack_->Count(), 1);
}

TEST_F(GraphicsPackTest, RemoveByNameTakesEveryFormAndKeepsTheOthersValid) {
  const std::vector<uint8_t> png = image_codec::EncodePng(MakeImage(2, 2, {248, 0, 0, 255}));
  const std::array<uint16_t, 4> colours = {0x1111, 0x2222, 0x4444, 0x8888};
  std::vector<std::unique_ptr<KitSurface>> sources;
  for (uint16_t colour : colours) sources.push_back(Solid(2, 2, colour));
  const KitRect cell{0, 0, 1, 1};

  // The kept entries stand between those to be removed, so the removal has to move some of them.
  // Each has a colour of its own, which shows up a swapped entry.
  std::array<KitSurface*, 4> kept{};
  KitSurface* removed = nullptr;
  ASSERT_EQ(pack_->CropSurface(kept[0], sources[0].get(), u"A", cell), 0);
  ASSERT_EQ(pack_->LoadImageFromMemory(removed, png, u"X"), 0);
  ASSERT_EQ(pack_->CropSurface(kept[1], sources[1].get(), u"B", cell), 0);
  ASSERT_EQ(pack_->LoadImageMaskFromMemory(removed, png, u"X"), 0);
  ASSERT_EQ(pack_->CropSurface(kept[2], sources[2].get(), u"C", cell), 0);
  ASSERT_EQ(pack_->CropSurface(kept[3], sources[3].get(), u"D", cell), 0);
  // The last entry fills the first hole and is itself removed there; then D
  // and C fill the holes.
  ASSERT_EQ(pack_->CropSurface(removed, sources[0].get(), u"X", cell), 0);
  ASSERT_EQ(pack_->Count(), 7);

  pack_->RemoveByName(u"");
  pack_->RemoveByName(u"Y");
  EXPECT_EQ(pack_->Count(), 7);
  // The entries stand as A, X, B, X, C, D, X. The last X moves into the first hole and goes too, D
  // takes that hole and C the next, which leaves A, D, B, C. Skipping the moved entry without a
  // second look would keep one X.
  pack_->RemoveByName(u"X");
  EXPECT_EQ(pack_->Count(), 4);
  EXPECT_EQ(pack_->FindSurface(u"X", 0, 0, nullptr), nullptr);
  EXPECT_EQ(pack_->FindSurface(u"X", 1, 0, nullptr), nullptr);
  EXPECT_EQ(pack_->FindSurface(u"X", 0, 0, &cell), nullptr);

  const std::array<std::u16string, 4> names = {u"A", u"B", u"C", u"D"};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // Moving an entry must not move its surface: callers hold plain pointers, so each has to be
    // the same as before and still draw its own colour.
    EXPECT_EQ(pack_->FindSurface(names[i], 0, 0, &cell), kept[i]);
    EXPECT_EQ(Draws(kept[i]), colours[i]);
  }
}

TEST_F(GraphicsPackTest, FullCacheHandsOutAnEmptySurface) {
  const auto source = Solid(1, 1, kRed);
  const KitRect whole{0, 0, 1, 1};
  std::vector<KitSurface*> cached;
  for (int32_t i = 0; i < GraphicsPack::kCapacity; ++i) {
    KitSurface* surface = nullptr;
    ASSERT_EQ(pack_->CropSurface(surface, source.get(),
                                 u"CELL " + platform::Utf8ToUtf16(std::to_string(i)), whole),
              0);
    cached.push_back(surface);
  }
  ASSERT_EQ(pack_->Count(), GraphicsPack::kCapacity);

  KitSurface* extra = nullptr;
  // A full cache gives 1 and a surface without pixels. That surface is not counted as an entry,
  // and nothing cached is pushed out to make room.
  EXPECT_EQ(pack_->CropSurface(extra, source.get(), u"ONE MORE", whole), 1);
  ASSERT_NE(extra, nullptr);
  EXPECT_FALSE(extra->HasPixels());
  EXPECT_EQ(Draws(extra), kBackground);
  EXPECT_EQ(pack_->Count(), GraphicsPack::kCapacity);

  KitSurface* old = nullptr;
  // The lookup comes before the check for room, so names already cached still work when the cache
  // is full. CELL 1023 is the last of the 1024 entries.
  EXPECT_EQ(pack_->CropSurface(old, source.get(), u"CELL 1023", whole), 0);
  EXPECT_EQ(old, cached.back());

  pack_->RemoveByName(u"CELL 7");
  // One removal frees one place. The earlier refusal must not have been remembered under ONE MORE,
  // or this call would return the empty surface again.
  EXPECT_EQ(pack_->CropSurface(extra, source.get(), u"ONE MORE", whole), 0);
  EXPECT_EQ(Draws(extra), kRed);
}

TEST_F(GraphicsPackTest, TileSurfaceCoversTheDestinationWithCutEdges) {
  struct Case {
    int32_t destinationWidth, destinationHeight, sourceWidth, sourceHeight;
  };
  const std::vector<Case> cases = {
      {200, 100, 100, 100},  // even: the column past the edge is 0 wide
      {614, 384, 100, 100},  // last column 14 wide, last row 84 high
      {614, 384, 307, 384},  // third column and second row 0 wide or high
      {5, 3, 2, 2},
  };
  // For 614 x 384 from 100 x 100, six full columns leave 614 - 600 = 14 and three full rows leave
  // 384 - 300 = 84. From 307 x 384 two columns fit exactly, so nothing is left over.
  for (const Case& c : cases) {
    auto source = Solid(c.sourceWidth, c.sourceHeight, 0);
    for (int32_t y = 0; y < c.sourceHeight; ++y) {
      for (int32_t x = 0; x < c.sourceWidth; ++x) {
        // Neighbours differ by 31 across and 1021 down, modulo 65536, so a tile that is shifted by
        // a pixel does not match.
        source->Row(y)[x] = static_cast<uint16_t>(x * 31 + y * 1021 + 1);
      }
    }
    auto destination = Solid(c.destinationWidth, c.destinationHeight, 0);
    ASSERT_EQ(GraphicsPack::TileSurface(destination.get(), source.get()), 0);
    int32_t wrong = 0;
    for (int32_t y = 0; y < c.destinationHeight; ++y) {
      for (int32_t x = 0; x < c.destinationWidth; ++x) {
        // The pattern starts at the destination's top left corner: in the 5 x 3 case pixel (4, 2)
        // comes from source pixel (0, 0).
        wrong += destination->Row(y)[x] != source->Row(y % c.sourceHeight)[x % c.sourceWidth];
      }
    }
    EXPECT_EQ(wrong, 0) << c.destinationWidth << "x" << c.destinationHeight << " from "
                        << c.sourceWidth << "x" << c.sourceHeight;
  }
}

TEST_F(GraphicsPackTest, TileSurfaceRefusesAnEmptyOrMissingSource) {
  auto destination = Solid(8, 8, kBackground);
  // Made without Create, so it has no pixels and no size to step by.
  const KitSurface neverLoaded(&device_);
  EXPECT_EQ(GraphicsPack::TileSurface(destination.get(), &neverLoaded), 1);
  EXPECT_EQ(GraphicsPack::TileSurface(destination.get(), nullptr), 1);
  EXPECT_EQ(GraphicsPack::TileSurface(nullptr, destination.get()), 1);
  for (uint16_t pixel : destination->Pixels()) ASSERT_EQ(pixel, kBackground);
}

TEST_F(GraphicsPackTest, FormsCopyTheirPixels) {
  // 4 x 2, each pixel its own colour and alpha.
  const auto colourAt = [](int32_t x, int32_t y) {
    // The alpha runs from 10 to 60 * 3 + 20 + 10 = 210 and is different for each of the eight
    // pixels, so it fits a byte and gives away a wrong column or row.
    return Rgba{static_cast<uint8_t>(x * 64), static_cast<uint8_t>(y * 128), 8,
                static_cast<uint8_t>(60 * x + 20 * y + 10)};
  };
  const auto colour565 = [&](int32_t x, int32_t y) {
    const Rgba c = colourAt(x, y);
    return Rgb565(c.r, c.g, c.b);
  };
  const auto grey565 = [&](int32_t x, int32_t y) { return GreyOf(colourAt(x, y).a); };
  image_codec::RgbaImage sheet = MakeImage(4, 2);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 4; ++x) SetPixel(sheet, x, y, colourAt(x, y));
  }
  folder_.Add("/Data/sheet.png", sheet, true);
  OpenPack();
  KitSurface* whole = nullptr;
  // The last case cuts from this surface, so it has to be loaded before the cases run.
  ASSERT_EQ(pack_->LoadImage(whole, u"/Data/sheet.png"), 0);

  // Right and bottom are exclusive: this takes columns 1 and 2. Mirrored within the cut, x = 0
  // comes from column 2 and x = 1 from column 1, hence 2 - x below, against 3 - x for the whole
  // picture.
  const KitRect middle{1, 0, 3, 2};
  struct Case {
    const char* what;
    std::function<int32_t(KitSurface*&)> load;
    int32_t width;
    bool isMask;
    std::function<uint16_t(int32_t, int32_t)> expected;
  };
  const std::vector<Case> cases = {
      {"mask", [&](KitSurface*& s) { return pack_->LoadImageMask(s, u"/Data/sheet.png"); }, 4, true,
       grey565},
      {"mirrored", [&](KitSurface*& s) { return pack_->LoadImageMirrored(s, u"/Data/sheet.png"); },
       4, false, [&](int32_t x, int32_t y) { return colour565(3 - x, y); }},
      {"mask mirrored",
       [&](KitSurface*& s) { return pack_->LoadImageMaskMirrored(s, u"/Data/sheet.png"); }, 4, true,
       [&](int32_t x, int32_t y) { return grey565(3 - x, y); }},
      {"mask rect takes the colour",
       [&](KitSurface*& s) { return pack_->LoadImageMaskRect(s, u"/Data/sheet.png", middle); }, 2,
       true, [&](int32_t x, int32_t y) { return colour565(1 + x, y); }},
      {"mask rect mirrored",
       [&](KitSurface*& s) {
         return pack_->LoadImageMaskRectMirrored(s, u"/Data/sheet.png", middle);
       },
       2, true, [&](int32_t x, int32_t y) { return colour565(2 - x, y); }},
      {"cut mask mirrored",
       [&](KitSurface*& s) { return pack_->CropSurfaceMaskMirrored(s, whole, u"CUT", middle); }, 2,
       true, [&](int32_t x, int32_t y) { return colour565(2 - x, y); }},
  };
  for (const Case& c : cases) {
    KitSurface* surface = nullptr;
    ASSERT_EQ(c.load(surface), 0) << c.what;
    ASSERT_EQ(surface->GetWidth(), c.width) << c.what;
    ASSERT_EQ(surface->GetHeight(), 2) << c.what;
    EXPECT_EQ(surface->IsAlphaMask(), c.isMask) << c.what;
    for (int32_t y = 0; y < 2; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        // A cut into a mask takes the grey level of the colour and not the picture's alpha, so
        // mask cases compare levels while colour cases compare the pixels themselves.
        const uint16_t expected = c.isMask ? AsMask(c.expected(x, y)) : c.expected(x, y);
        EXPECT_EQ(At(*surface, x, y), expected) << c.what << " at " << x << "," << y;
      }
    }
  }
}

// Loads in a row reuse one decode of a picture; each must still get the
// pixels of its own source, also when the source changes in between.
TEST_F(GraphicsPackTest, LoadsInARowEachGetTheirOwnSourcesPixels) {
  image_codec::RgbaImage sheet = MakeImage(4, 1, {248, 0, 0, 255});
  SetPixel(sheet, 3, 0, {0, 0, 248, 255});
  folder_.Add("/Data/sheet.png", sheet);
  folder_.Add("/Data/other.png", MakeImage(1, 1, {0, 0, 248, 255}));
  OpenPack();
  KitSurface* left = nullptr;
  KitSurface* other = nullptr;
  KitSurface* right = nullptr;
  ASSERT_EQ(pack_->LoadImageMaskRect(left, u"/Data/sheet.png", {0, 0, 2, 1}), 0);
  // This load comes between two cuts of the sheet, so the second cut must not take its pixels from
  // the picture decoded last.
  ASSERT_EQ(pack_->LoadImage(other, u"/Data/other.png"), 0);
  ASSERT_EQ(pack_->LoadImageMaskRect(right, u"/Data/sheet.png", {2, 0, 4, 1}), 0);
  EXPECT_EQ(At(*left, 0, 0), AsMask(kRed));
  // Column 1 of the right cut is 2 + 1 = 3 in the sheet, its only blue pixel.
  EXPECT_EQ(At(*right, 1, 0), AsMask(kBlue));
  EXPECT_EQ(At(*other, 0, 0), kBlue);

  // Another pack under the same path: a new cut reads the new picture.
  PackFolder green;
  green.Add("/Data/sheet.png", MakeImage(4, 1, {0, 252, 0, 255}));
  ASSERT_EQ(pack_->OpenArchive(green.Write()), 0);
  KitSurface* cut = nullptr;
  // The rectangle differs from the two cut before, so the cache cannot answer and the picture has
  // to be read. A decode kept from the first pack would give red here instead of green.
  ASSERT_EQ(pack_->LoadImageMaskRect(cut, u"/Data/sheet.png", {1, 0, 2, 1}), 0);
  EXPECT_EQ(At(*cut, 0, 0), AsMask(0x07E0));

  // A mask from memory after its colour comes from the bytes it is given,
  // under the same name, whether or not they are the colour's bytes.
  image_codec::RgbaImage half = MakeImage(1, 1, {248, 0, 0, 128});
  const std::vector<uint8_t> soft = image_codec::EncodePng(half);
  const std::vector<uint8_t> solid = image_codec::EncodePng(MakeImage(1, 1, {248, 0, 0, 255}));
  KitSurface* colour = nullptr;
  KitSurface* mask = nullptr;
  ASSERT_EQ(pack_->LoadImageFromMemory(colour, soft, u"PICTURE"), 0);
  // The colour had alpha 128, but these bytes are opaque, so a mask kept from the colour's decode
  // would be wrong here.
  ASSERT_EQ(pack_->LoadImageMaskFromMemory(mask, solid, u"PICTURE"), 0);
  EXPECT_EQ(At(*mask, 0, 0), 0xFFFF);
  ASSERT_EQ(pack_->LoadImageFromMemory(colour, soft, u"FLAG"), 0);
  ASSERT_EQ(pack_->LoadImageMaskFromMemory(mask, soft, u"FLAG"), 0);
  EXPECT_EQ(At(*mask, 0, 0), GreyOf(128));
  EXPECT_TRUE(mask->IsAlphaMask());
  EXPECT_EQ(At(*colour, 0, 0), kRed);
  // Also when the caller rewrites its buffer in place between the two loads.
  ASSERT_EQ(soft.size(), solid.size());
  std::vector<uint8_t> reused = soft;
  ASSERT_EQ(pack_->LoadImageFromMemory(colour, reused, u"REUSED"), 0);
  reused = solid;
  ASSERT_EQ(pack_->LoadImageMaskFromMemory(mask, reused, u"REUSED"), 0);
  EXPECT_EQ(At(*mask, 0, 0), 0xFFFF);

  // A colour loaded without its mask is the same entry; a mask asked for
  // later is decoded on its own.
  KitSurface* alone = nullptr;
  ASSERT_EQ(pack_->LoadImageFromMemoryWithoutMask(alone, soft, u"SHEET"), 0);
  EXPECT_EQ(At(*alone, 0, 0), kRed);
  EXPECT_FALSE(alone->IsAlphaMask());
  KitSurface* again = nullptr;
  // The entry made without a mask answers an ordinary colour load as well, so the new bytes are
  // not decoded.
  ASSERT_EQ(pack_->LoadImageFromMemory(again, solid, u"SHEET"), 0);
  EXPECT_EQ(again, alone);
  ASSERT_EQ(pack_->LoadImageMaskFromMemory(mask, soft, u"SHEET"), 0);
  EXPECT_EQ(At(*mask, 0, 0), GreyOf(128));
  EXPECT_EQ(pack_->FindSurface(u"SHEET", 0, 0, nullptr), alone);
}

// Two content files with the same mask keep one copy of it; removing one
// file's pictures leaves the other's drawing.
TEST_F(GraphicsPackTest, EqualPicturesFromMemoryShareOneCopy) {
  // Alpha is 200 in both pictures while the colours differ, so the masks are equal pixel for pixel
  // and the colours are not.
  const std::vector<uint8_t> red = image_codec::EncodePng(MakeImage(2, 2, {248, 0, 0, 200}));
  const std::vector<uint8_t> blue = image_codec::EncodePng(MakeImage(2, 2, {0, 0, 248, 200}));
  std::array<KitSurface*, 4> loaded{};
  ASSERT_EQ(pack_->LoadImageFromMemory(loaded[0], red, u"RED"), 0);
  ASSERT_EQ(pack_->LoadImageMaskFromMemory(loaded[1], red, u"RED"), 0);
  ASSERT_EQ(pack_->LoadImageFromMemory(loaded[2], blue, u"BLUE"), 0);
  ASSERT_EQ(pack_->LoadImageMaskFromMemory(loaded[3], blue, u"BLUE"), 0);
  EXPECT_TRUE(loaded[3]->SharesPixels());
  EXPECT_FALSE(loaded[2]->SharesPixels());
  // Equal addresses prove that there is one buffer. Access through const asks only to read it, as
  // writing is not wanted here.
  EXPECT_EQ(std::as_const(*loaded[1]).Pixels().data(), std::as_const(*loaded[3]).Pixels().data());
  pack_->RemoveByName(u"RED");
  // Sharing joins pixels and not entries: four were cached, and the two named RED are gone. BLUE's
  // mask must still hold its pixels although RED's was loaded first.
  EXPECT_EQ(pack_->Count(), 2);
  EXPECT_EQ(At(*loaded[3], 1, 1), GreyOf(200));
  EXPECT_EQ(At(*loaded[2], 1, 1), kBlue);
}

TEST_F(GraphicsPackTest, ClearEmptiesTheCacheAndLoadsDecodeAgain) {
  folder_.Add("/Data/ball.png", MakeImage(2, 2, {248, 0, 0, 255}));
  OpenPack();
  KitSurface* ball = nullptr;
  ASSERT_EQ(pack_->LoadImage(ball, u"/Data/ball.png"), 0);
  // Drops the cached surfaces, so ball is not used again until the next load has set it.
  pack_->Clear();
  EXPECT_EQ(pack_->Count(), 0);
  EXPECT_EQ(pack_->FindSurface(u"/Data/ball.png", 0, 0, nullptr), nullptr);

  // The pack stays open across a clear; a new pack shows the load reads it.
  ASSERT_EQ(pack_->LoadImage(ball, u"/Data/ball.png"), 0);
  EXPECT_EQ(At(*ball, 0, 0), kRed);
  PackFolder other;
  other.Add("/Data/ball.png", MakeImage(2, 2, {0, 0, 248, 255}));
  ASSERT_EQ(pack_->OpenArchive(other.Write()), 0);
  // Without this the path would still give the red surface cached from the first pack, because
  // opening another pack does not change the key.
  pack_->Clear();
  ASSERT_EQ(pack_->LoadImage(ball, u"/Data/ball.png"), 0);
  EXPECT_EQ(At(*ball, 0, 0), kBlue);

  // Release goes further than Clear: besides emptying the cache it closes the archive.
  EXPECT_EQ(pack_->Release(), 0);
  EXPECT_EQ(pack_->Count(), 0);
  EXPECT_FALSE(pack_->GetArchive().IsOpen());
}

}  // namespace
