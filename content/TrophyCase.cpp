#include "content/TrophyCase.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/ContentFile.h"
#include "kit/KitResult.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"

namespace {

using Layout = TrophyRecordLayout;

// 16-bit little-endian characters into a fixed buffer.
template <std::size_t N>
void ReadChars(std::span<const uint8_t> bytes, std::array<char16_t, N>& out) {
  for (std::size_t i = 0; i < N; ++i) {
    out[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
}

void PutChars(std::u16string_view text, std::size_t chars, std::vector<uint8_t>& out) {
  for (std::size_t i = 0; i < chars; ++i) {
    const char16_t ch = i < text.size() ? text[i] : u'\0';
    out.push_back(static_cast<uint8_t>(ch));
    out.push_back(static_cast<uint8_t>(ch >> 8));
  }
}

// A record's fixed part: the championship name, the picture's cache name and
// its size.
struct RecordHeader {
  ListName name{};
  std::array<char16_t, Layout::kImageNameChars> imageName{};
  uint32_t size = 0;
};

class TrophyFileReader {
 public:
  explicit TrophyFileReader(const std::u16string& path)
      : open_(file_.Open(path, platform::File::Mode::kRead)), size_(open_ ? file_.Size() : 0) {}

  bool IsOpen() const { return open_; }
  bool AtEnd() const { return position_ >= size_; }

  // The championship name that opens a record; false at the end of the file
  // or on a short read.
  bool ReadName(RecordHeader& header) {
    std::array<uint8_t, Layout::kNameBytes> bytes{};
    if (!ReadExactly(bytes)) return false;
    ReadChars(bytes, header.name);
    return true;
  }
  // The rest of the fixed part; false on a short read or for a picture that
  // reaches past the end or the cap.
  bool ReadImageNameAndSize(RecordHeader& header) {
    std::array<uint8_t, Layout::kHeaderSize - Layout::kNameBytes> bytes{};
    if (!ReadExactly(bytes)) return false;
    ReadChars(std::span<const uint8_t>(bytes).first(Layout::kImageNameBytes), header.imageName);
    header.size = ReadUint32(bytes, Layout::kImageNameBytes);
    return header.size <= ContentBlock::kMaxDataSize && header.size <= size_ - position_;
  }
  bool ReadHeader(RecordHeader& header) { return ReadName(header) && ReadImageNameAndSize(header); }
  bool ReadData(uint32_t size, std::vector<uint8_t>& data) {
    data.resize(size);
    return ReadExactly(data);
  }
  int64_t Position() const { return position_; }
  bool Skip(uint32_t size) {
    if (!file_.Seek(position_ + size)) return false;
    position_ += size;
    return true;
  }

 private:
  bool ReadExactly(std::span<uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::size_t got = file_.Read(bytes.subspan(done));
      if (got == 0) break;
      done += got;
    }
    position_ += static_cast<int64_t>(done);
    return done == bytes.size();
  }

  platform::File file_;
  bool open_;
  int64_t size_;
  int64_t position_ = 0;
};

// The championship's name as the file stores it: up to its NUL, at most 64.
std::u16string_view StoredName(std::u16string_view name) {
  name = name.substr(0, name.find(u'\0'));
  return name.substr(0, Layout::kNameChars);
}

// Block 4 of a championship file: its name widened by sign extension and
// its bytes. 0, 1, or kEFail without '\'.
int32_t ReadTrophyBlock(std::u16string_view championshipPath,
                        std::array<char16_t, Layout::kImageNameChars>& imageName,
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

// True when a whole record of the trophy file holds the name; wholeEnd is
// where the whole records end, so that a record cut short by a crash (which
// is never read back) can be cut off before the next one is appended.
bool FindWholeRecord(const std::u16string& path, std::u16string_view name, int64_t& wholeEnd) {
  wholeEnd = 0;
  TrophyFileReader reader(path);
  if (!reader.IsOpen()) return false;
  RecordHeader header;
  while (reader.ReadHeader(header) && reader.Skip(header.size)) {
    wholeEnd = reader.Position();
    if (TextOf(header.name) == name) return true;
  }
  return false;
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
  TrophyFileReader reader(*path);
  if (!reader.IsOpen()) return 1;
  RecordHeader header;
  std::vector<uint8_t> data;
  while (count_ < kCapacity && reader.ReadHeader(header)) {
    const std::u16string_view imageName = TextOf(header.imageName);
    // A picture name of the pack's or the match's own is passed over.
    if (!IsContentBlockName(imageName)) {
      if (!reader.Skip(header.size)) return 1;
      continue;
    }
    if (!reader.ReadData(header.size, data)) return 1;
    const auto slot = static_cast<std::size_t>(count_);
    names_[slot] = header.name;
    images_[slot] = {};
    pack_->LoadImageFromMemory(images_[slot][0], data, imageName);
    pack_->LoadImageMaskFromMemory(images_[slot][1], data, imageName);
    found = 1;
    ++count_;
  }
  return reader.AtEnd() ? 0 : 1;
}

int32_t TrophyCase::HasTrophy(std::u16string_view fileName,
                              std::u16string_view championshipName) const {
  const std::optional<std::u16string> path = platform::PathInProgramFolder(fileName);
  if (!path) return 0;
  int64_t wholeEnd = 0;
  return FindWholeRecord(*path, StoredName(championshipName), wholeEnd) ? 1 : 0;
}

int32_t TrophyCase::AddTrophy(std::u16string_view fileName, std::u16string_view championshipPath,
                              std::u16string_view championshipName) {
  const std::optional<std::u16string> path = platform::PathInProgramFolder(fileName);
  if (!path) return kEFail;
  int64_t wholeEnd = 0;
  if (FindWholeRecord(*path, StoredName(championshipName), wholeEnd)) return 0;
  std::array<char16_t, Layout::kImageNameChars> imageName{};
  std::vector<uint8_t> picture;
  if (const int32_t read = ReadTrophyBlock(championshipPath, imageName, picture); read != 0) {
    return read;
  }
  // The whole record goes out in one write after the last whole record, and
  // a failure cuts the file back there.
  std::vector<uint8_t> record;
  record.reserve(Layout::kHeaderSize + picture.size());
  PutChars(StoredName(championshipName), Layout::kNameChars, record);
  PutChars({imageName.data(), imageName.size()}, Layout::kImageNameChars, record);
  const auto size = static_cast<uint32_t>(picture.size());
  for (int shift = 0; shift < 32; shift += 8) record.push_back(static_cast<uint8_t>(size >> shift));
  record.insert(record.end(), picture.begin(), picture.end());

  // Never written through a link planted at the name, and a link to a
  // regular file is written at its target.
  const platform::KeptFile kept = platform::FindKeptFile(platform::ToHostPath(*path));
  return platform::AppendDurably(kept, wholeEnd, record, *layer_) ? 0 : 1;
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
