/*
 * Writes the seeds of four readers, each into its own subfolder: search pairs, font sheets, the
 * sound file and short messages. Inputs are prepared in memory as name and byte pairs, and
 * WriteAll creates the folder and stores them. The font sheets depend on font files that may be
 * missing, while the other inputs are built without them.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "kit/ImageCodec.h"
#include "tools/FontSheets.h"
#include "tools/FuzzSeeds.h"
#include "tools/SoundData.h"

namespace tools {
namespace {

using Bytes = std::vector<uint8_t>;

// Text as the folder search target reads it: two bytes a character.
Bytes Wide(std::u16string_view text) {
  Bytes bytes;
  for (const char16_t ch : text) {
    // Low byte first: U+00C9 becomes C9 00.
    bytes.push_back(static_cast<uint8_t>(ch & 0xFF));
    bytes.push_back(static_cast<uint8_t>(ch >> 8));
  }
  return bytes;
}

// The separator is a single byte although characters take two, so the name starts at an odd
// offset: "*_TEAM.DAT" fills bytes 0 to 19, the line feed is byte 20 and the name begins at 21.
// Two empty texts leave just the separator.
Bytes SearchSeed(std::u16string_view pattern, std::u16string_view name) {
  Bytes bytes = Wide(pattern);
  bytes.push_back('\n');
  const Bytes rest = Wide(name);
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

bool WriteAll(const std::filesystem::path& folder, const std::vector<std::pair<std::string, Bytes>>& files) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  for (const auto& [name, bytes] : files) {
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) return false;
  }
  return true;
}

}  // namespace

bool WriteReaderSeeds(const std::filesystem::path& folder) {
  bool written = WriteAll(folder / "folder_search",
                          {{"teams", SearchSeed(u"*_TEAM.DAT", u"abc_team.dat")},
                           {"question", SearchSeed(u"A?C_*.d?t", u"ABC_TEAM.DAT")},
                           {"stars", SearchSeed(u"*a*a*a*a*b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa")},
                           {"latin1", SearchSeed(u"\u00c9T\u00c9*", u"\u00e9t\u00e9_team.dat")},
                           {"empty", SearchSeed(u"", u"")}});

  // A sheet that cannot be drawn is left out. The result is false for the fonts only when neither
  // could be drawn or a write fails.
  std::vector<std::pair<std::string, Bytes>> fonts;
  // Shared by both drawings, so the first must be encoded before the second reuses it.
  image_codec::RgbaImage sheet;
  if (DrawKitFontSheet(1, sheet) == 0) fonts.emplace_back("kit_font_1.png", image_codec::EncodePng(sheet));
  if (DrawMenuFontSheet(MenuFont::kSmall, sheet) == 0) {
    fonts.emplace_back("menu_font_small.png", image_codec::EncodePng(sheet));
  }
  written = !fonts.empty() && WriteAll(folder / "fonts", fonts) && written;

  // WriteAll is called before the earlier result is tested, so a failure in one folder doesn't
  // skip the next.
  written = WriteAll(folder / "sfx", {{"sfx.dat", BuildSfxFile()}}) && written;

  // Covers one word, several lines with a blank one among them, and 300 bytes without a line
  // break.
  written = WriteAll(folder / "instance", {{"front", Text("front")},
                                           {"several", Text("front\nfront\n\nx\n")},
                                           {"long", Bytes(300, 'f')}}) &&
            written;
  return written;
}

}  // namespace tools
