#include "content/TrophyCase.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/ContentFile.h"
#include "content/TrophyRecords.h"
#include "kit/KitResult.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"

namespace {

using Layout = TrophyRecordLayout;

// Far beyond any set of trophies: the file is read whole to be replaced.
constexpr std::size_t kMaxTrophyFileSize = 256u << 20;

// A kept file's bytes, at most kMaxTrophyFileSize of them; a missing file
// holds none.
struct KeptBytes {
  platform::KeptFile file;
  std::vector<uint8_t> bytes;
  bool more = false;  // the file holds more than the limit
};

// False when the name holds no regular file that can be read.
bool ReadKeptFile(const std::filesystem::path& name, KeptBytes& kept) {
  kept.file = platform::FindKeptFile(name);
  if (kept.file.kind == platform::KeptFile::Kind::kMissing) return true;
  if (kept.file.kind != platform::KeptFile::Kind::kFile) return false;
  const platform::FileHandle handle = platform::OpenRegularForReading(kept.file.path);
  // Read up to the size found, so that no more than the file is held.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(kept.file.path, error);
  const auto limit = static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxTrophyFileSize));
  return handle.IsOpen() && !error && platform::ReadUpTo(handle.Get(), limit, kept.bytes, kept.more);
}

// The championship's name as the file stores it: up to its NUL, at most 64.
std::u16string_view StoredName(std::u16string_view name) {
  name = name.substr(0, name.find(u'\0'));
  return name.substr(0, Layout::kNameChars);
}

// Block 4 of a championship file: its name widened by sign extension and
// its bytes. 0, 1, or kEFail without '\'.
int32_t ReadTrophyBlock(std::u16string_view championshipPath, TrophyImageName& imageName,
                        std::vector<uint8_t>& data) {
  ContentFileReader reader;
  if (const int32_t opened = reader.Open(championshipPath, ContentKind::kChampionship); opened != 0) {
    return opened;
  }
  ContentBlock block;
  for (int i = 0; i < 3; ++i) {
    if (reader.ReadBlockHeader(block) != 0 || reader.SkipBlockData(block) != 0) return 1;
  }
  if (reader.ReadBlockHeader(block) != 0) return 1;
  imageName.fill(u'\0');
  WidenBySignExtension(block.nameBytes, imageName);
  if (!IsContentBlockName(TextOf(imageName)) || reader.ReadBlockData(block, data) != 0) return 1;
  return 0;
}

// Keeps the trophy file as it was (bytes) in "<name>.damaged", after what
// that file holds already, and says so: nothing of either is lost when the
// trophy file is then written without its damaged bytes.
bool KeepDamagedFile(const std::filesystem::path& name, std::span<const uint8_t> bytes,
                     std::size_t damage, platform::DurableFileLayer& layer) {
  const std::filesystem::path damagedName = name.native() + ".damaged";
  KeptBytes damaged;
  if (!ReadKeptFile(damagedName, damaged) || damaged.more ||
      !platform::ReplaceDurably(damaged.file, {damaged.bytes, bytes}, layer)) {
    return false;
  }
  std::fprintf(stderr,
               "rodster: trophy file %s does not read as trophies from byte %zu of %zu; the file as "
               "it was is kept in %s\n",
               name.c_str(), damage, bytes.size(), damagedName.c_str());
  return true;
}

}  // namespace

void TrophyCase::Init(GraphicsPack* pack) {
  pack_ = pack;
  images_.fill(ImagePair{});
  names_.fill(ListName{});
  count_ = 0;
  current_ = 0;
}

int32_t TrophyCase::Load(std::u16string_view fileName, int32_t& found) {
  found = 0;
  count_ = 0;
  current_ = 0;
  const std::optional<std::u16string> path = platform::PathInProgramFolder(fileName);
  if (!path) return kEFail;
  KeptBytes file;
  if (!ReadKeptFile(platform::ToHostPath(*path), file) ||
      file.file.kind == platform::KeptFile::Kind::kMissing) {
    return 1;
  }
  TrophyRecordReader reader(file.bytes);
  TrophyRecord record;
  while (count_ < kCapacity && reader.Next(record)) {
    const std::u16string_view imageName = TextOf(record.imageName);
    // A picture name of the pack's or the match's own is passed over.
    if (!IsContentBlockName(imageName)) continue;
    const auto slot = static_cast<std::size_t>(count_);
    names_[slot] = record.name;
    images_[slot] = {};
    pack_->LoadImageFromMemory(images_[slot][0], record.picture, imageName);
    pack_->LoadImageMaskFromMemory(images_[slot][1], record.picture, imageName);
    found = 1;
    ++count_;
  }
  return reader.AtEnd() && !file.more ? 0 : 1;
}

int32_t TrophyCase::HasTrophy(std::u16string_view fileName,
                              std::u16string_view championshipName) const {
  const std::optional<std::u16string> path = platform::PathInProgramFolder(fileName);
  if (!path) return 0;
  KeptBytes file;
  if (!ReadKeptFile(platform::ToHostPath(*path), file)) return 0;
  TrophyRecordReader reader(file.bytes);
  return HoldsTrophy(reader, StoredName(championshipName)) ? 1 : 0;
}

int32_t TrophyCase::AddTrophy(std::u16string_view fileName, std::u16string_view championshipPath,
                              std::u16string_view championshipName) {
  const std::optional<std::u16string> path = platform::PathInProgramFolder(fileName);
  if (!path) return kEFail;
  const std::filesystem::path name = platform::ToHostPath(*path);
  KeptBytes file;
  if (!ReadKeptFile(name, file) || file.more) return 1;
  const std::u16string_view stored = StoredName(championshipName);
  // The records as HasTrophy reads them, up to any damage.
  TrophyRecordReader reader(file.bytes);
  if (HoldsTrophy(reader, stored)) return 0;
  const std::span<const uint8_t> bytes(file.bytes);
  const std::size_t damage = reader.Position();
  const bool damaged = !reader.AtEnd();
  const DamageSplit split = damaged ? SplitAtDamage(bytes) : DamageSplit{bytes.size(), bytes.size()};
  const std::span<const uint8_t> before = bytes.first(split.before);
  const std::span<const uint8_t> after = bytes.subspan(split.after);

  // A trophy of the name among the records found again stands; else the new one.
  std::vector<uint8_t> record;
  TrophyRecordReader afterReader(after);
  if (!HoldsTrophy(afterReader, stored)) {
    TrophyImageName imageName{};
    std::vector<uint8_t> picture;
    if (const int32_t read = ReadTrophyBlock(championshipPath, imageName, picture); read != 0) {
      return read;
    }
    record = MakeTrophyRecord(stored, {imageName.data(), imageName.size()}, picture);
  }
  if (damaged && !KeepDamagedFile(name, bytes, damage, *layer_)) return 1;
  return platform::ReplaceDurably(file.file, {before, after, record}, *layer_) ? 0 : 1;
}

ImagePair TrophyCase::CurrentImage() const {
  return current_ >= 0 && current_ < count_ ? images_[static_cast<std::size_t>(current_)] : ImagePair{};
}

std::u16string_view TrophyCase::CurrentName() const {
  return current_ >= 0 && current_ < count_ ? TextOf(names_[static_cast<std::size_t>(current_)])
                                            : std::u16string_view{};
}

void TrophyCase::Next() {
  ++current_;
  if (current_ >= count_) current_ = 0;
}

void TrophyCase::Previous() {
  --current_;
  if (current_ < 0) current_ = count_ - 1;
}
