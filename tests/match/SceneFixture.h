#pragma once
// A match scene over a small pack of every fixed picture it names, each
// picture patterned so that every pixel tells where it came from, and team
// sheets made in memory in the same way.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/GraphicsPack.h"
#include "kit/ImageCodec.h"
#include "kit/KitDevice.h"
#include "kit/KitSurface.h"
#include "match/MatchScene.h"
#include "tests/gfx/PackFolder.h"
#include "tools/FontSheets.h"

namespace scene_test {

// An RGB565 value that differs between neighbouring pixels and between the
// pictures (salt), and is never black, so a drawn pixel is told from the
// background.
inline uint16_t Pattern(int32_t x, int32_t y, int32_t salt) {
  const uint32_t v = static_cast<uint32_t>(x * 37 + y * 1009 + salt * 7919) * 2654435761u;
  return static_cast<uint16_t>((v >> 16) | 0x0821);
}

// The RGB565 pattern as an image whose colours decode back to it exactly.
inline image_codec::RgbaImage PatternImage(int32_t width, int32_t height, int32_t salt,
                                           uint8_t alpha = 255) {
  image_codec::RgbaImage image{width, height, {}};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint16_t p = Pattern(x, y, salt);
      image.rgba.insert(image.rgba.end(),
                        {static_cast<uint8_t>((p >> 11) << 3), static_cast<uint8_t>(((p >> 5) & 0x3F) << 2),
                         static_cast<uint8_t>((p & 0x1F) << 3), alpha});
    }
  }
  return image;
}

// A surface made in memory and filled with the pattern, or with one value.
inline void FillPattern(KitSurface& surface, int32_t width, int32_t height, int32_t salt,
                        uint32_t options = 0) {
  ASSERT_EQ(surface.Create(options, width, height), kKitOk);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) surface.SetPixelAt(x, y, Pattern(x, y, salt));
  }
}
inline void FillSolid(KitSurface& surface, int32_t width, int32_t height, uint16_t value,
                      uint32_t options = 0) {
  ASSERT_EQ(surface.Create(options, width, height), kKitOk);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) surface.SetPixelAt(x, y, value);
  }
}

inline constexpr uint16_t kWhite = 0xFFFF;

// Salts of the pack's pictures.
enum Salt : int32_t {
  kBall = 1,
  kGoal,
  kGoalShadow,
  kHandleTop,
  kHandleBottom,
  kLines,
  kScoreboard,
  kStadiumLeft,
  kStadiumRight,
  kStadiumBottom,
  kShadowColour,
  kShadowMasks,
  kFigureMasks,
  kFigureSheet,
  kAlphaSheet,
  kPlayfield,
  kRodBar,
};

class SceneFixture : public ::testing::Test {
 protected:
  // binaryMasks: every mask of the pack is white, so a masked blit copies its
  // source and the drawing tests see plain pixels.
  explicit SceneFixture(bool binaryMasks = false) {
    pack_.Init(&device_);
    EXPECT_EQ(pack_.OpenArchive(PackPath(binaryMasks)), kKitOk);
    FillPattern(sheet_, 392, 544, kFigureSheet);
    if (binaryMasks) {
      FillSolid(alphaSheet_, 98, 544, kWhite);
    } else {
      FillPattern(alphaSheet_, 98, 544, kAlphaSheet);
    }
  }

  // The pack of the fixed pictures, written once for the program in each of
  // its two forms: encoding the patterned pictures takes a while.
  static std::u16string PackPath(bool binaryMasks) {
    static std::array<std::unique_ptr<PackFolder>, 2> folders;
    static std::array<std::u16string, 2> paths;
    const std::size_t form = binaryMasks ? 1 : 0;
    if (folders[form]) return paths[form];
    folders[form] = std::make_unique<PackFolder>();
    PackFolder& folder = *folders[form];
    const auto mask = [&](int32_t width, int32_t height, int32_t salt) {
      return binaryMasks ? MakeImage(width, height, {255, 255, 255, 255})
                         : PatternImage(width, height, salt);
    };
    folder.Add("/Data/ball.png", PatternImage(50, 49, kBall));
    folder.Add("/Data/branka.png", PatternImage(24, 152, kGoal));
    folder.Add("/Data/branka_shadow.png", PatternImage(24, 162, kGoalShadow));
    folder.Add("/Data/uchyt_tycky_top.png", PatternImage(23, 10, kHandleTop));
    folder.Add("/Data/uchyt_tycky_bottom.png", PatternImage(23, 13, kHandleBottom));
    folder.Add("/Data/lines_shadow.png", PatternImage(614, 384, kLines, 0));
    folder.Add("/Data/scoreboard_top.png", PatternImage(640, 90, kScoreboard));
    folder.Add("/Data/stadion_leftside.png", PatternImage(14, 390, kStadiumLeft));
    folder.Add("/Data/stadion_rightside.png", PatternImage(14, 390, kStadiumRight));
    folder.Add("/Data/stadion_bottom.png", PatternImage(614, 6, kStadiumBottom));
    folder.Add("/Data/players_shadow_bl.png", PatternImage(111, 51, kShadowColour));
    folder.Add("/Data/players_shadow.png", mask(222, 867, kShadowMasks));
    folder.Add("/Data/PL_ALPHA.png", mask(98, 544, kFigureMasks));
    for (int number = 1; number <= 3; ++number) {
      folder.Add("/Data/font_" + std::to_string(number) + ".png", FontSheet(number));
    }
    paths[form] = folder.Write();
    return paths[form];
  }

  // Drawn once for the whole program: the glyphs take a while to render.
  static const image_codec::RgbaImage& FontSheet(int number) {
    static const std::array<image_codec::RgbaImage, 3> sheets = [] {
      std::array<image_codec::RgbaImage, 3> drawn;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(tools::DrawKitFontSheet(i + 1, drawn[i]), 0);
      return drawn;
    }();
    return sheets[number - 1];
  }

  // What the match start's loading step does with the fixed images.
  void LoadFixedImages(bool fontsLoad = true) {
    scene_.LoadGoalImages();
    scene_.LoadFigureShadows();
    scene_.LoadRodHandleImages();
    scene_.LoadBallImage();
    scene_.LoadLineShadowImage();
    scene_.LoadScoreboardImage();
    scene_.LoadStadiumImages();
    EXPECT_EQ(scene_.LoadMatchFonts() == 0, fontsLoad);
  }

  const KitSurface* Cached(std::u16string_view name, int32_t mask = 0, int32_t mirrored = 0,
                           const KitRect* rect = nullptr) const {
    return pack_.FindSurface(name, mask, mirrored, rect);
  }

  KitDevice device_;
  GraphicsPack pack_;
  MatchScene scene_{&device_, &pack_};
  KitSurface sheet_{&device_};
  KitSurface alphaSheet_{&device_};
};

}  // namespace scene_test
