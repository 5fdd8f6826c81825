// Presenting one frame through the SDL backend, as the processor time of all
// the process's threads per frame (getrusage), beside a plain copy of the
// frame's bytes. Needs an X display (xvfb-run); without one the backend runs
// on SDL's offscreen driver. Each frame differs from the last, so none is
// skipped as a standing picture.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/KitDevice.h"
#include "kit/KitSurface.h"
#include "kit/sdl/SdlBackend.h"

namespace {

// Processor time of every thread of the process, in seconds.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void FillFrame(KitSurface& frame, uint16_t seed) {
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    uint16_t* row = frame.Row(y);
    for (int32_t x = 0; x < kScreenWidth; ++x) row[x] = static_cast<uint16_t>(x * 31 + y * 7 + seed);
  }
}

bool OpenWindow(SdlBackend& backend, benchmark::State& state) {
  AppConfig config;
  config.windowTitle = u"rb_bench present";
  if (backend.Open(config) == kKitOk) return true;
  state.SkipWithError("no display");
  return false;
}

void PresentFrames(benchmark::State& state, int32_t orientation) {
  SdlBackend backend;
  if (!OpenWindow(backend, state)) return;
  KitDevice device;
  KitSurface frames[2] = {KitSurface(&device), KitSurface(&device)};
  for (int i = 0; i < 2; ++i) {
    frames[i].Create(surface_option::kNone, kScreenWidth, kScreenHeight);
    FillFrame(frames[i], static_cast<uint16_t>(i * 1000));
  }
  int64_t count = 0;
  const double start = ProcessCpuSeconds();
  for (auto _ : state) {
    backend.Present(frames[count & 1], orientation);
    ++count;
  }
  state.counters["cpu_us_per_frame_all_threads"] = (ProcessCpuSeconds() - start) * 1e6 / static_cast<double>(count);
  backend.Close();
}

// The same frame again and again: each present only finds it standing.
void BM_PresentStanding(benchmark::State& state) {
  SdlBackend backend;
  if (!OpenWindow(backend, state)) return;
  KitDevice device;
  KitSurface frame(&device);
  frame.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  FillFrame(frame, 7);
  backend.Present(frame, orientation::kUpright);
  for (auto _ : state) backend.Present(frame, orientation::kUpright);
  backend.Close();
}
BENCHMARK(BM_PresentStanding);

void BM_PresentUpright(benchmark::State& state) { PresentFrames(state, orientation::kUpright); }
BENCHMARK(BM_PresentUpright)->UseRealTime();

void BM_PresentTurned(benchmark::State& state) { PresentFrames(state, orientation::kTurned180); }
BENCHMARK(BM_PresentTurned)->UseRealTime();

// What the frame's bytes cost to move at all.
void BM_CopyFrameBytes(benchmark::State& state) {
  std::vector<uint16_t> from(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0x1234);
  std::vector<uint16_t> to(from.size());
  int64_t count = 0;
  const double start = ProcessCpuSeconds();
  for (auto _ : state) {
    from[static_cast<std::size_t>(count) % from.size()] = static_cast<uint16_t>(count);
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(to.data());
    ++count;
  }
  state.counters["cpu_us_per_frame_all_threads"] = (ProcessCpuSeconds() - start) * 1e6 / static_cast<double>(count);
}
BENCHMARK(BM_CopyFrameBytes)->UseRealTime();

}  // namespace
