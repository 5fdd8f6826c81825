#pragma once
// The one source of time: a tick count in milliseconds, the system time and a
// sleep. The real clock serves the game; tests and the headless backend install
// a virtual one. Nothing else reads the machine's clock.
#include <atomic>
#include <cstdint>

namespace platform {

// The fields of the system time (UTC), as the handheld reports them.
struct SystemTime {
  uint16_t year = 0;
  uint16_t month = 0;      // 1..12
  uint16_t dayOfWeek = 0;  // 0 Sunday
  uint16_t day = 0;        // 1..31
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since some start; wraps like the handheld's 32-bit counter.
  virtual uint32_t TickCount() = 0;
  // Milliseconds since 1601-01-01 UTC (the FILETIME epoch).
  virtual uint64_t SystemTimeMs() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
};

// The machine's clock.
class RealClock final : public Clock {
 public:
  uint32_t TickCount() override;
  uint64_t SystemTimeMs() override;
  void Sleep(uint32_t milliseconds) override;
};

// A clock that moves only when told to, or when someone sleeps on it: a sleep
// returns at once with the time moved on. Safe to use from several threads.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(uint32_t startTick = 0, uint64_t startSystemMs = kDefaultSystemMs);
  uint32_t TickCount() override;
  uint64_t SystemTimeMs() override;
  void Sleep(uint32_t milliseconds) override;
  void Advance(uint32_t milliseconds);

  // 2026-01-01 00:00:00 UTC as FILETIME milliseconds.
  static constexpr uint64_t kDefaultSystemMs = 13'411'699'200'000ULL;

 private:
  std::atomic<uint64_t> elapsedMs_{0};
  uint32_t startTick_;
  uint64_t startSystemMs_;
};

// The clock in use (the real one unless a test installed another). The clock
// installed must outlive its use; passing nullptr restores the real clock.
Clock& GetClock();
void SetClock(Clock* clock);

// Shorthands for the clock in use.
uint32_t TickCount();
SystemTime GetSystemTime();
void Sleep(uint32_t milliseconds);

// Conversions between the system time's fields and FILETIME milliseconds.
SystemTime SystemTimeFromMs(uint64_t fileTimeMs);
uint64_t MsFromSystemTime(const SystemTime& time);

}  // namespace platform
