/*
 * Checks JSON parsing and dumping, lookup by member and key path, lenient conversion to numbers,
 * flags and text, and the date and byte values that JSON itself lacks. Lookups that lead nowhere
 * give an absent value, which is kept apart from a JSON null. The conversions do not fail: input
 * of the wrong kind gives zero, false or some text, and numbers out of range stop at the nearest
 * limit. Most tests run a table of cases, and the last one feeds in damaged text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "platform/base/value.h"

namespace {

using base::Json;

TEST(JsonParse, AcceptsTopLevelFragments) {
  EXPECT_EQ(base::parseJson("42"), Json(42));
  EXPECT_EQ(base::parseJson(" \"text\" "), Json("text"));
  EXPECT_EQ(base::parseJson("true"), Json(true));
  // Two levels matter here: the optional is filled because parsing succeeded, and the value inside
  // it is null. An empty optional would mean a parse error.
  auto null = base::parseJson("null");
  ASSERT_TRUE(null.has_value());
  EXPECT_TRUE(null->is_null());
  EXPECT_FALSE(base::isAbsent(*null));
}

TEST(JsonParse, ReportsMalformedInputAsAnError) {
  struct Case {
    std::string text;
  };
  // The last row opens one level more than kMaxJsonDepth and closes them all, so depth is the only
  // thing wrong with it. Trailing commas, text after the value, comments and invalid UTF-8 are
  // refused too.
  const Case cases[] = {
      {""},
      {"   "},
      {"{"},
      {"[1,]"},
      {"{\"a\":1} x"},
      {"\"\xff\""},
      {"// c\n1"},
      {std::string(base::kMaxJsonDepth + 1, '[') + std::string(base::kMaxJsonDepth + 1, ']')}};
  for (const auto& c : cases) {
    base::Error error;
    EXPECT_FALSE(base::parseJson(c.text, &error).has_value()) << c.text;
    EXPECT_EQ(error.domain, base::kJsonErrorDomain) << c.text;
    EXPECT_EQ(error.code, base::kJsonErrorCode) << c.text;
  }
  // Brackets inside texts do not count toward the depth.
  std::string deepText = "\"" + std::string(2000, '[') + "\"";
  EXPECT_TRUE(base::parseJson(deepText).has_value());
}

TEST(JsonParse, KeepsMemberOrderAndNumberKinds) {
  // The members are out of alphabetical order on purpose, so a parser that sorted its keys would
  // fail here. The "1" under a must stay a text and not turn into a number.
  auto value = base::parseJson(R"({"z":1,"a":"1","m":1.5,"b":false,"n":null})");
  ASSERT_TRUE(value.has_value());
  std::vector<std::string> keys;
  for (auto& [key, _] : value->items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "b", "n"}));
  EXPECT_TRUE((*value)["z"].is_number_integer());
  EXPECT_TRUE((*value)["a"].is_string());
  EXPECT_EQ(base::dumpJson(*value), R"({"z":1,"a":"1","m":1.5,"b":false,"n":null})");
}

TEST(JsonDump, WritesPrettyTextOneMemberPerLine) {
  Json value = {{"a", 1}, {"b", Json::array({1, 2})}};
  EXPECT_EQ(base::dumpJson(value, base::JsonStyle::Pretty),
            "{\n  \"a\": 1,\n  \"b\": [\n    1,\n    2\n  ]\n}");
  // Invalid UTF-8 is replaced rather than thrown.
  EXPECT_NO_THROW(base::dumpJson(Json("bad \xff byte")));
}

TEST(JsonLookup, TellsAbsentFromNull) {
  Json value = {{"null", nullptr}, {"zero", 0}};
  EXPECT_TRUE(base::member(value, "null").is_null());
  EXPECT_FALSE(base::isAbsent(base::member(value, "null")));
  EXPECT_TRUE(base::isAbsent(base::member(value, "missing")));
  // Looking up a member of something that is not an object gives absent instead of throwing.
  EXPECT_TRUE(base::isAbsent(base::member(Json(5), "zero")));
  EXPECT_TRUE(base::isAbsentOrNull(base::member(value, "null")));
  EXPECT_FALSE(base::isAbsentOrNull(base::member(value, "zero")));
}

TEST(JsonLookup, FollowsKeyPaths) {
  auto root = *base::parseJson(
      R"({"responsibleperson":{"mobile":"138"},"datepicker":{"items":[{"max":3},{"max":9}]},"a.b":1,"list":[[7,8]]})");
  struct Case {
    std::string path;
    Json expected;  // absent when the path leads nowhere
  };
  // The path datepicker.items[1].max steps into datepicker, then items, takes the second element
  // and reads its max, 9. There are only two items, so index 2 leads nowhere. Malformed paths,
  // such as one with an unclosed bracket, end in absent just like missing members.
  const Case cases[] = {
      {"responsibleperson.mobile", "138"},
      {"datepicker.items[1].max", 9},
      {"datepicker.items[2].max", base::absent()},
      {"list[0][1]", 8},
      {"responsibleperson.mobile.x", base::absent()},
      {"responsibleperson[0]", base::absent()},
      {"datepicker.items[x]", base::absent()},
      {"datepicker.items[1", base::absent()},
      {"a.b", base::absent()},  // a dot always steps into a member
      {"missing", base::absent()},
  };
  for (const auto& c : cases) {
    const Json& found = base::valueAtKeyPath(root, c.path);
    if (base::isAbsent(c.expected)) {
      EXPECT_TRUE(base::isAbsent(found)) << c.path;
    } else {
      EXPECT_EQ(found, c.expected) << c.path;
    }
  }
  // A path may begin with an index when the root itself is an array.
  EXPECT_EQ(base::valueAtKeyPath(Json::array({4, 5}), "[1]"), Json(5));
  EXPECT_TRUE(base::KeyPath("mobile").isSingleKey());
  EXPECT_FALSE(base::KeyPath("a.mobile").isSingleKey());
}

TEST(LenientValues, ReadNumbersTextsAndBooleansAlike) {
  struct Case {
    Json value;
    long long integer;
    double real;
    bool flag;
    std::string text;
  };
  // Fractions are cut toward zero, so -5.9 gives -5. Texts are read after leading spaces up to the
  // first character that does not fit: "1e3" is 1 as an integer, which stops at the e, but 1000 as
  // a double. In the same way " .5e1x" gives 0 and 5. Hexadecimal is not recognised, so "0x10" is
  // 0. Twenty nines exceed the 64-bit range and stop at LLONG_MAX, or at LLONG_MIN when negative.
  const Case cases[] = {
      {Json(12), 12, 12, true, "12"},
      {Json(-3), -3, -3, true, "-3"},
      {Json(5.5), 5, 5.5, true, "5.5"},
      {Json(-5.9), -5, -5.9, true, "-5.9"},
      {Json(10.0), 10, 10, true, "10"},
      {Json(0.1), 0, 0.1, true, "0.1"},
      {Json(1e21), LLONG_MAX, 1e21, true, "1e+21"},
      {Json(18446744073709551615ull), LLONG_MAX, 18446744073709551615.0, true,
       "18446744073709551615"},
      {Json(true), 1, 1, true, "1"},
      {Json(false), 0, 0, false, "0"},
      {Json("12"), 12, 12, true, "12"},
      {Json("  -12abc"), -12, -12, true, "  -12abc"},
      {Json("+7"), 7, 7, true, "+7"},
      {Json("3.75"), 3, 3.75, true, "3.75"},
      {Json(" .5e1x"), 0, 5, false, " .5e1x"},
      {Json("1e3"), 1, 1000, true, "1e3"},
      {Json("abc"), 0, 0, false, "abc"},
      {Json("0x10"), 0, 0, false, "0x10"},
      {Json("99999999999999999999"), LLONG_MAX, 1e20, true, "99999999999999999999"},
      {Json("-99999999999999999999"), LLONG_MIN, -1e20, true, "-99999999999999999999"},
      {Json("YES"), 0, 0, true, "YES"},
      {Json("true"), 0, 0, true, "true"},
      {Json("no"), 0, 0, false, "no"},
      {Json("-007"), -7, -7, true, "-007"},
      {Json("000"), 0, 0, false, "000"},
      {Json(""), 0, 0, false, ""},
      {Json(nullptr), 0, 0, false, ""},
      {base::absent(), 0, 0, false, ""},
      {Json::array({1, 2}), 0, 0, false, "[1,2]"},
      {Json{{"a", 1}}, 0, 0, false, "{\"a\":1}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(base::dumpJson(c.value));
    EXPECT_EQ(base::integerValue(c.value), c.integer);
    EXPECT_DOUBLE_EQ(base::doubleValue(c.value), c.real);
    // A flag does not simply follow the integer: 0.1 is true although its integer is 0, and "YES"
    // is true although both of its numbers are 0. In texts, leading zeros are passed over, so
    // "-007" is true and "000" is false.
    EXPECT_EQ(base::boolValue(c.value), c.flag);
    EXPECT_EQ(base::stringValue(c.value), c.text);
  }
}

TEST(LenientValues, IntValueSaturatesToTheIntRange) {
  // 5000000000 fits a long long but not an int, where plain narrowing would wrap to 705032704. The
  // result stops at INT_MAX instead.
  EXPECT_EQ(base::intValue(Json("5000000000")), INT_MAX);
  EXPECT_EQ(base::intValue(Json(-3e10)), INT_MIN);
  EXPECT_EQ(base::intValue(Json(" 42 ")), 42);
}

TEST(LenientValues, DoubleTextsBeyondTheRangeSaturate) {
  struct Case {
    const char* text;
    double value;
  };
  // The exponents of twenty digits do not fit an integer themselves, so their sign has to decide
  // the result: infinity when positive, zero when negative. A zero in front stays zero whatever
  // the exponent, and a small factor such as 0.001 cannot hold back a huge one.
  const Case cases[] = {
      {"1e999", HUGE_VAL},
      {"-1e999", -HUGE_VAL},
      {"1e-999", 0.0},
      {"1e", 1.0},  // a bare "e" is not an exponent
      // Exponents past the integer range.
      {"1e99999999999999999999", HUGE_VAL},
      {"-2.5E+99999999999999999999", -HUGE_VAL},
      {"1e-99999999999999999999", 0.0},
      {"123.4e-99999999999999999999", 0.0},
      {"0.001e99999999999999999999", HUGE_VAL},
      {"0e99999999999999999999", 0.0},
      {"99999e-99999999999999999999x", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(base::doubleValueOfText(c.text), c.value);
  }
}

TEST(LenientValues, NumberTextIsTheShortestRoundTrip) {
  // The list includes the smallest and the largest positive double, 5e-324 and about 1.8e308.
  // Reading the text back must give exactly the same double, with no tolerance.
  for (double v : {0.1, 1.0 / 3, 123456.789, -0.000001, 5e-324, 1.7976931348623157e308}) {
    EXPECT_EQ(std::strtod(base::numberText(v).c_str(), nullptr), v);
  }
  EXPECT_EQ(base::numberText(100), "100");
  EXPECT_EQ(base::numberText(1e-6), "1e-06");
}

TEST(JsonDates, RoundTripExactlyAndStayApartFromBytes) {
  base::Date date{1700000000.123456};
  Json value = base::jsonDate(date);
  EXPECT_TRUE(base::isDate(value));
  EXPECT_FALSE(base::isData(value));
  EXPECT_EQ(base::dateValue(value), date);
  // The text stops at whole seconds, while the value itself keeps the fraction .123456, as the
  // comparison above shows.
  EXPECT_EQ(base::stringValue(value), "2023-11-14 22:13:20 +0000");

  Json bytes = base::jsonData({0x0a, 0x0b, 0x0c, 0x0d, 0x0e});
  EXPECT_TRUE(base::isData(bytes));
  EXPECT_FALSE(base::dateValue(bytes).has_value());
  ASSERT_NE(base::dataValue(bytes), nullptr);
  EXPECT_EQ(base::dataValue(bytes)->size(), 5u);
  // Five bytes are the fewest that show the grouping: a space follows each four bytes, so the
  // fifth stands alone.
  EXPECT_EQ(base::stringValue(bytes), "<0a0b0c0d 0e>");
  EXPECT_EQ(base::integerValue(bytes), 0);
  // A null pointer means the value holds no bytes, so callers have to check it before use.
  EXPECT_EQ(base::dataValue(Json("x")), nullptr);
}

// Truncated, mutated and random text yields a value or an error, never a crash or an exception.
TEST(JsonParse, SurvivesTruncatedAndRandomInput) {
  const std::string valid =
      R"({"returncode":0,"message":"成功","result":{"list":[{"carid":12,"price":"5.5","tags":[true,null]}]}})";
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string input = valid;
    // The rounds take turns: a prefix of the valid text, from empty to complete; the full text
    // with one to four bytes overwritten; and 0 to 47 random bytes. The second kind starts from
    // the full text, so the remainder by its size never divides by zero.
    switch (round % 3) {
      case 0:
        input.resize(random() % (valid.size() + 1));
        break;
      case 1:
        for (int flips = 1 + random() % 4; flips > 0; --flips)
          input[random() % input.size()] = static_cast<char>(random());
        break;
      default:
        input.resize(random() % 48);
        for (char& c : input) c = static_cast<char>(random());
    }
    base::Error error;
    auto value = base::parseJson(input, &error);
    // Damaged text can still be valid JSON, so both outcomes are accepted. A value must then dump
    // without throwing, and a failure must carry the JSON error code.
    if (value) {
      EXPECT_NO_THROW(base::dumpJson(*value));
    } else {
      EXPECT_EQ(error.code, base::kJsonErrorCode);
    }
  }
}

}  // namespace
