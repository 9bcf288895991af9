// The wall clock's text form: moments written as ISO 8601 UTC must read back to the same second on
// any device, and anything else (a phone's local-culture text, a date that does not exist, a
// moment without its zone) must read as nothing rather than as some other moment.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/clock.h"

namespace ds {
namespace {

using namespace std::chrono;

WallTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

TEST(WallClock, ReadsIsoMomentsWithTheirZone) {
  struct Case {
    const char* text;
    WallTime want;
  };
  const Case cases[] = {
      {"2027-01-05T10:00:00Z", At(2027, 1, 5, 10, 0, 0)},
      {"2027-01-05T10:00:00.750Z", At(2027, 1, 5, 10, 0, 0)},
      {"2027-01-05T11:30:00+01:30", At(2027, 1, 5, 10, 0, 0)},
      {"2027-01-05T05:00:00-05:00", At(2027, 1, 5, 10, 0, 0)},
      {"2028-02-29T23:59:59Z", At(2028, 2, 29, 23, 59, 59)},
      {"2026-12-31T23:30:00-01:00", At(2027, 1, 1, 0, 30, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<WallTime> got = ParseIsoUtc(c.text);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.want);
  }
}

TEST(WallClock, RefusesTextThatIsNoExactMoment) {
  for (const char* text : {"", "1/5/2027 10:00:00 AM", "05.01.2027 10:00:00", "2027-01-05 10:00:00Z",
                           "2027-01-05T10:00:00", "2027-01-05T10:00Z", "2027-02-29T10:00:00Z", "2027-13-01T10:00:00Z",
                           "2027-01-05T24:00:00Z", "2027-01-05T10:60:00Z", "2027-01-05T10:00:60Z",
                           "2027-01-05T10:00:00Zjunk", "2027-01-05T10:00:00.Z", "2027-01-05T10:00:00+0100",
                           "+027-01-05T10:00:00Z", "2027-01-05T10:00:00+24:00"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseIsoUtc(text).has_value());
  }
}

TEST(WallClock, WritesWhatItReadsBack) {
  for (const WallTime t : {At(2027, 1, 5, 10, 0, 0), At(1999, 12, 31, 23, 59, 59), At(2030, 6, 1, 0, 0, 1)}) {
    const std::string text = FormatIsoUtc(t);
    EXPECT_EQ(text.size(), 20u) << text;
    EXPECT_EQ(ParseIsoUtc(text), t) << text;
  }
  EXPECT_EQ(FormatIsoUtc(At(2027, 1, 7, 9, 5, 3)), "2027-01-07T09:05:03Z");
}

TEST(WallClock, HoursAndSecondsConvertExactly) {
  EXPECT_EQ(HoursToSeconds(48.5), seconds{174600});
  EXPECT_EQ(HoursToSeconds(-12), seconds{-43200});
  EXPECT_EQ(HoursToSeconds(1.0 / 7200), seconds{0});  // half a second: to the even neighbour
  EXPECT_EQ(HoursToSeconds(3.0 / 7200), seconds{2});  // one and a half seconds
  EXPECT_FALSE(HoursToSeconds(std::nan("")).has_value());
  EXPECT_FALSE(HoursToSeconds(1e12).has_value());
  EXPECT_DOUBLE_EQ(HoursBetween(At(2027, 1, 5, 10, 0, 0), At(2027, 1, 7, 10, 30, 0)), 48.5);
  EXPECT_DOUBLE_EQ(HoursBetween(At(2027, 1, 7, 10, 0, 0), At(2027, 1, 5, 10, 0, 0)), -48);
}

TEST(WallClock, ReadsTheClockInUse) {
  FixedClock fixed(At(2027, 1, 5, 10, 0, 0));
  SystemClock::Use(&fixed);
  EXPECT_EQ(SystemClock::Now(), At(2027, 1, 5, 10, 0, 0));
  fixed.Advance(hours{49});
  EXPECT_EQ(SystemClock::Now(), At(2027, 1, 7, 11, 0, 0));
  SystemClock::Use(nullptr);
  const auto real = floor<seconds>(system_clock::now());
  EXPECT_LE(abs(SystemClock::Now() - real), seconds{2});
}

}  // namespace
}  // namespace ds
