#pragma once
// The wall clock: the date and time of day the game reads for moments that outlive a launch (the
// reminder schedule), as opposed to game time, which starts at 0 with every launch.
//
// Rules it keeps:
// - Moments are UTC, to the whole second. Nothing here knows a time zone or a language, so a
//   moment written on one device reads back the same on any other (ISO 8601, "2027-01-05T10:00:00Z").
// - The clock is behind an interface: the system's clock by default, a clock that stands still
//   until told to move in tests and scripts (which must compute moments exactly).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace ds {

/// A moment, UTC, to the second.
using WallTime = std::chrono::sys_seconds;

/// Where the current moment comes from.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual WallTime Now() const = 0;
};

/// A clock that stands where it was put until it is moved.
class FixedClock final : public WallClock {
 public:
  explicit FixedClock(WallTime at) : at_(at) {}
  WallTime Now() const override { return at_; }
  void Set(WallTime at) { at_ = at; }
  void Advance(std::chrono::seconds by) { at_ += by; }

 private:
  WallTime at_;
};

class SystemClock {
 public:
  /// The current moment from the clock in use.
  static WallTime Now();
  /// Reads every moment from `clock` (kept alive by the caller) from now on; null goes back to
  /// the system's clock.
  static void Use(const WallClock* clock);
};

/// "2027-01-05T10:00:00Z".
std::string FormatIsoUtc(WallTime t);
/// Reads an ISO 8601 date and time with its zone: "2027-01-05T10:00:00Z", with an optional
/// fraction of a second (dropped) and "Z" or an offset "+01:00" / "-05:30". Anything else, a date
/// that does not exist or a time out of range reads as nothing.
std::optional<WallTime> ParseIsoUtc(std::string_view text);

/// Hours between two moments, with fractions (`to` − `from`).
double HoursBetween(WallTime from, WallTime to);
/// `hours` as whole seconds, rounded to the nearest (halves to even); nothing when it does not fit
/// in a span of plus or minus 10,000 years.
std::optional<std::chrono::seconds> HoursToSeconds(double hours);

}  // namespace ds
