// The kit's blits, text drawing and PNG decoding, each blit beside SDL2's own
// software blit of the same pictures, and the chunks' CRC beside zlib's.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "kit/AppConfig.h"
#include "kit/Crc32.h"
#include "kit/ImageCodec.h"
#include "kit/KitFont.h"
#include "kit/KitSurface.h"
#include "match/MatchRules.h"

namespace {

// A figure's sprite.
constexpr int32_t kSpriteWidth = kFigureWidth;
// The benchmark names spell out 97x31, so they have to be changed along with the figure's size.
constexpr int32_t kSpriteHeight = kFigureHeight;
constexpr int32_t kSpriteX = 200;
constexpr int32_t kSpriteY = 150;
// The order matters: MakeFontSheet draws cell i for character i and hands Build the same string.
// Each character of kText must occur here.
constexpr std::u16string_view kCharacterSet = u"* @!?+-=,.:|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::u16string_view kText = u"SCORE 12:34 PERIOD 2";
// Full red and blue with no green in RGB565, the same colour as the 0xFF00FF given to Build.
constexpr uint16_t kKey = 0xF81F;

struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

SdlSurface MakeSdlSurface(int32_t width, int32_t height, uint32_t format) {
  return SdlSurface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format));
}

// A busy picture: gradients with noise, so no blit or decoder gets an easy case.
uint16_t PatternPixel(int32_t x, int32_t y, std::minstd_rand& noise) {
  // Noise of 0 to 31 is added to red and green and wraps within a byte: x = 250 with n = 10 gives
  // red 4.
  const int32_t n = static_cast<int32_t>(noise() % 32);
  return Rgb565(static_cast<uint8_t>((x + n) & 0xFF), static_cast<uint8_t>((y * 2 + n) & 0xFF),
                static_cast<uint8_t>((x ^ y) & 0xFF));
}

// The seed fixes the picture, so a kit benchmark and its SDL partner that use the same seed and
// size work on identical pixels.
void FillPattern(KitSurface& surface, uint32_t seed) {
  std::minstd_rand noise(seed);
  for (int32_t y = 0; y < surface.GetHeight(); ++y) {
    // One generator runs through the picture row by row, so changing the loop order would change
    // the pixels.
    for (int32_t x = 0; x < surface.GetWidth(); ++x) surface.Row(y)[x] = PatternPixel(x, y, noise);
  }
}

// The same pixels in an RGB565 SDL surface.
SdlSurface SdlCopyOf(const KitSurface& surface) {
  SdlSurface copy = MakeSdlSurface(surface.GetWidth(), surface.GetHeight(), SDL_PIXELFORMAT_RGB565);
  for (int32_t y = 0; y < surface.GetHeight(); ++y) {
    // The pitch counts bytes and may exceed the row's pixels, so the step is made on a byte
    // pointer before the cast to 16-bit pixels.
    auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch);
    std::copy_n(surface.Row(y), surface.GetWidth(), row);
  }
  return copy;
}

// Grey level of the sprite's mask: a ramp across with a dip in the middle
// rows, so every blend level from transparent to opaque occurs.
uint8_t MaskLevel(int32_t x, int32_t y) {
  // With 97 columns, x = 48 gives 127, and 31 in the dip of rows 11 to 19. At x = 20 the dip would
  // give 53 - 96 = -43, which the next line raises to 0.
  const int32_t level = x * 255 / (kSpriteWidth - 1) - (y > 10 && y < 20 ? 96 : 0);
  return static_cast<uint8_t>(level < 0 ? 0 : level);
}

void BM_Copy640x480_Kit(benchmark::State& state) {
  KitDevice device;
  KitSurface source(&device), dest(&device);
  source.Create(0, kScreenWidth, kScreenHeight);
  dest.Create(0, kScreenWidth, kScreenHeight);
  FillPattern(source, 1);
  // One untimed trial blit, so that a refused call is reported instead of being measured as a very
  // fast copy.
  if (dest.Blit(0, 0, &source, nullptr, blit_flag::kNone) != kKitOk) {
    state.SkipWithError("Blit refused");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(dest.Blit(0, 0, &source, nullptr, blit_flag::kNone));
    // Makes the compiler treat the written pixels as observed, so the stores cannot be dropped.
    benchmark::ClobberMemory();
  }
  // An item is one pixel, which makes the rates comparable with those of the sprite benchmarks.
  state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_Copy640x480_Kit);

void BM_Copy640x480_Sdl(benchmark::State& state) {
  KitDevice device;
  KitSurface pattern(&device);
  pattern.Create(0, kScreenWidth, kScreenHeight);
  // Seed 1 as in the kit's copy; the kit surface only supplies the pixels and is not part of the
  // timed work.
  FillPattern(pattern, 1);
  SdlSurface source = SdlCopyOf(pattern);
  SdlSurface dest = MakeSdlSurface(kScreenWidth, kScreenHeight, SDL_PIXELFORMAT_RGB565);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SDL_BlitSurface(source.get(), nullptr, dest.get(), nullptr));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_Copy640x480_Sdl);

void BM_MaskedSprite97x31_Kit(benchmark::State& state) {
  KitDevice device;
  KitSurface sprite(&device), mask(&device), dest(&device);
  sprite.Create(0, kSpriteWidth, kSpriteHeight);
  mask.Create(surface_option::kAlphaMask, kSpriteWidth, kSpriteHeight);
  dest.Create(0, kScreenWidth, kScreenHeight);
  FillPattern(sprite, 2);
  FillPattern(dest, 3);
  for (int32_t y = 0; y < kSpriteHeight; ++y) {
    for (int32_t x = 0; x < kSpriteWidth; ++x) {
      const uint8_t level = MaskLevel(x, y);
      // The level goes into all three channels, as a grey pixel.
      mask.SetPixelAt(x, y, Rgb565(level, level, level));
    }
  }
  // The sprite and its mask have the same size, so one rectangle selects the matching area in
  // both.
  const KitRect rect{0, 0, kSpriteWidth, kSpriteHeight};
  if (dest.BlitWithMask(kSpriteX, kSpriteY, &sprite, &rect, &mask, &rect, blit_flag::kNone) !=
      kKitOk) {
    state.SkipWithError("BlitWithMask refused");
    return;
  }
  // The destination is not refilled between passes, so each blend lands on the result of the last
  // and no refill is counted in the time.
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        dest.BlitWithMask(kSpriteX, kSpriteY, &sprite, &rect, &mask, &rect, blit_flag::kNone));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSpriteWidth * kSpriteHeight);
}
BENCHMARK(BM_MaskedSprite97x31_Kit);

// SDL's nearest match: per-pixel alpha in an ARGB8888 sprite, blended.
void BM_MaskedSprite97x31_Sdl(benchmark::State& state) {
  KitDevice device;
  KitSurface pattern(&device), background(&device);
  pattern.Create(0, kSpriteWidth, kSpriteHeight);
  background.Create(0, kScreenWidth, kScreenHeight);
  FillPattern(pattern, 2);
  FillPattern(background, 3);
  SdlSurface sprite = MakeSdlSurface(kSpriteWidth, kSpriteHeight, SDL_PIXELFORMAT_ARGB8888);
  for (int32_t y = 0; y < kSpriteHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sprite->pixels) + y * sprite->pitch);
    for (int32_t x = 0; x < kSpriteWidth; ++x) {
      const uint32_t rgb = ColorRefFromRgb565(pattern.Row(y)[x]);
      // The colour value carries red in its low byte, then green, then blue. The mask level
      // becomes the pixel's alpha, so SDL blends by the same levels as the kit.
      row[x] = SDL_MapRGBA(sprite->format, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF,
                           MaskLevel(x, y));
    }
  }
  // Selects blending by the sprite's own alpha, the counterpart of the kit's separate mask.
  SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
  SdlSurface dest = SdlCopyOf(background);
  for (auto _ : state) {
    // SDL writes the clipped rectangle back into its destination argument, so each pass starts
    // from a new one.
    SDL_Rect at{kSpriteX, kSpriteY, kSpriteWidth, kSpriteHeight};
    benchmark::DoNotOptimize(SDL_BlitSurface(sprite.get(), nullptr, dest.get(), &at));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSpriteWidth * kSpriteHeight);
}
BENCHMARK(BM_MaskedSprite97x31_Sdl);

// A 16-row sheet: one 10-column cell per character with an 8-column glyph of
// two strokes, on the colour key.
KitResult MakeFontSheet(KitFont& font) {
  constexpr int32_t kCell = 10;
  constexpr int32_t kHeight = 16;
  // Each cell takes 10 columns and one separating column, after one leading column: 48 characters
  // give 1 + 48 * 11 = 529.
  const int32_t width = 1 + static_cast<int32_t>(kCharacterSet.size()) * (kCell + 1);
  font.Create(0, width, kHeight);
  // Starting from the key colour leaves the separators and everything around the strokes
  // transparent.
  for (uint16_t& pixel : font.Pixels()) pixel = kKey;
  for (std::size_t i = 0; i < kCharacterSet.size(); ++i) {
    const int32_t start = 1 + static_cast<int32_t>(i) * (kCell + 1);
    // Row 0 is a marker row: a white run spans each cell and the key-coloured column between cells
    // breaks it. Cells start at columns 1, 12, 23 and so on.
    for (int32_t c = 0; c < kCell; ++c) font.Row(0)[start + c] = 0xFFFF;
    // A space keeps its marked cell but gets no strokes.
    if (kCharacterSet[i] == u' ') continue;
    for (int32_t y = 2; y < kHeight - 1; ++y) {
      for (int32_t c = 1; c < 9; ++c) {
        // Columns 1, 2, 7 and 8 form the two strokes, joined across in rows 4, 8 and 12. Red
        // reaches 47 * 5 = 235, still within a byte, and green 200 keeps glyphs distinct from the
        // key.
        if (c < 3 || c > 6 || y % 4 == 0) font.Row(y)[start + c] = Rgb565(static_cast<uint8_t>(i * 5), 200, 40);
      }
    }
  }
  return font.Build(kCharacterSet, 0xFF00FF, 0, nullptr);
}

void BM_DrawText20_Kit(benchmark::State& state) {
  KitDevice device;
  KitFont font(&device);
  KitSurface dest(&device);
  if (MakeFontSheet(font) != kKitOk) {
    state.SkipWithError("font sheet refused");
    return;
  }
  dest.Create(0, kScreenWidth, kScreenHeight);
  FillPattern(dest, 4);
  for (auto _ : state) {
    benchmark::DoNotOptimize(dest.DrawText(40, 200, kText, &font, 0, 0));
    benchmark::ClobberMemory();
  }
  // An item is one character, spaces included, so both text benchmarks count 20 per pass.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kText.size()));
}
BENCHMARK(BM_DrawText20_Kit);

// The same glyph rectangles at the same places, colour-keyed by SDL.
void BM_DrawText20_Sdl(benchmark::State& state) {
  KitDevice device;
  KitFont font(&device);
  KitSurface background(&device);
  if (MakeFontSheet(font) != kKitOk) {
    state.SkipWithError("font sheet refused");
    return;
  }
  background.Create(0, kScreenWidth, kScreenHeight);
  FillPattern(background, 4);
  SdlSurface sheet = SdlCopyOf(font);
  // The key is already an RGB565 pixel value, the sheet's own format, so it needs no mapping.
  SDL_SetColorKey(sheet.get(), SDL_TRUE, kKey);
  SdlSurface dest = SdlCopyOf(background);

  struct Placed {
    SDL_Rect source;
    SDL_Rect at;
  };
  // The glyph positions are worked out before timing, so the SDL figure covers blits alone, while
  // the kit's DrawText is timed as a whole.
  std::vector<Placed> glyphs;
  int32_t pen = 40;
  for (std::size_t i = 0; i < kText.size(); ++i) {
    const KitFont::Glyph& glyph = font.GlyphOf(kText[i]);
    // Space before a glyph is left out for the first character and space after it for the last.
    // With a width of 8 and 1 on either side, the first glyph stands at 40 and the second at 50.
    if (i > 0) pen += glyph.preSpace;
    // A glyph of no width has nothing to copy; its preceding space has already moved the pen.
    if (glyph.width == 0) continue;
    // The source starts at row 1 and is one row shorter than the sheet, which keeps the marker row
    // off the screen.
    glyphs.push_back({{glyph.x, 1, glyph.width, font.GetHeight() - 1},
                      {pen, 200, glyph.width, font.GetHeight() - 1}});
    pen += glyph.width + (i + 1 < kText.size() ? glyph.postSpace : 0);
  }
  for (auto _ : state) {
    for (Placed& glyph : glyphs) {
      // A copy, because SDL may alter the destination rectangle and the stored positions must
      // serve every pass.
      SDL_Rect at = glyph.at;
      benchmark::DoNotOptimize(SDL_BlitSurface(sheet.get(), &glyph.source, dest.get(), &at));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kText.size()));
}
BENCHMARK(BM_DrawText20_Sdl);

void BM_DecodePng640x480_Kit(benchmark::State& state) {
  image_codec::RgbaImage image;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  // The cast comes first so that the whole product is computed in std::size_t.
  image.rgba.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4);
  std::minstd_rand noise(5);
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * kScreenWidth + x) * 4];
      const int32_t n = static_cast<int32_t>(noise() % 24);
      pixel[0] = static_cast<uint8_t>((x * 255 / kScreenWidth + n) & 0xFF);
      pixel[1] = static_cast<uint8_t>((y * 255 / kScreenHeight + n) & 0xFF);
      // Squares of 40 pixels alternate between two levels; with noise of up to 23 the larger
      // reaches 223, so this channel needs no wrapping.
      pixel[2] = static_cast<uint8_t>(((x / 40 + y / 40) % 2 ? 200 : 40) + n);
      pixel[3] = 255;
    }
  }
  const std::vector<uint8_t> png = image_codec::EncodePng(image);
  if (png.empty()) {
    state.SkipWithError("PNG encoding failed");
    return;
  }
  KitDevice device;
  KitSurface surface(&device);
  // A trial decode before timing, so that a refused picture ends the benchmark instead of yielding
  // a false speed.
  if (surface.CreateFromMemory(surface_option::kNone, png) != kKitOk) {
    state.SkipWithError("PNG decoding refused");
    return;
  }
  for (auto _ : state) {
    // Creates the surface's picture anew from the PNG on each pass, so the figure covers setting
    // up the surface as well as decoding.
    benchmark::DoNotOptimize(surface.CreateFromMemory(surface_option::kNone, png));
    benchmark::ClobberMemory();
  }
  // Counts the compressed PNG bytes, not the decoded pixels.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(png.size()));
}
BENCHMARK(BM_DecodePng640x480_Kit);

// The CRC of a full-screen picture's stored pixels (1.2 MB, as the decoder
// checks it chunk by chunk), ours beside zlib's.
std::vector<uint8_t> CrcInput() {
  std::vector<uint8_t> bytes(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4);
  // A fixed seed gives both CRC benchmarks the same 1,228,800 bytes.
  std::minstd_rand noise(9);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(noise());
  return bytes;
}

void BM_Crc32_Kit(benchmark::State& state) {
  const std::vector<uint8_t> bytes = CrcInput();
  // The 0 starts a new checksum, and the whole buffer is passed in a single call, as in zlib's
  // case.
  for (auto _ : state) benchmark::DoNotOptimize(image_codec::Crc32(0, bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Crc32_Kit);

void BM_Crc32_Zlib(benchmark::State& state) {
  const std::vector<uint8_t> bytes = CrcInput();
  // crc32_z takes its length as a size_t, so the vector's size needs no narrowing.
  for (auto _ : state) benchmark::DoNotOptimize(crc32_z(0, bytes.data(), bytes.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Crc32_Zlib);

}  // namespace
