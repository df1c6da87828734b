/*
 * Checks when an evaluation record counts as untouched and how it dumps itself as text. The first
 * part runs small setters on a fresh model per case, and the second reads the dump of one partly
 * filled model.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/records/TQEvaluationModel.h"

namespace {

TEST(TQEvaluationModel, IsNullOnlyWhileNothingWasGiven) {
  struct Case {
    const char* name;
    void (*give)(TQEvaluationModel&);
    bool isNull;
  };
  // A spec, a mileage, a city or a non-empty date makes the record count as given. A province
  // alone does not: 110000 is still null until cid joins it. Zeros count like absent values.
  const Case cases[] = {
      {"nothing", [](TQEvaluationModel&) {}, true},
      {"zeros", [](TQEvaluationModel& m) { m.specid = 0, m.mileage = 0.0, m.pid = 0; }, true},
      {"province only", [](TQEvaluationModel& m) { m.pid = 110000; }, true},
      {"empty date", [](TQEvaluationModel& m) { m.firstregtime = ""; }, true},
      {"spec", [](TQEvaluationModel& m) { m.specid = 20001; }, false},
      {"mileage", [](TQEvaluationModel& m) { m.mileage = 5.2; }, false},
      {"city", [](TQEvaluationModel& m) { m.pid = 110000, m.cid = 110100; }, false},
      {"date", [](TQEvaluationModel& m) { m.firstregtime = "2015,3"; }, false},
  };
  for (const auto& c : cases) {
    TQEvaluationModel model;
    c.give(model);
    EXPECT_EQ(model.isNull(), c.isNull) << c.name;
  }
}

TEST(TQEvaluationModel, DescriptionListsTheThirteenFieldsInOrder) {
  TQEvaluationModel model;
  model.pid = 110000;
  model.firstregtime = "2015,3";
  model.firstregtimeText = "2015年";
  const std::string text = model.description();
  EXPECT_EQ(text.rfind("pid : 110000\ncid : ", 0), 0u) << text;
  EXPECT_NE(text.find("firstregtime : 2015,3\nspecid : "), std::string::npos) << text;
  // Three fields are filled, yet there are thirteen lines, one for each field.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  EXPECT_TRUE(text.ends_with("firstregtimeText : 2015年\n")) << text;
}

}  // namespace
