/*
 * Turns a tree of PackNodes into the bytes of a pack, and reads a pack's directory back into a
 * flat list. Writing takes two passes: WriteNode lays out the directory depth first with zeroed
 * file records, then WritePack appends the data and fills in the sizes and offsets, which are not
 * known earlier. ListPack walks the same layout through ListNode, so the two node functions must
 * change together. AddFile, TreeFromFolder and SortByName shape the tree beforehand, and the order
 * of children there becomes the order in the pack.
 */
#include "tools/PackWriter.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/Text.h"

namespace tools {
namespace {

constexpr std::size_t kHeaderSize = 12;
// Three 32-bit little-endian values: size, packed size and data offset.
constexpr std::size_t kRecordSize = 12;
constexpr uint16_t kFileMarker = 0xFFFF;
// The count field doubles as the file marker, so a folder of 0xFFFF children would read back as a
// file.
constexpr std::size_t kMaxChildren = 0xFFFE;
constexpr std::size_t kMaxNameLength = 255;
constexpr uint64_t kMaxPackSize = std::numeric_limits<uint32_t>::max();
// The lister's own bound on nesting (as deep as the kit reads), so that a
// hostile pack cannot exhaust the stack.
constexpr int kMaxListDepth = 32;

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// Overwrites four bytes that must already exist in out; it does not grow the vector.
void SetU32(std::vector<uint8_t>& out, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Neither getter checks bounds; callers make sure that the bytes are there.
uint16_t GetU16(std::span<const uint8_t> bytes, uint64_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t GetU32(std::span<const uint8_t> bytes, uint64_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[at + i];
  return value;
}

struct PendingFile {
  // An index, not a pointer, because out reallocates as it grows.
  std::size_t recordAt;
  // Borrowed from the caller's tree, which must stay unchanged until WritePack is done.
  const PackNode* node;
};

bool WriteNode(const PackNode& node, std::vector<uint8_t>& out, std::vector<PendingFile>& files) {
  if (node.name.size() > kMaxNameLength) return false;
  if (!node.isFile && node.children.size() > kMaxChildren) return false;
  PutU16(out, node.isFile ? kFileMarker : static_cast<uint16_t>(node.children.size()));
  out.push_back(static_cast<uint8_t>(node.name.size()));
  out.insert(out.end(), node.name.begin(), node.name.end());
  // The fixed part is 3 bytes, so an even name length makes an odd total: "Data" takes 7 bytes and
  // one of padding, "a.png" takes 8 and none. Header and records are 12 bytes, so they keep the
  // alignment.
  if (node.name.size() % 2 == 0) out.push_back(0);  // what follows starts even
  if (node.isFile) {
    // Noted before the resize, so that it points at the record's first byte.
    files.push_back({out.size(), &node});
    out.resize(out.size() + kRecordSize, 0);
    return true;
  }
  for (const PackNode& child : node.children) {
    if (!WriteNode(child, out, files)) return false;
  }
  return true;
}

bool Deflate(std::span<const uint8_t> data, std::vector<uint8_t>& packed) {
  // compressBound gives the worst case, so the buffer cannot run short. length goes in as the
  // capacity and comes back as the bytes used, to which packed is then cut.
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  packed.resize(length);
  if (compress2(packed.data(), &length, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) {
    return false;
  }
  packed.resize(length);
  return true;
}

// The first child of that name decides: a folder is returned, a file gives null. Without one, a
// new folder is added last. The pointer leads into the children vector, so another child added to
// the same folder may invalidate it.
PackNode* FindFolder(PackNode& folder, std::string_view name) {
  for (PackNode& child : folder.children) {
    if (child.name == name) return child.isFile ? nullptr : &child;
  }
  folder.children.push_back(MakeFolder(std::string(name)));
  return &folder.children.back();
}

std::optional<std::vector<uint8_t>> ReadHostFile(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  std::vector<uint8_t> data(size);
  std::ifstream in(path, std::ios::binary);
  // An empty file passes, since reading 0 bytes succeeds, and yields an empty vector rather than
  // nullopt.
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
    return std::nullopt;
  }
  return data;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Reads one node and everything below it, leaving cursor just past them, where the next sibling
// starts. False means that a node runs past the directory or lies too deep; files may then hold
// entries already found.
bool ListNode(std::span<const uint8_t> directory, uint64_t& cursor, int depth,
              const std::string& parentPath, bool isRoot, std::vector<PackFileInfo>& files) {
  const uint64_t end = directory.size();
  const uint64_t nodeOffset = cursor;
  // The root has depth 0, so 32 levels below it are accepted.
  if (depth > kMaxListDepth || cursor + 3 > end) return false;
  const uint16_t count = GetU16(directory, cursor);
  const uint8_t length = directory[cursor + 2];
  if (cursor + 3 + length > end) return false;
  const std::string name(reinterpret_cast<const char*>(directory.data() + cursor + 3), length);
  cursor += 3 + length + (length % 2 == 0 ? 1 : 0);
  // The root's own name is dropped, so paths begin "/Data" and not "//Data".
  const std::string path = isRoot ? std::string() : parentPath + "/" + name;
  if (count == kFileMarker) {
    if (cursor + kRecordSize > end) return false;
    // The directory span starts at the pack's first byte, so both offsets count from there. The
    // three record values are reported as read, without comparison to the pack's length.
    files.push_back({path, static_cast<uint32_t>(nodeOffset), static_cast<uint32_t>(cursor),
                     GetU32(directory, cursor), GetU32(directory, cursor + 4),
                     GetU32(directory, cursor + 8)});
    cursor += kRecordSize;
    return true;
  }
  for (uint16_t i = 0; i < count; ++i) {
    if (!ListNode(directory, cursor, depth + 1, path, false, files)) return false;
  }
  return true;
}

}  // namespace

PackNode MakeFolder(std::string name, std::vector<PackNode> children) {
  PackNode node;
  node.name = std::move(name);
  node.children = std::move(children);
  return node;
}

PackNode MakeFile(std::string name, std::vector<uint8_t> data, bool compress) {
  PackNode node;
  node.name = std::move(name);
  node.isFile = true;
  node.compress = compress;
  node.data = std::move(data);
  return node;
}

PackNode MakeRoot(std::vector<PackNode> children) { return MakeFolder("/", std::move(children)); }

bool AddFile(PackNode& root, std::string_view path, std::span<const uint8_t> data,
             bool compress) {
  if (path.empty() || path.front() != '/' || path.back() == '/' || root.isFile) return false;
  PackNode* folder = &root;
  std::string_view rest = path.substr(1);
  for (std::size_t slash = rest.find('/'); slash != std::string_view::npos;
       slash = rest.find('/')) {
    folder = FindFolder(*folder, rest.substr(0, slash));
    // A refusal leaves the tree unchanged: once a folder has been created, everything below it is
    // new and no file can stand in the way.
    if (!folder) return false;
    rest = rest.substr(slash + 1);
  }
  // No search for an existing name is made, so adding a path twice gives two entries.
  folder->children.push_back(MakeFile(std::string(rest), {data.begin(), data.end()}, compress));
  return true;
}

void SortByName(PackNode& folder) {
  // A stable sort keeps children of the same name in their earlier order.
  std::stable_sort(folder.children.begin(), folder.children.end(),
                   [](const PackNode& a, const PackNode& b) {
                     return std::lexicographical_compare(
                         a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                         [](char x, char y) {
                           // Where char is signed, bytes from 0x80 up would otherwise sort before
                           // the letters.
                           return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
                         });
                   });
  for (PackNode& child : folder.children) SortByName(child);
}

std::vector<uint8_t> WritePack(const PackNode& root) {
  std::vector<uint8_t> out = {'G', 'D', 'v', 'f', 1, 0, 0, 0, 0, 0, 0, 0};
  std::vector<PendingFile> files;
  if (!WriteNode(root, out, files) || out.size() > kMaxPackSize) return {};
  // The directory ends here and the data begins. A root holding one stored 5-byte file "a" takes
  // 12 + 4 bytes, then 4 for the file node and 12 for its record: the directory ends at 32, the
  // data starts there and the pack is 37 bytes long.
  SetU32(out, 8, static_cast<uint32_t>(out.size()));

  std::vector<uint8_t> packed;
  for (const PendingFile& file : files) {
    const std::vector<uint8_t>& data = file.node->data;
    if (file.node->compress && !Deflate(data, packed)) return {};
    const std::vector<uint8_t>& stored = file.node->compress ? packed : data;
    if (data.size() > kMaxPackSize || out.size() + stored.size() > kMaxPackSize) return {};
    SetU32(out, file.recordAt, static_cast<uint32_t>(data.size()));
    // Packed size 0 marks stored data. A zlib stream is never empty, even for empty input, so the
    // two cases stay distinct.
    SetU32(out, file.recordAt + 4, file.node->compress ? static_cast<uint32_t>(stored.size()) : 0);
    SetU32(out, file.recordAt + 8, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), stored.begin(), stored.end());
  }
  return out;
}

bool WritePackFile(const std::filesystem::path& path, const PackNode& root) {
  const std::vector<uint8_t> pack = WritePack(root);
  // Checked before opening, so a tree that does not fit leaves an existing file untouched. Even an
  // empty root gives 16 bytes.
  if (pack.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
  // Flushing brings out errors of buffered writes; a failed open also ends up false here.
  return static_cast<bool>(file.flush());
}

std::optional<PackNode> TreeFromFolder(const std::filesystem::path& folder,
                                       std::span<const std::string> compressSuffixes) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  PackNode root = MakeRoot();
  std::filesystem::recursive_directory_iterator it(folder, error), end;
  for (; !error && it != end; it.increment(error)) {
    // Folders enter the tree through the files inside them, so an empty host folder leaves no
    // trace.
    if (!it->is_regular_file(error)) continue;
    const std::string fileName = it->path().filename().string();
    const bool compress =
        std::any_of(compressSuffixes.begin(), compressSuffixes.end(),
                    [&](const std::string& suffix) { return EndsWith(fileName, suffix); });
    const std::optional<std::vector<uint8_t>> data = ReadHostFile(it->path());
    if (!data) return std::nullopt;
    // The generic form separates with '/', which AddFile splits on.
    const std::string relative =
        platform::WideToAnsi(platform::Utf8ToUtf16(
            std::filesystem::relative(it->path(), folder, error).generic_string()));
    if (error || !AddFile(root, "/" + relative, *data, compress)) return std::nullopt;
  }
  if (error) return std::nullopt;
  // Directory iteration has no set order; sorting makes the result independent of it.
  SortByName(root);
  return root;
}

std::optional<std::vector<PackFileInfo>> ListPack(std::span<const uint8_t> pack) {
  if (pack.size() < kHeaderSize || !std::equal(pack.begin(), pack.begin() + 4, "GDvf") ||
      GetU32(pack, 4) != 1) {
    return std::nullopt;
  }
  const uint32_t directoryEnd = GetU32(pack, 8);
  if (directoryEnd < kHeaderSize || directoryEnd > pack.size()) return std::nullopt;
  std::vector<PackFileInfo> files;
  uint64_t cursor = kHeaderSize;
  // Cutting the span at directoryEnd keeps a node from running on into the file data.
  if (!ListNode(pack.first(directoryEnd), cursor, 0, {}, true, files)) return std::nullopt;
  return files;
}

void PrintPackListing(std::span<const PackFileInfo> files, std::ostream& out) {
  for (const PackFileInfo& file : files) {
    // For stored files the packed size column shows 0.
    out << file.size << '\t' << file.packedSize << '\t' << file.dataOffset << '\t' << file.path
        << '\n';
  }
}

}  // namespace tools
