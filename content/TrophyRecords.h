#pragma once
// The records of "trophies.dat", back to back without a header: the
// championship's name (64 16-bit characters), the picture's cache name (128),
// the picture's size (u32) and its PNG bytes, all little-endian.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "content/ContentText.h"

struct TrophyRecordLayout {
  static constexpr std::size_t kNameChars = 64;        // 16-bit, NUL-terminated
  static constexpr std::size_t kImageNameChars = 128;  // 16-bit, NUL-terminated
  static constexpr std::size_t kNameBytes = kNameChars * 2;
  static constexpr std::size_t kImageNameBytes = kImageNameChars * 2;
  static constexpr std::size_t kHeaderSize = kNameBytes + kImageNameBytes + 4;  // then the PNG
};

using TrophyImageName = std::array<char16_t, TrophyRecordLayout::kImageNameChars>;

struct TrophyRecord {
  ListName name{};
  TrophyImageName imageName{};
  std::span<const uint8_t> picture;  // within the bytes read
};

// The records of a file's bytes one after the other, from a given place.
class TrophyRecordReader {
 public:
  explicit TrophyRecordReader(std::span<const uint8_t> bytes, std::size_t from = 0)
      : bytes_(bytes), position_(from) {}

  // The next whole record; false at the end of the bytes and at a record
  // that does not read whole (cut short, or a size beyond the bytes left or
  // the cap), where the reader then stays.
  bool Next(TrophyRecord& record);
  // Where the records read so far end.
  std::size_t Position() const { return position_; }
  bool AtEnd() const { return position_ >= bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t position_;
};

// True when a whole record from the reader's place on, up to the first that
// does not read whole, holds exactly that name. The reader stays where the
// search stopped.
bool HoldsTrophy(TrophyRecordReader& reader, std::u16string_view name);

// A file whose records do not read whole to its end, taken apart: the
// records kept from before the damage end at before, and records found whole
// again after it begin at after (the end of the bytes when none are found).
// Before the damage, records are kept up to the last whose picture opens
// with the PNG signature: what follows it may be damage that reads as
// records. Found again are the records from the first place beyond the start
// of that last one (a damaged size may make it take in the start of the next)
// from which whole records, each picture opening with the signature, run
// exactly to the end; so after may lie before before, the bytes between then
// standing in both.
struct DamageSplit {
  std::size_t before = 0;
  std::size_t after = 0;
};
DamageSplit SplitAtDamage(std::span<const uint8_t> bytes);

// One record: the name (at most 64 characters) and the picture's name (at
// most 128), each zero-padded, the size and the picture.
std::vector<uint8_t> MakeTrophyRecord(std::u16string_view name, std::u16string_view imageName,
                                      std::span<const uint8_t> picture);
