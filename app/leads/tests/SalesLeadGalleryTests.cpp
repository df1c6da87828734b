// Pictures of the sales-lead screen for people to look at: its rows of every kind, the lists in
// each state, empty and loading a next page, the remark box empty and filled, the call-outcome
// sheet and the screen itself.

#include <gtest/gtest.h>

#include "app/leads/TQSalesLeadsCell.h"
#include "app/leads/tests/LeadsGallery.h"
#include "app/leads/tests/SalesLeadScreenTest.h"

namespace leadstest {
namespace {

using SalesLeadGalleryTest = LeadsGallery<SalesLeadScreenTest>;

// Each kind of row is read from JSON by the model and drawn as a lone cell 375 wide, so no lead
// list has to be opened for it.
TEST_F(SalesLeadGalleryTest, Rows) {
  const struct {
    long long offerType;
    const char* message;
    const char* remark;
    bool ignored;
    const char* state;
  } rows[] = {
      {0, "", "", false, "enquiry"},
      {5, "周六下午到店，请先确认车况", "", false, "appointment-message"},
      {5, "", "", false, "appointment"},
      {10, "", "", false, "report"},
      {0, "", "要求再便宜五千，周末带家人来看车", false, "remark"},
      {0, "", "已发车辆报告", true, "ignored"},
  };
  for (const auto& r : rows) {
    const Json json = {{"name", "王先生"}, {"mobile", "13800138000"},
                       {"carname", "宝马3系 2012款 320i 进取型"}, {"mileage", "6.5"},
                       {"registdate", "2012-05-01"}, {"price", "12.8"},
                       {"OfferType", r.offerType}, {"appointmenttime", "2016-05-04 14:00:00"},
                       {"leavemessage", r.message}, {"remark", r.remark}};
    auto cell = TQSalesLeadsCell::create("cell", 375);
    cell->makeView(TQSalesLeadsModel::initWithJson(&json), r.ignored);
    cell->setFrame({0, 0, 375, cell->cellHeight()});
    gallery.add("TQSalesLeadsCell", r.state, *cell);
  }
}

TEST_F(SalesLeadGalleryTest, ListsBoxAndSheet) {
  // Three untreated customers that differ in one thing each: 客户0 is plain, 客户1 has a remark and
  // 客户2 has two cars. The empty and the filled remark box below depend on the first two.
  Json slist = groups(1);
  slist.push_back(groups(1, 1, 1, "周末来店看车")[0]);
  slist.push_back(groups(1, 2, 2)[0]);
  pages["2:1"] = leadPage(slist);
  pages["1:1"] = leadPage(groups(3, 1, 10));
  // The empty page has to be set, since a key missing from `pages` is answered with three
  // customers.
  pages["3:1"] = leadPage(Json::array());
  auto screen = openScreen();
  picture("TQSalesLeadViewController", "untreated");
  chooseList("已处理");
  picture("TQSalesLeadView", "treated");
  chooseList("已忽略");
  picture("TQSalesLeadView", "ignored-empty");
  chooseList("未处理");

  tapRow("客户0");
  picture("TQSalesLeadView", "row-sheet");
  tapButton("备注");
  picture("TQSalesLeadView", "remark-box-empty");
  tapButton("取消");
  tapRow("客户1");
  tapButton("备注");
  screen->vSalesLead()->tvRecord()->resignFirstResponder();
  picture("TQSalesLeadView", "remark-box-filled");
  tapButton("取消");

  answer("POST", kChangePath, R"({"returncode":1})");
  call();
  // The fixture's monitor returns the number of phones watched so far as the token, so the first
  // call of the test ends with 1.
  callEnds(1, "未接通");
  picture("TQSalesLeadView", "call-outcome-sheet");
  tapButton("以后再拨打");
  closeScreen(std::move(screen));

  // A page count of 2 leaves one more page to ask for after these 20 rows.
  pages["2:1"] = leadPage(groups(20), 2);
  screen = openScreen();
  // Set after openScreen(), since this gated reply replaces the one that reads `pages` and would
  // hold up the first page too. Scrolling to row 19, the last, asks for a page that stays held
  // during the picture.
  server.on("GET", kLeadListPath, qvtest::Reply{.body = leadPage(groups(3, 1, 20)), .gate = "next"});
  screen->vSalesLead()->tableView()->scrollToRowAtIndexPath({0, 19}, ui::TableViewScrollPosition::Bottom,
                                                      false);
  picture("TQSalesLeadView", "loading-next-page");
  // The held page is let in before closing, so no request is left in flight.
  server.openGate("next");
  ASSERT_TRUE(waitForAnswers());
  closeScreen(std::move(screen));
}

}  // namespace
}  // namespace leadstest
