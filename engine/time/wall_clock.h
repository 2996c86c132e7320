#pragma once
// The wall clock: the date and time of day, local and UTC, for rules that
// store dates and timestamps (lives that refill, daily rewards, exit dates).
//
// Every reading comes from the current engine's WallClockSource: the system
// clock and time zone in the app, a set instant in tests (the harness fixes
// it, moves it with the frames it runs and can jump it ahead). Nothing else
// reads the system clock for such rules.
#include <cstdint>
#include <string>

namespace engine {

// A calendar date and time of day at some offset from UTC.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 4;         // 0 Sunday .. 6 Saturday
  int dayOfYear = 1;         // 1..366
  int utcOffsetMinutes = 0;  // local time minus UTC; 0 for a UTC reading
  double unixSeconds = 0;    // the instant: seconds since 1970-01-01 00:00 UTC

  // The instant `unix_seconds` seen at `utc_offset_minutes` from UTC.
  static DateTime FromUnix(double unix_seconds, int utc_offset_minutes = 0);
  // A calendar time at `utc_offset_minutes` from UTC (out-of-range fields carry over).
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0, int utc_offset_minutes = 0);
  // Days since 1970-01-01 of this calendar date (for "a new day" checks).
  int64_t DayNumber() const;
  // "2024-03-05T14:07:09+01:00" ("Z" for UTC).
  std::string ToIsoString() const;
  bool operator==(const DateTime& o) const {
    return unixSeconds == o.unixSeconds && utcOffsetMinutes == o.utcOffsetMinutes;
  }
};

// Where an engine reads the wall clock from.
class WallClockSource {
 public:
  // The system clock and time zone (how an engine starts).
  void UseSystemTime() { manual_ = false; }
  // A set instant and local offset; from then on the clock moves only with
  // the frames' unscaled time and Advance.
  void Set(double unix_seconds, int utc_offset_minutes);
  void Set(const DateTime& local) { Set(local.unixSeconds, local.utcOffsetMinutes); }
  // Moves a set clock ahead (time spent away from the app); ignored on system time.
  void Advance(double seconds);
  bool isSet() const { return manual_; }

  double UnixSeconds() const;
  // Local time minus UTC at `unix_seconds`.
  int UtcOffsetMinutes(double unix_seconds) const;

  // Called by the frame loop with each frame's unscaled time.
  void OnFrame(double unscaled_dt) {
    if (manual_) elapsed_ += unscaled_dt;
  }

 private:
  bool manual_ = false;
  double unix_ = 0;     // the instant set
  double elapsed_ = 0;  // seconds since (kept apart: small sums stay exact)
  int offset_minutes_ = 0;
};

// The current engine's wall clock.
class WallClock {
 public:
  static DateTime Now();  // local
  static DateTime UtcNow();
  static double UnixSeconds();
  static int64_t UnixMilliseconds();
};

}  // namespace engine
