/*
 * Checks writing dates as text and reading them back, through the free functions formatDate() and
 * parseDate() and through a DateFormatter that keeps its settings. The expected texts are for the
 * Shanghai zone and zh_CN, except where a test passes or sets others. kThursdayNoon also carries
 * 123 milliseconds, which only the pattern with SSS shows.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/base/date_format.h"
#include "tests/support/base/date_support.h"

namespace {

using DateFormatTest = qvtest::PinnedDateTest;

TEST_F(DateFormatTest, WritesPatternsInZhCnAndTheDeviceZone) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  // Numeric fields agree with `TZ=Asia/Shanghai date -d @1709785845`; names are CLDR's zh_CN.
  const Case cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2024-03-07 12:30:45"},
      {"yyyy年MM月dd日", "2024年03月07日"},
      {"MM-dd", "03-07"},
      {"HH:mm", "12:30"},
      {"EEEE", "星期四"},
      {"EEEEHH:mm", "星期四12:30"},
      {"yyyy MMMM", "2024 三月"},
      {"yyyy/MM/dd", "2024/03/07"},
      {"zzz", "GMT+8"},
      {"yyyy-MM-dd HH:mm:ss:SSS zzz", "2024-03-07 12:30:45:123 GMT+8"},
      {"'at' HH 'o''clock'", "at 12 o'clock"},
      {"", ""},
  };
  // Fields may touch, as in "EEEEHH:mm". Quoted text is copied as it stands, and a doubled quote
  // inside it writes a single one.
  for (const Case& c : cases) {
    EXPECT_EQ(base::formatDate(kThursdayNoon, c.pattern), c.text) << c.pattern;
  }
}

TEST_F(DateFormatTest, FollowsTheGivenZoneAndLocale) {
  EXPECT_EQ(base::formatDate(kThursdayNoon, "yyyy-MM-dd HH:mm", zone("America/New_York")),
            "2024-03-06 23:30");
  base::DateFormatter formatter("EEEE MMMM");
  // Changes the names of days and months only; the zone is a separate setting.
  formatter.setLocale("en_US");
  EXPECT_EQ(formatter.stringFromDate(kThursdayNoon), "Thursday March");
}

TEST_F(DateFormatTest, ReadsOnlyWholeValidDates) {
  struct Case {
    const char* text;
    const char* pattern;
    std::optional<base::Date> date;
  };
  // Expected moments from `TZ=Asia/Shanghai date -d '<text>' +%s`.
  const Case cases[] = {
      {"2024-03-07 12:30:45", "yyyy-MM-dd HH:mm:ss", base::Date{1709785845}},
      {"2024年03月07日", "yyyy年MM月dd日", base::Date{1709740800}},
      {"10:20", "HH:mm", base::Date{946693200}},  // missing fields from 2000-01-01
      {"2024-02-30 10:00:00", "yyyy-MM-dd HH:mm:ss", std::nullopt},
      {"2024-03-07", "yyyy-MM-dd HH:mm:ss", std::nullopt},
      {"2024-03-07 12:30:45 extra", "yyyy-MM-dd HH:mm:ss", std::nullopt},
      {"07/03/2024", "yyyy-MM-dd", std::nullopt},
      {"", "yyyy-MM-dd", std::nullopt},
      {"2024-03-07", "'unterminated", std::nullopt},
  };
  // Reading is strict: 30 February is refused rather than carried over into March, and text that
  // is too short or goes on after the pattern gives no date.
  for (const Case& c : cases) {
    EXPECT_EQ(base::parseDate(c.text, c.pattern), c.date) << c.text << " as " << c.pattern;
  }
  EXPECT_EQ(base::parseDate("2024-03-06 23:30:45", "yyyy-MM-dd HH:mm:ss", zone("America/New_York")),
            base::Date{1709785845});
}

TEST_F(DateFormatTest, PreparingParsingOnAnotherThreadLeavesParsesHereAsTheyAre) {
  std::thread preparing(base::prepareDateParsing);
  // Repeated so that some parses are likely to overlap with the preparation on the other thread. A
  // failed EXPECT does not leave the test, so the join below is reached; destroying a thread that
  // was not joined would end the process.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(base::parseDate("2024-03-07 12:30:45", "yyyy-MM-dd HH:mm:ss"),
              std::optional(base::Date{1709785845}));
  }
  preparing.join();
}

TEST_F(DateFormatTest, WhicheverOfStyleAndPatternWasSetLastDecides) {
  base::DateFormatter formatter;
  formatter.setDateStyle(base::DateStyle::fullStyle);
  EXPECT_EQ(formatter.stringFromDate(kThursdayNoon), "2024年3月7日星期四");
  formatter.setDateFormat("MM-dd");
  EXPECT_EQ(formatter.stringFromDate(kThursdayNoon), "03-07");
  // Setting a style puts the pattern aside and brings back the full date style chosen earlier, now
  // joined by a short time.
  formatter.setTimeStyle(base::DateStyle::shortStyle);
  EXPECT_EQ(formatter.stringFromDate(kThursdayNoon), "2024年3月7日星期四 12:30");
  // A style's pattern follows a change of locale.
  formatter.setLocale("en_US");
  formatter.setTimeStyle(base::DateStyle::none);
  EXPECT_EQ(formatter.stringFromDate(kThursdayNoon), "Thursday, March 7, 2024");
}

TEST_F(DateFormatTest, CopiesAreIndependent) {
  base::DateFormatter original("HH:mm");
  // Formats once before copying, so the copy is taken from a formatter already in use; the new
  // zone must then show in the copy and not in the original.
  EXPECT_EQ(original.stringFromDate(kThursdayNoon), "12:30");
  base::DateFormatter copy = original;
  copy.setTimeZone(base::TimeZone::gmt());
  EXPECT_EQ(copy.stringFromDate(kThursdayNoon), "04:30");
  EXPECT_EQ(original.stringFromDate(kThursdayNoon), "12:30");
}

}  // namespace
