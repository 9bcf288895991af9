/*
 * Supplies the current moment from a replaceable clock and converts moments to and from ISO 8601
 * text and hour counts. SystemClock asks whichever clock is installed, or the real one when there
 * is none. Parsing checks the fixed-width date and time first, then an optional fraction, then the
 * zone, and gives up at the first mismatch.
 */
#include "platform/clock.h"

#include <cmath>
#include <cstdio>

namespace ds {
namespace {

using namespace std::chrono;

class RealClock final : public WallClock {
 public:
  WallTime Now() const override { return floor<seconds>(system_clock::now()); }
};

// Not owned; null selects the real clock.
const WallClock* current = nullptr;

const WallClock& InUse() {
  static const RealClock real;
  return current ? *current : real;
}

/// The digits of `text[at, at + count)` as a number, or -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  // Reporting short text as -1 lets ParseIsoUtc use these results as its length check too.
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Far enough for any date a person sets a phone to, near enough that no arithmetic overflows.
constexpr double kMaxHours = 10000.0 * 366 * 24;

}  // namespace

WallTime SystemClock::Now() { return InUse().Now(); }

void SystemClock::Use(const WallClock* clock) { current = clock; }

std::string FormatIsoUtc(WallTime t) {
  // Rounds down, not towards zero, so one second before 1970 falls on 31 December at 23:59:59 and
  // the time of day is never negative.
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> time{t - day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return buf;
}

std::optional<WallTime> ParseIsoUtc(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS
  const int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
  const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
  // Must precede the separator checks: a valid seconds field proves there are at least 19
  // characters to index.
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
  if (h > 23 || mi > 59 || s > 59) return std::nullopt;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Refuses dates such as 30 February or month 0.
  if (!ymd.ok()) return std::nullopt;

  std::size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    const std::size_t first = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == first) return std::nullopt;
  }
  seconds offset{0};
  if (at < text.size() && text[at] == 'Z') {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int oh = Digits(text, at + 1, 2), om = Digits(text, at + 4, 2);
    // om covers the characters after the colon, so once it is valid, text[at + 3] exists.
    if (oh < 0 || om < 0 || text[at + 3] != ':' || oh > 23 || om > 59) return std::nullopt;
    offset = hours{oh} + minutes{om};
    if (text[at] == '-') offset = -offset;
    at += 6;
  } else {
    return std::nullopt;  // a moment without its zone could be any moment
  }
  if (at != text.size()) return std::nullopt;
  // Local time minus its offset is UTC: 12:00:00+01:00 becomes 11:00:00Z.
  return sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} - offset;
}

double HoursBetween(WallTime from, WallTime to) { return static_cast<double>((to - from).count()) / 3600.0; }

std::optional<seconds> HoursToSeconds(double hours) {
  // Checked before the cast, because converting NaN or an out-of-range double to an integer is
  // undefined.
  if (!std::isfinite(hours) || std::fabs(hours) > kMaxHours) return std::nullopt;
  return seconds{static_cast<seconds::rep>(std::nearbyint(hours * 3600.0))};
}

}  // namespace ds
