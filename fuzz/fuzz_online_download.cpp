// Feeds arbitrary bytes to a download as its reply, into a program folder
// of its own: whatever the bytes, files land only in the content folders and
// no temporary file stays.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "fuzz/FuzzFolder.h"
#include "online/ContentDownload.h"
#include "platform/ProgramFolder.h"

namespace {

class Sink : public DownloadSink {
 public:
  void SetDownloadProgress(int32_t, int32_t) override {}
  void SetDownloadFile(std::u16string_view, ContentFileKind, bool) override {}
  bool CommitDownloadFile(std::u16string_view from, std::u16string_view to) override {
    return ReplaceContentFile(from, to);
  }
};

void CheckFolder(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder);
    const std::string parent = relative.parent_path().string();
    const std::string name = relative.filename().string();
    if ((parent != "Teams" && parent != "Tables" && parent != "Champs") || name.starts_with(".")) __builtin_trap();
    std::filesystem::remove(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = FuzzProgramFolder("fuzz_online_download");
  for (const char* name : {"Teams", "Tables", "Champs"}) std::filesystem::create_directories(folder / name);
  const std::u16string program = platform::ProgramPath();
  // The first byte picks the kind of download.
  const OnlineJob jobs[] = {OnlineJob::kGetTeams, OnlineJob::kGetTables, OnlineJob::kGetChampionships};
  const OnlineJob job = size > 0 ? jobs[data[0] % 3] : OnlineJob::kGetTeams;
  const std::span<const uint8_t> reply = size > 0 ? std::span(data + 1, size - 1) : std::span<const uint8_t>();
  MemoryReplyStream stream(reply);
  Sink sink;
  ReadDownload(stream, job, program, sink);
  CheckFolder(folder);
  return 0;
}
