/*
 * Gives the program its time through one replaceable clock and converts between FILETIME
 * milliseconds and calendar fields. The free functions ask GetClock on each call, so a clock set
 * by SetClock serves the next call. Both conversions pass through a day count, moved by
 * kUnixEpochDays between the 1601 and 1970 epochs.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

constexpr uint64_t kMsPerDay = 86'400'000;
// Milliseconds from 1601-01-01 (FILETIME) to 1970-01-01 (Unix).
constexpr uint64_t kUnixEpochMs = 11'644'473'600'000ULL;
// Days from 1970-01-01 back to 1601-01-01.
constexpr int64_t kUnixEpochDays = 134'774;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  year -= month <= 2;
  // Division truncates towards zero, so 399 is taken off first to round negative years down: year
  // -1 falls in era -1.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // (153 * m + 2) / 5 is the number of days before month m counted from March: 0, 31, 61, 92 and
  // so on, with 306 for January.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 2026-01-01 this gives 5 * 146097 + 9437 - 719468 = 20454.
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  int64_t year;
  int64_t month;
  int64_t day;
};

CivilDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing by 365. The last day of an era, 146096, gives 145999 /
  // 365 = 399, not 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  // January and February move back to the calendar year they were taken from.
  return {yearOfEra + era * 400 + (month <= 2), month, day};
}

RealClock& TheRealClock() {
  static RealClock clock;
  return clock;
}

// nullptr stands for the real clock.
std::atomic<Clock*> g_clock{nullptr};

}  // namespace

uint32_t RealClock::TickCount() {
  // The first call fixes the start, so ticks count from about 0 at that call, not from program
  // start.
  static const auto start = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

uint64_t RealClock::SystemTimeMs() {
  const auto sinceUnix = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceUnix).count()) +
         kUnixEpochMs;
}

void RealClock::Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

VirtualClock::VirtualClock(uint32_t startTick, uint64_t startSystemMs)
    : startTick_(startTick), startSystemMs_(startSystemMs) {}

// The sum wraps at 32 bits like the real tick count: a start of 0xFFFFFFFF reads 0 after 1 ms.
uint32_t VirtualClock::TickCount() { return startTick_ + static_cast<uint32_t>(elapsedMs_.load()); }

uint64_t VirtualClock::SystemTimeMs() { return startSystemMs_ + elapsedMs_.load(); }

// Sleeps add up across threads: two threads sleeping 10 ms each move the clock by 20 ms.
void VirtualClock::Sleep(uint32_t milliseconds) { Advance(milliseconds); }

void VirtualClock::Advance(uint32_t milliseconds) { elapsedMs_.fetch_add(milliseconds); }

Clock& GetClock() {
  Clock* clock = g_clock.load();
  return clock ? *clock : TheRealClock();
}

void SetClock(Clock* clock) { g_clock.store(clock); }

uint32_t TickCount() { return GetClock().TickCount(); }

SystemTime GetSystemTime() { return SystemTimeFromMs(GetClock().SystemTimeMs()); }

void Sleep(uint32_t milliseconds) { GetClock().Sleep(milliseconds); }

SystemTime SystemTimeFromMs(uint64_t fileTimeMs) {
  const auto days = static_cast<int64_t>(fileTimeMs / kMsPerDay);
  uint64_t rest = fileTimeMs % kMsPerDay;
  const CivilDate date = CivilFromDays(days - kUnixEpochDays);
  SystemTime time;
  time.year = static_cast<uint16_t>(date.year);
  time.month = static_cast<uint16_t>(date.month);
  time.day = static_cast<uint16_t>(date.day);
  // Day 0 gives 1, Monday; 2026-01-01 is day 155228 and gives 4, Thursday.
  time.dayOfWeek = static_cast<uint16_t>((days + 1) % 7);  // 1601-01-01 was a Monday
  time.hour = static_cast<uint16_t>(rest / 3'600'000);
  rest %= 3'600'000;
  time.minute = static_cast<uint16_t>(rest / 60'000);
  rest %= 60'000;
  time.second = static_cast<uint16_t>(rest / 1000);
  time.milliseconds = static_cast<uint16_t>(rest % 1000);
  return time;
}

// dayOfWeek is ignored. The date must not lie before 1601-01-01, since a negative day count would
// wrap in the unsigned result.
uint64_t MsFromSystemTime(const SystemTime& time) {
  const int64_t days = DaysFromCivil(time.year, time.month, time.day) + kUnixEpochDays;
  return static_cast<uint64_t>(days) * kMsPerDay + time.hour * 3'600'000ULL + time.minute * 60'000ULL +
         time.second * 1000ULL + time.milliseconds;
}

}  // namespace platform
