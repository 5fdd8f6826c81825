/*
 * Loads a championship by handing ReadContentFrame a step that turns the first three blocks into
 * image and mask pairs through the graphics pack, then decodes the record from fixed byte offsets.
 * Init must run before Load, which uses the pack pointer stored there. A Load that fails midway
 * can leave new pictures beside the old record.
 */
#include "content/ChampionshipFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/ContentFile.h"

namespace {

void CopyText(std::span<const uint8_t> bytes, std::size_t offset, ChampionshipRecord::Text& text) {
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), text.size(), text.begin());
}

}  // namespace

ChampionshipRecord ChampionshipRecord::Parse(std::span<const uint8_t, kSize> bytes) {
  ChampionshipRecord record;
  record.difficulty = ReadInt32(bytes, 0);
  record.matchLength = ReadInt32(bytes, 4);
  record.reserved = ReadInt32(bytes, 8);
  CopyText(bytes, 12, record.name);
  record.teamCount = ReadInt32(bytes, 76);
  CopyText(bytes, 80, record.bonusTeamFile);
  // The lists lie back to back: 144 + 128 * 64 = 8336, where the tables start, and 8336 + 24 * 64
  // = 9872, the record's size.
  for (std::size_t i = 0; i < kTeamEntries; ++i) CopyText(bytes, 144 + i * kTextSize, record.teamFiles[i]);
  for (std::size_t i = 0; i < kTableEntries; ++i) {
    CopyText(bytes, 8336 + i * kTextSize, record.tableFiles[i]);
  }
  return record;
}

void ChampionshipFile::Init(GraphicsPack* pack) {
  *this = ChampionshipFile{};
  // Set after the reset, which would clear it.
  pack_ = pack;
}

int32_t ChampionshipFile::Load(std::u16string_view path) {
  ContentFileReader reader;
  if (const int32_t opened = reader.Open(path, ContentKind::kChampionship); opened != 0) {
    // Passed on unchanged, so kEFail reaches the caller; later failures all give 1.
    return opened;
  }
  std::vector<uint8_t> data;
  const std::array<std::pair<KitSurface**, KitSurface**>, 3> pictures{
      {{&image1_, &image1Mask_}, {&image2_, &image2Mask_}, {&image3_, &image3Mask_}}};
  const auto step = [&](int32_t index, const ContentBlock& block, const std::u16string& name) {
    // The trophy picture is read only when a trophy is stored.
    if (index == 3) return reader.SkipBlockData(block);
    if (reader.ReadBlockData(block, data) != 0) return 1;
    const auto [colour, mask] = pictures[static_cast<std::size_t>(index)];
    *colour = nullptr;
    *mask = nullptr;
    pack_->LoadImageFromMemory(*colour, data, name);
    pack_->LoadImageMaskFromMemory(*mask, data, name);
    return 0;
  };
  std::array<uint8_t, ChampionshipRecord::kSize> record{};
  if (ReadContentFrame(reader, kChampionshipFrame, step, record) != 0) return 1;
  // Parsed into a local, so a refused team count leaves record_ as it was.
  ChampionshipRecord parsed = ChampionshipRecord::Parse(record);
  if (!parsed.HasPlayableTeamCount()) return 1;
  record_ = parsed;
  return 0;
}
