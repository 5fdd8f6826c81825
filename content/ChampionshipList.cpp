/*
 * Scans the program folder for championship files, copies what each one holds into fixed slots and
 * sorts them by name. Init comes first, because the scan passes the graphics pack it stores to the
 * file reader. After that only the first count_ slots count as filled: stepping moves current_
 * round them, and the accessors go through CurrentSlot, so an empty or unscanned list gives
 * neutral values instead of a bad index. A championship is looked up by its path relative to the
 * program folder.
 */
#include "content/ChampionshipList.h"

#include <optional>
#include <string>
#include <vector>

#include "content/ChampionshipFile.h"
#include "content/CompareChars.h"
#include "content/ContentFolders.h"
#include "kit/KitResult.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"

namespace {

// The value itself when the record's field holds one of its settings, else
// the player's option.
int32_t OptionOrPlayers(int32_t value) {
  return value >= 0 && value <= kPlayerOption ? value : kPlayerOption;
}

// Lists that name nothing: every entry's name is empty, so no file is found.
const ChampionshipList::TeamFiles kNoTeams{};
const ChampionshipList::TableFiles kNoTables{};

}  // namespace

void ChampionshipList::Init(GraphicsPack* pack) {
  pack_ = pack;
  count_ = 0;
  current_ = -1;
  slots_.Clear();
}

int32_t ChampionshipList::ScanChampionships() {
  const std::optional<std::u16string> pattern =
      platform::PathInProgramFolder(std::u16string(kChampionshipFolder).append(u"???_CHAMP.DAT"));
  // This leaves before count_ is reset, so the result of an earlier scan stays in place.
  if (!pattern) return kEFail;
  const std::vector<std::u16string> files = platform::FindFiles(*pattern);
  count_ = 0;
  if (files.empty()) return 1;
  ChampionshipFile reader;
  reader.Init(pack_);
  for (const std::u16string& file : files) {
    // The limit applies in the order the files were found, before sorting, so with more than 64
    // files the ones kept need not be the first by name.
    if (count_ == kCapacity) break;
    const std::u16string path = std::u16string(kChampionshipFolder).append(file);
    Slot& slot = slots_[static_cast<std::size_t>(count_)];
    // A rejected file leaves count_ alone, so its slot stays outside the list and the next file
    // overwrites it.
    if (!StorePath(slot.path, path) || reader.Load(path) != 0) continue;
    const ChampionshipRecord& record = reader.GetRecord();
    slot.image1 = reader.GetImage1();
    slot.image2 = reader.GetImage2();
    slot.image3 = reader.GetImage3();
    slot.difficulty = record.difficulty;
    slot.matchLength = record.matchLength;
    slot.reserved = record.reserved;
    WidenBySignExtension(record.name, slot.name);
    slot.teamCount = record.teamCount;
    WidenBySignExtension(record.bonusTeamFile, slot.bonusTeamFile);
    for (std::size_t i = 0; i < kTeamEntries; ++i) {
      WidenBySignExtension(record.teamFiles[i], slot.teamFiles[i]);
    }
    for (std::size_t i = 0; i < kTableEntries; ++i) {
      WidenBySignExtension(record.tableFiles[i], slot.tableFiles[i]);
    }
    ++count_;
  }
  // When every file was rejected this still returns 0 with count_ at 0, so callers need Count() to
  // know whether anything is listed.
  current_ = 0;
  SelectionSortByName(slots_, static_cast<std::size_t>(count_));
  return 0;
}

void ChampionshipList::Next() {
  ++current_;
  if (current_ >= count_) current_ = 0;
}

// With three entries, 0 steps back to 2. In an empty list the result is -1, which CurrentSlot
// turns into null.
void ChampionshipList::Previous() {
  --current_;
  if (current_ < 0) current_ = count_ - 1;
}

const ChampionshipList::Slot* ChampionshipList::CurrentSlot() const {
  return current_ >= 0 && current_ < count_ ? &slots_[static_cast<std::size_t>(current_)] : nullptr;
}

ImagePair ChampionshipList::CurrentImage1() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->image1 : ImagePair{};
}

ImagePair ChampionshipList::CurrentImage2() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->image2 : ImagePair{};
}

ImagePair ChampionshipList::CurrentImage3() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->image3 : ImagePair{};
}

std::u16string_view ChampionshipList::CurrentName() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? TextOf(slot->name) : std::u16string_view{};
}

std::u16string_view ChampionshipList::CurrentPath() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? TextOf(slot->path) : std::u16string_view{};
}

// Both arms are const arrays of one type, so nothing is copied and the span points into the slot
// or the file-level constant, not at a temporary. A later scan rewrites what it shows.
std::span<const ListName, ChampionshipList::kTeamEntries> ChampionshipList::CurrentTeamFiles() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->teamFiles : kNoTeams;
}

std::span<const ListName, ChampionshipList::kTableEntries> ChampionshipList::CurrentTableFiles()
    const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->tableFiles : kNoTables;
}

std::u16string_view ChampionshipList::CurrentBonusTeamFile() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? TextOf(slot->bonusTeamFile) : std::u16string_view{};
}

int32_t ChampionshipList::CurrentDifficulty() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? OptionOrPlayers(slot->difficulty) : kPlayerOption;
}

int32_t ChampionshipList::CurrentMatchLength() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? OptionOrPlayers(slot->matchLength) : kPlayerOption;
}

int32_t ChampionshipList::CurrentTeamCount() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->teamCount : 0;
}

// The comparison is exact, including case and the folder prefix, so a bare file name does not
// match.
int32_t ChampionshipList::Contains(std::u16string_view path) const {
  for (int32_t i = 0; i < count_; ++i) {
    if (TextOf(slots_[static_cast<std::size_t>(i)].path) == path) return 1;
  }
  return 0;
}

void ChampionshipList::SelectByPath(std::u16string_view path) {
  for (int32_t i = 0; i < count_; ++i) {
    if (TextOf(slots_[static_cast<std::size_t>(i)].path) == path) {
      current_ = i;
      return;
    }
  }
}
