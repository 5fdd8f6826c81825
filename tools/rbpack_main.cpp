// rbpack: packs a host folder into a "GDvf" pack, or lists a pack's files.
//   rbpack pack <folder> <out.dat> [--compress <suffix-or-name>]...
//   rbpack list <pack>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/PackWriter.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "rbpack: " << message << '\n';
  return 1;
}

// Checks the whole command line before it reads the folder, so a bad option leaves the output file
// untouched.
int Pack(int argc, char** argv) {
  if (argc < 4) return Fail("usage: rbpack pack <folder> <out.dat> [--compress <suffix>]...");
  std::vector<std::string> suffixes;
  // Options come in pairs from index 4. In "pack in out.dat --compress .png --compress" argc is 7,
  // so the last option at index 6 has no value at index 7 and is refused.
  for (int i = 4; i < argc; i += 2) {
    if (std::string_view(argv[i]) != "--compress" || i + 1 >= argc) {
      return Fail(std::string("unexpected argument: ") + argv[i]);
    }
    suffixes.emplace_back(argv[i + 1]);
  }
  const std::optional<tools::PackNode> root = tools::TreeFromFolder(argv[2], suffixes);
  if (!root) return Fail(std::string("cannot read the folder ") + argv[2]);
  if (!tools::WritePackFile(argv[3], *root)) return Fail(std::string("cannot write ") + argv[3]);
  return 0;
}

int List(int argc, char** argv) {
  if (argc != 3) return Fail("usage: rbpack list <pack>");
  std::error_code error;
  const auto size = std::filesystem::file_size(argv[2], error);
  // On an error file_size returns the largest value of its type, so the buffer must not be sized
  // from it.
  std::vector<uint8_t> pack(error ? 0 : size);
  std::ifstream in(argv[2], std::ios::binary);
  // The error is tested first, which keeps that bogus size out of read. A file shorter than the
  // size just measured also fails here, as read then sets the fail state.
  if (error || !in.read(reinterpret_cast<char*>(pack.data()), static_cast<std::streamsize>(size))) {
    return Fail(std::string("cannot read ") + argv[2]);
  }
  const auto files = tools::ListPack(pack);
  if (!files) return Fail(std::string("not a valid pack: ") + argv[2]);
  tools::PrintPackListing(*files, std::cout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Without a command the view is empty, matches neither name and falls through to the usage
  // message with exit code 1.
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "pack") return Pack(argc, argv);
  if (command == "list") return List(argc, argv);
  return Fail("usage: rbpack pack <folder> <out.dat> [--compress <suffix>]... | rbpack list <pack>");
}
