/*
 * Reads a table file block by block: the block's index picks the surface pointers to fill, and the
 * GraphicsPack loads the picture under the block's name. The record behind the blocks is parsed
 * last. Init has to come before Load, which goes straight to the pack.
 */
#include "content/TableFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/ContentFile.h"

// The layout fills the 72 bytes: two 4-byte numbers, then the name from byte 8 to 71.
TableRecord TableRecord::Parse(std::span<const uint8_t, kSize> bytes) {
  TableRecord record;
  record.friction = ReadInt32(bytes, 0);
  record.speed = ReadInt32(bytes, 4);
  std::copy_n(bytes.begin() + 8, record.name.size(), record.name.begin());
  return record;
}

void TableFile::Init(GraphicsPack* pack) {
  *this = TableFile{};
  pack_ = pack;
}

int32_t TableFile::Load(std::u16string_view path) {
  ContentFileReader reader;
  if (const int32_t opened = reader.Open(path, ContentKind::kTable); opened != 0) return opened;
  std::vector<uint8_t> data;
  // Colour and alpha mask (none for the playfield) of each block.
  const std::array<std::pair<KitSurface**, KitSurface**>, 3> pictures{
      {{&playfield_, nullptr}, {&rods_, &rodsMask_}, {&preview_, &previewMask_}}};
  const auto step = [&](int32_t index, const ContentBlock& block, const std::u16string& name) {
    if (reader.ReadBlockData(block, data) != 0) return 1;
    const auto [colour, mask] = pictures[static_cast<std::size_t>(index)];
    *colour = nullptr;
    if (mask == nullptr) {
      pack_->LoadImageFromMemoryWithoutMask(*colour, data, name);
    } else {
      pack_->LoadImageFromMemory(*colour, data, name);
      *mask = nullptr;
      pack_->LoadImageMaskFromMemory(*mask, data, name);
    }
    return 0;
  };
  std::array<uint8_t, TableRecord::kSize> record{};
  // On failure the earlier record stays, while pictures of blocks already read have been replaced.
  if (ReadContentFrame(reader, kTableFrame, step, record) != 0) return 1;
  record_ = TableRecord::Parse(record);
  return 0;
}
