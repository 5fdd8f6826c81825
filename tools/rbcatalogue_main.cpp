// rbcatalogue <folder>: writes a catalogue for the loopback online service
// (rbservice --catalogue <folder>): teams, tables and championships beyond
// the default content.
#include <cstdio>

#include "tools/OnlineCatalogue.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rbcatalogue <folder>\n");
    return 2;
  }
  if (tools::WriteOnlineCatalogue(argv[1]) != 0) {
    std::fprintf(stderr, "rbcatalogue: cannot write the catalogue into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
