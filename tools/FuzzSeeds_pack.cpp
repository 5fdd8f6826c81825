/*
 * Builds four pack trees in memory and writes each to its own file: an ordinary one, one with odd
 * names, a deeply nested one and an empty root. PackWriter supplies the nodes and the file format;
 * the functions here just choose names, contents and nesting.
 */
#include "tools/FuzzSeeds.h"

#include <string>
#include <system_error>
#include <vector>

#include "tools/PackWriter.h"

namespace tools {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The same repetitive bytes go in once with the last argument false and once with it true, so both
// kinds of entry carry equal content.
PackNode TypicalTree() {
  PackNode root = MakeRoot();
  const std::vector<uint8_t> picture = Bytes("picture bytes picture bytes picture bytes");
  AddFile(root, "/Data/ball.png", picture, false);
  AddFile(root, "/Data/loading.png", picture, true);
  AddFile(root, "/Data/Menu/font.png", Bytes("font sheet"), true);
  AddFile(root, "/Data/Menu/title.png", Bytes("title"), false);
  return root;
}

// Holds two siblings with one name, an unnamed file and folder, an empty folder, and a file and a
// folder both called "x". The file "y" has no bytes although its flag is set.
PackNode OddTree() {
  return MakeRoot({MakeFolder("Data", {MakeFile("ball.png", Bytes("first")),
                                       MakeFile("ball.png", Bytes("second"), true),
                                       MakeFile("", Bytes("unnamed")),
                                       MakeFolder("", {MakeFile("z", Bytes("z"))}),
                                       MakeFolder("Empty")}),
                   MakeFile("x", {}), MakeFolder("x", {MakeFile("y", {}, true)})});
}

PackNode DeepTree() {
  PackNode node = MakeFile("leaf.png", Bytes("deep"), true);
  // Builds from the inside out: each pass wraps the tree so far, leaving the leaf below 31
  // folders.
  for (int depth = 0; depth < 31; ++depth) node = MakeFolder("d", {std::move(node)});
  return MakeRoot({std::move(node)});
}

}  // namespace

bool WritePackSeeds(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  return WritePackFile(folder / "typical.dat", TypicalTree()) &&
         WritePackFile(folder / "odd.dat", OddTree()) &&
         WritePackFile(folder / "deep.dat", DeepTree()) &&
         WritePackFile(folder / "empty.dat", MakeRoot());
}

}  // namespace tools
