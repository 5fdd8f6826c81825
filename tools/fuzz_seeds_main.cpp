// fuzz_seeds <folder>: writes the seed inputs of every fuzz target, one
// subfolder per target (pack, png, bmp).
#include <cstdio>
#include <filesystem>

#include "tools/FuzzSeeds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  if (!tools::WritePackSeeds(folder / "pack") || !tools::WriteImageSeeds(folder) ||
      !tools::WriteSettingsSeeds(folder / "settings") || !tools::WriteSoundSeeds(folder) ||
      !tools::WriteContentSeeds(folder / "content") || !tools::WriteReaderSeeds(folder) || !tools::WriteOnlineSeeds(folder)) {
    std::fprintf(stderr, "fuzz_seeds: cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
