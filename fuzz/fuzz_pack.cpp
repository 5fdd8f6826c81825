// Feeds arbitrary bytes to the pack reader through a file, as the game reads
// its packs: open, resolve fixed and listed paths, read each entry, close.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "kit/KitArchive.h"
#include "platform/Text.h"
#include "tools/PackWriter.h"

namespace {

// Bounds the work per input: listed paths beyond this are not tried.
constexpr std::size_t kMaxListedPaths = 64;

const std::string& InputPath() {
  static const std::string path = "/tmp/fuzz_pack_" + std::to_string(getpid()) + ".dat";
  return path;
}

void ReadEntry(KitArchive& archive, std::u16string_view path) {
  KitArchiveEntry entry;
  if (archive.OpenEntry(path, entry) != kKitOk) return;
  volatile uint8_t sum = 0;
  for (uint8_t byte : entry.Bytes()) sum = static_cast<uint8_t>(sum + byte);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  {
    std::ofstream file(InputPath(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  KitArchive archive;
  const KitResult opened = archive.Open(platform::Utf8ToUtf16(InputPath()));
  std::remove(InputPath().c_str());  // the mapping keeps what it needs
  if (opened != kKitOk) return 0;

  for (std::u16string_view path : {u"/Data/ball.png", u"/Data/Menu/font.png", u"/Data/Menu",
                                   u"/Data/", u"/", u"", u"/Data//z", u"/x/y"}) {
    ReadEntry(archive, path);
  }
  const auto files = tools::ListPack({data, size});
  if (files) {
    std::size_t tried = 0;
    for (const tools::PackFileInfo& file : *files) {
      if (++tried > kMaxListedPaths) break;
      ReadEntry(archive, platform::AnsiToWide(file.path));
    }
  }
  // Close with an entry still open, then let the entry go afterwards.
  KitArchiveEntry held;
  archive.OpenEntry(u"/Data/ball.png", held);
  archive.Close();
  return 0;
}
