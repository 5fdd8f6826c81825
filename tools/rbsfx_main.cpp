// rbsfx <game-folder>: synthesises the default effects and music and writes
// them, ADPCM-encoded, as the folder's "sfx.dat" and "music.dat".
#include <cstdio>

#include "tools/SoundData.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rbsfx <game-folder>\n");
    return 2;
  }
  if (!tools::WriteSoundData(argv[1])) {
    std::fprintf(stderr, "rbsfx: cannot write the sound files into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
