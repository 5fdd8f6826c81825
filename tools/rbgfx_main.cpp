// rbgfx: draws the game's default pictures.
//   rbgfx <out-folder>          PNG files under <out-folder>/Data/...
//   rbgfx --pack <gfx.dat>      the graphics pack
//   rbgfx --contact <sheet.png> one contact sheet of every picture
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/ImageCodec.h"
#include "tools/ContactSheet.h"
#include "tools/PictureGenerator.h"

namespace {

// Exit code 2 marks a command line of the wrong form; a missing font or a failed write ends with
// 1.
int Usage() {
  std::fprintf(stderr,
               "usage: rbgfx <out-folder>\n"
               "       rbgfx --pack <gfx.dat>\n"
               "       rbgfx --contact <sheet.png>\n");
  return 2;
}

// Stops at the first picture that cannot be written and leaves the files written before it on
// disk.
int WriteFolder(const std::vector<tools::Picture>& pictures, const std::filesystem::path& folder) {
  for (const tools::Picture& picture : pictures) {
    // Drops the path's first character: if a leading slash stayed, operator/ would take the path
    // as absolute and discard the folder. An empty path would make substr throw.
    const std::filesystem::path path = folder / picture.path.substr(1);
    std::error_code error;
    // The error is not tested here, because a folder that could not be made shows up as a failed
    // write just below.
    std::filesystem::create_directories(path.parent_path(), error);
    if (!image_codec::WritePngFile(path, picture.image)) {
      std::fprintf(stderr, "rbgfx: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

int WritePack(const std::vector<tools::Picture>& pictures, const std::filesystem::path& path) {
  const std::vector<uint8_t> pack = tools::PackPictures(pictures);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
  // A stream that did not open also fails the write, so one test after it covers both. An empty
  // pack counts as a failure too, though the file has been truncated by then.
  if (pack.empty() || !out) {
    std::fprintf(stderr, "rbgfx: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return Usage();
  const std::string first = argv[1];
  // The argument count must match the form: "--pack" alone and "out extra" both give unequal sides
  // and are refused, while "out" alone passes.
  if ((first == "--pack" || first == "--contact") != (argc == 3)) return Usage();

  std::vector<tools::Picture> pictures;
  if (tools::GeneratePictures(pictures) != 0) {
    std::fprintf(stderr, "rbgfx: a font of fonts-dejavu-core is missing\n");
    return 1;
  }
  if (first == "--pack") return WritePack(pictures, argv[2]);
  if (first == "--contact") {
    image_codec::RgbaImage sheet;
    if (tools::MakeContactSheet(pictures, sheet) != 0 || !image_codec::WritePngFile(argv[2], sheet)) {
      std::fprintf(stderr, "rbgfx: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  return WriteFolder(pictures, first);
}
