#pragma once
// The codes of the online client's jobs, their outcomes and the kinds of
// content it downloads. The worker and the menus that start its jobs share
// them, so they depend on nothing.
#include <cstdint>

// What a job asks of the online service.
enum class OnlineJob : int32_t {
  kActivate = 0,
  kConnect = 1,
  kListTeams = 2,
  kListTables = 3,
  kListChampionships = 4,
  kGetTeams = 5,
  kSendTeams = 6,  // each send job is its get job + 1
  kGetTables = 7,
  kSendTables = 8,
  kGetChampionships = 9,
  kSendChampionships = 10,
  kSaveScores = 11,
};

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
