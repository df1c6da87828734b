/*
 * Runs the customer detail page in a real web view against a small HTML page from the test server.
 * That page calls the app through the JavaScript bridge: it asks for the customer as soon as the
 * bridge is ready and keeps each answer in an array, which the tests read back by evaluating
 * scripts. Follow-up calls from the page must open the native form, and a save there must load the
 * page again. Bridge calls and page loads take their time, so the tests wait for a condition
 * before they check anything.
 */
#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/leads/TQCustomerInfoModel.h"
#include "app/leads/TQSalesCustomerDetailWebViewController.h"
#include "app/leads/TQTrackChanceViewController.h"
#include "app/leads/TQTrackCustomerViewController.h"
#include "app/leads/tests/CustomerScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/KZJBWebViewKind.h"
#include "app/web/TQWebView.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {
namespace {

// Long enough for a web process to start on a busy machine.
constexpr double kPageWait = 30;

// Asks for the customer as it loads and keeps the answer; `followUp` calls the form's method.
constexpr const char* kCustomerTestPage = R"HTML(<html><body><script>
window.answers = [];
function ask() {
  KZJavascriptBridge.invoke('clueCustomerInfo', null, function (v) { answers.push(v); });
}
function followUp(args) { KZJavascriptBridge.invoke('clueFollowUp', args); }
function onBridgeReady() { ask(); }
</script>customer</body></html>)HTML";

// Serves the test page at the address the controller loads and keeps the opened controller, so
// that the script helpers know which web view to talk to.
class CustomerPageTest : public CustomerScreenTest {
 protected:
  void SetUp() override {
    CustomerScreenTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "web tests need a display: run under xvfb-run";
    // Reset here and again in the teardown, so that a web view kind settled in one test does not
    // carry over into the next.
    KZJBResetWebViewKind();
    // Must be set before a page is opened, because the controller builds its address from it.
    APIServers::setAddress(APIServers::kMobilePages, server.baseUrl());
    server.on("GET", kCustomerPagePath,
              qvtest::Reply::text(kCustomerTestPage, "text/html; charset=utf-8"));
  }
  void TearDown() override {
    KZJBResetWebViewKind();
    CustomerScreenTest::TearDown();
  }

  // Besides returning the page this stores a second strong reference in `current`. A test has to
  // reset that one before it checks that the closed page is freed.
  std::shared_ptr<TQSalesCustomerDetailWebViewController> openPage(const base::Json& record) {
    auto model = std::make_shared<TQCustomerInfoModel>(
        base::modelFromJson<TQCustomerInfoModel>(record));
    auto page = TQSalesCustomerDetailWebViewController::create(ui::Screen::main().bounds(), model);
    open(page, 1);
    current = page;
    return page;
  }
  std::string eval(const std::string& script) {
    return current->wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString(script);
  }
  // Evaluation hands back text only, so the value is turned into JSON inside the page and parsed
  // here. Text that does not parse becomes a null value, which then fails the comparison.
  base::Json evalJson(const std::string& script) {
    return base::parseJson(eval("JSON.stringify(" + script + ")")).value_or(base::Json());
  }
  // The double negation turns the condition's value into a plain boolean, so the only text that
  // ends the wait is "true".
  bool waitForPage(const std::string& condition) {
    return qvtest::runUntil([&] { return eval("!!(" + condition + ")") == "true"; }, kPageWait);
  }

  std::shared_ptr<TQSalesCustomerDetailWebViewController> current;
};

TEST_F(CustomerPageTest, ThePageLearnsTheCustomerFromTheFieldsThatHaveAValue) {
  base::Json record = customer(2);
  auto page = openPage(record);
  EXPECT_EQ(page->url(), server.url(kCustomerPagePath));
  EXPECT_EQ(page->tbTop()->btnTitle()->titleForState(ui::ControlState::Normal).value_or(""),
            "客户资料");
  ASSERT_TRUE(waitForPage("answers.length == 1"));
  EXPECT_EQ(evalJson("answers[0]"),
            (base::Json{{"customer", "客户2"}, {"phone", "13800000002"}, {"cdrid", "770002"}}));

  // Only the name is set, and to an empty text. The answer must hold that one key and leave out
  // the unset ones, not send them as empty.
  auto partial = std::make_shared<TQCustomerInfoModel>();
  partial->name = "";
  page->setInfoModel(partial);
  // Asks again without a reload. The array growing to two answers shows it is still the same page,
  // as a fresh load would start it anew.
  eval("ask()");
  ASSERT_TRUE(waitForPage("answers.length == 2"));
  EXPECT_EQ(evalJson("answers[1]"), (base::Json{{"customer", ""}})) << "an empty text is a value";
  current.reset();
  closeAndCheckFreed(std::move(page));
}

TEST_F(CustomerPageTest, AFollowUpOpensTheFormForTheChanceAndASaveReloadsThePage) {
  base::Json record = customer(2, 25);
  auto page = openPage(record);
  ASSERT_TRUE(waitForPage("answers.length == 1"));
  const size_t events = inventorytest::inHouseEvents().size();
  // None of these arguments describes a customer, so each must be ignored: no form opens and no
  // follow-up event is logged.
  for (const char* args : {"{}", "'chance'", "[1]", "null"}) {
    SCOPED_TRACE(args);
    eval(std::string("followUp(") + args + ")");
    // An ask after each bad call marks that the call before it was dealt with. The one from
    // loading and these four make five answers, and only then does a missing form prove anything.
    eval("ask()");
  }
  ASSERT_TRUE(waitForPage("answers.length == 5")) << "the page's calls have all come through";
  EXPECT_EQ(navigator->vMain()->subviews().back(), page);
  for (size_t i = events; i < inventorytest::inHouseEvents().size(); ++i)
    EXPECT_FALSE(inventorytest::inHouseEvents()[i].starts_with("c_app_qvn_offertrackdetail "));

  answer("POST", kSavePath, R"({"returncode":0})");
  // The id goes over as a number and must reach the form as the text "990001". It differs from the
  // list's 770002 on purpose, so the checks can tell which record was used where.
  eval("followUp({cdrid: 990001, customer: '页面客户', phone: '13900000000', tracestate: 10})");
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return std::dynamic_pointer_cast<TQTrackCustomerViewController>(
                       navigator->vMain()->subviews().back()) != nullptr; },
      kPageWait));
  settle();
  auto form =
      std::dynamic_pointer_cast<TQTrackCustomerViewController>(navigator->vMain()->subviews().back());
  EXPECT_EQ(form->model()->cdrID, "990001");
  EXPECT_EQ(form->chosenRow(), 1) << "the page's state, 到店";
  EXPECT_EQ(form->delegate(), page);
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  // The form opens with an alert up, which is dismissed before the save button is tapped.
  ui::AlertView::shownAlerts().front()->dismissWithClickedButtonIndex(0, false);
  std::vector<std::string> followUps;
  const auto logged = inventorytest::inHouseEvents();
  for (size_t i = events; i < logged.size(); ++i)
    if (logged[i].starts_with("c_app_qvn_offertrackdetail ")) followUps.push_back(logged[i]);
  ASSERT_EQ(followUps.size(), 1u);
  const std::string& event = followUps[0];
  EXPECT_TRUE(event.starts_with("c_app_qvn_offertrackdetail TQSalesCustomerDetailWebViewController"))
      << event;
  EXPECT_NE(event.find("770002"), std::string::npos) << "the list's record, not the page's: " << event;
  EXPECT_NE(event.find("\"type\":25"), std::string::npos) << event;

  // Counted before the save, so each of the two reloads can be awaited as one request more than
  // before.
  const size_t loads = server.requestsFor(kCustomerPagePath).size();
  qvtest::advance(1);
  ASSERT_TRUE(driver().tap(form->saveButton()));
  // With the test's own reference dropped, an expired weak pointer shows that saving closed the
  // form and that nothing still holds it.
  std::weak_ptr<TQTrackCustomerViewController> weakForm = form;
  form.reset();
  ASSERT_TRUE(waitForRequests(kCustomerPagePath, loads + 1));
  settle();
  EXPECT_TRUE(weakForm.expired());

  // The full form's save reloads the page as well.
  auto chance = std::make_shared<TQSalesChanceModel>();
  auto full = TQTrackChanceViewController::create(ui::Screen::main().bounds(), chance);
  // The full form is never opened or saved here; its delegate call is made directly, because only
  // the page's reaction is under test.
  page->trackChanceSaveSuccess(*full);
  ASSERT_TRUE(waitForRequests(kCustomerPagePath, loads + 2));
  for (const auto& alert : ui::AlertView::shownAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  full.reset();
  settleToast();
  current.reset();
  closeAndCheckFreed(std::move(page));
}

}  // namespace
}  // namespace leadstest
