/*
 * Parses replies in two ways: list replies lie whole in memory and are walked row by row with a
 * cursor, while download lines are taken from a stream one byte at a time. Both skip unexpected
 * bytes in numbers and hold values to the int32_t range.
 */
#include "online/OnlineReplyReaders.h"

#include <limits>
#include <type_traits>

namespace {

constexpr int64_t kMaxValue = std::numeric_limits<int32_t>::max();

// Reads the fields of one list row from a reply, each ending at its own
// separator or at the end of the reply; the separator is consumed.
class RowCursor {
 public:
  RowCursor(std::span<const uint8_t> reply, std::size_t position) : reply_(reply), position_(position) {}

  bool AtEnd() const { return position_ >= reply_.size(); }
  std::size_t Position() const { return position_; }

  // The digits up to the separator make the number; every other byte is
  // passed over. Sets tooLarge past 2^31 - 1.
  int32_t Number(uint8_t separator) {
    int64_t value = 0;
    while (!AtEnd()) {
      const uint8_t byte = reply_[position_++];
      if (byte == separator) break;
      // Once the number is too large the digits are no longer added, so the 64-bit value cannot
      // overflow, but bytes are still consumed up to the separator and the next field starts in
      // the right place.
      if (byte >= '0' && byte <= '9' && !tooLarge_) {
        value = value * 10 + (byte - '0');
        if (value > kMaxValue) tooLarge_ = true;
      }
    }
    return tooLarge_ ? 0 : static_cast<int32_t>(value);
  }

  // The bytes up to the separator, each one character; those past the
  // field's room are dropped.
  template <std::size_t N>
  void Text(uint8_t separator, std::array<char16_t, N>& field) {
    std::size_t length = 0;
    while (!AtEnd()) {
      const uint8_t byte = reply_[position_++];
      if (byte == separator) break;
      if (length < N) field[length++] = byte;
    }
  }

  bool TooLarge() const { return tooLarge_; }

 private:
  std::span<const uint8_t> reply_;
  std::size_t position_;
  bool tooLarge_ = false;
};

template <typename Entry, std::size_t N>
void ReadRows(std::span<const uint8_t> reply, RemoteList<Entry, N>& list) {
  std::size_t position = 4;  // after "OK" CR LF
  while (position < reply.size()) {
    // A new cursor for each row, so a number that is too large drops its own row only.
    RowCursor row(reply, position);
    Entry entry{};
    entry.size = row.Number(' ');
    row.Text(' ', entry.code);
    if constexpr (std::is_same_v<Entry, ChampionshipDownloadEntry>) {
      entry.year = row.Number('-');
      entry.month = row.Number('-');
      entry.day = row.Number(' ');
      entry.hasDate = entry.year != 0 ? 1 : 0;
    }
    // Stops after the CR. The LF is left for the next row, whose size field passes over it as a
    // non-digit: "\n1200 A1B Name" still gives 1200, "A1B" and "Name".
    row.Text('\r', entry.name);
    position = row.Position();
    // Tested only after position has moved past the row; skipping earlier would repeat the same
    // row forever.
    if (row.TooLarge() || list.Full()) continue;
    list.entries[static_cast<std::size_t>(list.count++)] = entry;
  }
}

bool ReadByte(ReplyStream& reply, uint8_t& byte) { return reply.Read(std::span(&byte, 1)) == 1; }

}  // namespace

bool IsReplyOk(std::span<const uint8_t> reply) {
  return (reply.size() >= 1 && reply[0] == 'O') || (reply.size() >= 2 && reply[1] == 'K');
}

char ReasonDigit(std::span<const uint8_t> reply) {
  return reply.size() >= 10 ? static_cast<char>(reply[9]) : 0;
}

void ReadRemoteList(std::span<const uint8_t> reply, RemoteTeamList& list) { ReadRows(reply, list); }
void ReadRemoteList(std::span<const uint8_t> reply, RemoteTableList& list) { ReadRows(reply, list); }
void ReadRemoteList(std::span<const uint8_t> reply, RemoteChampionshipList& list) { ReadRows(reply, list); }

std::optional<int32_t> ReadNumberLine(ReplyStream& reply, bool lineFeed) {
  int64_t value = 0;
  bool digit = false;
  for (int32_t length = 0;; ++length) {
    uint8_t byte = 0;
    if (!ReadByte(reply, byte)) return std::nullopt;
    if (byte == '\r') break;
    // The CR is tested first, so 32 bytes and a CR are accepted, while a 33rd byte other than CR
    // is refused.
    if (length == kMaxNumberLine) return std::nullopt;
    if (byte >= '0' && byte <= '9') {
      digit = true;
      value = value * 10 + (byte - '0');
      // Checked after each digit, so value stays far below the 64-bit limit.
      if (value > kMaxValue) return std::nullopt;
    }
  }
  uint8_t lf = 0;
  // A line with no digit is refused and not read as 0. Without lineFeed the byte after the CR
  // stays in the stream for the next read.
  if (!digit || (lineFeed && !ReadByte(reply, lf))) return std::nullopt;
  return static_cast<int32_t>(value);
}

bool SkipSectionLine(ReplyStream& reply) {
  uint8_t byte = 0;
  for (int32_t length = 0;; ++length) {
    if (!ReadByte(reply, byte)) return false;
    if (byte == '\r') break;
    if (length == kMaxSectionLine) return false;
  }
  // Consumes the byte after the CR without checking its value, so the stream stands at the start
  // of what follows.
  return ReadByte(reply, byte);
}
