#include "content/TeamFile.h"

#include <algorithm>
#include <vector>

#include "content/ContentFile.h"

namespace {

// A team file holds block 5 when more than a record is left after block 4.
constexpr int64_t kRecordBytes = static_cast<int64_t>(TeamRecord::kSize);

}  // namespace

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
  ContentBlock block;
  std::vector<uint8_t> data;
  const auto loadBlock = [&](int32_t index, KitSurface*& colour, KitSurface** mask) {
    if (reader.ReadBlockHeader(block) != 0) return 1;
    std::u16string name = block.Name();
    if (!IsContentBlockName(name)) return 1;
    blockNames_[static_cast<std::size_t>(index)] = name;
    if (reader.ReadBlockData(block, data) != 0) return 1;
    colour = nullptr;
    if (mask == nullptr) {
      pack_->LoadImageFromMemoryWithoutMask(colour, data, name);
    } else {
      pack_->LoadImageFromMemory(colour, data, name);
      *mask = nullptr;
      pack_->LoadImageMaskFromMemory(*mask, data, name);
    }
    return 0;
  };
  if (loadBlock(0, image1_, &image1Mask_) != 0 || loadBlock(1, image2_, nullptr) != 0 ||
      loadBlock(2, image3_, &image3Mask_) != 0) {
    return 1;
  }
  // The match refuses figure sheets named like this team's other pictures,
  // so the lists leave such a team out. A sheet named like a picture cached
  // elsewhere is borrowed by the match and left in the cache, so whether a
  // team is listed never depends on what was cached before.
  const auto skipSheet = [&] {
    if (reader.ReadBlockHeader(block) != 0) return 1;
    const std::u16string name = block.Name();
    if (!IsContentBlockName(name)) return 1;
    for (int i = 0; i < 3; ++i) {
      if (name == blockNames_[static_cast<std::size_t>(i)]) return 1;
    }
    return reader.SkipBlockData(block);
  };
  if (skipSheet() != 0) return 1;
  if (reader.BytesLeft() > kRecordBytes && skipSheet() != 0) return 1;
  std::array<uint8_t, TeamRecord::kSize> record{};
  if (reader.ReadRecord(record) != 0) return 1;
  record_ = TeamRecord::Parse(record);
  return 0;
}

int32_t TeamFile::LoadMatchImages(std::u16string_view path) {
  ContentFileReader reader;
  if (const int32_t opened = reader.Open(path, ContentKind::kTeam); opened != 0) return opened;
  ContentBlock block;
  std::array<std::u16string, 3> menuNames;
  for (std::u16string& name : menuNames) {
    if (reader.ReadBlockHeader(block) != 0) return 1;
    name = block.Name();
    if (!IsContentBlockName(name) || reader.SkipBlockData(block) != 0) return 1;
  }
  std::vector<uint8_t> data;
  const auto loadSheet = [&](int32_t index, KitSurface*& sheet, bool& owns) {
    if (reader.ReadBlockHeader(block) != 0) return 1;
    std::u16string name = block.Name();
    if (!IsContentBlockName(name)) return 1;
    for (const std::u16string& menuName : menuNames) {
      if (name == menuName) return 1;
    }
    blockNames_[static_cast<std::size_t>(index)] = name;
    if (reader.ReadBlockData(block, data) != 0) return 1;
    const bool cachedBefore = IsCached(name);
    sheet = nullptr;
    pack_->LoadImageFromMemoryWithoutMask(sheet, data, name);
    owns = !cachedBefore && sheet != nullptr;
    return 0;
  };
  if (loadSheet(3, figureSheet_, ownsFigureSheet_) != 0) return 1;
  if (reader.BytesLeft() > kRecordBytes) {
    if (loadSheet(4, figureAlphaSheet_, ownsFigureAlphaSheet_) != 0) return 1;
  } else {
    figureAlphaSheet_ = nullptr;
    ownsFigureAlphaSheet_ = false;
  }
  std::array<uint8_t, TeamRecord::kSize> record{};
  if (reader.ReadRecord(record) != 0) return 1;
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
  figureSheet_ = nullptr;
  figureAlphaSheet_ = nullptr;
  ownsFigureSheet_ = false;
  ownsFigureAlphaSheet_ = false;
}
