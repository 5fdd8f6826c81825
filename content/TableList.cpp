/*
 * Fills a list of tables from the table files and keeps one of them as current. Both scans pass
 * file names to Append, which reads each with a fresh TableFile and copies the results into the
 * slot at count_. The Current getters go through CurrentSlot, so an empty list or an index out of
 * range gives zeros, null pictures or an empty name.
 */
#include "content/TableList.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/CompareChars.h"
#include "content/ContentFolders.h"
#include "content/TableFile.h"
#include "kit/KitResult.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/Rand.h"

namespace {

std::u16string InTableFolder(std::u16string_view name) {
  return std::u16string(kTableFolder).append(name);
}

}  // namespace

void TableList::Init(GraphicsPack* pack) {
  pack_ = pack;
  Clear();
}

void TableList::Clear() {
  count_ = 0;
  current_ = -1;
  slots_.Clear();
}

void TableList::Append(std::u16string_view fileName) {
  // A full list ignores further files. A file that fails to load leaves count_ alone, so the next
  // one takes the same slot.
  if (count_ == kCapacity) return;
  TableFile reader;
  reader.Init(pack_);
  if (reader.Load(InTableFolder(fileName)) != 0) return;
  const TableRecord record = reader.GetRecord();
  Slot& slot = slots_[static_cast<std::size_t>(count_)];
  slot.playfield = reader.GetPlayfieldImage();
  slot.rods = reader.GetRodImage();
  slot.preview = reader.GetPreviewImage();
  slot.friction = record.friction;
  slot.speed = record.speed;
  WidenBySignExtension(record.name, slot.name);
  ++count_;
}

int32_t TableList::ScanTables() {
  const std::optional<std::u16string> pattern =
      platform::PathInProgramFolder(InTableFolder(u"???_TABLE.DAT"));
  if (!pattern) return kEFail;
  const std::vector<std::u16string> files = platform::FindFiles(*pattern);
  // Reset after the pattern check, so a kEFail leaves the old list standing, while a folder
  // without tables empties it.
  count_ = 0;
  if (files.empty()) return 1;
  for (const std::u16string& file : files) Append(file);
  current_ = 0;
  SortByName();
  return 0;
}

int32_t TableList::ScanChampionshipTables(
    std::span<const ListName, kChampionshipEntries> tableFiles) {
  if (IsAboveByte(tableFiles[0][0])) return ScanTables();
  // Tested once before the loop, where the path is dereferenced without a test of its own.
  if (!platform::PathInProgramFolder(kTableFolder)) return kEFail;
  count_ = 0;
  for (const ListName& entry : tableFiles) {
    // The first entry marked this way ends the list; names that are not plain file names are just
    // passed over.
    if (IsAboveByte(entry[0])) break;
    const std::u16string_view name = EntryFileName(entry);
    if (!IsPlainFileName(name)) continue;
    const std::vector<std::u16string> found =
        platform::FindFiles(*platform::PathInProgramFolder(InTableFolder(name)));
    if (!found.empty()) Append(found.front());
  }
  current_ = 0;
  return 0;
}

void TableList::SortByName() {
  SelectionSortByName(slots_, static_cast<std::size_t>(count_));
}

// The count is tested first, which avoids a modulo by zero and spends no random draw on an empty
// list.
void TableList::PickRandom() { current_ = count_ > 0 ? platform::Rand() % count_ : -1; }

void TableList::Next() {
  ++current_;
  if (current_ >= count_) current_ = 0;
}

// Wraps round at the start: with three tables, 0 goes to 2. An empty list gives -1, no current
// table.
void TableList::Previous() {
  --current_;
  if (current_ < 0) current_ = count_ - 1;
}

const TableList::Slot* TableList::CurrentSlot() const {
  return current_ >= 0 && current_ < count_ ? &slots_[static_cast<std::size_t>(current_)] : nullptr;
}

int32_t TableList::CurrentFriction() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->friction : 0;
}

int32_t TableList::CurrentSpeed() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->speed : 0;
}

std::u16string_view TableList::CurrentName() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? TextOf(slot->name) : std::u16string_view{};
}

KitSurface* TableList::CurrentPlayfieldImage() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->playfield : nullptr;
}

ImagePair TableList::CurrentRodImage() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->rods : ImagePair{};
}

ImagePair TableList::CurrentPreviewImage() const {
  const Slot* slot = CurrentSlot();
  return slot != nullptr ? slot->preview : ImagePair{};
}
