#pragma once
// Up to 32 tables (playfields) read from the table files of "Tables\": all of
// them sorted by name for the friendly match, or a championship's own in its
// order. A table is known only by its slot.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "gfx/GraphicsPack.h"
#include "content/ContentText.h"
#include "content/ImagePair.h"
#include "content/ListSlots.h"

class TableList {
 public:
  static constexpr int32_t kCapacity = 32;
  static constexpr std::size_t kChampionshipEntries = 24;

  void Init(GraphicsPack* pack);
  void Release() {}

  // Every table file, sorted by name. 0; 1 when the folder holds none;
  // kEFail when the program's path holds no '\'. Files that do not read are
  // left out.
  int32_t ScanTables();
  // A championship's 24 file name entries, in their order (not sorted); an
  // empty list stands for every table.
  int32_t ScanChampionshipTables(std::span<const ListName, kChampionshipEntries> tableFiles);
  // A table drawn at random for a championship match; none (-1) when empty.
  void PickRandom();
  void Next();
  void Previous();

  // The current table; 0 and null pictures when there is none.
  int32_t CurrentFriction() const;
  int32_t CurrentSpeed() const;
  std::u16string_view CurrentName() const;
  KitSurface* CurrentPlayfieldImage() const;
  ImagePair CurrentRodImage() const;
  ImagePair CurrentPreviewImage() const;
  int32_t Count() const { return count_; }
  int32_t Current() const { return current_; }
  void Clear();

 private:
  struct Slot {
    KitSurface* playfield = nullptr;
    ImagePair rods{};
    ImagePair preview{};
    int32_t friction = 0;
    int32_t speed = 0;
    ListName name{};
  };

  // Reads "Tables\" + the file name into slot count and counts it.
  void Append(std::u16string_view fileName);
  void SortByName();
  const Slot* CurrentSlot() const;

  GraphicsPack* pack_ = nullptr;
  int32_t count_ = 0;
  int32_t current_ = -1;
  ListSlots<Slot, kCapacity> slots_;
};
