#pragma once
// The three remote lists on the dot board: their headers, column rules and
// the texts of each row (code, name, online date, size, "GET").
#include <string>
#include <vector>

#include "menu/StatsBoard.h"
#include "online/DownloadEntry.h"

extern const board::Layout kTeamDownloadLayout;
extern const board::Layout kTableDownloadLayout;
extern const board::Layout kChampionshipDownloadLayout;

// "%d*%d*%d*%d*K*B" of the size in KiB, or in MiB from 1024 KiB on; a
// negative size shows as 1 KiB.
std::u16string DownloadSizeText(int32_t size);
// "d*d*.*m*m*.*y*y*y*y", or "O*F*F*L*I*N*E" without a date.
std::u16string OnlineDateText(const ChampionshipDownloadEntry& entry);

// The rows shown from the list's top row on, at most seven.
std::vector<board::RowTexts> DownloadRows(const RemoteTeamList& list);
std::vector<board::RowTexts> DownloadRows(const RemoteTableList& list);
std::vector<board::RowTexts> DownloadRows(const RemoteChampionshipList& list);
