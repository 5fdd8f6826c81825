#pragma once
// What a job reads, copied on the UI thread when the job starts, so that the
// worker never reads what the menus may change.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "online/DownloadEntry.h"
#include "online/OnlineCodes.h"

// An account field of the menu in spaced form (a character, then '*',
// alternately) with room for its terminator.
inline constexpr std::size_t kSpacedFieldLength = 129;
using SpacedField = std::array<char16_t, kSpacedFieldLength>;

// One stored online-championship result.
struct OnlineScoreRow {
  RemoteCode championshipCode{};
  RemoteCode teamCode{};
  int32_t wins = 0;
  int32_t draws = 0;
  int32_t losses = 0;
  int32_t goalsConceded = 0;
  int32_t goalsScored = 0;
};

struct OnlineJobInputs {
  OnlineJob job = OnlineJob::kConnect;
  SpacedField name{};
  SpacedField email{};
  // The chosen row's code, for the get and send jobs.
  RemoteCode selectedCode{};
  std::vector<OnlineScoreRow> scores;
  // The program's path in the device's form; the content folders are beside it.
  std::u16string programPath;
};
