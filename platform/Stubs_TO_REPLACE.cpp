// Temporary stubs so that everything links while the real files are written.
// Each definition moves into its own file; delete this file when it is empty.
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/Rand.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"

namespace platform {
// Each byte becomes the code point of the same number, so 0x41 gives U+0041 and 0x80 gives U+0080.
char16_t AnsiToWideChar(uint8_t b) { return b; }
// Undoes AnsiToWideChar for values up to 0xFF. Anything larger has no byte here and becomes '?',
// so U+20AC is lost.
uint8_t WideToAnsiChar(char16_t c) { return c < 256 ? static_cast<uint8_t>(c) : '?'; }
std::u16string AnsiToWide(std::string_view a) { std::u16string w; for (char c : a) w += AnsiToWideChar(static_cast<uint8_t>(c)); return w; }
std::string WideToAnsi(std::u16string_view w) { std::string a; for (char16_t c : w) a += static_cast<char>(WideToAnsiChar(c)); return a; }
// Maps one byte to one unit through AnsiToWide, so ASCII passes unchanged.
std::u16string Utf8ToUtf16(std::string_view s) { return AnsiToWide(s); }
std::string Utf16ToUtf8(std::u16string_view s) { return WideToAnsi(s); }
// The size is tested before b[n] is read, so a buffer without a zero yields its full size and an
// empty one yields 0.
std::size_t BoundedLength(std::span<const char16_t> b) { std::size_t n = 0; while (n < b.size() && b[n]) ++n; return n; }
std::size_t BoundedLength(std::span<const char> b) { std::size_t n = 0; while (n < b.size() && b[n]) ++n; return n; }
// The view points into the caller's buffer and is valid only as long as that buffer is.
std::u16string_view BoundedView(std::span<const char16_t> b) { return {b.data(), BoundedLength(b)}; }
std::string_view BoundedView(std::span<const char> b) { return {b.data(), BoundedLength(b)}; }
void CopyToFixed(std::span<char16_t>, std::u16string_view) {}
void CopyToFixed(std::span<char>, std::string_view) {}

std::u16string ProgramPath() { return {}; }
void SetProgramFolder(const std::filesystem::path&) {}
void ResetProgramFolder() {}
std::optional<std::u16string> PathInProgramFolder(std::u16string_view) { return std::nullopt; }
std::filesystem::path ToHostPath(std::u16string_view p) { return Utf16ToUtf8(p); }
// One leading backslash decides it. The empty test must come first, because n[0] may not be read
// on an empty view.
bool IsAbsoluteDevicePath(std::u16string_view n) { return !n.empty() && n[0] == u'\\'; }

// The source is left at -1, so two File objects never hold the same descriptor after a move.
File::File(File&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
// Swapping hands this object's old descriptor to the source rather than dropping it, and makes
// self-assignment harmless.
File& File::operator=(File&& o) noexcept { std::swap(fd_, o.fd_); return *this; }
File::~File() {}
bool File::Open(std::u16string_view, Mode) { return false; }
bool File::Open(const std::filesystem::path&, Mode) { return false; }
void File::Close() {}
std::size_t File::Read(std::span<uint8_t>) { return 0; }
bool File::Write(std::span<const uint8_t>) { return false; }
bool File::Seek(int64_t) { return false; }
int64_t File::Position() const { return 0; }
int64_t File::Size() const { return 0; }
bool File::Sync() { return false; }
bool FileExists(std::u16string_view) { return false; }
bool DeleteFile(std::u16string_view) { return false; }
bool ReplaceFile(std::u16string_view, std::u16string_view) { return false; }
uint64_t FreeSpace(std::u16string_view) { return 0; }
std::vector<std::u16string> FindFiles(std::u16string_view) { return {}; }
bool MatchesWildcard(std::u16string_view, std::u16string_view) { return false; }
std::shared_ptr<const MappedFile> MappedFile::Map(const std::filesystem::path&) { return nullptr; }
MappedFile::~MappedFile() {}

uint32_t RealClock::TickCount() { return 0; }
uint64_t RealClock::SystemTimeMs() { return 0; }
void RealClock::Sleep(uint32_t) {}
VirtualClock::VirtualClock(uint32_t t, uint64_t s) : startTick_(t), startSystemMs_(s) {}
// The sum wraps at 32 bits: a start of 0xFFFFFFFF with 2 ms elapsed reads 1. Callers should
// compare ticks by unsigned difference.
uint32_t VirtualClock::TickCount() { return startTick_ + static_cast<uint32_t>(elapsedMs_.load()); }
uint64_t VirtualClock::SystemTimeMs() { return startSystemMs_ + elapsedMs_.load(); }
// Returns at once and moves the clock on instead of blocking. Time here changes only through Sleep
// and Advance.
void VirtualClock::Sleep(uint32_t ms) { Advance(ms); }
void VirtualClock::Advance(uint32_t ms) { elapsedMs_ += ms; }
static RealClock g_real;
// Not owned: a clock passed to SetClock must live until another one replaces it.
static Clock* g_clock = &g_real;
Clock& GetClock() { return *g_clock; }
// Null goes back to g_real, so GetClock can dereference the pointer unchecked. The pointer is
// plain, so swap it only while no other thread is using the clock.
void SetClock(Clock* c) { g_clock = c ? c : &g_real; }
// Goes through GetClock on each call, as Sleep does, so a clock swap takes effect at the next
// call.
uint32_t TickCount() { return GetClock().TickCount(); }
SystemTime GetSystemTime() { return {}; }
void Sleep(uint32_t ms) { GetClock().Sleep(ms); }
SystemTime SystemTimeFromMs(uint64_t) { return {}; }
uint64_t MsFromSystemTime(const SystemTime&) { return 0; }

void Srand(unsigned int) {}
int Rand() { return 0; }
bool RequestProgramMemory(uint64_t) { return true; }
void SetProgramMemoryRefused(bool) {}

SingleInstanceGuard::SingleInstanceGuard(std::u16string_view) {}
SingleInstanceGuard::~SingleInstanceGuard() {}
// Succeeds without looking at other processes, in step with IsRunning, which reports none.
bool SingleInstanceGuard::Acquire() { return true; }
bool SingleInstanceGuard::TakeBringToFrontRequest() { return false; }
bool SingleInstanceGuard::IsRunning(std::u16string_view) { return false; }
bool SingleInstanceGuard::RequestBringToFront(std::u16string_view) { return false; }
}  // namespace platform
