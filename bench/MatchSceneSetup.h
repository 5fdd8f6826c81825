#pragma once
// What the match frame benchmarks share: the default pictures in a temporary
// pack, a scene loaded from it with two teams' sprites, the table and its rod
// bars, the pre-drawn background and a screen; and the SDL2 copies of those
// pictures that the SDL side of each comparison blits.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gfx/GraphicsPack.h"
#include "kit/AppConfig.h"
#include "kit/KitSurface.h"
#include "match/MatchRules.h"
#include "match/MatchScene.h"
#include "platform/Text.h"
#include "tools/PictureGenerator.h"

namespace match_bench {

// A picture whose pixels change from one to the next, as real ones do.
inline void FillBusy(KitSurface& surface, uint32_t seed) {
  uint32_t state = seed;
  for (uint16_t& pixel : surface.Pixels()) {
    state = state * 1664525u + 1013904223u;
    pixel = static_cast<uint16_t>(state >> 16);
  }
}

// The default pack written to a temporary file (its name taken from tag, so
// that two setups of one run keep apart) and opened, with the team sheet,
// table pictures, background and screen that a scene is loaded with.
struct ScenePictures {
  explicit ScenePictures(const std::string& tag) {
    std::vector<tools::Picture> pictures;
    tools::GeneratePictures(pictures);
    const std::vector<uint8_t> bytes = tools::PackPictures(pictures);
    file = std::filesystem::temp_directory_path() /
           ("rb_bench_" + tag + "_" + std::to_string(::getpid()) + ".dat");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    pack.Init(&device);
    ok = pack.OpenArchive(platform::Utf8ToUtf16(file.string())) == kKitOk;
  }
  ~ScenePictures() {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }

  // The scene's fixed images from the pack; plain noise stands in for both
  // teams' sheets and the table's pictures; then the background drawn.
  void LoadInto(MatchScene& scene) {
    scene.LoadGoalImages();
    scene.LoadFigureShadows();
    scene.LoadRodHandleImages();
    scene.LoadBallImage();
    scene.LoadLineShadowImage();
    scene.LoadScoreboardImage();
    scene.LoadStadiumImages();
    scene.LoadMatchFonts();

    sheet.Create(0, 4 * kFigureCellWidth, kPoseCount * kFigureCellHeight);
    FillBusy(sheet, 1);
    scene.LoadLeftPlayerSprites(&sheet, nullptr);
    scene.LoadRightPlayerSprites(&sheet, nullptr);
    playfield.Create(0, 128, 128);
    FillBusy(playfield, 2);
    scene.BuildTableSurface(&playfield);
    rodBar.Create(0, 54, 1);
    FillBusy(rodBar, 3);
    rodMask.Create(surface_option::kAlphaMask, 54, 1);
    // As the default tables' bars: a rod nine pixels wide, clear around it.
    for (int32_t x = 0; x < 54; ++x) {
      const auto level = static_cast<uint8_t>(x >= 22 && x < 31 ? 255 : 0);
      rodMask.SetPixelAt(x, 0, Rgb565(level, level, level));
    }
    scene.SetRodBarImages(&rodBar, &rodMask);
    scene.ResetTeamSprites();
    background.Create(0, kScreenWidth, kScreenHeight);
    scene.DrawTable(&background, kTableOriginX, kTableOriginY);
    scene.DrawLineShadows(&background, kTableOriginX, kTableOriginY);
    scene.DrawStadium(&background, 0, 0);
    screen.Create(0, kScreenWidth, kScreenHeight);
  }

  std::filesystem::path file;
  bool ok = false;
  KitDevice device;
  GraphicsPack pack;
  KitSurface sheet{&device};
  KitSurface playfield{&device};
  KitSurface rodBar{&device};
  KitSurface rodMask{&device};
  KitSurface background{&device};
  KitSurface screen{&device};
};

struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// A colour surface as RGB565 SDL pixels.
inline SdlSurface SdlRgb565(const KitSurface& surface) {
  SdlSurface copy(SDL_CreateRGBSurfaceWithFormat(0, surface.GetWidth(), surface.GetHeight(), 0,
                                                 SDL_PIXELFORMAT_RGB565));
  for (int32_t y = 0; y < surface.GetHeight(); ++y) {
    auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch);
    std::copy_n(surface.Row(y), surface.GetWidth(), row);
  }
  return copy;
}

// A colour and mask pair as one blended ARGB8888 surface, alpha from the
// mask's grey level; width and height cut it as the scene's rectangle does.
inline SdlSurface SdlArgb(const KitSurface* colour, const KitSurface* mask, int32_t width = 0,
                          int32_t height = 0) {
  width = width > 0 ? width : mask->GetWidth();
  height = height > 0 ? height : mask->GetHeight();
  SdlSurface sprite(SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, SDL_PIXELFORMAT_ARGB8888));
  for (int32_t y = 0; y < height; ++y) {
    auto* row =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sprite->pixels) + y * sprite->pitch);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t rgb = ColorRefFromRgb565(colour->Row(y)[x]);
      // A byte mask's grey holds the level in its top five bits, as a
      // colour surface's red field does.
      const uint32_t level =
          mask->IsAlphaMask() ? mask->GreyRow(y)[x] >> 3u : mask->Row(y)[x] >> 11u;
      const auto alpha = static_cast<uint8_t>(level << 3);
      row[x] = SDL_MapRGBA(sprite->format, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF,
                           alpha);
    }
  }
  SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
  return sprite;
}

inline SdlSurface SdlArgb(const ScenePair& pair, int32_t width = 0, int32_t height = 0) {
  return SdlArgb(pair[0], pair[1], width, height);
}

}  // namespace match_bench
