/*
 * Checks how a page's JSON step becomes a TQSalesCarJSModel and how createRegistDate() turns the
 * step's date bounds into years and months. One test covers the plain reading by modelWithStep();
 * the other two send tables of "year-month" bounds through jsDateStep(), call createRegistDate()
 * and compare the lists with expected ones, the months built by monthRange(). The call has to come
 * before the comparison, because reading a step does not fill the derived lists.
 */
#include <gtest/gtest.h>

#include "app/saleforms/TQSalesCarJSModel.h"
#include "platform/base/value.h"
#include "tests/support/base/test_environment.h"

namespace {

using Texts = std::vector<std::string>;

// Only the bounds differ from case to case. The option entry with key "x", unit "个" and no rows is
// there to be replaced: a model that kept it would fail the later checks on the column's key and
// unit.
base::Json jsDateStep(const std::string& min, const std::string& max) {
  return {{"inputtype", 3},
          {"key", "firstregtime"},
          {"title", "首次上牌"},
          {"data", {{{"value", ""}}}},
          {"option", {{{"key", "x"}, {"unit", "个"}, {"subvalue", base::Json::array()}}}},
          {"datepicker", {{"min", min}, {"max", max}, {"format", "yyyy-MM"}}},
          {"btn_pre", "上一项"},
          {"btn_next", "下一项"}};
}

// Both ends are included, and from > to gives an empty list. Nothing is clipped to 1 … 12 here, so
// a case names the range expected after clipping: the upper bound "2016-13" is paired with
// monthRange(1, 12).
Texts monthRange(int from, int to) {
  Texts texts;
  for (int m = from; m <= to; ++m) texts.push_back(std::to_string(m));
  return texts;
}

TEST(TQSalesCarJSModelTest, ReadsTheStepByItsKeyPaths) {
  auto step = TQSalesCarJSModel::modelWithStep(
      {{"inputtype", "2"},
       {"title", "车况描述"},
       {"unit", "万公里"},
       {"subtitle", "请输入"},
       {"key", "usercomment"},
       {"data", {{{"value", 5}}, {{"value", 6}}}},
       {"option", {{{"key", "a"}}, {{"key", "b"}, {"unit", "月"}}}},
       {"btn_pre", "上一项"},
       {"btn_next", "完成"},
       {"btn_display", 1},
       {"minYearMonthArray", {"1"}},
       {"unknown", true}});
  // The page sent the text "2" here, so inputKind() has to turn a string into a number.
  EXPECT_EQ(step->inputKind(), 2);
  EXPECT_EQ(step->title, "车况描述");
  EXPECT_EQ(step->unit, "万公里");
  EXPECT_EQ(step->placeHolderTitle, "请输入");
  EXPECT_EQ(step->key, "usercomment");
  // Of the two data entries the first one counts, and its value stays a JSON number instead of
  // becoming text.
  EXPECT_EQ(step->recordValue, base::Json(5));
  EXPECT_EQ(step->btnPreTitle, "上一项");
  EXPECT_EQ(step->btnNextTitle, "完成");
  EXPECT_EQ(step->btnDisplay, base::Json(1));
  // The first column has no unit, the second has one.
  EXPECT_EQ(step->leftUnitTitle, "");
  EXPECT_EQ(step->rightUnitTitle, "月");
  EXPECT_TRUE(step->dateFormat.empty());
  // The derived lists are never taken from the page.
  EXPECT_TRUE(step->minYearMonthArray.empty());

  // The null stands for a step with no "data" key at all, since the key is then left out below.
  // Neither form has a first entry to read, and both must end in an absent or null value.
  for (const base::Json& data : {base::Json::array(), base::Json()}) {
    base::Json raw = {{"inputtype", 1}};
    if (!data.is_null()) raw["data"] = data;
    EXPECT_TRUE(base::isAbsentOrNull(TQSalesCarJSModel::modelWithStep(raw)->recordValue));
  }
}

TEST(TQSalesCarJSModelTest, DateColumnsFollowTheBounds) {
  struct Case {
    const char* min;
    const char* max;
    std::vector<long long> years;
    Texts first;
    Texts last;
  };
  // The lower bound's month starts the first list and the upper bound's month ends the last one. A
  // month past 12 in the lower bound, such as the 2015 read from "2015", leaves the first list
  // empty, as 0 in the upper bound does for the last.
  const Case cases[] = {
      {"2008-3",
       "2016-5",
       {2008, 2009, 2010, 2011, 2012, 2013, 2014, 2015, 2016},
       monthRange(3, 12),
       monthRange(1, 5)},
      // One year: both lists run from 1 to the upper month.
      {"2016-3", "2016-9", {2016}, monthRange(1, 9), monthRange(1, 9)},
      // Upside down: no year, yet both month lists.
      {"2016-5", "2008-3", {}, monthRange(5, 12), monthRange(1, 3)},
      // A bound without "-" is its own year and month.
      {"2015", "2016-13", {2015, 2016}, {}, monthRange(1, 12)},
      {"2015-0", "2016-0", {2015, 2016}, monthRange(1, 12), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.min) + " .. " + c.max);
    auto step = TQSalesCarJSModel::modelWithStep(jsDateStep(c.min, c.max));
    EXPECT_EQ(step->dateFormat, "yyyy-MM");
    step->createRegistDate();
    EXPECT_EQ(step->yearArray, c.years);
    EXPECT_EQ(step->minYearMonthArray, c.first);
    EXPECT_EQ(step->maxYearMonthArray, c.last);
    EXPECT_EQ(step->leftUnitTitle, "年");
    EXPECT_EQ(step->rightUnitTitle, "月");
    // One column in place of the page's, rows valued 1, 2, 3 … under the step's key.
    ASSERT_EQ(step->option.size(), 1u);
    const auto& column = step->option[0];
    EXPECT_EQ(column["key"], "firstregtime");
    EXPECT_EQ(column["unit"], "年");
    // An assertion, not an expectation: the loop below indexes the rows by the years' count and
    // must not run when the counts differ.
    ASSERT_EQ(column["subvalue"].size(), c.years.size());
    for (size_t i = 0; i < c.years.size(); ++i) {
      EXPECT_EQ(column["subvalue"][i]["title"], std::to_string(c.years[i]));
      // The value is the row's position counted from 1, not the year: for 2008 … 2016 the row
      // titled "2008" has the value 1 and "2016" has 9.
      EXPECT_EQ(column["subvalue"][i]["value"], i + 1);
    }
  }
}

// Years beyond the calendar are moved to its edge before any row is made: the years at the
// integer's end once overflowed the loop and allocated without bound.
TEST(TQSalesCarJSModelTest, YearsOutsideTheCalendarAreMovedToItsEdge) {
  const long long first = TQSalesCarJSModel::kFirstYear;
  const long long last = TQSalesCarJSModel::kLastYear;
  struct Case {
    const char* min;
    const char* max;
    long long firstYear;  // 0: no year
    long long lastYear;
    Texts firstMonths;
    Texts lastMonths;
  };
  // A bound that is moved loses its own month as well: "9223372036854775807-5" as the upper end
  // gives months 1 … 12, not 1 … 5. When both bounds lie beyond the same edge no year is left, yet
  // both month lists are full.
  const Case cases[] = {
      {"2008-3", "9223372036854775807-5", 2008, last, monthRange(3, 12), monthRange(1, 12)},
      {"-9223372036854775808-3", "2016-5", first, 2016, monthRange(1, 12), monthRange(1, 5)},
      {"1-1", "2147483647-12", first, last, monthRange(1, 12), monthRange(1, 12)},
      {"9223372036854775807-1", "9223372036854775807-12", 0, 0, monthRange(1, 12),
       monthRange(1, 12)},
      {"1-1", "2-12", 0, 0, monthRange(1, 12), monthRange(1, 12)},
      // Months far outside 1 … 12 build no endless lists either.
      {"2000-99999999999", "2001-99999999999", 2000, 2001, {}, monthRange(1, 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.min) + " .. " + c.max);
    auto step = TQSalesCarJSModel::modelWithStep(jsDateStep(c.min, c.max));
    step->createRegistDate();
    std::vector<long long> years;
    // Testing c.firstYear makes the 0 … 0 cases expect an empty list; without it the loop would
    // run once and expect a year 0.
    for (long long y = c.firstYear; c.firstYear && y <= c.lastYear; ++y) years.push_back(y);
    EXPECT_EQ(step->yearArray, years);
    EXPECT_EQ(step->option[0]["subvalue"].size(), years.size());
    EXPECT_EQ(step->minYearMonthArray, c.firstMonths);
    EXPECT_EQ(step->maxYearMonthArray, c.lastMonths);
  }
}

}  // namespace
