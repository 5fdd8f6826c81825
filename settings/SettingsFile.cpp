#include "settings/SettingsFile.h"

#include <array>
#include <optional>

#include "platform/ProgramFolder.h"

int32_t SettingsFile::Open(std::u16string_view name, int32_t& existed) {
  const std::optional<std::u16string> path = platform::PathInProgramFolder(name);
  if (!path) return kEFail;
  path_ = *path;
  sidePath_ = path_ + u".new";
  existed = platform::FileExists(path_) ? 1 : 0;
  file_.Open(path_, platform::File::Mode::kOpenAlways);
  return 0;
}

void SettingsFile::Close() { file_.Close(); }

bool SettingsFile::Rewind() { return file_.Seek(0); }

std::size_t SettingsFile::Read(std::span<uint8_t> buffer) { return file_.Read(buffer); }

bool SettingsFile::CopyTail(platform::File& to, int64_t from) {
  const int64_t size = file_.Size();
  if (size < 0) return false;
  if (size <= from) return true;
  if (!file_.Seek(from)) return false;
  std::array<uint8_t, 16384> chunk;
  for (int64_t left = size - from; left > 0;) {
    const std::size_t got = file_.Read(chunk);
    if (got == 0) return false;
    if (!to.Write(std::span(chunk).first(got))) return false;
    left -= static_cast<int64_t>(got);
  }
  return true;
}

bool SettingsFile::WriteSideFile(std::span<const uint8_t> image) {
  if (!file_.IsOpen()) return false;
  platform::File side;
  const bool written = side.Open(sidePath_, platform::File::Mode::kCreateAlways) &&
                       side.Write(image) && CopyTail(side, static_cast<int64_t>(image.size())) &&
                       side.Sync();
  side.Close();
  if (!written) platform::DeleteFile(sidePath_);
  return written;
}

bool SettingsFile::ReplaceBySideFile() {
  if (!file_.IsOpen()) return false;
  if (!platform::ReplaceFile(sidePath_, path_)) {
    platform::DeleteFile(sidePath_);
    return false;
  }
  // The handle still holds the file that was replaced.
  return file_.Open(path_, platform::File::Mode::kOpenAlways);
}
