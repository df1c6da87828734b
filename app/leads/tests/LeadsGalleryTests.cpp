// Pictures of the leads screens in their typical states, for people to look at: rows of every
// kind, the tab loaded, empty, failed and routed, the follow-up rows with their pickers, and the
// follow-up form.

#include <gtest/gtest.h>

#include "app/leads/TQSalesChanceController.h"
#include "app/leads/TQTrackCustomerViewController.h"
#include "app/leads/TQTrackRowView.h"
#include "app/leads/tests/LeadsGallery.h"
#include "app/leads/tests/LeadsScreenTest.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/time_zone.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {
namespace {

using LeadsGalleryTest = LeadsGallery<LeadsScreenTest>;

// One tab after another is opened and freed, each over the list answer set just before it, since
// the tab asks for its list as it opens.
TEST_F(LeadsGalleryTest, SalesChanceTab) {
  // Every kind, with and without the car and place lines, the last of each day without its band.
  base::Json list = base::Json::array();
  // Each pair is an ordertype and a callstate, passed to chance() in that order; 20 appears with
  // both call states.
  const long long kinds[][2] = {{1, 0}, {10, 1}, {15, 0}, {20, 1}, {20, 0}};
  for (int i = 0; i < 5; ++i) {
    // Two rows share a day: 0 and 1 fall on 3 May, 2 and 3 on 2 May, and 4 on 1 May, at hours 10
    // to 14. Even rows have a car, and rows 1 and 4 have no place, so rows 0 and 2 show both
    // lines, row 1 neither, row 3 the place alone and row 4 the car alone.
    base::Json record =
        chance("2016-05-0" + std::to_string(3 - i / 2) + " 1" + std::to_string(i) + ":20:00",
               kinds[i][0], kinds[i][1], i % 2 == 0, i % 3 != 1);
    record["flag"] = i == 0 ? 1 : 0;
    list.push_back(record);
  }
  answer("GET", kListPath, page(list, 1, 1, 0));
  auto tab = openTab();
  picture("TQSalesChanceController", "loaded");
  settleToast();
  closeAndCheckFreed(std::move(tab));

  answer("GET", kListPath, page(base::Json::array()));
  tab = openTab();
  picture("TQSalesChanceController", "empty");
  closeAndCheckFreed(std::move(tab));

  // The server answers here but with a returncode other than 0 and no result, which is a refusal
  // and not a failure in transport.
  answer("GET", kListPath, R"({"returncode":1})");
  tab = openTab();
  settleToast();
  picture("TQSalesChanceController", "failed");
  closeAndCheckFreed(std::move(tab));

  answer("GET", kListPath, page(chances(4)));
  tab = openTab(true);
  picture("TQSalesChanceController", "routed");
  closeAndCheckFreed(std::move(tab));
}

// Each row is pictured alone on a page of its own, at two times of day, with the time in the
// picture's name.
TEST_F(LeadsGalleryTest, FollowUpRowsWithTheirPickers) {
  using Row = TQTrackRowView;
  const struct {
    std::uint64_t type;
    const char* tip;
    const char* state;
  } rows[] = {
      {Row::TQTrackRowInputTypeName, "客户姓名", "name"},
      {Row::TQTrackRowInputTypeLocation, "所在地区", "location"},
      {Row::TQTrackRowInputTypeCustomerLevel, "客户级别", "level-picker"},
      {Row::TQTrackRowInputTypeAcceptPrice, "购车预算", "budget-picker"},
      {Row::TQTrackRowInputTypeDesireBrand, "意向车系", "series"},
      {Row::TQTrackRowInputTypeBackAnswer, "回访时间", "visit-picker"},
  };
  // The minutes come from 30 * (hour == 14), giving 14:30 and 21:00. The date is the last of
  // January, so any later day falls in the next month.
  for (auto [hour, when] : {std::pair{14, "1430"}, {21, "2100"}}) {
    qvtest::clock().set(inventorytest::shanghai(2027, 1, 31, hour, 30 * (hour == 14)));
    for (const auto& r : rows) {
      auto page = TQView::create(navigator->vMain()->bounds());
      page->setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
      auto row = Row::create(r.tip, "请选择", "", r.type != Row::TQTrackRowInputTypeName, false,
                             false, r.type);
      // Moves the row down to 100 and keeps the size it gave itself.
      row->setFrame({0, 100, row->frame().width(), row->frame().height()});
      page->addSubview(row);
      open(page, 0);
      // Only the visit row has times to wait for; for the other types the condition holds at once.
      ASSERT_TRUE(qvtest::runUntil([&] {
        return r.type != Row::TQTrackRowInputTypeBackAnswer || !row->timeArray().empty();
      }));
      if (r.type == Row::TQTrackRowInputTypeDesireBrand) row->changeDesireCarRowViewStyle();
      driver().tap(row);
      picture("TQTrackRowView", (std::string(r.state) + "-" + when).c_str());
      // Puts the keyboard or picker away before the page under it is closed.
      row->tf()->endEditing(true);
      closeAndCheckFreed(std::move(page));
    }
  }
}

// Two forms are made from the same record: the first with both flags true, which opens with the
// call prompt, and the second with both false, which is pictured straight away.
TEST_F(LeadsGalleryTest, FollowUpForm) {
  auto record = std::make_shared<TQSalesChanceModel>(
      base::modelFromJson<TQSalesChanceModel>(chance("2016-05-03 14:20:00")));
  record->customerState = 10;
  auto form =
      TQTrackCustomerViewController::create(navigator->vMain()->bounds(), record, true, true);
  open(form, 1);
  picture("TQTrackCustomerViewController", "call-alert");
  // The prompt would cover the form in the next picture.
  for (const auto& alert : ui::AlertView::shownAlerts())
    alert->dismissWithClickedButtonIndex(0, false);
  picture("TQTrackCustomerViewController", "empty");
  closeAndCheckFreed(std::move(form));

  form = TQTrackCustomerViewController::create(navigator->vMain()->bounds(), record, false, false);
  open(form, 1);
  picture("TQTrackCustomerViewController", "preselected");
  tapAfterGuard(form->desireBrand());
  picture("TQSelectCarViewController", "desired-series");
  // Ends the test if the helper found no picker; its own fatal assertion would merely return from
  // the helper.
  ASSERT_NO_FATAL_FAILURE(pickThreeSeries(*form));
  picture("TQTrackCustomerViewController", "three-series");
  tapAfterGuard(form->contactButton());
  picture("TQTrackCustomerViewController", "contact-sheet");
  // The sheet lies over the form and answers to it, so it is dismissed without animation before
  // the form is closed and checked. The predicate accepts any action sheet, as no other is up.
  driver()
      .findOne<ui::ActionSheet>([](const ui::ActionSheet&) { return true; })
      ->dismissWithClickedButtonIndex(2, false);
  closeAndCheckFreed(std::move(form));
}

}  // namespace
}  // namespace leadstest
