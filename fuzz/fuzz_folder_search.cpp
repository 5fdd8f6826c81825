// Feeds arbitrary patterns and names to the folder search: the wildcard match
// on its own ('?', '*', any case, Latin-1 folding), and the search of a
// folder that holds a few files, a subfolder and a link.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/FuzzFolder.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

const std::filesystem::path& SearchFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path path = FuzzProgramFolder("fuzz_folder_search");
    std::error_code error;
    std::filesystem::create_directories(path / "Teams" / "SUB_TEAM.DAT", error);
    for (const char* name : {"ABC_TEAM.DAT", "abd_team.dat", "X.DAT", "\xC3\xA9t\xC3\xA9_TEAM.DAT", "noext"}) {
      std::ofstream(path / "Teams" / name) << name;
    }
    std::filesystem::create_symlink("ABC_TEAM.DAT", path / "Teams" / "LINK_TEAM.DAT", error);
    return path;
  }();
  return folder;
}

volatile std::size_t g_sink = 0;

}  // namespace

// The input is "pattern\nname": each side as 16-bit text, two bytes a character.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const uint8_t* split = std::find(data, data + size, '\n');
  const auto wide = [](const uint8_t* from, const uint8_t* to) {
    std::u16string text;
    for (; to - from >= 2; from += 2) text.push_back(static_cast<char16_t>(from[0] | (from[1] << 8)));
    if (from != to) text.push_back(*from);
    return text;
  };
  const std::u16string pattern = wide(data, split);
  const std::u16string name = split == data + size ? std::u16string() : wide(split + 1, data + size);
  g_sink = g_sink + (platform::MatchesWildcard(pattern, name) ? 1 : 0);

  // Only the last part of a pattern is a wildcard; the folder is the search folder.
  std::u16string device = platform::Utf8ToUtf16((SearchFolder() / "Teams").native());
  std::replace(device.begin(), device.end(), u'/', u'\\');
  std::u16string last = pattern;
  std::replace(last.begin(), last.end(), u'\\', u'_');
  std::replace(last.begin(), last.end(), u'/', u'_');
  last.erase(std::remove(last.begin(), last.end(), u'\0'), last.end());
  for (const std::u16string& found : platform::FindFiles(device + u"\\" + last)) g_sink = g_sink + found.size();
  return 0;
}
