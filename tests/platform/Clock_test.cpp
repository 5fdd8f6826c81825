/*
 * Drives a virtual clock by hand, puts it in place of the process-wide clock, and converts between
 * milliseconds since 1601 and calendar fields. The installed clock is shared state: the free
 * functions Sleep, TickCount and GetSystemTime go through it until SetClock(nullptr) brings the
 * real one back. The conversions are checked in both directions, with fixed dates and then with a
 * long walk through the calendar.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

// Found by the test macros through the type's namespace.
namespace platform {

static bool operator==(const SystemTime& a, const SystemTime& b) {
  return a.year == b.year && a.month == b.month && a.dayOfWeek == b.dayOfWeek && a.day == b.day &&
         a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.milliseconds == b.milliseconds;
}

// The day is printed before the weekday, while the initialisers below give the weekday first:
// {2026, 12, 5, 18, ...} prints as 2026-12-18 (5).
static std::ostream& operator<<(std::ostream& out, const SystemTime& t) {
  return out << t.year << '-' << t.month << '-' << t.day << " (" << t.dayOfWeek << ") " << t.hour << ':' << t.minute
             << ':' << t.second << '.' << t.milliseconds;
}

}  // namespace platform

using namespace platform;

TEST(VirtualClock, MovesOnlyWhenAdvancedOrSleptOn) {
  VirtualClock clock(100, 5000);
  EXPECT_EQ(clock.TickCount(), 100u);
  clock.Sleep(50);
  clock.Advance(7);
  EXPECT_EQ(clock.TickCount(), 157u);
  EXPECT_EQ(clock.SystemTimeMs(), 5057u);

  // The tick count is 32 bits wide and wraps: 0xFFFFFFF0 + 0x20 leaves 0x10.
  VirtualClock wrapping(0xFFFFFFF0u);
  wrapping.Advance(0x20);
  EXPECT_EQ(wrapping.TickCount(), 0x10u);

  const SystemTime start = SystemTimeFromMs(VirtualClock().SystemTimeMs());
  EXPECT_EQ(start, (SystemTime{2026, 1, 4, 1, 0, 0, 0, 0}));
}

TEST(ClockInUse, IsTheInstalledOneUntilReset) {
  // The weekday goes in as 0 and comes back as 5, a Friday, because it is worked out from the date
  // and not taken from the input.
  VirtualClock clock(10, MsFromSystemTime({2026, 12, 0, 18, 20, 30, 0, 0}));
  SetClock(&clock);
  EXPECT_EQ(&GetClock(), &clock);
  Sleep(1000);
  EXPECT_EQ(TickCount(), 1010u);
  EXPECT_EQ(GetSystemTime(), (SystemTime{2026, 12, 5, 18, 20, 30, 1, 0}));

  // The reset must come before the local clock goes out of scope, or the installed pointer would
  // dangle.
  SetClock(nullptr);
  EXPECT_NE(dynamic_cast<RealClock*>(&GetClock()), nullptr);
  // The real system time counts from 1601, not from 1970.
  const uint64_t unixMs = static_cast<uint64_t>(std::time(nullptr)) * 1000;
  // The margin covers the whole-second steps of std::time and the moment between the two readings.
  EXPECT_NEAR(static_cast<double>(GetClock().SystemTimeMs() - unixMs), 11644473600000.0, 5000.0);
}

TEST(CivilTime, ConvertsBothWaysWithTheDayOfWeek) {
  const struct {
    uint64_t ms;
    SystemTime time;
  } cases[] = {
      {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
      {11644473600000ULL, {1970, 1, 4, 1, 0, 0, 0, 0}},
      {12596301296789ULL, {2000, 2, 2, 29, 12, 34, 56, 789}},
      {13442111999999ULL, {2026, 12, 5, 18, 23, 59, 59, 999}},
      {15752019723000ULL, {2100, 3, 1, 1, 1, 2, 3, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemTimeFromMs(c.ms), c.time) << c.ms;
    EXPECT_EQ(MsFromSystemTime(c.time), c.ms) << c.time;
  }
  // Day after day, through leap and century years.
  for (uint64_t ms = 0; ms < 13442111999999ULL; ms += 86'400'000ULL * 97 + 3'723'001) {
    // A step is 97 days, 1 hour, 2 minutes, 3 seconds and 1 millisecond, so weekday and time of
    // day shift along with the date.
    EXPECT_EQ(MsFromSystemTime(SystemTimeFromMs(ms)), ms);
  }
}
