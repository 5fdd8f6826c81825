#pragma once
// Up to 128 teams read from the team files of "Teams\", sorted by name, with a
// current index that the choosers step through. A team is known by its
// relative file path ("Teams\ABC_TEAM.DAT"); group lines point into the
// list's paths and codes by slot.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "gfx/GraphicsPack.h"
#include "content/ContentText.h"
#include "content/ImagePair.h"
#include "content/ListSlots.h"
#include "content/TeamUnlocks.h"
#include "settings/SettingsLayout.h"

class FixtureList;
class TeamFile;

class TeamList {
 public:
  static constexpr int32_t kCapacity = 128;
  static constexpr int32_t kListUnlockedBonusTeams = 0;  // scan mode
  static constexpr int32_t kListNoBonusTeams = 1;
  static constexpr std::size_t kChampionshipEntries = 128;  // file name entries of a championship

  // Seeds the rand stream from the tick count, keeps the pack and the
  // unlock query (null: no bonus team is unlocked) and empties the list.
  void Init(GraphicsPack* pack, const TeamUnlocks* unlocks);
  void Release() {}

  // Rebuilds the list from every team file, sorted by name. 0; 1 when the
  // folder holds no team file; kEFail (list unchanged) when the program's
  // path holds no '\'. Files that do not read are left out.
  int32_t ScanTeams(int32_t mode);
  // Rebuilds the list from a championship's 128 file name entries, in their
  // order, then sorts. An empty list stands for every ordinary team.
  int32_t ScanChampionshipTeams(std::span<const ListName, kChampionshipEntries> teamFiles);
  void SortByName();

  // The current team; empty views and null pictures when there is none.
  std::u16string_view CurrentName() const;
  std::u16string_view CurrentCode() const;
  ImagePair CurrentImage1() const;
  std::u16string_view CurrentPath() const;
  void Next();
  void Previous();
  int32_t Count() const { return count_; }
  int32_t Current() const { return current_; }

  // Lookups by exact path, first match in slot order; a path that no team
  // has leaves the outputs as they were. Each returns the slot or -1.
  int32_t FindImage3(std::u16string_view path, ImagePair& image3) const;
  // An empty path gives 0, 0, 0.
  int32_t FindSkills(std::u16string_view path, int32_t& skill1, int32_t& skill2,
                     int32_t& skill3) const;
  int32_t FindImage2AndCode(std::u16string_view path, ImagePair& image2,
                            std::u16string_view& code) const;
  int32_t FindImage1AndName(std::u16string_view path, ImagePair& image1,
                            std::u16string_view& name) const;
  int32_t Contains(std::u16string_view path) const;
  // The path the list holds in a slot (as the lookups return it); empty
  // outside the list. Lines that must outlive a settings record point here.
  std::u16string_view PathAt(int32_t slot) const;
  // Current becomes the last team with that path; unchanged when none has it.
  void SelectByPath(std::u16string_view path);

  void Clear();
  // Appends the team file at that relative path, then sorts; current becomes
  // count (one past the end) until the caller selects by path. 1 (nothing
  // changed) when the file does not read or the list is full.
  int32_t AddTeam(std::u16string_view path);
  // Puts the team over a slot drawn at random (the team there leaves the
  // list); current becomes that slot, then sorts. 1 on an empty list or a
  // file that does not read.
  int32_t PutTeamAtRandom(std::u16string_view path);

  // Deals the first n teams of a shuffle, the player's team (the current one)
  // always among them, into the four groups. 1 (nothing drawn) when n is
  // outside 8..36 or above count, or there is no current team.
  int32_t DrawGroups(std::span<FixtureList, kChampionshipGroups> groups, int32_t n);

 private:
  struct Slot {
    ListName name{};
    TeamCode code{};
    ListPath path{};
    ImagePair image1{};
    ImagePair image2{};  // the mask stays null
    ImagePair image3{};
    std::array<int32_t, 3> skills{};
  };

  // Reads a team file into the slot; false when it does not read or the
  // path does not fit.
  bool ReadInto(TeamFile& reader, std::u16string_view path, Slot& slot, int32_t& kind) const;
  int32_t ScanFolder(int32_t mode, bool ordinaryOnly);
  bool HasCurrent() const { return current_ >= 0 && current_ < count_; }
  int32_t IndexOf(std::u16string_view path) const;

  GraphicsPack* pack_ = nullptr;
  const TeamUnlocks* unlocks_ = nullptr;
  int32_t count_ = 0;
  int32_t current_ = -1;
  ListSlots<Slot, kCapacity> slots_;
};
