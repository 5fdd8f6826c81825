/*
 * Keeps the teams found in the team folder, or named by a championship, and looks them up by file
 * path. Scans and additions go through ReadInto, which fills a slot from a TeamFile, and then sort
 * by name. Sorting moves teams between slots, so a path identifies a team and an index holds only
 * until the next change. DrawGroups turns the list into group lines that view the slots' text, so
 * it belongs after the last scan, addition or sort.
 */
#include "content/TeamList.h"

#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/CompareChars.h"
#include "content/ContentFolders.h"
#include "content/FixtureList.h"
#include "content/TeamFile.h"
#include "kit/KitResult.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/Rand.h"

namespace {

constexpr std::u16string_view kTeamPattern = u"???_TEAM.DAT";
constexpr int32_t kMinDrawn = 8;
constexpr int32_t kMaxDrawn = 36;

std::u16string InTeamFolder(std::u16string_view name) {
  return std::u16string(kTeamFolder).append(name);
}

}  // namespace

void TeamList::Init(GraphicsPack* pack, const TeamUnlocks* unlocks) {
  // Each Init seeds the generator afresh, so later draws through platform::Rand follow from the
  // tick count at this moment.
  platform::Srand(platform::TickCount());
  pack_ = pack;
  unlocks_ = unlocks;
  Clear();
}

// The slot may be partly written when this returns false. The scans read into the slot at count_,
// which is not yet part of the list; AddTeam and PutTeamAtRandom read into a local slot, so a
// failed read cannot damage a listed team.
bool TeamList::ReadInto(TeamFile& reader, std::u16string_view path, Slot& slot,
                        int32_t& kind) const {
  if (!StorePath(slot.path, path) || reader.Load(path) != 0) return false;
  const TeamRecord record = reader.GetRecord();
  kind = record.kind;
  WidenBySignExtension(record.name, slot.name);
  WidenBySignExtension(record.code, slot.code);
  slot.image1 = reader.GetImage1();
  slot.image2 = {reader.GetImage2(), nullptr};
  slot.image3 = reader.GetImage3();
  slot.skills = {record.skill1, record.skill2, record.skill3};
  return true;
}

int32_t TeamList::ScanFolder(int32_t mode, bool ordinaryOnly) {
  const std::optional<std::u16string> pattern =
      platform::PathInProgramFolder(InTeamFolder(kTeamPattern));
  if (!pattern) return kEFail;
  const std::vector<std::u16string> files = platform::FindFiles(*pattern);
  count_ = 0;
  current_ = 0;
  if (files.empty()) return 1;
  TeamFile reader;
  reader.Init(pack_);
  for (const std::u16string& file : files) {
    if (count_ == kCapacity) break;
    int32_t kind = 0;
    // The kind is known only after the whole file is read. A team turned down below leaves count_
    // as it is, and the next file overwrites its slot.
    if (!ReadInto(reader, InTeamFolder(file), slots_[static_cast<std::size_t>(count_)], kind)) {
      continue;
    }
    // With ordinaryOnly just kind 1 passes. Otherwise kind 2 needs both a fitting mode and an
    // unlock, and other kinds pass unchecked.
    if (ordinaryOnly) {
      if (kind != kOrdinaryTeam) continue;
    } else if (kind == kBonusTeam) {
      // Without an unlock table every bonus team counts as locked.
      const bool unlocked = unlocks_ != nullptr && unlocks_->IsTeamUnlocked(file) != 0;
      if (mode == kListNoBonusTeams || !unlocked) continue;
    }
    ++count_;
  }
  current_ = 0;
  SortByName();
  return 0;
}

int32_t TeamList::ScanTeams(int32_t mode) { return ScanFolder(mode, false); }

int32_t TeamList::ScanChampionshipTeams(std::span<const ListName, kChampionshipEntries> teamFiles) {
  // An empty championship list stands for all ordinary teams; bonus teams stay out even when
  // unlocked.
  if (IsAboveByte(teamFiles[0][0])) return ScanFolder(kListNoBonusTeams, true);
  if (!platform::PathInProgramFolder(kTeamFolder)) return kEFail;
  count_ = 0;
  for (const ListName& entry : teamFiles) {
    if (IsAboveByte(entry[0]) || count_ == kCapacity) break;
    const std::u16string_view name = EntryFileName(entry);
    if (!IsPlainFileName(name)) continue;
    const std::vector<std::u16string> found =
        platform::FindFiles(*platform::PathInProgramFolder(InTeamFolder(name)));
    if (found.empty()) continue;
    TeamFile reader;
    reader.Init(pack_);
    int32_t kind = 0;
    // The kind is not tested here: a bonus team named by the championship is listed even while
    // locked.
    if (ReadInto(reader, InTeamFolder(found.front()), slots_[static_cast<std::size_t>(count_)], kind)) {
      ++count_;
    }
  }
  current_ = 0;
  // Unlike a championship's tables, its teams lose the order of the file entries.
  SortByName();
  return 0;
}

void TeamList::SortByName() {
  SelectionSortByName(slots_, static_cast<std::size_t>(count_));
}

std::u16string_view TeamList::CurrentName() const {
  return HasCurrent() ? TextOf(slots_[static_cast<std::size_t>(current_)].name) : std::u16string_view{};
}

std::u16string_view TeamList::CurrentCode() const {
  // The code has no terminator, so the whole array is the text.
  if (!HasCurrent()) return {};
  const TeamCode& code = slots_[static_cast<std::size_t>(current_)].code;
  return {code.data(), code.size()};
}

ImagePair TeamList::CurrentImage1() const {
  return HasCurrent() ? slots_[static_cast<std::size_t>(current_)].image1 : ImagePair{};
}

std::u16string_view TeamList::CurrentPath() const {
  return HasCurrent() ? TextOf(slots_[static_cast<std::size_t>(current_)].path) : std::u16string_view{};
}

void TeamList::Next() {
  ++current_;
  if (current_ >= count_) current_ = 0;
}

void TeamList::Previous() {
  --current_;
  if (current_ < 0) current_ = count_ - 1;
}

// Compares the path text exactly and gives the first match, or -1. The Find methods build on it
// and leave the caller's outputs untouched when the path is unknown.
int32_t TeamList::IndexOf(std::u16string_view path) const {
  for (int32_t i = 0; i < count_; ++i) {
    if (TextOf(slots_[static_cast<std::size_t>(i)].path) == path) return i;
  }
  return -1;
}

int32_t TeamList::FindImage3(std::u16string_view path, ImagePair& image3) const {
  const int32_t i = IndexOf(path);
  if (i >= 0) image3 = slots_[static_cast<std::size_t>(i)].image3;
  return i;
}

int32_t TeamList::FindSkills(std::u16string_view path, int32_t& skill1, int32_t& skill2,
                             int32_t& skill3) const {
  // An empty path sets the skills to zero, whereas an unknown path leaves them as the caller had
  // them.
  if (path.empty()) {
    skill1 = skill2 = skill3 = 0;
    return -1;
  }
  const int32_t i = IndexOf(path);
  if (i >= 0) {
    const auto& skills = slots_[static_cast<std::size_t>(i)].skills;
    skill1 = skills[0];
    skill2 = skills[1];
    skill3 = skills[2];
  }
  return i;
}

int32_t TeamList::FindImage2AndCode(std::u16string_view path, ImagePair& image2,
                                    std::u16string_view& code) const {
  const int32_t i = IndexOf(path);
  if (i >= 0) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    image2 = slot.image2;
    code = {slot.code.data(), slot.code.size()};
  }
  return i;
}

int32_t TeamList::FindImage1AndName(std::u16string_view path, ImagePair& image1,
                                    std::u16string_view& name) const {
  const int32_t i = IndexOf(path);
  if (i >= 0) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    image1 = slot.image1;
    name = TextOf(slot.name);
  }
  return i;
}

int32_t TeamList::Contains(std::u16string_view path) const { return IndexOf(path) >= 0 ? 1 : 0; }

std::u16string_view TeamList::PathAt(int32_t slot) const {
  if (slot < 0 || slot >= count_) return {};
  return TextOf(slots_[static_cast<std::size_t>(slot)].path);
}

// Searches from the end, so of two slots with the same path the later one is chosen, where IndexOf
// would give the earlier. An unknown path keeps the current team.
void TeamList::SelectByPath(std::u16string_view path) {
  for (int32_t i = count_ - 1; i >= 0; --i) {
    if (TextOf(slots_[static_cast<std::size_t>(i)].path) == path) {
      current_ = i;
      return;
    }
  }
}

void TeamList::Clear() {
  count_ = 0;
  current_ = -1;
  slots_.Clear();
}

int32_t TeamList::AddTeam(std::u16string_view path) {
  if (count_ == kCapacity) return 1;
  TeamFile reader;
  reader.Init(pack_);
  int32_t kind = 0;
  Slot slot;
  if (!ReadInto(reader, path, slot, kind)) return 1;
  slots_[static_cast<std::size_t>(count_)] = slot;
  ++count_;
  current_ = count_;
  SortByName();
  return 0;
}

int32_t TeamList::PutTeamAtRandom(std::u16string_view path) {
  if (count_ == 0) return 1;
  // Drawn before the file is read, so a file that fails still uses up one random number. On
  // success the new team replaces the one in slot k and the count stays.
  const int32_t k = platform::Rand() % count_;
  TeamFile reader;
  reader.Init(pack_);
  int32_t kind = 0;
  Slot slot;
  if (!ReadInto(reader, path, slot, kind)) return 1;
  slots_[static_cast<std::size_t>(k)] = slot;
  current_ = k;
  SortByName();
  return 0;
}

int32_t TeamList::DrawGroups(std::span<FixtureList, 4> groups, int32_t n) {
  // At least eight teams are listed past this point, so the modulo by last below cannot divide by
  // zero.
  if (n < kMinDrawn || n > kMaxDrawn || n > count_ || !HasCurrent()) return 1;
  std::array<int32_t, kCapacity> order{};
  // The shuffle moves slot numbers in this array; the slots and current_ stay where they are.
  std::iota(order.begin(), order.begin() + count_, 0);
  const auto at = [&](int32_t i) -> int32_t& { return order[static_cast<std::size_t>(i)]; };
  const int32_t last = count_ - 1;
  // The player's team waits in the last position while the others are shuffled.
  std::swap(at(current_), at(last));
  // Both positions stay below last, so the player's team is not moved by the shuffle.
  for (int32_t q = 0; q < last; ++q) std::swap(at(q), at(platform::Rand() % last));
  // Puts the player's team among the first n, so it always takes part. With 20 teams and n = 16 it
  // lands in one of positions 0 to 15, and the team it displaces goes to position 19 and is left
  // out.
  std::swap(at(platform::Rand() % n), at(last));
  int32_t result = 0;
  for (int32_t t = 0; t < n; ++t) {
    const Slot& slot = slots_[static_cast<std::size_t>(at(t))];
    GroupEntry line;
    line.image = slot.image2[0];
    line.imageMask = slot.image2[1];
    line.code = {slot.code.data(), slot.code.size()};
    line.path = TextOf(slot.path);
    line.human = at(t) == current_ ? 1 : 0;
    // Teams are dealt in turn: with four groups and n = 10, positions 0, 4 and 8 go to group 0,
    // and groups 2 and 3 get two teams each.
    FixtureList& group = groups[static_cast<std::size_t>(t % kChampionshipGroups)];
    if (line.human == 1) group.SetHumanTeam(1);
    // A failed Append does not stop the deal; its code is merged into the result.
    result |= group.Append(line);
  }
  return result;
}
