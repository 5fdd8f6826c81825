// Whole menu frames of the championship and statistics screens on the
// default pictures, each beside one plain 640 x 480 copy in the same run:
// the statistics board with seven rows (about 4,600 masked dots), the group
// table with a group of nine, the bracket filled to its champion.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "kit/AppConfig.h"
#include "tests/menu/MenuFixture.h"
#include "tools/PackWriter.h"
#include "tools/PictureGenerator.h"

namespace {

// A program folder with the default pictures, nine teams, a championship of
// eight, and a settings record holding what the screens show.
class ViewsBench {
 public:
  ViewsBench() {
    folder_ = std::filesystem::temp_directory_path() / ("rb-views-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    for (const char* sub : {"Teams", "Tables", "Champs"}) std::filesystem::create_directories(folder_ / sub);
    platform::SetProgramFolder(folder_);
    std::vector<tools::Picture> pictures;
    tools::GeneratePictures(pictures);
    tools::WriteBytesToFile(folder_ / "gfx.dat", tools::PackPictures(pictures));
    for (int32_t n = 0; n < 9; ++n) {
      const std::string code = "T0" + std::to_string(n);
      tools::WriteBytesToFile(folder_ / ("Teams/" + code + "_TEAM.DAT"),
                              tools::WriteTeamFile(Team(code, "Team " + code)));
    }
    tools::WriteBytesToFile(folder_ / "Tables/TB1_TABLE.DAT", tools::WriteTableFile(Table("TB1", "Table")));
    tools::WriteBytesToFile(folder_ / "Champs/CUP_CHAMP.DAT",
                            tools::WriteChampionshipFile(Championship("CUP", "The Cup", 8)));
    pack_.Init(&device_);
    pack_.OpenArchive(u"gfx.dat");
    services_.settings.SetDefaults();
    for (int32_t n = 0; n < 7; ++n) {
      services_.settings.RecordMatchResult(u"Teams\\T0" + std::u16string(1, u'0' + n) + u"_TEAM.DAT",
                                           u"T0" + std::u16string(1, u'0' + n), 125, 1, 0, 3, 4);
    }
  }
  ~ViewsBench() {
    menu_.ReleaseMenu();
    platform::ResetProgramFolder();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  // A group of nine in group A, then the groups played out and a bracket
  // decided to its champion.
  void StoreGroupOfNine() {
    Settings& s = services_.settings;
    s.MarkChampionshipSaved();
    s.SetChampionshipPath(u"Champs\\CUP_CHAMP.DAT");
    s.SetGroupStage(1);
    for (int32_t g = 0; g < 4; ++g) s.SetGroupHeader(g, 0, 1, 0, g == 0 ? 9 : 0, 0);
    for (int32_t n = 0; n < 9; ++n) {
      s.SetGroupRow(0, n, u"Teams\\T0" + std::u16string(1, u'0' + n) + u"_TEAM.DAT", 8, n % 4, 2,
                    6 - n % 4, 10 + n, 12 - n, 3 * (n % 4) + 2, n == 4 ? 1 : 0);
    }
  }
  void StoreFullBracket() {
    Settings& s = services_.settings;
    s.SetGroupStage(0);
    s.SetKnockoutStarted(1);
    const auto path = [](int32_t n) { return u"Teams\\T0" + std::u16string(1, u'0' + n) + u"_TEAM.DAT"; };
    for (int32_t k = 0; k < 8; ++k) s.SetQuarterFinalSlot(k, path(k), 0);
    for (int32_t k = 0; k < 4; ++k) s.SetSemiFinalSlot(k, path(2 * k), 0);
    for (int32_t k = 0; k < 2; ++k) s.SetFinalSlot(k, path(4 * k), 0);
    s.SetKnockoutLevel(3);
  }

  void Load() {
    menu_.ReleaseMenu();
    menu_.Init(&services_, &device_, &pack_);
    menu_.LoadResources();
    frame_.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  }

  KitDevice device_;
  GraphicsPack pack_;
  FakeServices services_;
  MenuSystem menu_;
  KitSurface frame_{&device_};
  KitSurface copy_{&device_};

 private:
  std::filesystem::path folder_;
};

ViewsBench& Views() {
  static ViewsBench views;
  return views;
}

void BM_ScreenCopy640x480(benchmark::State& state) {
  ViewsBench& views = Views();
  views.copy_.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  views.frame_.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  for (auto _ : state) {
    views.frame_.Blit(0, 0, &views.copy_, nullptr, blit_flag::kNone);
    benchmark::DoNotOptimize(views.frame_.Pixels().data());
  }
}
BENCHMARK(BM_ScreenCopy640x480);

void DrawScreen(benchmark::State& state, ScreenId id) {
  ViewsBench& views = Views();
  views.menu_.SetScreen(id);
  for (auto _ : state) {
    views.menu_.DrawFrame(views.frame_);
    benchmark::DoNotOptimize(views.frame_.Pixels().data());
  }
}

void BM_MenuFrameStatsSevenRows(benchmark::State& state) {
  Views().Load();
  DrawScreen(state, ScreenId::kStats);
}
BENCHMARK(BM_MenuFrameStatsSevenRows);

// The board alone: dots, arrows, bar and texts, without the frame around it.
void BM_StatsTableAlone(benchmark::State& state) {
  ViewsBench& views = Views();
  views.Load();
  for (auto _ : state) {
    views.menu_.DrawStatsTable(views.frame_);
    benchmark::DoNotOptimize(views.frame_.Pixels().data());
  }
  state.counters["keyed_dots"] = views.menu_.BoardDots().Band().mask == nullptr ? 1 : 0;
}
BENCHMARK(BM_StatsTableAlone);

// The board's dots, rules, bands, arrows and bar without any text.
void BM_StatsBoardDotsOnly(benchmark::State& state) {
  ViewsBench& views = Views();
  views.Load();
  const auto& d = views.menu_.ListDecorations();
  const board::Sprites sprites{{d[0].colour, d[0].mask}, {d[1].colour, d[1].mask},
                               {d[2].colour, d[2].mask}, {d[3].colour, d[3].mask}};
  for (auto _ : state) {
    board::DrawBoard(views.frame_, board::kStatsLayout, sprites, views.menu_.BoardDots(), nullptr, 3, {});
    benchmark::DoNotOptimize(views.frame_.Pixels().data());
  }
}
BENCHMARK(BM_StatsBoardDotsOnly);

void BM_MenuFrameGroupOfNine(benchmark::State& state) {
  Views().StoreGroupOfNine();
  Views().Load();
  DrawScreen(state, ScreenId::kGroupTable);
}
BENCHMARK(BM_MenuFrameGroupOfNine);

// The standings of the group of nine alone, sorted once.
void BM_GroupStandingsAlone(benchmark::State& state) {
  ViewsBench& views = Views();
  views.menu_.SetScreen(ScreenId::kGroupTable);
  for (auto _ : state) {
    views.menu_.DrawGroupStandings(views.frame_);
    benchmark::DoNotOptimize(views.frame_.Pixels().data());
  }
}
BENCHMARK(BM_GroupStandingsAlone);

void BM_MenuFrameFullBracket(benchmark::State& state) {
  Views().StoreFullBracket();
  Views().Load();
  DrawScreen(state, ScreenId::kKnockoutTree);
}
BENCHMARK(BM_MenuFrameFullBracket);

}  // namespace
