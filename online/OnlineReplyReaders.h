#pragma once
// Readers of the service's replies: the status test with its reason digit,
// the list replies, and the number lines of a download.
#include <cstdint>
#include <optional>
#include <span>

#include "online/DownloadEntry.h"
#include "online/ReplyStream.h"

// OK when the first byte is 'O' or the second is 'K'.
bool IsReplyOk(std::span<const uint8_t> reply);
// The reason digit at index 9 of a reply of ten bytes or more, else 0.
char ReasonDigit(std::span<const uint8_t> reply);

// The rows of an OK list reply from index 4 on, into an emptied list: "size
// code name" rows, separated by CR LF. Rows beyond the capacity and rows with
// a number above 2^31 - 1 are dropped; codes are cut to 3 characters and
// names to 64.
void ReadRemoteList(std::span<const uint8_t> reply, RemoteTeamList& list);
void ReadRemoteList(std::span<const uint8_t> reply, RemoteTableList& list);
// Championship rows: "size code year-month-day name".
void ReadRemoteList(std::span<const uint8_t> reply, RemoteChampionshipList& list);

// Longest number line and section line a download may hold.
inline constexpr int32_t kMaxNumberLine = 32;
inline constexpr int32_t kMaxSectionLine = 1024;

// A line of digits up to its CR (other bytes passed over), then, when
// lineFeed is set, the one byte after the CR. nullopt without a digit, without
// the CR or the byte after it, past 32 bytes, or above 2^31 - 1.
std::optional<int32_t> ReadNumberLine(ReplyStream& reply, bool lineFeed);
// A championship section's line: bytes up to and including a CR, at most
// 1024, then one more byte. False when the reply ends first or the line is
// longer.
bool SkipSectionLine(ReplyStream& reply);
