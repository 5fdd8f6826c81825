/*
 * Reads and builds trophy records in memory and finds the parts of a damaged file that can be
 * kept. The reader checks each record's bounds before it moves on, and both the name search and
 * the damage split walk the bytes through it. The split first walks from the front, then looks for
 * a later place from which records run exactly to the end. Pictures read are views, so the file's
 * bytes must outlive the records.
 */
#include "content/TrophyRecords.h"

#include <algorithm>
#include <unordered_map>

#include "content/ContentFile.h"
#include "kit/ImageCodec.h"

namespace {

using Layout = TrophyRecordLayout;

bool OpensAsPng(std::span<const uint8_t> bytes) {
  using image_codec::kPngSignature;
  return bytes.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

// 16-bit little-endian characters into a fixed buffer.
template <std::size_t N>
void ReadChars(std::span<const uint8_t> bytes, std::array<char16_t, N>& out) {
  for (std::size_t i = 0; i < N; ++i) {
    out[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
}

void PutChars(std::u16string_view text, std::size_t chars, std::vector<uint8_t>& out) {
  // Text longer than the field is cut and shorter text is padded with zeros, so the field's width
  // is fixed. A text that fills it leaves no NUL.
  for (std::size_t i = 0; i < chars; ++i) {
    const char16_t ch = i < text.size() ? text[i] : u'\0';
    out.push_back(static_cast<uint8_t>(ch));
    out.push_back(static_cast<uint8_t>(ch >> 8));
  }
}

// The first place beyond after from which whole records with PNG pictures
// run exactly to the end of the bytes; bytes.size() when there is none.
std::size_t FindRecordsToTheEnd(std::span<const uint8_t> bytes, std::size_t after) {
  // Whether records run from a place to the end; each place is judged once,
  // so that a file full of signatures takes no longer than one pass.
  std::unordered_map<std::size_t, bool> runsToEnd;
  // Follows the records from start until they hit the end, a known place or a bad record. Each
  // step moves at least one header on, so the loop ends.
  const auto judge = [&](std::size_t start) {
    std::vector<std::size_t> chain;
    std::size_t at = start;
    bool runs = false;
    for (;;) {
      if (at == bytes.size()) {
        runs = true;
        break;
      }
      if (const auto known = runsToEnd.find(at); known != runsToEnd.end()) {
        runs = known->second;
        break;
      }
      chain.push_back(at);
      TrophyRecordReader reader(bytes, at);
      TrophyRecord record;
      if (!reader.Next(record) || !OpensAsPng(record.picture)) break;
      at = reader.Position();
    }
    // Every place on the chain leads to the same outcome, so all share the verdict.
    for (const std::size_t place : chain) runsToEnd[place] = runs;
    return runs;
  };
  for (std::size_t at = after + 1; at + Layout::kHeaderSize < bytes.size(); ++at) {
    // Only where a record's picture would open with the signature.
    if (OpensAsPng(bytes.subspan(at + Layout::kHeaderSize)) && judge(at)) return at;
  }
  return bytes.size();
}

}  // namespace

bool TrophyRecordReader::Next(TrophyRecord& record) {
  if (position_ >= bytes_.size() || bytes_.size() - position_ < Layout::kHeaderSize) return false;
  const std::span<const uint8_t> header = bytes_.subspan(position_, Layout::kHeaderSize);
  const uint32_t size = ReadUint32(header, Layout::kNameBytes + Layout::kImageNameBytes);
  const std::size_t left = bytes_.size() - position_ - Layout::kHeaderSize;
  // Compared with the bytes left before the position moves, so it never passes the end; on failure
  // record and position stay unchanged.
  if (size > ContentBlock::kMaxDataSize || size > left) return false;
  ReadChars(header.first(Layout::kNameBytes), record.name);
  ReadChars(header.subspan(Layout::kNameBytes, Layout::kImageNameBytes), record.imageName);
  record.picture = bytes_.subspan(position_ + Layout::kHeaderSize, size);
  position_ += Layout::kHeaderSize + size;
  return true;
}

bool HoldsTrophy(TrophyRecordReader& reader, std::u16string_view name) {
  TrophyRecord record;
  while (reader.Next(record)) {
    if (TextOf(record.name) == name) return true;
  }
  return false;
}

DamageSplit SplitAtDamage(std::span<const uint8_t> bytes) {
  TrophyRecordReader reader(bytes);
  TrophyRecord record;
  std::size_t lastStart = 0;
  DamageSplit split;
  // start trails the reader by one record. If a picture size of 100 was damaged to 300, the first
  // record reads as 0 to 688 and before is 688, yet the search from 1 can still find the next
  // record at 488.
  for (std::size_t start = 0; reader.Next(record); start = reader.Position()) {
    if (!OpensAsPng(record.picture)) continue;
    lastStart = start;
    split.before = reader.Position();
  }
  split.after = FindRecordsToTheEnd(bytes, lastStart);
  return split;
}

std::vector<uint8_t> MakeTrophyRecord(std::u16string_view name, std::u16string_view imageName,
                                      std::span<const uint8_t> picture) {
  std::vector<uint8_t> record;
  record.reserve(Layout::kHeaderSize + picture.size());
  PutChars(name, Layout::kNameChars, record);
  PutChars(imageName, Layout::kImageNameChars, record);
  const auto size = static_cast<uint32_t>(picture.size());
  // Low byte first, as ReadUint32 expects: 513 is stored as 1, 2, 0, 0.
  for (int shift = 0; shift < 32; shift += 8) record.push_back(static_cast<uint8_t>(size >> shift));
  record.insert(record.end(), picture.begin(), picture.end());
  return record;
}
