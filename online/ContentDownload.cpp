/*
 * Reads a download reply strictly front to back and stores its files beside the program.
 * ReadDownload takes the folder from the program path and hands over to Download::Run, which reads
 * the counts and then lets ReadFile handle one record at a time, with Receive moving the bytes in
 * chunks. The received and total counters span all records, so the announced total limits their
 * sum. Files already put in place stay there when a later one fails.
 */
#include "online/ContentDownload.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "content/ContentFileCheck.h"
#include "online/OnlineReplyReaders.h"
#include "online/OnlineRequestTexts.h"
#include "platform/Files.h"
#include "platform/SideFiles.h"

namespace {

constexpr std::size_t kChunkSize = kRequestBufferSize;

// A temporary file that is removed unless it was put in its place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::u16string path) : path_(std::move(path)) {}
  // The file is closed before the delete, since an open handle can block it. The destructor covers
  // each early return in ReadFile, so those need no cleanup of their own.
  ~TemporaryFile() {
    file_.Close();
    if (!committed_) platform::DeleteFile(path_);
  }
  // A copy would be a second owner and would delete the same path again.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Create() { return file_.Open(std::u16string_view(path_), platform::File::Mode::kCreateAlways); }
  platform::File& File() { return file_; }
  const std::u16string& Path() const { return path_; }
  void MarkCommitted() { committed_ = true; }

 private:
  std::u16string path_;
  platform::File file_;
  bool committed_ = false;
};

ContentKind ReaderKind(ContentFileKind kind) {
  switch (kind) {
    case ContentFileKind::kTeam: return ContentKind::kTeam;
    case ContentFileKind::kTable: return ContentKind::kTable;
    case ContentFileKind::kChampionship: break;
  }
  return ContentKind::kChampionship;
}

// A file of a new name is stored as received; one that would take the place
// of a file of that name (in any case) only when the game reads it.
bool MayTakeItsPlace(const TemporaryFile& temporary, std::u16string_view finalPath, ContentFileKind kind) {
  // The content is examined only when a file of that name is found, and it is read by path, so the
  // temporary file must be closed by then.
  return platform::FindFiles(finalPath).empty() || ReadsAsContentFile(temporary.Path(), ReaderKind(kind));
}

class Download {
 public:
  Download(ReplyStream& reply, std::u16string folder, DownloadSink& sink)
      : reply_(reply), folder_(std::move(folder)), sink_(sink) {}

  OnlineResult Run(OnlineJob job, std::u16string_view programPath) {
    std::array<uint8_t, 4> status{};
    if (reply_.Read(status) < status.size() || !IsReplyOk(status)) return OnlineResult::kFailed;
    const std::optional<int32_t> count = ReadNumberLine(reply_, true);
    if (!count) return OnlineResult::kFailed;
    // A count of zero ends the job before a total is read, and with kSucceeded rather than
    // kFilesDownloaded, which leads to a different screen.
    if (*count == 0) return OnlineResult::kSucceeded;
    const std::optional<int32_t> total = ReadNumberLine(reply_, true);
    if (!total) return OnlineResult::kFailed;
    total_ = *total;
    sink_.SetDownloadProgress(0, total_);
    // A negative total becomes a huge unsigned number in this comparison: -1 turns into
    // 18446744073709551615, more than a device has free.
    if (platform::FreeSpace(programPath) < static_cast<uint64_t>(total_)) return OnlineResult::kFailed;

    if (job != OnlineJob::kGetChampionships) {
      const ContentFileKind kind = job == OnlineJob::kGetTeams ? ContentFileKind::kTeam : ContentFileKind::kTable;
      for (int32_t i = 0; i < *count; ++i) {
        const OnlineResult result = ReadFile(kind);
        // kFilesDownloaded doubles as the success of a single file; any other value ends the whole
        // download and is passed on.
        if (result != OnlineResult::kFilesDownloaded) return result;
      }
      return OnlineResult::kFilesDownloaded;
    }
    // The sections come in this fixed order, each with its own file count; the overall count read
    // above is only tested for zero. A section without files has no section line to skip.
    for (ContentFileKind kind : {ContentFileKind::kTeam, ContentFileKind::kTable, ContentFileKind::kChampionship}) {
      const std::optional<int32_t> files = ReadNumberLine(reply_, false);
      if (!files || (*files > 0 && !SkipSectionLine(reply_))) return OnlineResult::kFailed;
      for (int32_t i = 0; i < *files; ++i) {
        const OnlineResult result = ReadFile(kind);
        if (result != OnlineResult::kFilesDownloaded) return result;
        // The line end is not examined; after the very last file nothing
        // more is read, so the reply may end without it.
        std::array<uint8_t, 2> lineEnd{};
        const bool last = kind == ContentFileKind::kChampionship && i + 1 == *files;
        if (reply_.Read(lineEnd) < lineEnd.size() && !last) return OnlineResult::kFailed;
      }
    }
    return OnlineResult::kFilesDownloaded;
  }

 private:
  // One file record; kFilesDownloaded when the file is in its place.
  OnlineResult ReadFile(ContentFileKind kind) {
    std::array<uint8_t, 3> codeBytes{};
    if (reply_.Read(codeBytes) < codeBytes.size()) return OnlineResult::kFailed;
    // Two bytes between the code and the size are consumed and not examined; leaving them would
    // put the size line out of step.
    for (int i = 0; i < 2; ++i) {
      uint8_t byte = 0;
      if (reply_.Read(std::span(&byte, 1)) < 1) return OnlineResult::kFailed;
    }
    const std::u16string code{codeBytes[0], codeBytes[1], codeBytes[2]};
    // The code becomes part of a file name below, so a rejected one has to end here, before a path
    // is built.
    if (!IsContentCode(code)) return OnlineResult::kFailed;
    const std::optional<int32_t> size = ReadNumberLine(reply_, true);
    // The sum is made in 64 bits because two int32_t values can exceed their type: 2,000,000,000
    // received plus 500,000,000 more would overflow.
    if (!size || static_cast<int64_t>(received_) + *size > total_) return OnlineResult::kFailed;

    const std::u16string finalPath = folder_ + ContentFileName(kind, code);
    TemporaryFile temporary(platform::DownloadTemporaryPath(finalPath));
    if (!temporary.Create()) return OnlineResult::kFailed;
    sink_.SetDownloadFile(code, kind, true);
    OnlineResult result = Receive(temporary.File(), *size);
    if (result == OnlineResult::kFilesDownloaded) {
      // The data is flushed before the rename, so that the final name does not end up on contents
      // still waiting to be written. A failed sync counts only after the content check, which has
      // its own result.
      const bool synced = temporary.File().Sync();
      temporary.File().Close();
      if (!MayTakeItsPlace(temporary, finalPath, kind)) {
        result = OnlineResult::kFileCorrupted;
      } else if (synced && sink_.CommitDownloadFile(temporary.Path(), finalPath)) {
        temporary.MarkCommitted();
      } else {
        sink_.SetDownloadFile(code, kind, false);
        return OnlineResult::kFailed;
      }
    }
    sink_.SetDownloadFile(code, kind, false);
    return result;
  }

  OnlineResult Receive(platform::File& file, int32_t size) {
    // A file of two chunks and 10 bytes takes three passes, the last of 10 bytes. A size of zero
    // takes none and leaves an empty file that counts as received.
    for (int32_t written = 0; written < size;) {
      const auto chunk = static_cast<std::size_t>(std::min<int32_t>(size - written, kChunkSize));
      const std::span<uint8_t> piece(buffer_.data(), chunk);
      // A reply that ends early is reported as a corrupted file, a failed write as a plain
      // failure.
      if (reply_.Read(piece) < chunk) return OnlineResult::kFileCorrupted;
      if (!file.Write(piece)) return OnlineResult::kFailed;
      written += static_cast<int32_t>(chunk);
      received_ += static_cast<int32_t>(chunk);
      sink_.SetDownloadProgress(received_, total_);
    }
    return OnlineResult::kFilesDownloaded;
  }

  ReplyStream& reply_;
  std::u16string folder_;
  DownloadSink& sink_;
  int32_t total_ = 0;
  int32_t received_ = 0;
  std::array<uint8_t, kChunkSize> buffer_{};
};

}  // namespace

OnlineResult ReadDownload(ReplyStream& reply, OnlineJob job, std::u16string_view programPath, DownloadSink& sink) {
  const std::size_t cut = programPath.rfind(u'\\');
  if (cut == std::u16string_view::npos) return OnlineResult::kFailed;
  Download download(reply, std::u16string(programPath.substr(0, cut + 1)), sink);
  return download.Run(job, programPath);
}

bool ReplaceContentFile(std::u16string_view temporaryPath, std::u16string_view finalPath) {
  // The rename comes first: if it fails, files whose names differ in case are still there.
  if (!platform::ReplaceFile(temporaryPath, finalPath)) return false;
  // A name of another case is the same file on the handheld: it goes.
  const std::size_t cut = finalPath.rfind(u'\\');
  // Without a backslash, cut is npos and cut + 1 wraps to 0, which gives an empty folder and the
  // whole path as the name.
  const std::u16string_view folder = finalPath.substr(0, cut + 1);
  const std::u16string_view name = finalPath.substr(cut + 1);
  for (const std::u16string& other : platform::FindFiles(finalPath)) {
    // The comparison is exact, so the file just put in place is spared while a name in another
    // case is deleted.
    if (other != name) platform::DeleteFile(std::u16string(folder) + other);
  }
  return true;
}
