// Relative times, days left, re-formatted server dates and the strict percent-encoding; pinned to
// zh_CN and Asia/Shanghai on the manual clock.

#include <gtest/gtest.h>

#include "app/core/util/StringExpand.h"
#include "tests/support/base/date_support.h"
#include "tests/support/base/test_environment.h"

namespace {

class StringExpandTest : public qvtest::PinnedDateTest {
 protected:
  void SetUp() override {
    PinnedDateTest::SetUp();
    qvtest::clock().set(kThursdayNoon.secondsSince1970);  // 2024-03-07 12:30:45
  }
};

TEST_F(StringExpandTest, RelativeTimeByMinutesHoursAndDays) {
  struct Case {
    double secondsAgo;
    std::string text;
  };
  const Case cases[] = {
      {59, "刚刚"},         {-3600, "刚刚"},  // the future
      {60, "1分前"},        {59 * 60 + 59, "59分前"}, {60 * 60, "1小时前"}, {1439 * 60, "23小时前"},
      {1440 * 60, "1天前"}, {7199 * 60, "4天前"},     {7200 * 60, "03-02"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsAgo);
    EXPECT_EQ(StringExpand::compareCurrentTime(kThursdayNoon.addingTimeInterval(-c.secondsAgo)),
              c.text);
  }
}

TEST_F(StringExpandTest, DaysLeftAreWholeDaysTowardZero) {
  EXPECT_EQ(StringExpand::dateWithDifference("2024-03-09 00:30:45"), "1");   // 36 hours ahead
  EXPECT_EQ(StringExpand::dateWithDifference("2024-03-06 00:30:45"), "-1");  // 36 hours ago
  EXPECT_EQ(StringExpand::dateWithDifference("2024-03-18 12:30:45"), "10");  // now has 0.123 s more
  EXPECT_EQ(StringExpand::dateWithDifference("2024-03-18 12:31:00"), "11");
  EXPECT_EQ(StringExpand::dateWithDifference("2024-03-07 18:00:00"), "0");
  // Not a server date: no number rather than a made-up one.
  EXPECT_EQ(StringExpand::dateWithDifference("2024-03-09"), "");
  EXPECT_EQ(StringExpand::dateWithDifference(""), "");
}

// Read again after the device's zone changed, a server date is a time of the new zone.
TEST_F(StringExpandTest, ServerDatesFollowAChangeOfTheDevicesZone) {
  EXPECT_EQ(StringExpand::dateWithDifference("2024-03-08 06:00:00"), "0");  // 17.5 hours ahead
  base::TimeZone::setSystem(zone("America/New_York"));
  EXPECT_EQ(StringExpand::dateWithDifference("2024-03-08 06:00:00"), "1");  // 30.5 hours ahead
  EXPECT_EQ(StringExpand::getCustomFormatterDate("2024-03-08 06:00:00", "MM-dd HH:mm"),
            "03-08 06:00");
}

TEST_F(StringExpandTest, ServerDatesWrittenAgain) {
  EXPECT_EQ(StringExpand::getCustomFormatterDate("2024-03-07 12:30:45", "yyyy年MM月dd日"),
            "2024年03月07日");
  EXPECT_EQ(StringExpand::getCustomFormatterDate("2024-03-07 12:30:45", "yyyy-MM-dd"),
            "2024-03-07");
  EXPECT_EQ(StringExpand::getCustomFormatterDate("07/03/2024", "yyyy-MM-dd"), "");
  EXPECT_EQ(StringExpand::stringFromDate(kThursdayNoon), "03-07");
  EXPECT_EQ(StringExpand::stringFromDate(kThursdayNoon, "yyyy.MM.dd HH:mm"), "2024.03.07 12:30");
}

TEST(StringExpandEncodingTest, EncodesEverythingButLettersDigitsAndThreeMarks) {
  EXPECT_EQ(StringExpand::encodeURLString("aZ09-_.~!*'();:@&=+$,/?%#[] \"<>{}|\\^`车"),
            "aZ09-_.%7E%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20%22%3C%3E"
            "%7B%7D%7C%5C%5E%60%E8%BD%A6");
  EXPECT_EQ(StringExpand::encodeURLString("\xff"), "");
}

}  // namespace
