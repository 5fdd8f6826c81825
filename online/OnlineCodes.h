#pragma once
// The outcomes of the online client's jobs and the kinds of content it
// downloads.
#include <cstdint>

#include "menu/OnlineScreens.h"

// OnlineJob, the job codes, is the menu's: it starts the jobs.
enum class OnlineResult : int32_t {
  kSucceeded = 0,
  kFailed = 1,
  kEmailInUse = 2,
  kNotRegistered = 3,
  kNotActivated = 4,
  kListReceived = 5,
  kFileCorrupted = 6,
  kFilesDownloaded = 7,
  kNoNewData = 8,
};

// The kind of content a download writes: 1 team, 2 table, 3 championship.
enum class ContentFileKind : int32_t {
  kTeam = 1,
  kTable = 2,
  kChampionship = 3,
};
