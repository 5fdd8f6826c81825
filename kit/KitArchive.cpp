/*
 * Reads a pack file through a memory mapping and hands out its entries as byte spans. Open checks
 * the header and parses the directory into a tree of nodes; OpenEntry walks that tree by path and
 * checks the entry's data range only then. A stored entry points straight into the mapping and
 * shares its ownership, while a packed one is inflated into its own buffer. Entries and archive
 * share a counter, which tells Close whether entries are still alive.
 */
#include "kit/KitArchive.h"

#define ZLIB_CONST
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"

namespace {

// A four-byte tag, a 32-bit number that must be 1, and the offset where the directory ends.
constexpr uint64_t kHeaderSize = 12;
constexpr uint64_t kRecordSize = 12;
// Stands in the child count's place, so a folder can hold at most 65534 children.
constexpr uint16_t kFileMarker = 0xFFFF;
// Count, length byte and name or pad: no node takes fewer bytes.
constexpr uint64_t kSmallestNode = 4;
// Deflate never expands its output by more than this factor over its input.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kMaxEntrySize = 64u << 20;

// Little-endian and unchecked: the caller must have made sure that two bytes are there.
uint16_t ReadU16(std::span<const uint8_t> bytes, uint64_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t ReadU32(std::span<const uint8_t> bytes, uint64_t at) {
  return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Inflates one zlib stream that must give exactly size bytes. The buffer has
// one byte to spare so that a stream longer than claimed shows itself.
KitResult InflateEntry(std::span<const uint8_t> packed, uint32_t size,
                       std::vector<uint8_t>& out) {
  // Refuses a false size before allocating for it: 100 packed bytes can claim at most 103200.
  if (size > kMaxEntrySize || size > packed.size() * kMaxInflateRatio) {
    return kKitErrDecompress;
  }
  out.assign(static_cast<std::size_t>(size) + 1, 0);
  z_stream stream{};
  stream.next_in = packed.data();
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  if (inflateInit(&stream) != Z_OK) {
    out = {};
    return kKitErrDecompress;
  }
  const int status = inflate(&stream, Z_SYNC_FLUSH);
  const uLong produced = stream.total_out;
  inflateEnd(&stream);
  // Both tests count. A size of 10 has 11 bytes of room, so a longer stream gives 11 and fails the
  // count, while one with a wrong checksum can give 10 and fails the status.
  if (status != Z_STREAM_END || produced != size) {
    out = {};
    return kKitErrDecompress;
  }
  out.resize(size);
  return kKitOk;
}

}  // namespace

struct KitArchive::Node {
  std::string name;  // bytes in the 8-bit code page
  bool isFile = false;
  uint32_t size = 0;
  uint32_t packedSize = 0;  // 0: stored
  uint32_t dataOffset = 0;
  std::vector<Node> children;

  // Reads this node and its subtree at the cursor; every byte read lies in
  // the directory, which ends where the span ends.
  KitResult Parse(std::span<const uint8_t> directory, uint64_t& cursor, int depth) {
    const uint64_t end = directory.size();
    if (depth > KitArchive::kMaxDepth || cursor + 2 > end) return kKitErrBadPackFormat;
    const uint16_t count = ReadU16(directory, cursor);
    cursor += 2;
    if (cursor + 1 > end) return kKitErrBadPackFormat;
    const uint8_t length = directory[cursor];
    if (cursor + length + 1 > end) return kKitErrBadPackFormat;
    name.assign(reinterpret_cast<const char*>(directory.data() + cursor + 1), length);
    cursor += length + 1;
    // Count and length byte take 3 bytes, so a 3-byte name ends 6 bytes into the node, but a
    // 4-byte name ends at 7 and needs the pad.
    if (length % 2 == 0) ++cursor;  // pad to an even offset

    if (count == kFileMarker) {
      if (cursor + kRecordSize > end) return kKitErrBadPackFormat;
      isFile = true;
      size = ReadU32(directory, cursor);
      packedSize = ReadU32(directory, cursor + 4);
      dataOffset = ReadU32(directory, cursor + 8);
      cursor += kRecordSize;
      return kKitOk;
    }
    // The pad may have moved the cursor one past the end, where the unsigned subtraction would
    // wrap to a huge number.
    const uint64_t remaining = cursor < end ? end - cursor : 0;
    // Rejects an impossible count before any child is parsed: 100 children need 400 bytes left.
    if (count * kSmallestNode > remaining) return kKitErrBadPackFormat;
    // Grown one by one so that memory follows the bytes actually parsed.
    for (uint16_t i = 0; i < count; ++i) {
      children.emplace_back();
      if (KitResult result = children.back().Parse(directory, cursor, depth + 1)) return result;
    }
    return kKitOk;
  }

  const Node* FindChild(std::string_view segment) const {
    // Names are compared byte by byte, so case matters; of two equal names the first wins.
    for (const Node& child : children) {
      if (child.name.size() == segment.size() &&
          std::memcmp(child.name.data(), segment.data(), segment.size()) == 0) {
        return &child;
      }
    }
    return nullptr;
  }
};

// A moved vector keeps its buffer, so bytes_ stays valid for an inflated entry. The span has to be
// emptied in the source explicitly, and the source's counter becomes null, so the entry is counted
// down just once.
KitArchiveEntry::KitArchiveEntry(KitArchiveEntry&& other) noexcept
    : mapping_(std::move(other.mapping_)),
      inflated_(std::move(other.inflated_)),
      bytes_(std::exchange(other.bytes_, {})),
      openCount_(std::move(other.openCount_)) {}

KitArchiveEntry& KitArchiveEntry::operator=(KitArchiveEntry&& other) noexcept {
  if (this != &other) {
    Release();
    mapping_ = std::move(other.mapping_);
    inflated_ = std::move(other.inflated_);
    bytes_ = std::exchange(other.bytes_, {});
    openCount_ = std::move(other.openCount_);
  }
  return *this;
}

KitArchiveEntry::~KitArchiveEntry() { Release(); }

void KitArchiveEntry::Release() {
  // The reset that follows makes a second call do nothing, so the count drops once per opened
  // entry.
  if (openCount_) --*openCount_;
  openCount_.reset();
  bytes_ = {};
  inflated_ = {};
  mapping_.reset();
}

KitArchive::KitArchive() = default;

KitArchive::~KitArchive() { Close(); }

KitResult KitArchive::Open(std::u16string_view name) {
  Close();
  if (name.empty()) return kKitErrInvalidParams;

  std::filesystem::path hostPath;
  if (name.front() == u'/') {
    hostPath = platform::Utf16ToUtf8(name);
  } else if (platform::IsAbsoluteDevicePath(name)) {
    hostPath = platform::ToHostPath(name);
  } else {
    const std::optional<std::u16string> full = platform::PathInProgramFolder(name);
    if (!full) return kKitErrFileNotFound;
    hostPath = platform::ToHostPath(*full);
  }

  std::shared_ptr<const platform::MappedFile> mapping = platform::MappedFile::Map(hostPath);
  if (!mapping) {
    std::error_code error;
    return std::filesystem::exists(hostPath, error) ? kKitErrReadFailed : kKitErrFileNotFound;
  }
  const std::span<const uint8_t> file = mapping->Bytes();
  if (file.size() < kHeaderSize || std::memcmp(file.data(), "GDvf", 4) != 0 ||
      ReadU32(file, 4) != 1) {
    return kKitErrBadPackFormat;
  }
  const uint32_t directoryEnd = ReadU32(file, 8);
  if (directoryEnd < kHeaderSize || directoryEnd > file.size()) return kKitErrBadPackFormat;

  auto root = std::make_unique<Node>();
  uint64_t cursor = kHeaderSize;
  // Parsed into a local tree, so a bad directory is dropped whole and the members are set only on
  // success.
  if (KitResult result = root->Parse(file.first(directoryEnd), cursor, 0)) return result;

  mapping_ = std::move(mapping);
  root_ = std::move(root);
  return kKitOk;
}

KitResult KitArchive::Close() {
  if (!IsOpen()) return kKitOk;
  root_.reset();
  mapping_.reset();
  // The archive closes even with entries alive: a stored entry holds the mapping through its own
  // pointer, so its bytes stay valid. The error merely reports them.
  if (*openEntries_ == 0) return kKitOk;
  // Entries still alive count down their own counter, not the next pack's.
  openEntries_ = std::make_shared<int>(0);
  return kKitErrEntriesOpen;
}

KitResult KitArchive::OpenEntry(std::u16string_view path, KitArchiveEntry& entry) {
  entry.Release();
  if (!IsOpen()) return kKitErrNotOpen;
  const Node* node = Resolve(path);
  if (!node) return kKitErrEntryNotFound;

  const std::span<const uint8_t> file = mapping_->Bytes();
  const uint64_t length = node->packedSize == 0 ? node->size : node->packedSize;
  // The sum is 64-bit, so an offset near 4 GiB cannot wrap around and pass the test.
  if (node->dataOffset + length > file.size()) return kKitErrReadFailed;
  const std::span<const uint8_t> data = file.subspan(node->dataOffset, length);

  if (node->packedSize == 0) {
    entry.mapping_ = mapping_;
    entry.bytes_ = data;
  } else {
    if (KitResult result = InflateEntry(data, node->size, entry.inflated_)) return result;
    entry.bytes_ = entry.inflated_;
  }
  // Counted only on success, so a failed open leaves nothing for Release to count down.
  entry.openCount_ = openEntries_;
  ++*openEntries_;
  return kKitOk;
}

const KitArchive::Node* KitArchive::Resolve(std::u16string_view path) const {
  if (!root_) return nullptr;
  const std::string ansi = platform::WideToAnsi(path);
  const std::string_view text = ansi;
  if (text.empty() || text.front() != '/' || text.back() == '/') return nullptr;
  if (text.substr(0, root_->name.size()) != root_->name) return nullptr;

  const Node* folder = root_.get();
  std::string_view rest = text.substr(1);
  // For "/a/b" the first pass finds folder a and leaves "b"; the second sees no slash, so b must
  // be a file. A file in mid-path or a folder at the end gives null.
  while (true) {
    const std::size_t slash = rest.find('/');
    const Node* child = folder->FindChild(rest.substr(0, slash));
    if (!child) return nullptr;
    if (slash == std::string_view::npos) return child->isFile ? child : nullptr;
    if (child->isFile) return nullptr;
    folder = child;
    rest = rest.substr(slash + 1);
  }
}
