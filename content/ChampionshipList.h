#pragma once
// Up to 64 championships read from the championship files of "Champs\",
// sorted by name: their pictures, every record field with its texts widened,
// and the file path, the championship's identity.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "gfx/GraphicsPack.h"
#include "content/ContentText.h"
#include "content/ImagePair.h"
#include "content/ListSlots.h"

class ChampionshipList {
 public:
  static constexpr int32_t kCapacity = 64;
  static constexpr std::size_t kTeamEntries = 128;
  static constexpr std::size_t kTableEntries = 24;
  using TeamFiles = std::array<ListName, kTeamEntries>;
  using TableFiles = std::array<ListName, kTableEntries>;

  void Init(GraphicsPack* pack);
  void Release() {}

  // Every championship file, sorted by name, current 0. 0; 1 when the folder
  // holds none; kEFail when the program's path holds no '\'. Files that do
  // not read are left out.
  int32_t ScanChampionships();
  void Next();
  void Previous();

  // The current championship; empty texts, null pictures and lists that name
  // nothing when there is none.
  ImagePair CurrentImage1() const;
  ImagePair CurrentImage2() const;
  ImagePair CurrentImage3() const;
  std::u16string_view CurrentName() const;
  std::u16string_view CurrentPath() const;
  std::span<const ListName, kTeamEntries> CurrentTeamFiles() const;
  std::span<const ListName, kTableEntries> CurrentTableFiles() const;
  std::u16string_view CurrentBonusTeamFile() const;
  // 0..2, or 3 (the player's option) also for a value outside 0..3.
  int32_t CurrentDifficulty() const;
  int32_t CurrentMatchLength() const;
  // 8..36 (files with other counts are not listed); 0 when there is none.
  int32_t CurrentTeamCount() const;

  int32_t Contains(std::u16string_view path) const;
  // Current becomes the first championship with that path; unchanged when none.
  void SelectByPath(std::u16string_view path);
  void SelectFirst() { current_ = 0; }
  int32_t Count() const { return count_; }
  int32_t Current() const { return current_; }

 private:
  struct Slot {
    ImagePair image1{};
    ImagePair image2{};
    ImagePair image3{};
    int32_t difficulty = 0;
    int32_t matchLength = 0;
    int32_t reserved = 0;
    ListName name{};
    ListPath path{};
    int32_t teamCount = 0;
    ListName bonusTeamFile{};
    TeamFiles teamFiles{};
    TableFiles tableFiles{};
  };

  const Slot* CurrentSlot() const;

  GraphicsPack* pack_ = nullptr;
  int32_t count_ = 0;
  int32_t current_ = -1;
  ListSlots<Slot, kCapacity> slots_;
};
