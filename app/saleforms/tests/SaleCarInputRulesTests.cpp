// The typed rows' keystroke rules, the VIN's letters-and-digits test and the due dates a first
// registration gives, each as a table written from the rules.

#include <gtest/gtest.h>

#include "app/saleforms/SaleCarDates.h"
#include "app/saleforms/SaleCarInputRules.h"
#include "tests/support/base/test_environment.h"

namespace {

using sale_car_input::Row;

struct Keystroke {
  Row row;
  std::string text;
  std::size_t location;
  std::size_t length;
  std::string typed;
  bool accepted;
  std::string shown;  // what the field shows after an accepted keystroke
};

TEST(SaleCarInputRules, EachRowTakesWhatItsLimitsAllow) {
  const Keystroke cases[] = {
      // Asking price: four digits and two decimals, below 10000.
      {Row::Price, "9999.9", 6, 0, "9", true, "9999.99"},
      {Row::Price, "9999.99", 7, 0, "9", false, ""},
      {Row::Price, "999", 3, 0, "9", true, "9999"},
      {Row::Price, "9999", 4, 0, "9", false, ""},
      {Row::Price, "0", 1, 0, "5", false, ""},
      {Row::Price, "0", 1, 0, ".", true, "0."},
      {Row::Price, "", 0, 0, ".", false, ""},
      {Row::Price, "12", 2, 0, " ", false, ""},
      {Row::Price, "12.5", 2, 0, ".", false, ""},
      {Row::Price, "1", 0, 1, "", true, ""},
      // Deleting the dot of a four-digit price with a decimal would make 10000 or more.
      {Row::Price, "9999.5", 4, 1, "", false, ""},
      // Select-all and one digit leaves that digit.
      {Row::Price, "9999.99", 0, 7, "5", true, "5"},
      // Mileage: two digits and two decimals, below 100, five characters.
      {Row::Mileage, "99.9", 4, 0, "9", true, "99.99"},
      {Row::Mileage, "99", 2, 0, "0", false, ""},
      {Row::Mileage, "9.99", 1, 0, "1", true, "91.99"},
      // VIN: 17 characters, ASCII letters and digits.
      {Row::Vin, "LSVAM4187C218403", 16, 0, "2", true, "LSVAM4187C2184032"},
      {Row::Vin, "LSVAM4187C2184032", 17, 0, "1", false, ""},
      {Row::Vin, "LSVAM", 5, 0, "-", false, ""},
      {Row::Vin, "LSVAM", 5, 0, "车", false, ""},
      {Row::Vin, "LSVAM4187C", 10, 0, "21840321", false, ""},
      // Mobile: eleven characters.
      {Row::Mobile, "1380000111", 10, 0, "1", true, "13800001111"},
      {Row::Mobile, "13800001111", 11, 0, "1", false, ""},
      // Warranty months: 1 … 24, judged on the text as it would stand.
      {Row::WarrantyMonths, "2", 1, 0, "4", true, "24"},
      {Row::WarrantyMonths, "2", 1, 0, "5", false, ""},
      {Row::WarrantyMonths, "", 0, 0, "0", false, ""},
      {Row::WarrantyMonths, "1", 1, 0, "2", true, "12"},
      {Row::WarrantyMonths, "1", 0, 0, "9", false, ""},  // 91 months with the caret before the 1
      // Warranty mileage: up to 9.9, one decimal.
      {Row::WarrantyMileage, "9.", 2, 0, "9", true, "9.9"},
      {Row::WarrantyMileage, "9.9", 3, 0, "1", false, ""},
      {Row::WarrantyMileage, "9", 1, 0, "9", false, ""},
      {Row::WarrantyMileage, "9", 0, 0, "9", false, ""},  // 99 with the caret before the 9
      {Row::WarrantyMileage, "0.", 2, 0, "0", false, ""},
      {Row::Other, "abc", 3, 0, "d", true, "abcd"},
  };
  for (const auto& c : cases) {
    const auto verdict =
        sale_car_input::judgeKeystroke(c.row, c.text, c.location, c.length, c.typed);
    EXPECT_EQ(verdict.accepted, c.accepted) << c.text << " + " << c.typed;
    if (c.accepted) {
      EXPECT_EQ(verdict.newText, c.shown) << c.text << " + " << c.typed;
    }
  }
}

TEST(SaleCarInputRules, AContactNamePastedBeyondTwentyCharactersIsCutNotTaken) {
  const std::string pasted = "一二三四五六七八九十一二三四五六七八九十一二三四五";
  const auto verdict = sale_car_input::judgeKeystroke(Row::ContactName, "", 0, 0, pasted);
  EXPECT_FALSE(verdict.accepted);
  EXPECT_EQ(verdict.cutText, "一二三四五六七八九十一二三四五六七八九十");
  EXPECT_TRUE(
      sale_car_input::judgeKeystroke(Row::ContactName, "", 0, 0, "一二三四五六七八九十").accepted);
}

TEST(SaleCarInputRules, AVinNeedsLettersAndDigitsOnly) {
  const std::pair<const char*, bool> cases[] = {{"LSVAM4187C2184032", true},
                                                {"12345678901234567", false},
                                                {"ABCDEFGHJKLMNPRST", false},
                                                {"LSVAM-4187C218403", false},
                                                {"", false},
                                                {"123ABC", true},
                                                {"ab12", true}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(sale_car_input::isContainAlphanumeric(text), expected) << text;
  }
}

struct DueDates {
  int year;
  int month;
  std::optional<std::string> inspection, insurance, tax;
};

TEST(SaleCarDates, AFirstRegistrationGivesItsDueDatesInJune2026) {
  qvtest::clock().set(1781524800);  // 15 June 2026
  const DueDates cases[] = {
      {2026, 3, "2028-3", "2027-3", "2027"}, {2026, 8, std::nullopt, std::nullopt, std::nullopt},
      {2025, 9, "2027-9", "2026-9", "2026"}, {2024, 5, "2028-5", "2027-5", "2027"},
      {2024, 7, "2026-7", "2026-7", "2026"}, {2020, 6, "2026-6", "2026-6", "2026"},
      {2020, 5, "2027-5", "2027-5", "2027"}, {2015, 12, "2026-12", "2026-12", "2026"},
  };
  namespace d = sale_car_dates;
  for (const auto& c : cases) {
    EXPECT_EQ(d::dateCheckForTag(d::kInspection, c.year, c.month), c.inspection) << c.year;
    EXPECT_EQ(d::dateCheckForTag(d::kInsurance, c.year, c.month), c.insurance) << c.year;
    EXPECT_EQ(d::dateCheckForTag(d::kTax, c.year, c.month), c.tax) << c.year;
  }
  EXPECT_EQ(d::dateCheckForTag(4, 2020, 5), std::nullopt);
}

TEST(SaleCarDates, ColumnsAndTheRowsOfAStoredDate) {
  qvtest::clock().set(1781524800);
  namespace d = sale_car_dates;
  int row0 = -1, row1 = -1;
  auto inspection = d::buildDateSource(2, std::string("2027-05"), &row0, &row1);
  ASSERT_EQ(inspection.size(), 2u);
  EXPECT_EQ(inspection[0].front(), "2028");
  EXPECT_EQ(inspection[0].back(), "2009");
  EXPECT_EQ(inspection[1].size(), 12u);
  // A leading zero still finds May.
  EXPECT_EQ(row0, 1);
  EXPECT_EQ(row1, 4);
  d::buildDateSource(2, std::string("1990-3"), &row0, &row1);
  EXPECT_EQ(row0, 0);  // outside the column
  EXPECT_EQ(row1, 2);
  d::buildDateSource(0, std::nullopt, &row0, &row1);
  EXPECT_EQ(row0, 0);
  EXPECT_EQ(row1, 0);
  auto tax = d::buildDateSource(-1, std::string("2027"), &row0, nullptr);
  EXPECT_EQ(tax, (std::vector<std::vector<std::string>>{{"已过期", "2026", "2027"}}));
  EXPECT_EQ(row0, 2);
  EXPECT_EQ(d::carLicenseDateFormat(std::string("")), std::nullopt);
  EXPECT_EQ(d::carLicenseDateFormat(std::string("已过期")), "已过期");
}

}  // namespace
