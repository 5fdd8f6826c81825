#pragma once
// Writes "GDvf" packs from a tree of folders and files held in memory, and
// lists the files of a pack without the kit's reader.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// A folder or a file of a pack. Names are bytes in the 8-bit code page; the
// tree is written as it stands, so odd layouts (two children of one name, an
// empty name) can be made on purpose.
struct PackNode {
  std::string name;
  bool isFile = false;
  bool compress = false;          // file: one zlib stream at level 9, else stored
  std::vector<uint8_t> data;      // file
  std::vector<PackNode> children; // folder, in stored order
};

PackNode MakeFolder(std::string name, std::vector<PackNode> children = {});
PackNode MakeFile(std::string name, std::vector<uint8_t> data, bool compress = false);
// The root folder "/".
PackNode MakeRoot(std::vector<PackNode> children = {});

// Adds a file at a path such as "/Data/Menu/font.png", making the folders on
// the way. False when the path is empty, ends in '/' or goes through a file.
bool AddFile(PackNode& root, std::string_view path, std::span<const uint8_t> data,
             bool compress);

// Orders every folder's children by name, bytewise, all the way down.
void SortByName(PackNode& folder);

// The pack's bytes: header, directory, then the entries' data in directory
// order. Empty when the tree does not fit the format (a name over 255 bytes,
// more than 0xFFFE children, a pack over 4 GiB).
std::vector<uint8_t> WritePack(const PackNode& root);
bool WritePackFile(const std::filesystem::path& path, const PackNode& root);

// The tree of a host folder: every regular file at "/" + its relative path,
// children sorted by name, compressed when its file name ends with one of the
// suffixes. Host names are turned into the 8-bit code page.
std::optional<PackNode> TreeFromFolder(const std::filesystem::path& folder,
                                       std::span<const std::string> compressSuffixes);

struct PackFileInfo {
  std::string path;  // "/Data/ball.png"
  uint32_t nodeOffset = 0;
  uint32_t recordOffset = 0;
  uint32_t size = 0;
  uint32_t packedSize = 0;
  uint32_t dataOffset = 0;
};

// Every file of a pack in directory order; nullopt when the header or the
// directory is malformed.
std::optional<std::vector<PackFileInfo>> ListPack(std::span<const uint8_t> pack);
// One line a file: size, packed size, data offset, path.
void PrintPackListing(std::span<const PackFileInfo> files, std::ostream& out);

}  // namespace tools
