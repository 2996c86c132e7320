/*
 * Converts between Unix seconds and calendar dates, and reads the current engine's clock.
 * FromCivil works out an instant and passes it to FromUnix, so both fill in the fields the same
 * way and out-of-range input comes out normalized. WallClock's static readers go through the
 * engine's WallClockSource, which answers with a set instant plus the time elapsed since, or with
 * the system clock.
 */
#include "engine/time/wall_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/engine.h"

namespace engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  // The calendar repeats every 400 years, or 146097 days. The adjustment for negative years makes
  // the division round down.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // The 153 formula gives the days before each month counted from March: 0 for March, 31 for
  // April, 61 for May.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000-03-01 to 1970-01-01, so the latter comes out as 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, so the last day of a leap year does not spill
  // into the next.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Plain division rounds toward zero. FloorDiv(-1, 86400) is -1, which puts one second before 1970
// on day -1 at 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

DateTime DateTime::FromUnix(double unix_seconds, int utc_offset_minutes) {
  DateTime t;
  t.unixSeconds = unix_seconds;
  t.utcOffsetMinutes = utc_offset_minutes;
  double local = unix_seconds + utc_offset_minutes * 60.0;
  double whole = std::floor(local);
  int64_t secs = static_cast<int64_t>(whole);
  // The product can round up to 1000, hence the limit.
  t.millisecond = std::min(999, static_cast<int>((local - whole) * 1000.0));
  int64_t days = FloorDiv(secs, 86400);
  int64_t in_day = secs - days * 86400;
  t.hour = static_cast<int>(in_day / 3600);
  t.minute = static_cast<int>(in_day / 60 % 60);
  t.second = static_cast<int>(in_day % 60);
  CivilFromDays(days, t.year, t.month, t.day);
  // days % 7 may be as low as -6, and adding 11 makes it positive. Day 0 gives 4 (Thursday), day
  // -1 gives 3.
  t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.dayOfYear = static_cast<int>(days - DaysFromCivil(t.year, 1, 1) + 1);
  return t;
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int utc_offset_minutes) {
  // Months out of range carry into years; days, hours, ... carry through the day count.
  int64_t y = year + FloorDiv(month - 1, 12);
  // Month 13 becomes 1 with a year carried; month 0 becomes 12 of the year before.
  int64_t m = month - 1 - FloorDiv(month - 1, 12) * 12 + 1;
  int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
  double local = static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
  return FromUnix(local - utc_offset_minutes * 60.0, utc_offset_minutes);
}

// Uses the stored calendar fields, so the number changes at midnight of this value's own offset,
// not at UTC midnight.
int64_t DateTime::DayNumber() const { return DaysFromCivil(year, month, day); }

std::string DateTime::ToIsoString() const {
  char buf[40];
  if (utcOffsetMinutes == 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, month, day, hour, minute,
                  second);
  } else {
    // The sign is printed separately, so -90 gives "-01:30" with no second minus in the minutes.
    int off = std::abs(utcOffsetMinutes);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", year, month, day,
                  hour, minute, second, utcOffsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
  }
  return buf;
}

void WallClockSource::Set(double unix_seconds, int utc_offset_minutes) {
  manual_ = true;
  unix_ = unix_seconds;
  // Time elapsed under an earlier setting must not add to the new instant.
  elapsed_ = 0;
  offset_minutes_ = utc_offset_minutes;
}

void WallClockSource::Advance(double seconds) {
  if (manual_ && seconds > 0) elapsed_ += seconds;
}

double WallClockSource::UnixSeconds() const {
  if (manual_) return unix_ + elapsed_;
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

int WallClockSource::UtcOffsetMinutes(double unix_seconds) const {
  if (manual_) return offset_minutes_;
  std::time_t t = static_cast<std::time_t>(std::floor(unix_seconds));
  std::tm local{};
  // Falls back to UTC if the local time can't be worked out.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

namespace {
WallClockSource& Source() { return Engine::Current().wallClock(); }
}  // namespace

DateTime WallClock::Now() {
  const WallClockSource& s = Source();
  // One reading serves both the instant and its offset, so they can't disagree around a clock
  // change.
  double now = s.UnixSeconds();
  return DateTime::FromUnix(now, s.UtcOffsetMinutes(now));
}
DateTime WallClock::UtcNow() { return DateTime::FromUnix(Source().UnixSeconds(), 0); }
double WallClock::UnixSeconds() { return Source().UnixSeconds(); }
int64_t WallClock::UnixMilliseconds() {
  return static_cast<int64_t>(std::floor(Source().UnixSeconds() * 1000.0));
}

}  // namespace engine
