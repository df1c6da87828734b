// Pictures of the dealer's own customers for people to look at: the list in its states and
// drop-downs, its search screen, the customer page over the sandbox's page, and the full
// follow-up form with its pickers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/network/APIServers.h"
#include "app/leads/TQSalesCustomerDetailWebViewController.h"
#include "app/leads/TQSalesMyCustomerViewController.h"
#include "app/leads/TQTrackCustomerViewController.h"
#include "app/leads/TQTrackChanceViewController.h"
#include "app/leads/tests/CustomerScreenTest.h"
#include "app/leads/tests/LeadsGallery.h"
#include "app/uikit/TQViewController.h"
#include "app/web/KZJBWebViewKind.h"
#include "app/web/TQWebView.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {
namespace {

using CustomerGalleryTest = LeadsGallery<CustomerScreenTest>;

// The list is opened twice, first over a good answer and then over a failing one. The drop-downs
// and the search screen are pictured on the first.
TEST_F(CustomerGalleryTest, MyCustomers) {
  base::Json list = base::Json::array();
  int n = 0;
  // n counts the eight rows from 1, so it also gives the customer's number, phone and id, while
  // state runs over the listed codes.
  for (int state : {0, 1, 5, 10, 15, 20, 25, 30}) {
    ++n;
    // The conditional takes the whole of state > 1 && n % 3 as its test. Rows 4, 5, 7 and 8 name
    // 李明; rows 1 and 2 fail on the state and rows 3 and 6 on n % 3. An empty name makes customer()
    // leave the key out. The first row, with state 0, also has a trace count of 0.
    base::Json record = customer(n, state, state ? n : 0, state > 1 && n % 3 ? "李明" : "");
    list.push_back(record);
  }
  // The answer has to be in place before openList(), which waits for the first page to be asked
  // for and answered.
  answer("GET", kCustomersPath, customerPage(list));
  auto screen = openList();
  settleToast();
  picture("TQSalesMyCustomerViewController", "loaded");
  tapAfterGuard(screen->btnCustomerState());
  picture("TQSalesMyCustomerViewController", "state-drop-down");
  tapAfterGuard(screen->btnSort());
  picture("TQSalesMyCustomerViewController", "order-drop-down");
  tapAfterGuard(screen->btnSort());
  settle();

  tapAfterGuard(screen->tfSearch());
  settle();
  // The search screen is a second instance of the list's own class, found as the last subview of
  // the navigator's main view.
  auto search = std::dynamic_pointer_cast<TQSalesMyCustomerViewController>(
      navigator->vMain()->subviews().back());
  ASSERT_TRUE(search);
  picture("TQSalesMyCustomerViewController", "search-keyboard");
  search->endEditing(true);
  // Moving hands over the test's own reference, which would otherwise keep the screen alive. The
  // search screen goes before the list it was opened from.
  closeAndCheckFreed(std::move(search));
  closeAndCheckFreed(std::move(screen));

  // Replaces the good answer with a status 500. openList() still returns, because its wait ends
  // when no request is in flight, whatever the outcome was.
  server.on("GET", kCustomersPath, qvtest::Reply::withStatus(500));
  screen = openList();
  picture("TQSalesMyCustomerViewController", "retry");
  closeAndCheckFreed(std::move(screen));
}

// Kept apart from the plain gallery fixture because its tests run a real web view and need a
// display.
class SandboxCustomerPageTest : public CustomerGalleryTest {
 protected:
  // The customer page over the sandbox's own page, shown once the page has named the customer.
  std::shared_ptr<TQSalesCustomerDetailWebViewController> openSandboxCustomerPage();
};

// The address and the page's answer are set before the screen is created, so that its first load
// already goes to the test server.
std::shared_ptr<TQSalesCustomerDetailWebViewController>
SandboxCustomerPageTest::openSandboxCustomerPage() {
  // What this resets is shared by the whole process, so both tests that use this helper reset it
  // again as their last step.
  KZJBResetWebViewKind();
  APIServers::setAddress(APIServers::kMobilePages, server.baseUrl());
  // The page is read from the source tree at run time. If the file cannot be opened, the body
  // served is empty and it is the wait for the name below that fails.
  std::ifstream file(std::filesystem::path(QV_SOURCE_DIR) /
                     "resources/sandbox/pages/trailuser.html");
  std::stringstream html;
  html << file.rdbuf();
  server.on("GET", kCustomerPagePath, qvtest::Reply::text(html.str(), "text/html; charset=utf-8"));
  // Number 7 gives the name 客户7, the phone 13800000007 and the id 770007, which the wait below and
  // the follow-up test look for.
  auto model = std::make_shared<TQCustomerInfoModel>(
      base::modelFromJson<TQCustomerInfoModel>(customer(7, 10)));
  auto page = TQSalesCustomerDetailWebViewController::create(ui::Screen::main().bounds(), model);
  open(page, 1);
  auto& web = *page->wvMain()->wvBaseMain();
  // Asks the page itself until it shows the name, since loading it and handing it the customer
  // take time. The check is an EXPECT because ASSERT cannot be used in a function that returns a
  // value; the page is returned even when the wait runs out.
  EXPECT_TRUE(qvtest::runUntil(
      [&] {
        return web.stringByEvaluatingJavaScriptFromString(
                   "document.getElementById('name').textContent") == "客户7";
      },
      30));
  return page;
}

TEST_F(SandboxCustomerPageTest, CustomerPageOverTheSandboxPage) {
  // Checked in the test body, before the helper makes a web view, because a fatal assertion leaves
  // just the function it stands in.
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "web views need a display: run under xvfb-run";
  auto page = openSandboxCustomerPage();
  picture("TQSalesCustomerDetailWebViewController", "sandbox-page");
  closeAndCheckFreed(std::move(page));
  KZJBResetWebViewKind();
}

// A person may tap 跟进 while the page still waits for the application to name the customer: the
// tap is carried out once the customer is known, not lost.
TEST_F(SandboxCustomerPageTest, KeepsAFollowUpTappedBeforeItKnowsTheCustomer) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "web views need a display: run under xvfb-run";
  auto page = openSandboxCustomerPage();
  auto& web = *page->wvMain()->wvBaseMain();
  // Looks at the topmost screen each time it is called, so it serves both the check that no form
  // opened and the wait for one.
  const auto formShown = [&] {
    return std::dynamic_pointer_cast<TQTrackCustomerViewController>(
               navigator->vMain()->subviews().back()) != nullptr;
  };
  // The page as it is before its first answer, tapped then.
  web.stringByEvaluatingJavaScriptFromString(
      "var named = customer; customer = null; document.getElementById('follow').click();");
  // Gives a form time to open if the tap were carried out at once; without it the next check could
  // pass too early.
  settle();
  EXPECT_FALSE(formShown()) << "nothing to follow up before the customer is known";
  // named is a global of the page, so the customer saved by the earlier script is still there to
  // be handed to show().
  web.stringByEvaluatingJavaScriptFromString("show(named)");
  // Fatal, because the form is dereferenced below.
  ASSERT_TRUE(qvtest::runUntil(formShown, 30));
  settle();
  auto form =
      std::dynamic_pointer_cast<TQTrackCustomerViewController>(navigator->vMain()->subviews().back());
  // 770000 + 7, the id customer() gave the record, so the form was opened for the customer the tap
  // was meant for.
  EXPECT_EQ(form->model()->cdrID, "770007");
  for (const auto& alert : ui::AlertView::shownAlerts())
    alert->dismissWithClickedButtonIndex(0, false);
  closeAndCheckFreed(std::move(form));
  closeAndCheckFreed(std::move(page));
  KZJBResetWebViewKind();
}

// One form is kept open throughout, so each picker or screen opened over it is put away before the
// next is pictured.
TEST_F(CustomerGalleryTest, FullFollowUpForm) {
  base::Json record = chance("2016-05-03 14:20:00");
  record["pname"] = "广东";
  record["cname"] = "广州";
  auto chanceRecord =
      std::make_shared<TQSalesChanceModel>(base::modelFromJson<TQSalesChanceModel>(record));
  auto form = TQTrackChanceViewController::create(navigator->vMain()->bounds(), chanceRecord);
  open(form, 1);
  picture("TQTrackChanceViewController", "call-alert");
  // The form opens with the call prompt over it, which is pictured first and then dismissed
  // without animation so that the bare form can be seen.
  for (const auto& alert : ui::AlertView::shownAlerts())
    alert->dismissWithClickedButtonIndex(0, false);
  picture("TQTrackChanceViewController", "empty");

  // The visit row's times are filled in after the form opens, and its picker has nothing to offer
  // until then.
  ASSERT_TRUE(qvtest::runUntil([&] { return !form->vBackAnswer()->timeArray().empty(); }));
  const struct {
    std::shared_ptr<TQTrackRowView> row;
    const char* state;
  } pickers[] = {{form->vCustomerLevel(), "state-picker"},
                 {form->vAcceptPrice(), "budget-picker"},
                 {form->vBackAnswer(), "visit-picker"}};
  // The toolbar's button closes one picker before the next row is tapped, so no two pickers meet
  // in a picture.
  for (const auto& p : pickers) {
    tapAfterGuard(p.row);
    picture("TQTrackChanceViewController", p.state);
    p.row->toolBardDidClick();
    settle();
  }

  tapAfterGuard(form->vLocation());
  picture("TQSelectCityViewController", "full-form-place");
  // The place screen lies as a view on top of the form, so it is closed through the navigator; the
  // series picker further down is a presented controller and closes itself.
  navigator->closeView(navigator->vMain()->subviews().back(), 0);
  settle();
  tapAfterGuard(form->desireBrand());
  picture("TQSelectCarViewController", "full-form-series");
  // A fatal assertion inside the helper returns from the helper alone; this wrapper ends the test
  // too if no picker was presented.
  ASSERT_NO_FATAL_FAILURE(pickThreeSeries(*form));
  picture("TQTrackChanceViewController", "three-series");

  form->tvMark()->becomeFirstResponder();
  picture("TQTrackChanceViewController", "remark-lifted");
  form->endEditing(true);
  closeAndCheckFreed(std::move(form));
}

}  // namespace
}  // namespace leadstest
