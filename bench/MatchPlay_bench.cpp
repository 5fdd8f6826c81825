// The match step in three situations, a whole match stepped headless as a
// multiple of real time, and the full match frame with its scoreboard texts
// beside SDL2 blitting the same sprites and glyphs.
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
#include "kit/KitFont.h"
#include "kit/KitSurface.h"
#include "match/ComputerPlayer.h"
#include "match/HudTexts.h"
#include "match/MatchEngine.h"
#include "match/MatchHost.h"
#include "match/MatchScene.h"
#include "platform/Clock.h"
#include "platform/Rand.h"
#include "platform/Text.h"
#include "tools/PictureGenerator.h"

namespace {

constexpr uint32_t kFrameMs = 50;
constexpr int32_t kOriginX = 14;
constexpr int32_t kOriginY = 90;

class FriendlyHost final : public MatchHost {
 public:
  int32_t IsKnockoutStage() override { return 0; }
  void LeaveMatch(int32_t) override {}
};

// A match engine over a friendly on a virtual clock; with a pack, its scene
// holds the default pictures and fonts and two teams' sprites.
struct Match {
  explicit Match(GraphicsPack* pack = nullptr) : scene(&device, pack) {
    platform::SetClock(&clock);
    platform::Srand(1);
    engine.SetGraphics(pack);
    Kickoff();
  }
  ~Match() { platform::SetClock(nullptr); }

  // The state of a friendly's kick-off, READY over, the ball in play.
  void Kickoff() {
    state = MatchState{};
    engine.CentreBall();
    state.humanRodSet = state.computerRodSet = 180;
    for (SideSnapshot* side : {&state.lastLeft, &state.lastRight}) {
      side->rodPose = {8, 8, 8};
      side->figureY = {180, 94, 266, 117, 243};
    }
    state.humanPlaysLeft = 1;
    state.tableFriction = 99;
    state.tableSpeed = 100;
    state.difficultyLevel = 2;
    state.matchMinutes = 5;
    state.halfMinutes = 2;
    state.halfSeconds = 30;
    state.rightTeamCode = {u'A', u'*', u'R', u'*', u'W', 0};
    state.leftTeamCode = {u'A', u'*', u'M', u'*', u'L', 0};
    state.ballInPlay = 1;
    state.matchStart = state.resumeStamp = clock.SystemTimeMs();
    computer.SetDifficulty(2);
    computer.SetGoalieSkill(2);
    computer.SetDefenceSkill(2);
    computer.SetAttackSkill(2);
    computer.SetRodSetPosition(180);
    computer.SetPose(8);
  }

  platform::VirtualClock clock;
  KitDevice device;
  MatchState state;
  MatchScene scene;
  ComputerPlayer computer;
  FriendlyHost host;
  MatchEngine engine{state, scene, computer, host};
};

void BM_StepMatch_Idle(benchmark::State& run) {
  // The ball at rest on the centre spot, in play: every sweep has n = 0.
  Match m;
  for (auto _ : run) {
    m.engine.CentreBall();
    m.engine.StepMatch();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StepMatch_Idle);

void BM_StepMatch_RallyAtCap(benchmark::State& run) {
  // The ball driven at the cap (6000) about the table, off walls and figures.
  Match m;
  for (auto _ : run) {
    MatchState& s = m.state;
    if (s.celebration != 0 || s.ballVX * s.ballVX + s.ballVY * s.ballVY < 3000 * 3000) {
      s.celebration = 0;
      s.ballInPlay = 1;
      s.ballVX = (s.ballX & 1) != 0 ? 4800 : -4800;
      s.ballVY = 3600;
    }
    m.engine.StepMatch();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StepMatch_RallyAtCap);

void BM_StepMatch_StylusJump(benchmark::State& run) {
  // The human's rods jump 0 to 340 and back each frame: every human sweep
  // runs its full 341 overlap tests.
  Match m;
  int32_t frame = 0;
  for (auto _ : run) {
    m.state.humanRodSet = (frame++ & 1) != 0 ? 340 : 0;
    m.engine.CentreBall();
    m.engine.StepMatch();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StepMatch_StylusJump);

// A whole 5-minute friendly, stepped and updated undrawn as the game does,
// the prompts answered at once; the human's rods follow the ball.
int32_t PlayWholeMatch(Match& m) {
  m.Kickoff();
  MatchState& s = m.state;
  s.ballInPlay = 0;
  s.readyCountdown = 30;
  int32_t frames = 0;
  while (s.fullTimeMessage == 0 || s.fullTimeTap == 0) {
    if (s.halfTimeMessage != 0 && s.halfTimeTap != 0) m.engine.StartSecondHalf();
    const int32_t wanted = s.ballY / 100 + 1;
    s.upKeyHeld = s.humanRodSet > wanted + 2 ? 1 : 0;
    s.downKeyHeld = s.humanRodSet < wanted - 2 ? 1 : 0;
    m.engine.StepMatch();
    m.engine.DrawMatchFrame(nullptr, nullptr);
    m.clock.Advance(kFrameMs);
    ++frames;
  }
  return frames;
}

void BM_WholeMatchHeadless(benchmark::State& run) {
  Match m;
  int64_t frames = 0;
  for (auto _ : run) frames += PlayWholeMatch(m);
  // Game time over run time: frames x 50 ms per second of running.
  run.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) * kFrameMs / 1000.0,
                                                   benchmark::Counter::kIsRate);
  run.counters["frames"] = static_cast<double>(frames) / static_cast<double>(run.iterations());
}
BENCHMARK(BM_WholeMatchHeadless)->Unit(benchmark::kMillisecond);

// The default pictures in a temporary pack, and a match whose scene loaded
// them with two teams' sprites and the pre-drawn background.
struct DrawnMatch {
  DrawnMatch() {
    std::vector<tools::Picture> pictures;
    tools::GeneratePictures(pictures);
    const std::vector<uint8_t> bytes = tools::PackPictures(pictures);
    packFile = std::filesystem::temp_directory_path() /
               ("rb_bench_play_" + std::to_string(::getpid()) + ".dat");
    std::ofstream(packFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    pack.Init(&device);
    ok = pack.OpenArchive(platform::Utf8ToUtf16(packFile.string())) == kKitOk;
    match = std::make_unique<Match>(&pack);
    MatchScene& scene = match->scene;
    for (const auto load : {&MatchScene::LoadGoalImages, &MatchScene::LoadFigureShadows,
                            &MatchScene::LoadRodHandleImages, &MatchScene::LoadBallImage,
                            &MatchScene::LoadLineShadowImage, &MatchScene::LoadScoreboardImage,
                            &MatchScene::LoadStadiumImages, &MatchScene::LoadMatchFonts}) {
      (scene.*load)();
    }
    // Team sheets and table pictures of plain noise stand in for content.
    sheet.Create(0, 392, 544);
    Noise(sheet, 1);
    scene.LoadLeftPlayerSprites(&sheet, nullptr);
    scene.LoadRightPlayerSprites(&sheet, nullptr);
    playfield.Create(0, 128, 128);
    Noise(playfield, 2);
    scene.BuildTableSurface(&playfield);
    bar.Create(0, 54, 1);
    Noise(bar, 3);
    barMask.Create(surface_option::kAlphaMask, 54, 1);
    for (int32_t x = 0; x < 54; ++x) barMask.Row(0)[x] = x < 12 || x > 41 ? 0 : 0xFFFF;
    scene.SetRodBarImages(&bar, &barMask);
    scene.ResetTeamSprites();
    background.Create(0, 640, 480);
    scene.DrawTable(&background, kOriginX, kOriginY);
    scene.DrawLineShadows(&background, kOriginX, kOriginY);
    scene.DrawStadium(&background, 0, 0);
    screen.Create(0, 640, 480);
    // A minute into the match, 2:1.
    match->state.humanScore = 2;
    match->state.computerScore = 1;
    match->state.matchStart -= 61'000;
  }
  ~DrawnMatch() {
    std::error_code ignored;
    std::filesystem::remove(packFile, ignored);
  }

  static void Noise(KitSurface& surface, uint32_t seed) {
    for (uint16_t& pixel : surface.Pixels()) {
      seed = seed * 1664525u + 1013904223u;
      pixel = static_cast<uint16_t>(seed >> 16);
    }
  }

  std::filesystem::path packFile;
  bool ok = false;
  KitDevice device;
  GraphicsPack pack;
  std::unique_ptr<Match> match;
  KitSurface sheet{&device};
  KitSurface playfield{&device};
  KitSurface bar{&device};
  KitSurface barMask{&device};
  KitSurface background{&device};
  KitSurface screen{&device};
};

DrawnMatch& Drawn() {
  static DrawnMatch drawn;
  return drawn;
}

void BM_MatchFrameWithScoreboard_Kit(benchmark::State& run) {
  DrawnMatch& d = Drawn();
  if (!d.ok) {
    run.SkipWithError("the default pack does not open");
    return;
  }
  for (auto _ : run) {
    d.match->engine.DrawMatchFrame(&d.screen, &d.background);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MatchFrameWithScoreboard_Kit);

void BM_ScoreboardTexts_Kit(benchmark::State& run) {
  // The scoreboard alone: clock, period label, scores and codes.
  DrawnMatch& d = Drawn();
  if (!d.ok) {
    run.SkipWithError("the default pack does not open");
    return;
  }
  for (auto _ : run) {
    d.match->engine.UpdateMatchHud(&d.screen);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScoreboardTexts_Kit);

void BM_StepAndFullDraw_Kit(benchmark::State& run) {
  // A rally at the cap, stepped and drawn whole, as a running frame is.
  DrawnMatch& d = Drawn();
  if (!d.ok) {
    run.SkipWithError("the default pack does not open");
    return;
  }
  MatchState& s = d.match->state;
  for (auto _ : run) {
    if (s.celebration != 0 || s.ballVX * s.ballVX + s.ballVY * s.ballVY < 3000 * 3000) {
      s.celebration = 0;
      s.ballInPlay = 1;
      s.ballVX = (s.ballX & 1) != 0 ? 4800 : -4800;
      s.ballVY = 3600;
    }
    d.match->engine.StepMatch();
    d.match->engine.DrawMatchFrame(&d.screen, &d.background);
    benchmark::ClobberMemory();
  }
  s.celebration = 0;
}
BENCHMARK(BM_StepAndFullDraw_Kit);

struct SdlFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlFree>;

SdlSurface SdlCopy565(const KitSurface& surface) {
  SdlSurface copy(SDL_CreateRGBSurfaceWithFormat(0, surface.GetWidth(), surface.GetHeight(), 0,
                                                 SDL_PIXELFORMAT_RGB565));
  for (int32_t y = 0; y < surface.GetHeight(); ++y) {
    std::copy_n(surface.Row(y), surface.GetWidth(),
                reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch));
  }
  return copy;
}

// Colour through mask as per-pixel-alpha ARGB, cut to width x height.
SdlSurface SdlBlended(const KitSurface* colour, const KitSurface* mask, int32_t width,
                      int32_t height) {
  SdlSurface out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, SDL_PIXELFORMAT_ARGB8888));
  for (int32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = ColorRefFromRgb565(colour->Row(y)[x]);
      const auto alpha = static_cast<uint8_t>((mask->Row(y)[x] >> 11) << 3);
      row[x] = SDL_MapRGBA(out->format, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, alpha);
    }
  }
  SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
  return out;
}

SdlSurface SdlBlended(const ScenePair& pair, int32_t width = 0, int32_t height = 0) {
  return SdlBlended(pair[0], pair[1], width > 0 ? width : pair[1]->GetWidth(),
                    height > 0 ? height : pair[1]->GetHeight());
}

void BM_MatchFrameWithScoreboard_Sdl(benchmark::State& run) {
  DrawnMatch& d = Drawn();
  if (!d.ok) {
    run.SkipWithError("the default pack does not open");
    return;
  }
  const auto pair = [&](const char16_t* name, int32_t mirrored = 0) {
    return ScenePair{d.pack.FindSurface(name, 0, mirrored, nullptr),
                     d.pack.FindSurface(name, 1, mirrored, nullptr)};
  };
  struct Placed {
    SDL_Surface* surface;
    SDL_Rect source;
    SDL_Rect at;
  };
  std::vector<SdlSurface> owned;
  std::vector<Placed> blits;
  const auto place = [&](SdlSurface surface, int32_t x, int32_t y) {
    blits.push_back({surface.get(), {0, 0, surface->w, surface->h}, {x, y, 0, 0}});
    owned.push_back(std::move(surface));
  };
  const MatchState& s = d.match->state;
  place(SdlBlended(pair(u"/Data/ball.png")), kOriginX + s.ballX / 100, kOriginY + s.ballY / 100);
  const SdlSurface barSprite = SdlBlended(&d.bar, &d.barMask, 54, 1);
  const SdlSurface top = SdlBlended(pair(u"/Data/uchyt_tycky_top.png"));
  const SdlSurface bottom = SdlBlended(pair(u"/Data/uchyt_tycky_bottom.png"));
  for (const int32_t barX : {38, 242, 446, 548, 344, 140}) {
    for (int32_t row = 0; row < 384; ++row) {
      blits.push_back(
          {barSprite.get(), {0, 0, 54, 1}, {kOriginX + barX - 15, kOriginY + row, 0, 0}});
    }
    blits.push_back({top.get(), {0, 0, top->w, top->h}, {kOriginX + barX, kOriginY, 0, 0}});
    blits.push_back(
        {bottom.get(), {0, 0, bottom->w, bottom->h}, {kOriginX + barX, kOriginY + 377, 0, 0}});
  }
  for (const bool left : {false, true}) {
    const MatchScene& scene = d.match->scene;
    const std::array<int32_t, 3> rodX = left ? std::array{1, 205, 409} : std::array{510, 306, 102};
    owned.push_back(SdlBlended((left ? scene.LeftShadows() : scene.RightShadows())[8], 111, 51));
    SDL_Surface* shadow = owned.back().get();
    owned.push_back(
        SdlBlended((left ? scene.LeftSideSprites() : scene.RightSideSprites()).poses[8]));
    SDL_Surface* figure = owned.back().get();
    const std::array<int32_t, 5> figureY{180, 94, 266, 117, 243};
    for (std::size_t i = 0; i < figureY.size(); ++i) {
      const int32_t x = kOriginX + rodX[(i + 1) / 2];
      const int32_t y = kOriginY + 7 + figureY[i];
      blits.push_back({shadow, {0, 0, shadow->w, shadow->h}, {x - 12, y - 7, 0, 0}});
      blits.push_back({figure, {0, 0, figure->w, figure->h}, {x, y, 0, 0}});
    }
  }
  place(SdlBlended(pair(u"/Data/branka_shadow.png", 1)), 0, 201);
  place(SdlBlended(pair(u"/Data/branka.png", 1)), 0, 206);
  place(SdlBlended(pair(u"/Data/branka_shadow.png")), 616, 201);
  place(SdlBlended(pair(u"/Data/branka.png")), 616, 206);

  // The scoreboard texts as keyed glyph blits from the font sheets, placed
  // as the kit's text drawing places them.
  std::array<SdlSurface, 3> sheets;
  for (int32_t font = 1; font <= 3; ++font) {
    const KitFont* kitFont = d.match->scene.Font(font);
    if (kitFont == nullptr) {
      run.SkipWithError("a match font is missing");
      return;
    }
    sheets[font - 1] = SdlCopy565(*kitFont);
    SDL_SetColorKey(sheets[font - 1].get(), SDL_TRUE, kitFont->ColorKey());
  }
  HudTexts texts;
  MatchState copy = d.match->state;
  d.match->engine.AdvanceMatchHud(&texts);
  d.match->state = copy;
  for (const HudText& text : texts.Items()) {
    const KitFont& font = *d.match->scene.Font(text.font);
    SDL_Surface* sheet = sheets[text.font - 1].get();
    int32_t pen = text.x;
    const std::u16string_view chars = text.Text();
    for (std::size_t i = 0; i < chars.size(); ++i) {
      const KitFont::Glyph& glyph = font.GlyphOf(chars[i]);
      if (i > 0) pen += glyph.preSpace;
      if (glyph.width == 0) continue;
      blits.push_back(
          {sheet, {glyph.x, 1, glyph.width, font.GetHeight() - 1}, {pen, text.y, 0, 0}});
      pen += glyph.width;
      if (i + 1 < chars.size()) pen += glyph.postSpace;
    }
  }

  const SdlSurface background = SdlCopy565(d.background);
  const SdlSurface screen = SdlCopy565(d.screen);
  for (auto _ : run) {
    SDL_BlitSurface(background.get(), nullptr, screen.get(), nullptr);
    for (const Placed& blit : blits) {
      SDL_Rect source = blit.source;
      SDL_Rect at = blit.at;
      SDL_BlitSurface(blit.surface, &source, screen.get(), &at);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MatchFrameWithScoreboard_Sdl);

}  // namespace
