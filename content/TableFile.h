#pragma once
// Reader of one table file ("Tables\XYZ_TABLE.DAT"): the playfield, the rod
// bar (one row, with alpha), the chooser's preview (with alpha) and the
// 72-byte TableRecord with the ball's friction and speed.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "content/ContentFile.h"
#include "content/ImagePair.h"
#include "gfx/GraphicsPack.h"

struct TableRecord {
  static constexpr std::size_t kSize = 72;

  int32_t friction = 0;  // percent
  int32_t speed = 0;     // percent
  std::array<uint8_t, 64> name{};  // NUL-terminated within the field

  static TableRecord Parse(std::span<const uint8_t, kSize> bytes);
};

inline constexpr ContentFrame kTableFrame{3, false, 0, TableRecord::kSize};

class TableFile {
 public:
  void Init(GraphicsPack* pack);
  void Release() {}
  // Path relative to the program's folder. 0; 1 for a file that does not
  // read or breaks a naming rule; kEFail when the program's path holds no '\'.
  int32_t Load(std::u16string_view path);

  KitSurface* GetPlayfieldImage() const { return playfield_; }
  ImagePair GetRodImage() const { return {rods_, rodsMask_}; }
  ImagePair GetPreviewImage() const { return {preview_, previewMask_}; }
  TableRecord GetRecord() const { return record_; }

 private:
  GraphicsPack* pack_ = nullptr;
  KitSurface* playfield_ = nullptr;
  KitSurface* rods_ = nullptr;
  KitSurface* rodsMask_ = nullptr;
  KitSurface* preview_ = nullptr;
  KitSurface* previewMask_ = nullptr;
  TableRecord record_;
};
