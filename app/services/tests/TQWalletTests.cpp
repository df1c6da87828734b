// The wallet: its amounts as the summary gives them, a failed or odd summary, the rows' events and
// pages, the view alone, and a wallet page's back through its history.

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/services/TQWalletConsumptionController.h"
#include "app/services/TQWalletController.h"
#include "app/services/TQWalletModel.h"
#include "app/services/TQWalletPaymentController.h"
#include "app/services/TQWalletView.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "app/services/tests/StatisticsScreenTest.h"
#include "app/uikit/InfoBarView.h"
#include "app/uikit/TQTopBar.h"
#include "app/web/TQWebView.h"
#include "app/web/TQWebViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"

namespace {

using servicestest::ServicesScreenTest;
using Names = std::vector<std::string>;

constexpr const char* kSummaryPath = "/wdx/v13/wallet/GetSummaryInfo.ashx";

// A label without attributed text reads as an empty string, so callers can compare without a null
// check.
std::string shown(const std::shared_ptr<ui::Label>& label) {
  const auto text = label->attributedText();
  return text ? text->string() : "";
}

class WalletTest : public ServicesScreenTest {
 protected:
  void SetUp() override {
    ServicesScreenTest::SetUp();
    // The wallet's web pages are then loaded from the test server, where each test registers the
    // ones it opens.
    APIServers::setAddress(APIServers::kWebPages, server.baseUrl());
  }
  // Opens the wallet and lets its summary arrive.
  std::shared_ptr<TQWalletController> openWallet() {
    // The first wait sees the summary request leave, the second lets its reply be handled; only
    // then do the labels hold their final text. EXPECT is used because a fatal assertion cannot
    // stand in a function that returns a value.
    auto wallet = TQWalletController::create(navigator->vMain()->bounds());
    open(wallet);
    waitForRequests(kSummaryPath, 1);
    EXPECT_TRUE(waitForExchanges());
    return wallet;
  }
  // The analytics package's event ids since the last call.
  Names takeEventIds() {
    // Other kinds of records are skipped but cleared as well, so the next call starts from an
    // empty list.
    Names ids;
    for (const auto& event : device::StandIns::analytics().events())
      if (event.kind == "event") ids.push_back(event.id);
    device::StandIns::analytics().clear();
    return ids;
  }
  // The clock moves on and the harness settles after the tap, so a page that the row opens is in
  // place before the caller reads the stack.
  void tapRow(const std::shared_ptr<TQWalletView>& view, int tag) {
    driver().tap(view->vInfobar()->viewWithTag(tag));
    qvtest::advance(1);
    harness->settle();
  }
};

TEST_F(WalletTest, AmountsReadInSinglePrecisionAndLargeOnesInTenThousands) {
  // Amounts above 999999 are divided by 10000 and given the unit 万: 1234567.89 becomes 123.46万.
  // 999999.99 rounds to 1000000 in single precision, and 999999.5 / 10000 rounds to 100.00 in the
  // text. A number sent as text is accepted, and a missing or null value gives an empty text,
  // unlike 0, which gives "0.00".
  const std::pair<base::Json, std::string> cases[] = {
      {0, "0.00"},
      {999999, "999999.00"},
      {999999.5, "100.00万"},
      {999999.99, "100.00万"},
      {1234567.89, "123.46万"},
      {12345678.9, "1234.57万"},
      {"5000", "5000.00"},
      {-12.5, "-12.50"},
      {base::absent(), ""},
      {nullptr, ""},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(TQWalletModel::amountText(value), text) << value.dump();
}

TEST_F(WalletTest, TheSummaryFillsBothAmountsUnderTheirCaptions) {
  answer("GET", kSummaryPath,
         R"({"returncode": 0, "result": {"balance": 1234567.89, "totalfreezeamount": 5000}})");
  auto wallet = openWallet();
  const auto& view = wallet->vWallet();
  // Each label holds the amount, a line break and its caption in one attributed text.
  EXPECT_EQ(shown(view->labPriceAvail()), "123.46万\n可用余额（元）");
  EXPECT_EQ(shown(view->labPriceUnAvail()), "5000.00\n冻结资金（元）");
  const auto request = server.requestsFor(kSummaryPath).front();
  EXPECT_EQ(request.method, "GET");
  // For the signature only its presence is checked, while the user key is compared exactly.
  EXPECT_TRUE(request.queryValue("_sign"));
  EXPECT_EQ(request.queryValue("userkey"), "UK-1");

  // The amount in its colour and 20 points, the caption grey and smaller.
  const auto text = view->labPriceAvail()->attributedText();
  // Fatal, because the lines below dereference the text.
  ASSERT_TRUE(text);
  const auto amount = text->attributesAt(0);
  EXPECT_EQ(amount.foregroundColor, ui::Color::fromRGB(30, 151, 252));
  EXPECT_EQ(amount.font->pointSize(), 20);
  // Positions count characters, not UTF-8 bytes: "123.46万\n" has eight, so index 8 is the
  // caption's first character.
  const auto caption = text->attributesAt(8);  // after "123.46万\n"
  EXPECT_EQ(caption.foregroundColor, ui::Color::fromRGB(141, 142, 144));
  // The frozen amount is dark grey, unlike the blue of the available one.
  EXPECT_EQ(view->labPriceUnAvail()->attributedText()->attributesAt(0).foregroundColor,
            ui::Color::fromRGB(51, 51, 51));

  EXPECT_EQ(view->vTop()->frame(), ui::Rect(0, 79, 375, 120));
  EXPECT_EQ(view->topUpButton()->frame(), ui::Rect(15, 65, 345, 40));
  // The hairline depends on the screen's scale, so the expected height is computed from it rather
  // than written out.
  EXPECT_DOUBLE_EQ(view->vInfobar()->frame().height(), 90 + ui::Screen::main().hairline());
  driver().tap(view->topUpButton());
  qvtest::advance(1);
  EXPECT_EQ(stack(), (Names{"TQView", "TQWalletController"})) << "topping up does nothing";

  driver().tap(view->tbTop()->btnLeft());
  qvtest::advance(1);
  EXPECT_EQ(stack(), (Names{"TQView"}));
  statisticstest::expectFreed(std::move(wallet));
}

TEST_F(WalletTest, AFailedOrOddSummaryLeavesTheAmountsEmpty) {
  // The expected text includes the caption, which stays even when the amount before the line break
  // is empty.
  struct Case {
    qvtest::Reply reply;
    const char* balance;
  };
  // In turn: a server error, a result that is an array, a result without a balance, and a non-zero
  // return code. The last one still fills the amount with 12.00, as the return code does not hold
  // back a balance that is there.
  const Case cases[] = {
      {qvtest::Reply::json("{}", 500), "\n可用余额（元）"},
      {qvtest::Reply::json(R"({"returncode": 0, "result": [1, 2]})"), "\n可用余额（元）"},
      {qvtest::Reply::json(R"({"returncode": 0, "result": {"totalfreezeamount": 3}})"),
       "\n可用余额（元）"},
      {qvtest::Reply::json(R"({"returncode": 5, "result": {"balance": 12}})"),
       "12.00\n可用余额（元）"},
  };
  for (const Case& c : cases) {
    // Requests of the previous case are forgotten, or the wait in openWallet would be met by them
    // before this wallet has asked.
    server.clearRequests();
    server.on("GET", kSummaryPath, c.reply);
    auto wallet = openWallet();
    EXPECT_EQ(shown(wallet->vWallet()->labPriceAvail()), c.balance);
    closeAndCheckFreed(std::move(wallet));
  }
}

TEST_F(WalletTest, EachRowTapSendsItsEventThenOpensANewPage) {
  answer("GET", kSummaryPath, R"({"returncode": 0, "result": {}})");
  server.on("GET", "/wallet/consumption.html",
            qvtest::Reply::text("<title>消耗</title>", "text/html; charset=utf-8"));
  server.on("GET", "/wallet/payments.html",
            qvtest::Reply::text("<title>收支</title>", "text/html; charset=utf-8"));
  auto wallet = openWallet();
  // Drops the events recorded while the wallet opened, so the first step sees only those of its
  // own tap.
  takeEventIds();
  struct Step {
    int row;
    const char* event;
    const char* page;
    const char* path;
  };
  // The consumption row comes twice in a row, to show that a second tap opens its page again after
  // the first was closed.
  const Step steps[] = {
      {TQWalletView::kConsumptionRowTag, "c_productsconsume", "TQWalletConsumptionController",
       "/wallet/consumption.html"},
      {TQWalletView::kConsumptionRowTag, "c_productsconsume", "TQWalletConsumptionController",
       "/wallet/consumption.html"},
      {TQWalletView::kPaymentsRowTag, "c_walletschedule", "TQWalletPaymentController",
       "/wallet/payments.html"},
  };
  // Weak, so that the loop itself does not keep a closed page alive and its release can be checked
  // at the end of each step.
  std::weak_ptr<ui::View> previous;
  for (const Step& step : steps) {
    tapRow(wallet->vWallet(), step.row);
    EXPECT_EQ(takeEventIds(), Names{step.event});
    EXPECT_EQ(stack(), (Names{"TQView", "TQWalletController", step.page}));
    // The top screen is the last subview; both page controllers are reached through their common
    // type WebPageScreen.
    auto page = std::dynamic_pointer_cast<WebPageScreen>(navigator->vMain()->subviews().back());
    ASSERT_TRUE(page);
    EXPECT_NE(page, previous.lock()) << "a new page per tap";
    EXPECT_EQ(page->vWebView()->url(), server.url(step.path));
    EXPECT_EQ(page->vWebView()->target(), page) << "its back closes the page screen";
    previous = page;
    navigator->closeView(page, 0);
    // The local pointer has to go before the expiry check; the clock step and the settling then
    // let the closing finish and drop what it still holds.
    page.reset();
    qvtest::advance(1);
    harness->settle();
    EXPECT_TRUE(previous.expired());
  }
}

// Without its controller the view has nobody to ask for the summary or to answer the rows: no
// request, no event and no page follow, yet the back button still works.
TEST_F(WalletTest, TheViewAloneShowsNothingAndClosesItself) {
  auto view = TQWalletView::create(navigator->vMain()->bounds());
  open(view);
  // The captions are drawn from the start, after an empty amount and a line break.
  EXPECT_EQ(shown(view->labPriceAvail()), "\n可用余额（元）");
  EXPECT_EQ(shown(view->labPriceUnAvail()), "\n冻结资金（元）");
  takeEventIds();
  tapRow(view, TQWalletView::kConsumptionRowTag);
  tapRow(view, TQWalletView::kPaymentsRowTag);
  EXPECT_EQ(takeEventIds(), Names{});
  EXPECT_EQ(stack(), (Names{"TQView", "TQWalletView"}));
  EXPECT_TRUE(server.requestsFor(kSummaryPath).empty());
  driver().tap(view->tbTop()->btnLeft());
  qvtest::advance(1);
  EXPECT_EQ(stack(), (Names{"TQView"}));
  statisticstest::expectFreed(std::move(view));
}

TEST_F(WalletTest, APagesBackGoesBackInItsHistoryBeforeClosing) {
  // Two pages joined by a link, with different titles, so that the title in the top bar tells
  // which history entry is showing.
  server.on("GET", "/wallet/payments.html",
            qvtest::Reply::text("<html><head><title>收支明细</title></head><body>"
                                "<a id='next' href='/wallet/payments-month.html'>本月</a>"
                                "</body></html>",
                                "text/html; charset=utf-8"));
  server.on("GET", "/wallet/payments-month.html",
            qvtest::Reply::text("<html><head><title>本月收支</title></head><body>本月</body></html>",
                                "text/html; charset=utf-8"));
  auto page = TQWalletPaymentController::create(navigator->vMain()->bounds());
  open(page);
  // Pages load asynchronously, so the title is polled until it matches or the limit of 30 runs
  // out. The page is captured by reference: a copied pointer would keep it alive past the release
  // check at the end.
  const auto titleIs = [&](const std::string& text) {
    return qvtest::runUntil(
        [&] {
          return page->vWebView()->tbTop()->btnTitle()->currentTitle() == text;
        },
        30);
  };
  ASSERT_TRUE(titleIs("收支明细"));
  // Clicking the link inside the page makes a real navigation, which leaves the first page in the
  // history for the back button to return to.
  page->vWebView()->wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString(
      "document.getElementById('next').click()");
  ASSERT_TRUE(titleIs("本月收支"));
  driver().tap(page->vWebView()->btnBack());
  ASSERT_TRUE(titleIs("收支明细"));
  // The first back used up the history entry and left the controller on the stack.
  EXPECT_EQ(stack().back(), "TQWalletPaymentController");
  qvtest::advance(1);
  // The same button now finds no earlier entry and closes the screen instead.
  driver().tap(page->vWebView()->btnBack());
  qvtest::advance(1);
  EXPECT_EQ(stack(), (Names{"TQView"}));
  statisticstest::expectFreed(std::move(page));
}

}  // namespace
