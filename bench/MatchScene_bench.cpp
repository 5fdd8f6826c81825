// One full frame of the match scene on the default pictures (background,
// ball, six rod bars of 384 one-row masked blits with their handles, ten
// figures with their shadows, the goals), beside SDL2 composing the same
// sprites as per-pixel-alpha ARGB surfaces onto an RGB565 screen.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "bench/MatchSceneSetup.h"
#include "match/MatchRules.h"

namespace {

using match_bench::SdlArgb;
using match_bench::SdlRgb565;
using match_bench::SdlSurface;

// These are whole pixels relative to the table's origin, not the hundredths of a pixel in which
// the match state holds the ball. Both benchmarks place their sprites from the same three values,
// so they compose the same layout.
constexpr int32_t kRodSet = 170;
constexpr int32_t kBallX = 300;
constexpr int32_t kBallY = 160;

// The shared pictures and a scene loaded from them.
struct SceneSetup : match_bench::ScenePictures {
  // The base class has opened the pack and the scene member has been built on it before this body
  // runs, so LoadInto has a complete scene to fill.
  SceneSetup() : ScenePictures("scene") { LoadInto(scene); }

  MatchScene scene{&device, &pack};
};

// The static is built on the first call, outside the timed loops, and both benchmarks then share
// it.
SceneSetup& Setup() {
  static SceneSetup setup;
  return setup;
}

// Paint order matters: the background copy wipes the previous frame, so every iteration blends
// onto the same pixels, and the goals go last, over the figures.
void DrawKitFrame(SceneSetup& s) {
  s.screen.Blit(0, 0, &s.background, nullptr, blit_flag::kNone);
  s.scene.DrawBall(&s.screen, kTableOriginX, kTableOriginY, kBallX, kBallY);
  s.scene.DrawRodBars(&s.screen, kTableOriginX, kTableOriginY);
  s.scene.DrawRightTeam(&s.screen, kTableOriginX, kTableOriginY, kRodSet);
  // The left team takes a position for each of its three rods, the right team a single one. These
  // arguments line the two sides up, as the one figureY list in the SDL benchmark expects.
  s.scene.DrawLeftTeam(&s.screen, kTableOriginX, kTableOriginY, kRodSet, kRodSet - kDefenceHalfSpacing,
                       kRodSet - kAttackHalfSpacing);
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
  // One item is one frame, so the reported items per second is the frame rate.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchSceneFrame_Kit);

// One surface and every spot it is drawn at. Only x and y of a place count, as SDL ignores the
// size of a destination rectangle.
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
  // Mask 0 fetches the colour picture and 1 its alpha mask, the two halves that SdlArgb merges
  // into one surface.
  const auto cached = [&](const char16_t* name, int32_t mask, int32_t mirrored = 0) {
    return s.pack.FindSurface(name, mask, mirrored, nullptr);
  };
  SdlSurface background = SdlRgb565(s.background);
  SdlSurface screen = SdlRgb565(s.screen);
  std::vector<SdlSprite> sprites;
  // The order of these calls is the paint order, since the timed loop walks the list from front to
  // back.
  const auto add = [&](SdlSurface surface, std::vector<SDL_Rect> places) {
    sprites.push_back({std::move(surface), std::move(places)});
  };
  add(SdlArgb(cached(u"/Data/ball.png", 0), cached(u"/Data/ball.png", 1)),
      {{kTableOriginX + kBallX, kTableOriginY + kBallY, 0, 0}});
  // The rod bars, then their handles.
  std::vector<SDL_Rect> barRows;
  std::vector<SDL_Rect> topHandles;
  std::vector<SDL_Rect> bottomHandles;
  for (const int32_t barX : {38, 242, 446, 548, 344, 140}) {
    // The bar image starts 15 pixels left of barX. For barX 38 it starts at 23, and its opaque
    // columns 22 to 30 land on 45 to 53.
    for (int32_t i = 0; i < 384; ++i) barRows.push_back({kTableOriginX + barX - 15, kTableOriginY + i, 0, 0});
    topHandles.push_back({kTableOriginX + barX, kTableOriginY, 0, 0});
    bottomHandles.push_back({kTableOriginX + barX, kTableOriginY + 377, 0, 0});
  }
  add(SdlArgb(&s.rodBar, &s.rodMask), barRows);
  add(SdlArgb(cached(u"/Data/uchyt_tycky_top.png", 0), cached(u"/Data/uchyt_tycky_top.png", 1)),
      topHandles);
  add(SdlArgb(cached(u"/Data/uchyt_tycky_bottom.png", 0),
              cached(u"/Data/uchyt_tycky_bottom.png", 1)),
      bottomHandles);
  // Each side: five shadows and five figures at the scene's places.
  const int32_t top = kTableOriginY + kFigureTop;
  const std::array<int32_t, 5> figureY{kRodSet, kRodSet - kDefenceHalfSpacing, kRodSet + kDefenceHalfSpacing,
                                       kRodSet - kAttackHalfSpacing, kRodSet + kAttackHalfSpacing};
  for (const bool left : {false, true}) {
    const std::array<int32_t, 3> rodX = left ? kLeftRodX : kRightRodX;
    const ScenePair& shadow = (left ? s.scene.LeftShadows() : s.scene.RightShadows())[kUprightPose];
    const ScenePair& figure = (left ? s.scene.LeftSideSprites() : s.scene.RightSideSprites()).poses[kUprightPose];
    std::vector<SDL_Rect> shadows;
    std::vector<SDL_Rect> figures;
    for (int32_t i = 0; i < 5; ++i) {
      // Figure 0 stands alone on the first rod and the others go in pairs: i = 1, 2 gives rod 1
      // and i = 3, 4 gives rod 2.
      const int32_t x = kTableOriginX + rodX[(i + 1) / 2];
      shadows.push_back({x - kShadowOffsetX, top + figureY[i] - kShadowOffsetY, 0, 0});
      figures.push_back({x, top + figureY[i], 0, 0});
    }
    // Shadow and figure alternate in the scene; here each set goes in one
    // run, which only favours SDL.
    add(SdlArgb(shadow[0], shadow[1], kShadowWidth, kShadowHeight), shadows);
    add(SdlArgb(figure[0], figure[1]), figures);
  }
  // The left goal is the mirrored picture and the right goal the plain one, each over its shadow,
  // in screen rather than table coordinates.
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
      // The place is copied for each blit because SDL writes the clipped rectangle back into it,
      // which would otherwise alter the stored list between frames.
      for (SDL_Rect at : sprite.places) SDL_BlitSurface(sprite.surface.get(), nullptr, screen.get(), &at);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchSceneFrame_Sdl);

}  // namespace
