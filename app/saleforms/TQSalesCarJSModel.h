#pragma once
// One step of the web sale-car page: the field the page wants edited next, as it describes it in
// "showWidget", and for a date step the year and month columns derived from its bounds.
//
//   auto step = TQSalesCarJSModel::modelWithStep(argument);
//   if (!step->dateFormat.empty()) step->createRegistDate();

#include <memory>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"
#include "platform/base/model.h"

struct TQSalesCarJSModel : base::Model {
  QV_MODEL(TQSalesCarJSModel, base::Model)
  // 1 text field, 2 multi-line text, 3 picker, 4 no input, 5 licence photo, 6 city row.
  QV_FIELD(base::Json, inputtype);
  QV_FIELD(std::string, title);
  QV_FIELD(std::string, unit);
  QV_FIELD(base::Json, data);
  // Picker columns: {"key", "unit", "subvalue": [{"title", "value"}]}.
  QV_FIELD(base::Json, option);
  QV_FIELD(std::string, key);
  QV_FIELD(std::string, btnPreTitle, .json = "btn_pre");
  QV_FIELD(std::string, btnNextTitle, .json = "btn_next");
  QV_FIELD(base::Json, btnDisplay, .json = "btn_display");
  QV_FIELD(std::string, leftUnitTitle, .json = "option[0].unit");
  QV_FIELD(std::string, rightUnitTitle, .json = "option[1].unit");
  QV_FIELD(std::string, maxTime, .json = "datepicker.max");
  QV_FIELD(std::string, minTime, .json = "datepicker.min");
  QV_FIELD(std::string, dateFormat, .json = "datepicker.format");
  QV_FIELD(std::string, placeHolderTitle, .json = "subtitle");
  QV_FIELD(base::Json, recordValue, .json = "data[0].value");

  // Derived by createRegistDate, never read from the page.
  std::vector<std::string> minYearMonthArray;  // months of the first year
  std::vector<std::string> maxYearMonthArray;  // months of the last year
  std::vector<long long> yearArray;

  // The years a date step may offer; bounds outside are moved in.
  static constexpr long long kFirstYear = 1900;
  static constexpr long long kLastYear = 2100;

  static std::shared_ptr<TQSalesCarJSModel> modelWithStep(const base::Json& step);
  int inputKind() const;
  // The year column and the first and last years' months from minTime and maxTime ("2008-3").
  void createRegistDate();
};
