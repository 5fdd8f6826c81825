// Loading every picture of the default pack into the graphics cache (open,
// inflate, PNG decode, RGB565 conversion), beside a bare libpng decode of the
// same PNG bytes.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "gfx/GraphicsPack.h"
#include "platform/Text.h"
#include "tools/PictureGenerator.h"

namespace {

// Owns the temporary pack file as well as the data in memory: the file is removed when the object
// is destroyed.
struct DefaultPack {
  ~DefaultPack() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    std::filesystem::remove(file, ignored);
  }
  std::filesystem::path file;
  std::vector<std::u16string> paths;
  std::vector<std::vector<uint8_t>> pngs;
};

// Built on the first call and then shared, so generating and packing the pictures happens once and
// outside both timed loops.
const DefaultPack& Pack() {
  static const DefaultPack pack = [] {
    DefaultPack made;
    std::vector<tools::Picture> pictures;
    tools::GeneratePictures(pictures);
    const std::vector<uint8_t> bytes = tools::PackPictures(pictures);
    // The process id keeps benchmark runs going on at the same time from writing to one file.
    made.file = std::filesystem::temp_directory_path() /
                ("rb_bench_gfx_" + std::to_string(::getpid()) + ".dat");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anyone opens it.
    std::ofstream(made.file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    for (const tools::Picture& picture : pictures) {
      made.paths.push_back(platform::Utf8ToUtf16(picture.path));
      made.pngs.push_back(image_codec::EncodePng(picture.image));
    }
    return made;
  }();
  return pack;
}

void BM_LoadDefaultPack_Cache(benchmark::State& state) {
  const DefaultPack& pack = Pack();
  KitDevice device;
  const std::u16string file = platform::Utf8ToUtf16(pack.file.string());
  for (auto _ : state) {
    // A fresh cache each time makes every pass load all pictures again instead of finding them
    // already held.
    GraphicsPack cache;
    cache.Init(&device);
    if (cache.OpenArchive(file) != 0) {
      state.SkipWithError("the pack does not open");
      return;
    }
    for (const std::u16string& path : pack.paths) {
      KitSurface* surface = nullptr;
      cache.LoadImage(surface, path);
      benchmark::DoNotOptimize(surface);
    }
    cache.Release();
  }
  // An item is one picture, so the rate reads as pictures per second in both benchmarks.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pack.paths.size()));
}
BENCHMARK(BM_LoadDefaultPack_Cache)->Unit(benchmark::kMillisecond);

void BM_LoadDefaultPack_BareLibpng(benchmark::State& state) {
  const DefaultPack& pack = Pack();
  // Kept across pictures so that its memory is reused and allocation weighs little in the bare
  // figure.
  std::vector<uint8_t> rgba;
  for (auto _ : state) {
    for (const std::vector<uint8_t>& png : pack.pngs) {
      png_image image{};
      // libpng's simplified API needs the version set and the other fields zeroed before reading
      // begins.
      image.version = PNG_IMAGE_VERSION;
      if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) continue;
      image.format = PNG_FORMAT_RGBA;
      rgba.resize(PNG_IMAGE_SIZE(image));
      // A row stride of 0 means tightly packed rows, matching the size from PNG_IMAGE_SIZE.
      png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
      benchmark::DoNotOptimize(rgba.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pack.pngs.size()));
}
BENCHMARK(BM_LoadDefaultPack_BareLibpng)->Unit(benchmark::kMillisecond);

}  // namespace
