#pragma once
// What a download tells its job while it writes: the byte counters, the file
// being written, and the step that puts a whole file in its place.
#include <cstdint>
#include <string_view>

#include "online/OnlineCodes.h"

class DownloadSink {
 public:
  virtual ~DownloadSink() = default;
  virtual void SetDownloadProgress(int32_t received, int32_t expected) = 0;
  // open false: the file is closed.
  virtual void SetDownloadFile(std::u16string_view code, ContentFileKind kind, bool open) = 0;
  // Renames the whole temporary file over its name (device paths). False,
  // with nothing renamed, once the job has been cancelled.
  virtual bool CommitDownloadFile(std::u16string_view temporaryPath, std::u16string_view finalPath) = 0;
};
