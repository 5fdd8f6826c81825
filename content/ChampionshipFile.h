#pragma once
// Reader of one championship file ("Champs\XYZ_CHAMP.DAT"): three pictures
// (chooser, cup, cup with champion; each with alpha), the trophy picture
// (copied into the trophy file, not read here) and the 9872-byte
// ChampionshipRecord.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "content/ContentFile.h"
#include "content/ImagePair.h"
#include "gfx/GraphicsPack.h"

inline constexpr int32_t kMinChampionshipTeams = 8;   // two per group for the knock-out
inline constexpr int32_t kMaxChampionshipTeams = 36;  // nine lines in each of four groups
inline constexpr int32_t kPlayerOption = 3;           // difficulty or match length: the player's option

struct ChampionshipRecord {
  static constexpr std::size_t kSize = 9872;
  static constexpr std::size_t kTextSize = 64;
  static constexpr std::size_t kTeamEntries = 128;
  static constexpr std::size_t kTableEntries = 24;
  using Text = std::array<uint8_t, kTextSize>;

  int32_t difficulty = 0;   // 0..2, 3 the player's option
  int32_t matchLength = 0;  // 0 5 minutes, 1 10, 2 20, 3 the player's option
  int32_t reserved = 0;
  Text name{};           // NUL-terminated; also the trophy's name
  int32_t teamCount = 0; // 8..36
  Text bonusTeamFile{};  // NUL-terminated file name without folder
  // File names without folder; an entry whose first byte is 0x80 or more
  // ends a list, and an empty list stands for every team (or table).
  std::array<Text, kTeamEntries> teamFiles{};
  std::array<Text, kTableEntries> tableFiles{};

  static ChampionshipRecord Parse(std::span<const uint8_t, kSize> bytes);
  // Within 8..36: a draw into the four groups and a knock-out can be made.
  bool HasPlayableTeamCount() const {
    return teamCount >= kMinChampionshipTeams && teamCount <= kMaxChampionshipTeams;
  }
};

// Three pictures and the trophy picture, which the trophy file copies.
inline constexpr ContentFrame kChampionshipFrame{4, false, 0, ChampionshipRecord::kSize};

class ChampionshipFile {
 public:
  void Init(GraphicsPack* pack);
  void Release() {}
  // Path relative to the program's folder. 0; 1 for a file that does not
  // read, breaks a naming rule or holds a team count outside 8..36; kEFail
  // when the program's path holds no '\'.
  int32_t Load(std::u16string_view path);

  ImagePair GetImage1() const { return {image1_, image1Mask_}; }
  ImagePair GetImage2() const { return {image2_, image2Mask_}; }
  ImagePair GetImage3() const { return {image3_, image3Mask_}; }
  const ChampionshipRecord& GetRecord() const { return record_; }

 private:
  GraphicsPack* pack_ = nullptr;
  KitSurface* image1_ = nullptr;
  KitSurface* image1Mask_ = nullptr;
  KitSurface* image2_ = nullptr;
  KitSurface* image2Mask_ = nullptr;
  KitSurface* image3_ = nullptr;
  KitSurface* image3Mask_ = nullptr;
  ChampionshipRecord record_;
};
