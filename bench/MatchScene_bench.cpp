// One full frame of the match scene on the default pictures (background,
// ball, six rod bars of 384 one-row masked blits with their handles, ten
// figures with their shadows, the goals), beside SDL2 composing the same
// sprites as per-pixel-alpha ARGB surfaces onto an RGB565 screen.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gfx/GraphicsPack.h"
#include "kit/KitSurface.h"
#include "match/MatchScene.h"
#include "platform/Text.h"
#include "tools/PictureGenerator.h"

namespace {

constexpr int32_t kOriginX = 14;
constexpr int32_t kOriginY = 90;
constexpr int32_t kRodSet = 170;
constexpr int32_t kBallX = 300;
constexpr int32_t kBallY = 160;

// A picture whose pixels change from one to the next, as real ones do.
void FillBusy(KitSurface& surface, uint32_t seed) {
  uint32_t state = seed;
  for (uint16_t& pixel : surface.Pixels()) {
    state = state * 1664525u + 1013904223u;
    pixel = static_cast<uint16_t>(state >> 16);
  }
}

// The default pack in a temporary file, a scene that loaded its fixed images
// from it, the sprites of both teams and a pre-drawn background.
struct SceneSetup {
  SceneSetup() {
    std::vector<tools::Picture> pictures;
    tools::GeneratePictures(pictures);
    const std::vector<uint8_t> bytes = tools::PackPictures(pictures);
    file = std::filesystem::temp_directory_path() /
           ("rb_bench_scene_" + std::to_string(::getpid()) + ".dat");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    pack.Init(&device);
    ok = pack.OpenArchive(platform::Utf8ToUtf16(file.string())) == kKitOk;
    scene.LoadGoalImages();
    scene.LoadFigureShadows();
    scene.LoadRodHandleImages();
    scene.LoadBallImage();
    scene.LoadLineShadowImage();
    scene.LoadScoreboardImage();
    scene.LoadStadiumImages();
    scene.LoadMatchFonts();

    sheet.Create(0, 392, 544);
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
      rodMask.Row(0)[x] = Rgb565(level, level, level);
    }
    scene.SetRodBarImages(&rodBar, &rodMask);
    scene.ResetTeamSprites();
    background.Create(0, 640, 480);
    scene.DrawTable(&background, kOriginX, kOriginY);
    scene.DrawLineShadows(&background, kOriginX, kOriginY);
    scene.DrawStadium(&background, 0, 0);
    screen.Create(0, 640, 480);
  }
  ~SceneSetup() {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }

  std::filesystem::path file;
  bool ok = false;
  KitDevice device;
  GraphicsPack pack;
  MatchScene scene{&device, &pack};
  KitSurface sheet{&device};
  KitSurface playfield{&device};
  KitSurface rodBar{&device};
  KitSurface rodMask{&device};
  KitSurface background{&device};
  KitSurface screen{&device};
};

SceneSetup& Setup() {
  static SceneSetup setup;
  return setup;
}

void DrawKitFrame(SceneSetup& s) {
  s.screen.Blit(0, 0, &s.background, nullptr, blit_flag::kNone);
  s.scene.DrawBall(&s.screen, kOriginX, kOriginY, kBallX, kBallY);
  s.scene.DrawRodBars(&s.screen, kOriginX, kOriginY);
  s.scene.DrawRightTeam(&s.screen, kOriginX, kOriginY, kRodSet);
  s.scene.DrawLeftTeam(&s.screen, kOriginX, kOriginY, kRodSet, kRodSet - 86, kRodSet - 63);
  s.scene.DrawGoals(&s.screen, 0, 0);
}

void BM_MatchSceneFrame_Kit(benchmark::State& state) {
  SceneSetup& s = Setup();
  if (!s.ok) {
    state.SkipWithError("the default pack does not open");
    return;
  }
  for (auto _ : state) {
    DrawKitFrame(s);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchSceneFrame_Kit);

struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// A colour surface as RGB565 SDL pixels.
SdlSurface SdlRgb565(const KitSurface& surface) {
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
SdlSurface SdlArgb(const KitSurface* colour, const KitSurface* mask, int32_t width = 0,
                   int32_t height = 0) {
  width = width > 0 ? width : mask->GetWidth();
  height = height > 0 ? height : mask->GetHeight();
  SdlSurface sprite(SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, SDL_PIXELFORMAT_ARGB8888));
  for (int32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sprite->pixels) + y * sprite->pitch);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t rgb = ColorRefFromRgb565(colour->Row(y)[x]);
      const auto alpha = static_cast<uint8_t>(((mask->Row(y)[x] >> 11) << 3));
      row[x] = SDL_MapRGBA(sprite->format, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, alpha);
    }
  }
  SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
  return sprite;
}

struct SdlSprite {
  SdlSurface surface;
  std::vector<SDL_Rect> places;
};

void BM_MatchSceneFrame_Sdl(benchmark::State& state) {
  SceneSetup& s = Setup();
  if (!s.ok) {
    state.SkipWithError("the default pack does not open");
    return;
  }
  const auto cached = [&](const char16_t* name, int32_t mask, int32_t mirrored = 0) {
    return s.pack.FindSurface(name, mask, mirrored, nullptr);
  };
  SdlSurface background = SdlRgb565(s.background);
  SdlSurface screen = SdlRgb565(s.screen);
  std::vector<SdlSprite> sprites;
  const auto add = [&](SdlSurface surface, std::vector<SDL_Rect> places) {
    sprites.push_back({std::move(surface), std::move(places)});
  };
  add(SdlArgb(cached(u"/Data/ball.png", 0), cached(u"/Data/ball.png", 1)),
      {{kOriginX + kBallX, kOriginY + kBallY, 0, 0}});
  // The rod bars, then their handles.
  std::vector<SDL_Rect> barRows;
  std::vector<SDL_Rect> topHandles;
  std::vector<SDL_Rect> bottomHandles;
  for (const int32_t barX : {38, 242, 446, 548, 344, 140}) {
    for (int32_t i = 0; i < 384; ++i) barRows.push_back({kOriginX + barX - 15, kOriginY + i, 0, 0});
    topHandles.push_back({kOriginX + barX, kOriginY, 0, 0});
    bottomHandles.push_back({kOriginX + barX, kOriginY + 377, 0, 0});
  }
  add(SdlArgb(&s.rodBar, &s.rodMask), barRows);
  add(SdlArgb(cached(u"/Data/uchyt_tycky_top.png", 0), cached(u"/Data/uchyt_tycky_top.png", 1)),
      topHandles);
  add(SdlArgb(cached(u"/Data/uchyt_tycky_bottom.png", 0),
              cached(u"/Data/uchyt_tycky_bottom.png", 1)),
      bottomHandles);
  // Each side: five shadows and five figures at the scene's places.
  const int32_t top = kOriginY + 7;
  const std::array<int32_t, 5> figureY{kRodSet, kRodSet - 86, kRodSet + 86, kRodSet - 63,
                                       kRodSet + 63};
  for (const bool left : {false, true}) {
    const std::array<int32_t, 3> rodX = left ? std::array{1, 205, 409} : std::array{510, 306, 102};
    const ScenePair& shadow = (left ? s.scene.LeftShadows() : s.scene.RightShadows())[8];
    const ScenePair& figure = (left ? s.scene.LeftSideSprites() : s.scene.RightSideSprites()).poses[8];
    std::vector<SDL_Rect> shadows;
    std::vector<SDL_Rect> figures;
    for (int32_t i = 0; i < 5; ++i) {
      const int32_t x = kOriginX + rodX[(i + 1) / 2];
      shadows.push_back({x - 12, top + figureY[i] - 7, 0, 0});
      figures.push_back({x, top + figureY[i], 0, 0});
    }
    // Shadow and figure alternate in the scene; here each set goes in one
    // run, which only favours SDL.
    add(SdlArgb(shadow[0], shadow[1], 111, 51), shadows);
    add(SdlArgb(figure[0], figure[1]), figures);
  }
  add(SdlArgb(cached(u"/Data/branka_shadow.png", 0, 1), cached(u"/Data/branka_shadow.png", 1, 1)),
      {{0, 201, 0, 0}});
  add(SdlArgb(cached(u"/Data/branka.png", 0, 1), cached(u"/Data/branka.png", 1, 1)),
      {{0, 206, 0, 0}});
  add(SdlArgb(cached(u"/Data/branka_shadow.png", 0), cached(u"/Data/branka_shadow.png", 1)),
      {{616, 201, 0, 0}});
  add(SdlArgb(cached(u"/Data/branka.png", 0), cached(u"/Data/branka.png", 1)), {{616, 206, 0, 0}});

  for (auto _ : state) {
    SDL_BlitSurface(background.get(), nullptr, screen.get(), nullptr);
    for (const SdlSprite& sprite : sprites) {
      for (SDL_Rect at : sprite.places) SDL_BlitSurface(sprite.surface.get(), nullptr, screen.get(), &at);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchSceneFrame_Sdl);

}  // namespace
