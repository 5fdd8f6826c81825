#pragma once
// Reader of one team file ("Teams\XYZ_TEAM.DAT"): five picture blocks (team
// picture, small picture, flag, figure sheet, optional figure alpha sheet) and
// the 84-byte TeamRecord. The menus read the first three pictures, the match
// the figure sheets; each registers its pictures in the GraphicsPack under the
// block names.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "content/ContentFile.h"
#include "content/ImagePair.h"
#include "gfx/GraphicsPack.h"

inline constexpr int32_t kOrdinaryTeam = 1;
inline constexpr int32_t kBonusTeam = 2;  // listed only once unlocked

struct TeamRecord {
  static constexpr std::size_t kSize = 84;

  int32_t kind = 0;
  int32_t skill1 = 0;  // goalie rod
  int32_t skill2 = 0;  // defence rod
  int32_t skill3 = 0;  // attack rod
  std::array<uint8_t, 64> name{};  // NUL-terminated within the field
  std::array<uint8_t, 3> code{};   // no terminator

  static TeamRecord Parse(std::span<const uint8_t, kSize> bytes);
};

// Four pictures and the figure alpha sheet when more than the record is left
// after them. The figure sheets may not take the names of the team's other
// pictures, which the match would free with them; a sheet named like a
// picture cached elsewhere is borrowed by the match and left in the cache, so
// whether a team reads never depends on what was cached before.
inline constexpr ContentFrame kTeamFrame{4, true, 3, TeamRecord::kSize};

class TeamFile {
 public:
  static constexpr int32_t kBlockCount = 5;

  // Keeps the pack and clears every picture, the record and the block names.
  void Init(GraphicsPack* pack);
  void Release() {}

  // For the menus: pictures 1 to 3 and the record; the figure sheets are
  // passed over. Paths are relative to the program's folder. 0; 1 for a file
  // that does not read or breaks a naming rule; kEFail when the program's
  // path holds no '\'.
  int32_t Load(std::u16string_view path);
  // For the match: the figure sheet, the alpha sheet when the file has one,
  // and the record.
  int32_t LoadMatchImages(std::u16string_view path);
  // After the match: removes the figure sheets that this reader registered
  // from the cache. A sheet whose name was cached before the load (the same
  // team on both sides, or a broken file that names another picture) is
  // borrowed and left in the cache.
  void ReleaseMatchImages();

  ImagePair GetImage1() const { return {image1_, image1Mask_}; }
  KitSurface* GetImage2() const { return image2_; }
  ImagePair GetImage3() const { return {image3_, image3Mask_}; }
  KitSurface* GetFigureImage() const { return figureSheet_; }
  KitSurface* GetFigureAlphaImage() const { return figureAlphaSheet_; }
  TeamRecord GetRecord() const { return record_; }
  // The cache name of block 1..5, as the last load that read it left it.
  std::u16string_view BlockName(int32_t block) const;

 private:
  // True when the name is cached in either form: a picture held elsewhere.
  bool IsCached(std::u16string_view name) const;

  GraphicsPack* pack_ = nullptr;
  KitSurface* image1_ = nullptr;
  KitSurface* image1Mask_ = nullptr;
  KitSurface* image2_ = nullptr;
  KitSurface* image3_ = nullptr;
  KitSurface* image3Mask_ = nullptr;
  KitSurface* figureSheet_ = nullptr;
  KitSurface* figureAlphaSheet_ = nullptr;
  TeamRecord record_;
  std::array<std::u16string, kBlockCount> blockNames_;
  bool ownsFigureSheet_ = false;
  bool ownsFigureAlphaSheet_ = false;
};
