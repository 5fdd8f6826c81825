// The match step in three situations, a whole match stepped headless as a
// multiple of real time, and the full match frame with its scoreboard texts
// beside SDL2 blitting the same sprites and glyphs.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/MatchSceneSetup.h"
#include "kit/KitFont.h"
#include "match/ComputerPlayer.h"
#include "match/HudTexts.h"
#include "match/MatchEngine.h"
#include "match/MatchHost.h"
#include "match/MatchRules.h"
#include "platform/Clock.h"
#include "platform/Rand.h"

namespace {

using match_bench::SdlArgb;
using match_bench::SdlRgb565;
using match_bench::SdlSurface;

constexpr uint32_t kFrameMs = 50;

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
    m.state.humanRodSet = (frame++ & 1) != 0 ? kRodSetMax : 0;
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

// The shared pictures, and a match whose scene loaded them.
struct DrawnMatch : match_bench::ScenePictures {
  DrawnMatch() : ScenePictures("play"), match(std::make_unique<Match>(&pack)) {
    LoadInto(match->scene);
    // A minute into the match, 2:1.
    match->state.humanScore = 2;
    match->state.computerScore = 1;
    match->state.matchStart -= 61'000;
  }

  std::unique_ptr<Match> match;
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
  place(SdlArgb(pair(u"/Data/ball.png")), kTableOriginX + s.ballX / 100, kTableOriginY + s.ballY / 100);
  const SdlSurface barSprite = SdlArgb(&d.rodBar, &d.rodMask, 54, 1);
  const SdlSurface top = SdlArgb(pair(u"/Data/uchyt_tycky_top.png"));
  const SdlSurface bottom = SdlArgb(pair(u"/Data/uchyt_tycky_bottom.png"));
  for (const int32_t barX : {38, 242, 446, 548, 344, 140}) {
    for (int32_t row = 0; row < 384; ++row) {
      blits.push_back(
          {barSprite.get(), {0, 0, 54, 1}, {kTableOriginX + barX - 15, kTableOriginY + row, 0, 0}});
    }
    blits.push_back({top.get(), {0, 0, top->w, top->h}, {kTableOriginX + barX, kTableOriginY, 0, 0}});
    blits.push_back(
        {bottom.get(), {0, 0, bottom->w, bottom->h}, {kTableOriginX + barX, kTableOriginY + 377, 0, 0}});
  }
  for (const bool left : {false, true}) {
    const MatchScene& scene = d.match->scene;
    const std::array<int32_t, 3> rodX = left ? kLeftRodX : kRightRodX;
    owned.push_back(SdlArgb((left ? scene.LeftShadows() : scene.RightShadows())[kUprightPose], kShadowWidth, kShadowHeight));
    SDL_Surface* shadow = owned.back().get();
    owned.push_back(
        SdlArgb((left ? scene.LeftSideSprites() : scene.RightSideSprites()).poses[kUprightPose]));
    SDL_Surface* figure = owned.back().get();
    const std::array<int32_t, 5> figureY{180, 94, 266, 117, 243};
    for (std::size_t i = 0; i < figureY.size(); ++i) {
      const int32_t x = kTableOriginX + rodX[(i + 1) / 2];
      const int32_t y = kTableOriginY + kFigureTop + figureY[i];
      blits.push_back({shadow, {0, 0, shadow->w, shadow->h}, {x - kShadowOffsetX, y - kShadowOffsetY, 0, 0}});
      blits.push_back({figure, {0, 0, figure->w, figure->h}, {x, y, 0, 0}});
    }
  }
  place(SdlArgb(pair(u"/Data/branka_shadow.png", 1)), 0, 201);
  place(SdlArgb(pair(u"/Data/branka.png", 1)), 0, 206);
  place(SdlArgb(pair(u"/Data/branka_shadow.png")), 616, 201);
  place(SdlArgb(pair(u"/Data/branka.png")), 616, 206);

  // The scoreboard texts as keyed glyph blits from the font sheets, placed
  // as the kit's text drawing places them.
  std::array<SdlSurface, 3> sheets;
  for (int32_t font = 1; font <= 3; ++font) {
    const KitFont* kitFont = d.match->scene.Font(font);
    if (kitFont == nullptr) {
      run.SkipWithError("a match font is missing");
      return;
    }
    sheets[font - 1] = SdlRgb565(*kitFont);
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

  const SdlSurface background = SdlRgb565(d.background);
  const SdlSurface screen = SdlRgb565(d.screen);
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
