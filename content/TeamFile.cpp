/*
 * Reads a team file in one of two ways, both walking the same blocks: Load takes the first three
 * pictures and skips the rest, LoadMatchImages does the reverse, and both end with the record. The
 * match load also notes which sheets it brought into the cache itself. ReleaseMatchImages uses
 * those notes to remove just these sheets again. Init must run first, since the loads and the
 * cache lookups use the pack.
 */
#include "content/TeamFile.h"

#include <algorithm>
#include <vector>

#include "content/ContentFile.h"

// Four 4-byte numbers fill bytes 0 to 15, the name 16 to 79 and the code 80 to 82. Byte 83 of the
// record is not read.
TeamRecord TeamRecord::Parse(std::span<const uint8_t, kSize> bytes) {
  TeamRecord record;
  record.kind = ReadInt32(bytes, 0);
  record.skill1 = ReadInt32(bytes, 4);
  record.skill2 = ReadInt32(bytes, 8);
  record.skill3 = ReadInt32(bytes, 12);
  std::copy_n(bytes.begin() + 16, record.name.size(), record.name.begin());
  std::copy_n(bytes.begin() + 80, record.code.size(), record.code.begin());
  return record;
}

void TeamFile::Init(GraphicsPack* pack) {
  *this = TeamFile{};
  pack_ = pack;
}

std::u16string_view TeamFile::BlockName(int32_t block) const {
  if (block < 1 || block > kBlockCount) return {};
  return blockNames_[static_cast<std::size_t>(block - 1)];
}

bool TeamFile::IsCached(std::u16string_view name) const {
  return pack_->FindSurface(name, 0, 0, nullptr) != nullptr ||
         pack_->FindSurface(name, 1, 0, nullptr) != nullptr;
}

int32_t TeamFile::Load(std::u16string_view path) {
  ContentFileReader reader;
  if (const int32_t opened = reader.Open(path, ContentKind::kTeam); opened != 0) return opened;
  std::vector<uint8_t> data;
  // Colour and alpha mask (none for the small picture) of blocks 1 to 3.
  const std::array<std::pair<KitSurface**, KitSurface**>, 3> pictures{
      {{&image1_, &image1Mask_}, {&image2_, nullptr}, {&image3_, &image3Mask_}}};
  const auto step = [&](int32_t index, const ContentBlock& block, const std::u16string& name) {
    if (index >= 3) return reader.SkipBlockData(block);
    // Stored before the data is read, so BlockName can give the name of a block whose picture then
    // failed.
    blockNames_[static_cast<std::size_t>(index)] = name;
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
  std::array<uint8_t, TeamRecord::kSize> record{};
  if (ReadContentFrame(reader, kTeamFrame, step, record) != 0) return 1;
  record_ = TeamRecord::Parse(record);
  return 0;
}

int32_t TeamFile::LoadMatchImages(std::u16string_view path) {
  ContentFileReader reader;
  if (const int32_t opened = reader.Open(path, ContentKind::kTeam); opened != 0) return opened;
  std::vector<uint8_t> data;
  const auto step = [&](int32_t index, const ContentBlock& block, const std::u16string& name) {
    if (index < 3) return reader.SkipBlockData(block);
    KitSurface*& sheet = index == 3 ? figureSheet_ : figureAlphaSheet_;
    bool& owns = index == 3 ? ownsFigureSheet_ : ownsFigureAlphaSheet_;
    blockNames_[static_cast<std::size_t>(index)] = name;
    if (reader.ReadBlockData(block, data) != 0) return 1;
    // Has to be asked before the load, which registers the name itself. When both sides play the
    // same team, the second reader finds the sheet cached and does not own it.
    const bool cachedBefore = IsCached(name);
    sheet = nullptr;
    pack_->LoadImageFromMemoryWithoutMask(sheet, data, name);
    owns = !cachedBefore && sheet != nullptr;
    // Without an alpha block this step does not run for index 4, so the sheet and flag left by an
    // earlier match load are cleared here.
    if (index == 3 && !kTeamFrame.OptionalBlockFollows(reader)) {
      figureAlphaSheet_ = nullptr;
      ownsFigureAlphaSheet_ = false;
    }
    return 0;
  };
  std::array<uint8_t, TeamRecord::kSize> record{};
  if (ReadContentFrame(reader, kTeamFrame, step, record) != 0) return 1;
  record_ = TeamRecord::Parse(record);
  return 0;
}

void TeamFile::ReleaseMatchImages() {
  // Only a sheet that is still the one registered here: after the cache was
  // emptied the name may belong to another picture.
  const auto release = [&](KitSurface* sheet, bool owns, const std::u16string& name) {
    if (sheet != nullptr && owns && pack_->FindSurface(name, 0, 0, nullptr) == sheet) {
      pack_->RemoveByName(name);
    }
  };
  release(figureSheet_, ownsFigureSheet_, blockNames_[3]);
  release(figureAlphaSheet_, ownsFigureAlphaSheet_, blockNames_[4]);
  // With the pointers cleared, a second release does nothing.
  figureSheet_ = nullptr;
  figureAlphaSheet_ = nullptr;
  ownsFigureSheet_ = false;
  ownsFigureAlphaSheet_ = false;
}
