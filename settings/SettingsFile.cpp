/*
 * Serves the settings from a copy in memory: Open fills contents_, Read walks it through
 * position_, and Save replaces the file and then the copy. Open returns 0 even when the file turns
 * out unusable, so the outcome shows in open_ and writable_, which IsOpen and CanSave pass on.
 * Close resets all of this but keeps the record of problems already reported.
 */
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/ProgramFolder.h"
#include "settings/SettingsLayout.h"

namespace {

constexpr const char* kDefaultsNotSaved = "the default settings are used and not saved";

}  // namespace

void SettingsFile::Report(Problem problem, const std::string& what, const char* consequence) {
  if ((reported_ & problem) != 0) return;
  reported_ |= problem;
  std::fprintf(stderr, "rodster: settings file %s %s; %s\n", path_.c_str(), what.c_str(), consequence);
}

int32_t SettingsFile::Open(std::u16string_view name, int32_t& existed) {
  const std::optional<std::u16string> path = platform::PathInProgramFolder(name);
  if (!path) return kEFail;
  // Comes after the name is resolved, so a kEFail leaves an earlier file open; from here on an
  // early return without open_ set leaves the object closed.
  Close();
  path_ = platform::ToHostPath(*path);
  existed = 0;

  const platform::KeptFile kept = platform::FindKeptFile(path_);
  if (kept.kind == platform::KeptFile::Kind::kMissing) {
    const std::string why = platform::WhyNotWritable(kept);
    // AppendDurably runs only when why is empty, so an empty why in the report means that this
    // call failed.
    if (!why.empty() || !platform::AppendDurably(kept, 0, {}, *layer_)) {
      Report(kCannotCreate, "cannot be created: " + (why.empty() ? std::strerror(errno) : why),
             kDefaultsNotSaved);
      return 0;
    }
    open_ = writable_ = true;
    return 0;
  }
  if (kept.kind != platform::KeptFile::Kind::kFile) {
    Report(kUnusable, platform::DescribeUnusable(kept), kDefaultsNotSaved);
    return 0;
  }

  bool more = false;
  const platform::FileHandle handle = platform::OpenRegularForReading(kept.path);
  if (!handle.IsOpen() || !platform::ReadUpTo(handle.Get(), kSettingsFileSize + kMaxTail, contents_, more)) {
    contents_.clear();
    Report(kUnreadable, std::string("cannot be read (") + std::strerror(errno) + ")", kDefaultsNotSaved);
    return 0;
  }
  if (more) {
    // The whole tail goes, not just the excess: of 140,000 bytes only the first 70,668 stay.
    contents_.resize(kSettingsFileSize);
    Report(kLongTail, "holds more than 64 KiB after its settings record",
           "those bytes are dropped at the next save");
  }
  // One byte is enough to count as existing, so a file shorter than the record gives 1 and Read
  // later runs short.
  existed = contents_.empty() ? 0 : 1;
  open_ = true;
  const std::string why = platform::WhyNotWritable(kept);
  writable_ = why.empty();
  if (!writable_) Report(kReadOnly, "cannot be written: " + why, "its settings are used but not saved");
  return 0;
}

void SettingsFile::Close() {
  open_ = writable_ = false;
  contents_.clear();
  position_ = 0;
}

bool SettingsFile::Rewind() {
  position_ = 0;
  return open_;
}

std::size_t SettingsFile::Read(std::span<uint8_t> buffer) {
  if (!open_ || position_ >= contents_.size()) return 0;
  const std::size_t count = std::min(buffer.size(), contents_.size() - position_);
  std::copy_n(contents_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
  position_ += count;
  return count;
}

bool SettingsFile::Save(std::span<const uint8_t> image) {
  if (!CanSave()) return false;
  // Looked up again: what stands at the name may have changed since it was read.
  const platform::KeptFile kept = platform::FindKeptFile(path_);
  // With 70,700 bytes held and an image of 70,668, the tail is the last 32.
  const std::span<const uint8_t> tail =
      contents_.size() > image.size() ? std::span<const uint8_t>(contents_).subspan(image.size())
                                      : std::span<const uint8_t>{};
  if (!platform::ReplaceDurably(kept, {image, tail}, *layer_)) return false;
  // tail points into contents_, so the new copy is built apart and moved in last.
  std::vector<uint8_t> saved(image.begin(), image.end());
  saved.insert(saved.end(), tail.begin(), tail.end());
  contents_ = std::move(saved);
  return true;
}
