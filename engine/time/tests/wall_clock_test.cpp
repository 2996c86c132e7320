// The wall clock: calendar arithmetic, and the one source tests set and move.
#include "engine/time/wall_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Takes each instant to calendar fields and back, so FromUnix and FromCivil also check each other.
TEST(DateTime, CalendarFieldsOfInstants) {
  struct Case {
    double unix;
    int offset;
    const char* iso;
    int dayOfWeek, dayOfYear;
  };
  // The same instant appears at +60 and -300 minutes, landing on day 1 of 2025 and day 366 of
  // 2024. The -1 case checks that times before 1970 round down to the earlier day.
  const Case cases[] = {
      {0, 0, "1970-01-01T00:00:00Z", 4, 1},
      {951782400, 0, "2000-02-29T00:00:00Z", 2, 60},
      {1735689599, 60, "2025-01-01T00:59:59+01:00", 3, 1},  // 2024-12-31 23:59:59 UTC
      {1735689599, -300, "2024-12-31T18:59:59-05:00", 2, 366},
      {-1, 0, "1969-12-31T23:59:59Z", 3, 365},
      {4107542400, 330, "2100-03-01T05:30:00+05:30", 1, 60},  // 2100 is not a leap year
  };
  for (const Case& c : cases) {
    DateTime t = DateTime::FromUnix(c.unix, c.offset);
    EXPECT_EQ(t.ToIsoString(), c.iso);
    EXPECT_EQ(t.dayOfWeek, c.dayOfWeek) << c.iso;
    EXPECT_EQ(t.dayOfYear, c.dayOfYear) << c.iso;
    DateTime back =
        DateTime::FromCivil(t.year, t.month, t.day, t.hour, t.minute, t.second, c.offset);
    // Exact comparison works because whole seconds of this size are represented exactly in a
    // double.
    EXPECT_EQ(back.unixSeconds, c.unix) << c.iso;
  }
  // 1.25 is exact in binary, so the fraction gives 250 with no rounding.
  EXPECT_EQ(DateTime::FromUnix(1.25).millisecond, 250);
  // Month 13 carries into January of the next year, and day 0 is the last day of the month before.
  EXPECT_EQ(DateTime::FromCivil(2024, 13, 1).ToIsoString(), "2025-01-01T00:00:00Z");
  EXPECT_EQ(DateTime::FromCivil(2024, 3, 0).ToIsoString(), "2024-02-29T00:00:00Z");
  // The difference is 2 because 2024 has a February 29 in between.
  EXPECT_EQ(
      DateTime::FromCivil(2024, 3, 1).DayNumber() - DateTime::FromCivil(2024, 2, 28).DayNumber(),
      2);
}

TEST(WallClock, TheHarnessStartsItAtAFixedInstantAndMovesItWithFrames) {
  testing::Harness h;
  EXPECT_EQ(WallClock::Now().ToIsoString(), "2024-01-01T09:00:00Z");
  EXPECT_EQ(WallClock::Now().ToIsoString(), testing::Harness::kDefaultWallClock);
  double start = WallClock::UnixSeconds();
  h.Advance(2.0);
  EXPECT_NEAR(WallClock::UnixSeconds() - start, 2.0, 1e-6);
  // No frame runs between the two readings, so the set clock stands still and they must agree
  // exactly.
  EXPECT_EQ(WallClock::UnixMilliseconds(),
            static_cast<int64_t>(std::floor(WallClock::UnixSeconds() * 1000)));
}

TEST(WallClock, TheHarnessSetsLocalTimeAndJumpsAhead) {
  testing::Harness h;
  // 23:30 at +120 minutes is 21:30 UTC, so an hour's jump crosses midnight locally but not in UTC.
  h.SetWallClock(2024, 3, 31, 23, 30, 0, 120);
  DateTime local = WallClock::Now();
  DateTime utc = WallClock::UtcNow();
  EXPECT_EQ(local.ToIsoString(), "2024-03-31T23:30:00+02:00");
  EXPECT_EQ(utc.ToIsoString(), "2024-03-31T21:30:00Z");
  uint64_t frames = h.engine().time().frameCount;
  h.AdvanceWallClock(3600);
  EXPECT_EQ(h.engine().time().frameCount, frames) << "no frames run";
  DateTime later = WallClock::Now();
  EXPECT_EQ(later.ToIsoString(), "2024-04-01T00:30:00+02:00");
  EXPECT_EQ(later.DayNumber(), local.DayNumber() + 1) << "a new local day";
  EXPECT_EQ(WallClock::UtcNow().DayNumber(), utc.DayNumber()) << "the same UTC day";
}

TEST(WallClock, ARestartedAppReadsTheClockWhereItWas) {
  testing::Harness h;
  h.SetWallClock(2024, 6, 1, 12, 0, 0, -60);
  h.AdvanceWallClock(600);
  double before = WallClock::UnixSeconds();
  h.Restart();
  // The set clock survives the restart and gains just one frame's time.
  EXPECT_NEAR(WallClock::UnixSeconds() - before, h.frameDt(), 1e-6) << "the quitting frame ran";
  EXPECT_EQ(WallClock::Now().utcOffsetMinutes, -60);
}

TEST(WallClock, AnEngineOutsideTheHarnessReadsTheSystemClock) {
  Engine e;
  using namespace std::chrono;
  double system = duration<double>(system_clock::now().time_since_epoch()).count();
  EXPECT_FALSE(e.wallClock().isSet());
  EXPECT_NEAR(WallClock::UnixSeconds(), system, 5.0);
  // A jump this large would far exceed the 5 second tolerance if it were applied.
  e.wallClock().Advance(1e6);  // ignored on system time
  EXPECT_NEAR(WallClock::UnixSeconds(), system, 5.0);
}

}  // namespace
}  // namespace engine
