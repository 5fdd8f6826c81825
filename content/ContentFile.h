#pragma once
// The frame of every content file: a 256-byte header whose byte 15 holds the
// kind digit, named PNG blocks back to back, then a fixed-size trailer record.
// The reader checks every size against the bytes the file still holds.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

enum class ContentKind : uint8_t {
  kTeam = '1',
  kTable = '2',
  kChampionship = '3',
};

struct ContentFileHeader {
  static constexpr std::size_t kSize = 256;
  static constexpr std::size_t kKindOffset = 15;
};

struct ContentBlock {
  static constexpr std::size_t kNameSize = 128;
  static constexpr std::size_t kHeaderSize = kNameSize + 4;
  // No picture of the game comes near this; a larger size is a damaged file.
  static constexpr uint32_t kMaxDataSize = 16u << 20;

  std::array<uint8_t, kNameSize> nameBytes{};
  uint32_t size = 0;

  // The name through the code page, up to its NUL and at most 127 characters:
  // the name under which the picture is registered.
  std::u16string Name() const;
};

// False for names that a content picture may not take: the pack's own ("/...")
// and those of the match's figure sprites ("LEFT PLAYER ...", "RIGHT PLAYER ..."),
// so that a content file never replaces or frees a picture held elsewhere.
bool IsContentBlockName(std::u16string_view name);

class ContentFileReader {
 public:
  // Opens the file at a path relative to the program's folder and checks its
  // header. 0; 1 when it does not open or is shorter than the header or of
  // another kind; kEFail when the program's path holds no '\'.
  int32_t Open(std::u16string_view relativePath, ContentKind kind);
  // The same for a full device path.
  int32_t OpenDevicePath(std::u16string_view devicePath, ContentKind kind);
  // Name and size of the next block. 1 on a short read or a size beyond the
  // bytes left or the cap.
  int32_t ReadBlockHeader(ContentBlock& block);
  int32_t ReadBlockData(const ContentBlock& block, std::vector<uint8_t>& data);
  int32_t SkipBlockData(const ContentBlock& block);
  // The file size minus the position.
  int64_t BytesLeft() const { return size_ - position_; }
  // Exactly record.size() bytes, or 1.
  int32_t ReadRecord(std::span<uint8_t> record);

 private:
  int32_t ReadExactly(std::span<uint8_t> bytes);

  platform::File file_;
  int64_t size_ = 0;
  int64_t position_ = 0;
};

// What follows the header in the files of one kind.
struct ContentFrame {
  int32_t blocks = 0;          // the picture blocks every file holds
  bool optionalBlock = false;  // one more when more than the trailer is left after them
  // The blocks after the first menuBlocks may not take their names.
  int32_t menuBlocks = 0;
  std::size_t trailerSize = 0;

  // After the blocks every file holds: whether the optional one follows.
  bool OptionalBlockFollows(const ContentFileReader& reader) const {
    return optionalBlock && reader.BytesLeft() > static_cast<int64_t>(trailerSize);
  }
};

// Called with each block's index (0 for block 1), header and name, once the
// header is read; reads or skips the block's data. Nonzero stops the walk.
using ContentBlockStep = std::function<int32_t(int32_t index, const ContentBlock& block, const std::u16string& name)>;

// Walks an opened file along its frame: every block header, with a name a
// content picture may take, handed to the step, then the trailer into
// trailer (frame.trailerSize bytes). 0, or 1 at the first failure.
int32_t ReadContentFrame(ContentFileReader& reader, const ContentFrame& frame, const ContentBlockStep& step,
                         std::span<uint8_t> trailer);

// Little-endian fields of the records.
int32_t ReadInt32(std::span<const uint8_t> bytes, std::size_t offset);
uint32_t ReadUint32(std::span<const uint8_t> bytes, std::size_t offset);
