// Feeds an arbitrary picture to both font builders: the kit's bitmap font
// (white marker row over cells on a magenta key) and the menus' glyph-font
// cut (cyan markers, two bands and their masks, read from the pack), then
// draws and measures a text with each.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz/FuzzFolder.h"
#include "gfx/GlyphFont.h"
#include "gfx/GraphicsPack.h"
#include "kit/AppConfig.h"
#include "kit/KitDevice.h"
#include "kit/KitFont.h"
#include "kit/KitSurface.h"
#include "tools/FontSheets.h"
#include "tools/PackWriter.h"

namespace {

constexpr std::u16string_view kText = u"Rodster 0:9 ?! \u00e9*";
volatile int64_t g_sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  KitDevice device;
  KitSurface screen(&device);
  screen.Create(surface_option::kNone, kScreenWidth, kScreenHeight);

  KitFont font(&device);
  if (font.CreateFromMemory(surface_option::kNone, bytes) == kKitOk) {
    std::u16string characters;
    for (const char ch : std::string_view(tools::kKitCharacterSet)) characters.push_back(static_cast<char16_t>(ch));
    if (font.Build(characters, 0xFF00FF, 0, nullptr) == kKitOk) {
      g_sink = g_sink + screen.DrawText(10, 10, kText, &font, 0, 0);
      g_sink = g_sink + screen.DrawText(630, 470, kText, &font, 0, 0);
    }
  }

  const std::filesystem::path& folder = FuzzProgramFolder("fuzz_fonts");
  std::filesystem::create_directories(folder);
  tools::PackNode root = tools::MakeRoot();
  tools::AddFile(root, "/Data/Menu/font.png", bytes, false);
  const std::filesystem::path pack = folder / "gfx.dat";
  if (!tools::WritePackFile(pack, root)) return 0;
  GraphicsPack graphics;
  graphics.Init(&device);
  if (graphics.OpenArchive(pack.u16string()) == 0) {
    GlyphFont first;
    GlyphFont second;
    graphics.BuildGlyphFont(first, second, u"/Data/Menu/font.png");
    for (const GlyphFont* glyphs : {&first, &second}) {
      g_sink = g_sink + GraphicsPack::MeasureText(*glyphs, kText);
      g_sink = g_sink + GraphicsPack::DrawText(&screen, 600, 460, *glyphs, kText);
      g_sink = g_sink + GraphicsPack::DrawText(&screen, -5, -5, *glyphs, kText);
    }
    GraphicsPack::FreeGlyphFont(first);
    GraphicsPack::FreeGlyphFont(second);
  }
  graphics.Release();
  return 0;
}
