/*
 * Walks a content file from its header to its trailer through a reader that tracks its own
 * position, so that sizes are checked before memory is taken or the file is moved. Opening leaves
 * the reader just behind the header. Each block header must then be followed by reading or
 * skipping exactly that block's data, because the next header is read from wherever the position
 * stands. ReadContentFrame keeps this order and leaves the data to its step.
 */
#include "content/ContentFile.h"

#include <algorithm>
#include <optional>

#include "kit/KitResult.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"

std::u16string ContentBlock::Name() const {
  std::size_t length = 0;
  while (length < kNameSize - 1 && nameBytes[length] != 0) ++length;
  std::u16string name;
  name.reserve(length);
  for (std::size_t i = 0; i < length; ++i) name.push_back(platform::AnsiToWideChar(nameBytes[i]));
  return name;
}

bool IsContentBlockName(std::u16string_view name) {
  return !name.starts_with(u'/') && !name.starts_with(u"LEFT PLAYER ") &&
         !name.starts_with(u"RIGHT PLAYER ");
}

int32_t ContentFileReader::Open(std::u16string_view relativePath, ContentKind kind) {
  const std::optional<std::u16string> path = platform::PathInProgramFolder(relativePath);
  if (!path) return kEFail;
  return OpenDevicePath(*path, kind);
}

int32_t ContentFileReader::OpenDevicePath(std::u16string_view devicePath, ContentKind kind) {
  if (!file_.Open(devicePath, platform::File::Mode::kRead)) return 1;
  size_ = file_.Size();
  position_ = 0;
  if (size_ < 0 || !file_.Seek(0)) return 1;
  std::array<uint8_t, ContentFileHeader::kSize> header{};
  if (ReadExactly(header) != 0) return 1;
  return header[ContentFileHeader::kKindOffset] == static_cast<uint8_t>(kind) ? 0 : 1;
}

int32_t ContentFileReader::ReadBlockHeader(ContentBlock& block) {
  std::array<uint8_t, 4> size{};
  if (ReadExactly(block.nameBytes) != 0 || ReadExactly(size) != 0) return 1;
  block.size = ReadUint32(size, 0);
  // Checking here bounds the later resize in ReadBlockData: a size of 20,000,000 is over the
  // 16,777,216 cap and fails even if the file is that long.
  if (block.size > ContentBlock::kMaxDataSize || block.size > BytesLeft()) return 1;
  return 0;
}

int32_t ContentFileReader::ReadBlockData(const ContentBlock& block, std::vector<uint8_t>& data) {
  if (block.size > BytesLeft()) return 1;
  data.resize(block.size);
  return ReadExactly(data);
}

int32_t ContentFileReader::SkipBlockData(const ContentBlock& block) {
  if (block.size > BytesLeft() || !file_.Seek(position_ + block.size)) return 1;
  position_ += block.size;
  return 0;
}

int32_t ContentFileReader::ReadRecord(std::span<uint8_t> record) { return ReadExactly(record); }

// A read may return fewer bytes than asked, so the loop goes on until the span is full or nothing
// more comes. Partial reads also move position_, which keeps BytesLeft in step with the file.
int32_t ContentFileReader::ReadExactly(std::span<uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t got = file_.Read(bytes.subspan(done));
    if (got == 0) break;
    done += got;
  }
  position_ += static_cast<int64_t>(done);
  return done == bytes.size() ? 0 : 1;
}

int32_t ReadContentFrame(ContentFileReader& reader, const ContentFrame& frame, const ContentBlockStep& step,
                         std::span<uint8_t> trailer) {
  std::vector<std::u16string> menuNames;
  ContentBlock block;
  for (int32_t index = 0; index < frame.blocks + (frame.optionalBlock ? 1 : 0); ++index) {
    // Only bytes beyond the trailer announce the optional block: with a 100-byte trailer, exactly
    // 100 bytes left means there is none.
    if (index == frame.blocks && !frame.OptionalBlockFollows(reader)) break;
    if (reader.ReadBlockHeader(block) != 0) return 1;
    const std::u16string name = block.Name();
    if (!IsContentBlockName(name)) return 1;
    // Menu blocks may share a name among themselves; only later blocks are compared with the
    // collected names.
    if (index < frame.menuBlocks) {
      menuNames.push_back(name);
    } else if (std::find(menuNames.begin(), menuNames.end(), name) != menuNames.end()) {
      return 1;
    }
    if (step(index, block, name) != 0) return 1;
  }
  if (trailer.size() != frame.trailerSize) return 1;
  return reader.ReadRecord(trailer);
}

uint32_t ReadUint32(std::span<const uint8_t> bytes, std::size_t offset) {
  // The casts come before the shifts because a byte of 0x80 or more moved up 24 bits would not fit
  // a signed int. Bytes 10 27 00 00 give 10000.
  return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<uint32_t>(bytes[offset + 2]) << 16) |
         (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

int32_t ReadInt32(std::span<const uint8_t> bytes, std::size_t offset) {
  return static_cast<int32_t>(ReadUint32(bytes, offset));
}
