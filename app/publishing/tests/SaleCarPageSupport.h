#pragma once
// The web publishing form against pages of the loopback server: the sandbox's own sale-car page,
// or a test's page that records what the form sends it. The page's address, the photo upload and
// the signed-in dealer (with a place, salespeople and flags) all point at the test server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/publishing/TQSalesCarInfoSubmitController.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/TQSalesCarJSModel.h"
#include "app/web/KZJBWebViewKind.h"
#include "app/web/TQWebView.h"
#include "platform/base/value.h"
#include "platform/device/image_loading.h"
#include "platform/net/reachability.h"
#include "platform/ui/button.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace publishingtest {

// Long enough for a web process to start on a busy machine.
inline constexpr double kPageWait = 30;
inline constexpr const char* kPagePath = "/car/salecar.html";
inline constexpr const char* kUploadPath = "/wdx/v1/uploadimage.ashx";
inline constexpr const char* kDealerKey = "UK-salecar";

// A page that keeps what the form sends in `window.record`, answers back with `window.back`
// (left unanswered while it is undefined) and calls native methods through `call`.
inline constexpr const char* kRecordingPage = R"HTML(<html><body><script>
window.record = [];
window.back = [];
function call(name, args) { KZJavascriptBridge.invoke(name, args); }
function ask(name, into) { KZJavascriptBridge.invoke(name, null, function (v) { window[into] = v; }); }
function onBridgeReady() {
  KZJavascriptBridge.bindMethod('widgetCallback', function (args) { record.push(args); });
  KZJavascriptBridge.bindMethod('saleCarInfoCallback', function (args, callback) {
    record.push({back: args});
    if (window.back !== undefined) callback(window.back);
  });
  window.ready = true;
}
</script>recording</body></html>)HTML";

inline std::string sandboxPage() {
  std::ifstream file(std::filesystem::path(QV_SOURCE_DIR) / "resources/sandbox/pages/salecar.html");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::shared_ptr<SalesPersonModel> salesperson(long long id, const char* name,
                                                     const char* phone) {
  auto person = std::make_shared<SalesPersonModel>();
  person->salesid = id;
  person->salesname = name;
  person->salesphone = phone;
  return person;
}

class SaleCarPageTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "web tests need a display: run under xvfb-run";
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    KZJBResetWebViewKind();
    APIServers::reset();
    APIServers::setAddress(APIServers::kMobilePages, server.baseUrl());
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    device::installImageDecoder();
    auto user = std::make_shared<UserInfoModel>();
    user->userid = 1001;
    user->userkey = kDealerKey;
    user->type = 1;
    user->pid = "440000";
    user->cid = "440100";
    user->isfreetrial = 10;
    user->kindid = 3;
    user->salespersonlist = {salesperson(3, "王强", "13800000003"),
                             salesperson(4, "李娜", "13800000004")};
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    servePage(sandboxPage());
    phone.emplace();
  }
  void TearDown() override {
    form.reset();
    phone.reset();
    KZJBResetWebViewKind();
    APIServers::reset();
    NetTest::TearDown();
  }

  void servePage(const std::string& html) {
    server.on("GET", kPagePath, qvtest::Reply::text(html, "text/html; charset=utf-8"));
  }
  // A new car as the photo step hands it over: a name, photos, and a place elsewhere.
  static std::shared_ptr<TQCarInfoEditModel> newCar() {
    auto car = TQCarInfoEditModel::create();
    car->brandname = "大众";
    car->seriesname = "朗逸";
    car->productname = "2015款 1.6L 自动舒适版";
    car->imgurls = "http://img.example/1.jpg";
    car->provinceid = 110000;
    car->cityid = 110100;
    return car;
  }
  // Opens the form from the right over the phone's stack.
  std::shared_ptr<TQSalesCarInfoSubmitController> openForm(std::shared_ptr<TQCarInfoEditModel> car,
                                                           unsigned fromType = 1) {
    form = TQSalesCarInfoSubmitController::create(phone->bounds(), std::move(car), fromType);
    phone->open(form, 1, 0);
    return form;
  }
  std::string eval(const std::string& script) {
    return form->wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString(script);
  }
  base::Json evalJson(const std::string& script) {
    return base::parseJson(eval("JSON.stringify(" + script + ")")).value_or(base::Json());
  }
  bool waitForPage(const std::string& condition) {
    return qvtest::runUntil([&] { return eval("!!(" + condition + ")") == "true"; }, kPageWait);
  }
  bool waitForStep(const std::string& title) {
    return qvtest::runUntil(
        [&] {
          return !form->inputView()->isHidden() && form->jsModel() &&
                 form->jsModel()->title == title;
        },
        kPageWait);
  }
  // The recording page, ready.
  void openRecordingPage(std::shared_ptr<TQCarInfoEditModel> car, unsigned fromType = 1) {
    servePage(kRecordingPage);
    openForm(std::move(car), fromType);
    ASSERT_TRUE(waitForPage("window.ready"));
  }
  // A step the page shows, and the editor showing it.
  void showStep(const base::Json& step) {
    eval("call('showWidget', " + step.dump() + ")");
    ASSERT_TRUE(waitForStep(base::stringValue(base::member(step, "title"))));
    form->inputView()->layoutIfNeeded();
  }
  // Taps the editor's next button and waits for what the page received.
  base::Json tapNext() {
    const size_t before = evalJson("record").size();
    phone->driver().tap(phone->driver().findOne<ui::Button>("下一项"));
    EXPECT_TRUE(waitForPage("record.length > " + std::to_string(before)));
    return evalJson("record[record.length - 1]");
  }

  qvtest::TestServer server;
  std::optional<PublishingPhone> phone;
  std::shared_ptr<TQSalesCarInfoSubmitController> form;
};

}  // namespace publishingtest
