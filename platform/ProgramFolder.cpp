/*
 * Keeps the program's path as UTF-16 text with '\' separators and converts between such paths and
 * this machine's. The path is worked out at the first ProgramPath call, or set by SetProgramFolder
 * or ResetProgramFolder, and is read and written under g_mutex; PathInProgramFolder builds on a
 * copy of it.
 */
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "platform/Text.h"

namespace platform {
namespace {

// The program file's name, as on the handheld.
constexpr char kProgramName[] = "rodster";

std::u16string ToDevicePath(const std::filesystem::path& hostPath) {
  std::u16string path = Utf8ToUtf16(hostPath.native());
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

std::u16string ExecutablePath() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return ToDevicePath(exe);
}

// "C:\" is the shortest match; "C:a" lacks the '\' and does not count.
bool IsDrivePrefix(std::u16string_view name) {
  if (name.size() < 3 || name[1] != u':' || name[2] != u'\\') return false;
  const char16_t letter = name[0];
  return (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
}

// Set once the path is first asked for or replaced; read from any thread.
std::mutex g_mutex;
// An empty string is a kept answer too: after a failed look-up ProgramPath does not try again.
std::optional<std::u16string> g_programPath;

}  // namespace

std::u16string ProgramPath() {
  std::lock_guard lock(g_mutex);
  if (!g_programPath) g_programPath = ExecutablePath();
  return *g_programPath;
}

void SetProgramFolder(const std::filesystem::path& folder) {
  std::u16string path;
  if (folder.empty()) {
    path = Utf8ToUtf16(kProgramName);
  } else {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) absolute = folder;
    // Normalising works on the text alone and follows no links: folder "/opt/x/../rodster" gives
    // "\opt\rodster\rodster".
    path = ToDevicePath((absolute / kProgramName).lexically_normal());
  }
  std::lock_guard lock(g_mutex);
  g_programPath = std::move(path);
}

void ResetProgramFolder() {
  // Worked out before the lock, which then covers only the assignment.
  std::u16string path = ExecutablePath();
  std::lock_guard lock(g_mutex);
  g_programPath = std::move(path);
}

std::optional<std::u16string> PathInProgramFolder(std::u16string_view name) {
  const std::u16string program = ProgramPath();
  const std::size_t cut = program.rfind(u'\\');
  if (cut == std::u16string::npos) return std::nullopt;
  return program.substr(0, cut + 1).append(name);
}

// "C:\game\A.DAT" and "\game\A.DAT" both become "/game/A.DAT".
std::filesystem::path ToHostPath(std::u16string_view devicePath) {
  // This machine has one root: a drive letter names it too.
  if (IsDrivePrefix(devicePath)) devicePath.remove_prefix(2);
  std::u16string path(devicePath);
  std::replace(path.begin(), path.end(), u'\\', u'/');
  return std::filesystem::path(Utf16ToUtf8(path));
}

bool IsAbsoluteDevicePath(std::u16string_view name) {
  return (!name.empty() && name[0] == u'\\') || IsDrivePrefix(name);
}

}  // namespace platform
