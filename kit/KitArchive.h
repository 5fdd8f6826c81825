#pragma once
// A read-only pack file in the "GDvf" format: a directory tree of named
// entries, each stored or zlib-compressed, mapped whole while the pack is open.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/KitResult.h"

namespace platform {
class MappedFile;
}

// The bytes of one open entry: a view into the mapped pack for a stored entry,
// an inflated buffer for a compressed one. The archive counts it as open for as
// long as it lives; it keeps the mapping alive, so it never dangles.
class KitArchiveEntry {
 public:
  KitArchiveEntry() = default;
  KitArchiveEntry(KitArchiveEntry&& other) noexcept;
  KitArchiveEntry& operator=(KitArchiveEntry&& other) noexcept;
  KitArchiveEntry(const KitArchiveEntry&) = delete;
  KitArchiveEntry& operator=(const KitArchiveEntry&) = delete;
  ~KitArchiveEntry();

  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  friend class KitArchive;
  void Release();

  std::shared_ptr<const platform::MappedFile> mapping_;
  std::vector<uint8_t> inflated_;
  std::span<const uint8_t> bytes_;
  std::shared_ptr<int> openCount_;  // the archive's count, shared so it outlives either
};

class KitArchive {
 public:
  KitArchive();
  ~KitArchive();
  KitArchive(const KitArchive&) = delete;
  KitArchive& operator=(const KitArchive&) = delete;

  // Opens a pack. A name that begins with '\' (or a drive letter, ':' and '\')
  // is used as it is, any other is taken relative to the program's folder.
  // A pack already open is closed first.
  KitResult Open(std::u16string_view name);
  // Releases the directory and the file, even while entries are open, and then
  // reports that case with a nonzero result.
  KitResult Close();
  bool IsOpen() const { return mapping_ != nullptr; }

  // Resolves a path ("/Data/ball.png") and produces the entry's bytes.
  KitResult OpenEntry(std::u16string_view path, KitArchiveEntry& entry);
  int OpenEntryCount() const { return *openEntries_; }

  // The fixed bound on folder depth that the reader accepts.
  static constexpr int kMaxDepth = 32;

 private:
  struct Node;
  const Node* Resolve(std::u16string_view path) const;

  std::shared_ptr<const platform::MappedFile> mapping_;
  std::unique_ptr<Node> root_;
  std::shared_ptr<int> openEntries_ = std::make_shared<int>(0);
};
