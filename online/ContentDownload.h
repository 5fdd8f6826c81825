#pragma once
// The reply of a download job, read after its GET request was sent: the
// status, the file count and total, then the files (for a championship, its
// teams, tables and itself in three sections). Each file is written to a
// hidden temporary file beside its name and renamed over it once whole; the
// first failure ends the download and is its result.
#include <string_view>

#include "online/DownloadSink.h"
#include "online/OnlineCodes.h"
#include "online/ReplyStream.h"

// job: kGetTeams, kGetTables or kGetChampionships. programPath: the program's
// path in the device's form; the files go into the content folders beside it.
OnlineResult ReadDownload(ReplyStream& reply, OnlineJob job, std::u16string_view programPath, DownloadSink& sink);

// Puts a finished temporary file in its place: renames it over its name and
// removes the names that differ from it only in case. False when the rename
// fails.
bool ReplaceContentFile(std::u16string_view temporaryPath, std::u16string_view finalPath);
