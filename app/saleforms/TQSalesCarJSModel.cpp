#include "app/saleforms/TQSalesCarJSModel.h"

#include <algorithm>

#include "platform/base/value.h"

QV_DEFINE_MODEL(TQSalesCarJSModel)

std::shared_ptr<TQSalesCarJSModel> TQSalesCarJSModel::modelWithStep(const base::Json& step) {
  auto model = std::make_shared<TQSalesCarJSModel>();
  model->mapJson(step);
  return model;
}

int TQSalesCarJSModel::inputKind() const { return base::intValue(inputtype); }

namespace {

struct YearMonth {
  long long year = 0;
  long long month = 0;
};

// "2016-3": the first part is the year, the last the month; "2016" is both.
YearMonth readBound(const std::string& text) {
  auto first = text.find('-');
  auto last = text.rfind('-');
  std::string yearText = first == std::string::npos ? text : text.substr(0, first);
  std::string monthText = last == std::string::npos ? text : text.substr(last + 1);
  return {base::integerValueOfText(yearText), base::integerValueOfText(monthText)};
}

std::vector<std::string> monthTexts(long long from, long long to) {
  std::vector<std::string> months;
  for (long long m = std::max(from, 1LL); m <= std::min(to, 12LL); ++m) {
    months.push_back(std::to_string(m));
  }
  return months;
}

}  // namespace

void TQSalesCarJSModel::createRegistDate() {
  YearMonth lower = readBound(minTime);
  YearMonth upper = readBound(maxTime);
  // The page chooses the bounds: years beyond the calendar a car can have are cut to it before
  // anything is counted, so a bound near the integer's end neither overflows nor builds a column
  // no one can scroll. A bound moved in offers its whole year; a range wholly outside is empty.
  if (lower.year < kFirstYear) lower = {kFirstYear, 1};
  if (lower.year > kLastYear) lower.year = kLastYear + 1;
  if (upper.year > kLastYear) upper = {kLastYear, 12};
  if (upper.year < kFirstYear) upper.year = kFirstYear - 1;
  yearArray.clear();
  base::Json rows = base::Json::array();
  for (long long y = lower.year; y <= upper.year; ++y) {
    rows.push_back({{"title", std::to_string(y)}, {"value", y - lower.year + 1}});
    yearArray.push_back(y);
  }
  option = base::Json::array({{{"unit", "年"}, {"subvalue", rows}, {"key", key}}});
  minYearMonthArray = lower.month > 12 ? std::vector<std::string>{} : monthTexts(lower.month, 12);
  maxYearMonthArray = upper.month < 1 ? std::vector<std::string>{} : monthTexts(1, upper.month);
  leftUnitTitle = "年";
  rightUnitTitle = "月";
  if (yearArray.size() == 1) minYearMonthArray = maxYearMonthArray;
}
