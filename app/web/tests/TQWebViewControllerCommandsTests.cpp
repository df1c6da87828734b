// The page's native commands against real pages of the loopback server: what each answers, what a
// malformed argument gets, and that a page from outside the platform's sites gets nothing that
// identifies the user nor sends signed requests through the application.

#include <gtest/gtest.h>

#include "app/core/network/APIHelper.h"
#include "app/core/network/WebDomains.h"
#include "app/core/session/UserInfoModel.h"
#include "app/web/WebPageSlots.h"
#include "app/web/tests/WebScreenSupport.h"
#include "platform/device/services.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/net/connection.h"
#include "platform/ui/alert_view.h"
#include "platform/web/network_proxy.h"
#include "tests/support/net/host_forwarder.h"

namespace {

constexpr const char* kPlatformHost = "m.quorvane.test";
constexpr const char* kOutsideHost = "outside.test";

// Records every reply and every page method native code calls in `window.record`; `call` invokes
// a native command with a callback, `fence` one whose reply shows that everything before it has
// been handled.
constexpr const char* kCommandPage = R"HTML(<html><head><title>commands</title></head><body><script>
window.record = [];
function call(name, args) {
  KZJavascriptBridge.invoke(name, args, function (reply) { record.push({name: name, reply: reply}); });
}
function fence() { call('GET_NATIVE_BIND_METHOD_NAMES'); }
function onBridgeReady() {
  ['httpRequestCallback', 'dialogResult'].forEach(function (method) {
    KZJavascriptBridge.bindMethod(method, function (args) { record.push({name: method, args: args}); });
  });
}
</script>commands</body></html>)HTML";

class CommandsTest : public webtest::WebScreenTest {
 protected:
  void SetUp() override {
    WebScreenTest::SetUp();
    forwarder.mapHost(kPlatformHost, "127.0.0.1");
    forwarder.mapHost(kOutsideHost, "127.0.0.1");
    web::setNetworkProxy(forwarder.proxyUrl());
    net::Connection::mapHost(kPlatformHost, "127.0.0.1");
    net::Connection::mapHost(kOutsideHost, "127.0.0.1");
    WebDomains::setListingSite("quorvane.test");
    WebDomains::setParentGroupSite("quorvane-group.test");
    servePage("/commands.html", kCommandPage);
    server.on("GET", "/api/cars",
              qvtest::Reply::json(R"({"returncode":0,"message":"ok","result":{"n":1}})"));
    server.on("GET", "/api/broken", qvtest::Reply::text("not json"));
    WebPageSlots::openShareView() = [this](const base::Json& data) {
      harness.log().add("share", "open " + data["default"]["title"].get<std::string>());
      return std::shared_ptr<base::Object>();
    };
    page = openPage();
  }
  void TearDown() override {
    web::setNetworkProxy({});
    WebDomains::reset();
    WebScreenTest::TearDown();
  }

  void load(const char* host) {
    page->loadWebPage(server.urlWithHost(host, "/commands.html"));
    ASSERT_TRUE(waitForFinishes(++loads));
    ASSERT_TRUE(qvtest::runUntil([&] { return evaluate("typeof KZJavascriptBridge") == "object"; },
                                 webtest::kPageTimeout));
    evaluate("record = []");
  }
  std::string evaluate(const std::string& script) {
    return page->wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString(script);
  }
  base::Json record() { return base::Json::parse(evaluate("JSON.stringify(record)")); }
  // Runs `script` in the page, then a fence, and answers what was recorded before the fence's
  // reply (a request's answer may come in after it).
  base::Json run(const std::string& script) {
    evaluate("record = []; " + script + "; fence()");
    const auto fenceAt = [](const base::Json& entries) {
      return std::find_if(entries.begin(), entries.end(), [](const base::Json& entry) {
        return entry["name"] == "GET_NATIVE_BIND_METHOD_NAMES";
      });
    };
    base::Json entries;
    EXPECT_TRUE(qvtest::runUntil(
        [&] {
          entries = record();
          return fenceAt(entries) != entries.end();
        },
        webtest::kPageTimeout))
        << script;
    base::Json before = base::Json::array();
    for (auto entry = entries.begin(); entry != fenceAt(entries); ++entry) before.push_back(*entry);
    return before;
  }
  // Waits for the page method `name` to be called and answers its argument.
  base::Json waitForPageCall(const std::string& name) {
    base::Json found;
    EXPECT_TRUE(qvtest::runUntil(
        [&] {
          for (const auto& entry : record()) {
            if (entry["name"] == name) found = entry["args"];
          }
          return !found.is_null();
        },
        webtest::kPageTimeout))
        << name;
    return found;
  }
  // Taps the button titled `title` of the alert in front.
  static bool tapAlertButton(const std::string& title) {
    qvtest::ViewDriver everyWindow;
    everyWindow.wait(ui::AlertView::kFadeDuration);
    return everyWindow.tap(everyWindow.findByText(title));
  }
  static std::string call(const std::string& name, const std::string& args) {
    return "call('" + name + "', " + args + ")";
  }

  qvtest::HostForwarder forwarder;
  std::shared_ptr<TQWebViewController> page;
  int loads = 0;
};

TEST_F(CommandsTest, AnswersOfTheCommandsOnAPlatformPage) {
  load(kPlatformHost);
  const std::string udidPattern = "udid";
  struct Case {
    std::string script;
    std::function<void(const base::Json& replies)> check;
  };
  const Case cases[] = {
      {call("getParamsInfo", "{carid: '9'}"),
       [](const base::Json& replies) {
         ASSERT_EQ(replies.size(), 1u);
         base::Json expected{{"carid", "9"}};
         expected["_sign"] = APIHelper::getDetailSign(expected);
         EXPECT_EQ(replies[0]["reply"], expected);
       }},
      {call("getParamsInfo", "{carid: '9', udid: 'page'}"),
       [](const base::Json& replies) {
         ASSERT_EQ(replies.size(), 1u);
         auto reply = replies[0]["reply"];
         EXPECT_NE(reply["udid"], "page");
         EXPECT_FALSE(reply["udid"].get<std::string>().empty());
         auto sign = reply["_sign"];
         reply.erase("_sign");
         EXPECT_EQ(sign, APIHelper::getDetailSign(reply));
       }},
      // Malformed arguments get nothing at all.
      {call("getParamsInfo", "{}") + ";" + call("getParamsInfo", "'text'") + ";" +
           call("getParamsInfo", "[1]") + ";" + call("httpRequest", "'x'") + ";" +
           call("showDialog", "{}"),
       [](const base::Json& replies) { EXPECT_TRUE(replies.empty()) << replies.dump(); }},
      {call("invokePublicParam", "null"),
       [](const base::Json& replies) {
         ASSERT_EQ(replies.size(), 1u);
         auto reply = replies[0]["reply"];
         EXPECT_FALSE(reply.contains("userkey"));
         EXPECT_EQ(reply["deviceid"], 0);
         EXPECT_EQ(reply["networkid"], "Wifi");
         EXPECT_TRUE(reply["udid"].is_string());
       }},
      {call("dealerInfo", "null"),
       [](const base::Json& replies) {
         ASSERT_EQ(replies.size(), 1u);
         EXPECT_EQ(replies[0]["reply"], (base::Json{{"responsibleperson", base::Json::object()}}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    c.check(run(c.script));
  }

  // Signed in: the user's key and the dealer's responsible person.
  auto user = std::make_shared<UserInfoModel>();
  user->mapJson(
      {{"userid", 7}, {"userkey", "UK-7"}, {"responsibleperson", {{"mobile", "13900000000"}}}});
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  auto replies = run(call("invokePublicParam", "null") + ";" + call("dealerInfo", "null"));
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0]["reply"]["userkey"], "UK-7");
  EXPECT_EQ(replies[1]["reply"], (base::Json{{"responsibleperson", {{"mobile", "13900000000"}}}}));
}

TEST_F(CommandsTest, HttpRequestSignsSendsAndCallsThePageBack) {
  load(kPlatformHost);
  const std::string api = server.urlWithHost(kPlatformHost, "/api/cars");
  run(call("httpRequest",
           "{url: '" + api + "', method: 'post', params: {carid: '9'}, callback: 'onCars'}"));
  auto answer = waitForPageCall("httpRequestCallback");
  EXPECT_EQ(
      answer,
      (base::Json{
          {"returncode", 0}, {"message", "ok"}, {"result", {{"n", 1}}}, {"callback", "onCars"}}));
  auto sent = server.requestsFor("/api/cars");
  ASSERT_EQ(sent.size(), 1u);
  // "post" in lower case is a GET; the parameters travel signed with the common ones.
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].queryValue("carid"), "9");
  EXPECT_TRUE(sent[0].queryValue("_sign").has_value());
  EXPECT_TRUE(sent[0].queryValue("_appid").has_value());

  // An unreadable answer, without a callback name: exactly the three failure entries.
  evaluate("record = []");
  run(call("httpRequest", "{url: '" + server.urlWithHost(kPlatformHost, "/api/broken") + "'}"));
  EXPECT_EQ(waitForPageCall("httpRequestCallback"),
            (base::Json{{"returncode", -1}, {"message", "加载失败"}, {"result", ""}}));
}

TEST_F(CommandsTest, SharingShowsTheButtonOnlyForCompleteDataAndOpensThePanel) {
  load(kPlatformHost);
  const std::string complete =
      "{default: {title: '好车', content: '低价', imageurl: 'http://i/1.jpg', url: 'http://s/1'}";
  auto shareButton = [&] {
    return page->tbTop()->btnRight()->viewWithTag(TQWebViewController::kTagShare);
  };

  // No share data yet: the panel does not open.
  takeLog();
  run(call("showShareView", "{any: 1}"));
  EXPECT_TRUE(harness.log().lines().empty());
  // Incomplete data changes nothing.
  run(call("sharePage", "{default: {title: '好车'}, showsharebutton: 1}"));
  EXPECT_EQ(shareButton(), nullptr);
  EXPECT_FALSE(page->dicShare());
  takeLog();

  run(call("sharePage", complete + ", showsharebutton: 1}"));
  ASSERT_NE(shareButton(), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(shareButton())->currentTitle(), "分享");
  takeLog();
  ASSERT_TRUE(harness.driver().tap(shareButton()));
  EXPECT_EQ(takeLog(), (qvtest::EventLog::Lines{"share: open 好车"}));
  run(call("showShareView", "{any: 1}"));
  EXPECT_EQ(takeLog(), (qvtest::EventLog::Lines{"share: open 好车"}));

  // Without "showsharebutton" 1 the button stays, showing nothing.
  run(call("sharePage", complete + "}"));
  ASSERT_NE(shareButton(), nullptr);
  EXPECT_TRUE(shareButton()->subviews().empty());
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(shareButton())->currentTitle(), std::nullopt);

  // Share data stays across loads of addresses and goes with a page of HTML text.
  page->loadWebPage(server.urlWithHost(kPlatformHost, "/commands.html"));
  EXPECT_TRUE(page->dicShare());
  page->loadHTMLString("<p>text</p>", server.urlWithHost(kPlatformHost, "/"));
  EXPECT_FALSE(page->dicShare());
}

TEST_F(CommandsTest, ADialogAnswersWithTheTappedButtonAndASecondWaits) {
  load(kPlatformHost);
  run(call("showDialog",
           "{title: '提示', message: '确定?', cancel: '取消', action: ['好', '再看看']}"));
  run(call("showDialog", "{title: '第二个', cancel: '否'}"));
  auto shown = ui::AlertView::shownAlerts();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_TRUE(tapAlertButton("再看看"));
  EXPECT_EQ(waitForPageCall("dialogResult"), 1);

  evaluate("record = []");
  qvtest::advance(ui::AlertView::kFadeDuration);
  run(call("showDialog", "{title: '提示', cancel: '取消', action: ['好']}"));
  ASSERT_TRUE(tapAlertButton("取消"));
  EXPECT_EQ(waitForPageCall("dialogResult"), -1);
  qvtest::advance(ui::AlertView::kFadeDuration);
}

TEST_F(CommandsTest, StatisticsGoOutUnderTheScreensName) {
  load(kPlatformHost);
  auto analytics =
      std::dynamic_pointer_cast<device::AnalyticsStandIn>(device::Services::analytics());
  ASSERT_TRUE(analytics);
  analytics->clear();
  run(call("statisticsEvent", "{anstat: {id: 'page_share', params: {from: 'detail'}}}"));
  auto events = analytics->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, "page_share");
  EXPECT_EQ(events[0].attributes, (base::Json{{"from", "detail"}}));
}

TEST_F(CommandsTest, AnOutsidePageGetsNothingThatIdentifiesTheUserNorSignedRequests) {
  auto user = std::make_shared<UserInfoModel>();
  user->mapJson(
      {{"userid", 7}, {"userkey", "UK-7"}, {"responsibleperson", {{"mobile", "13900000000"}}}});
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  const std::string api = server.urlWithHost(kPlatformHost, "/api/cars");
  const std::string outsideApi = server.urlWithHost(kOutsideHost, "/api/cars");
  const std::string sensitive =
      call("getParamsInfo", "{carid: '9'}") + ";" + call("invokePublicParam", "null") + ";" +
      call("dealerInfo", "null") + ";" + call("httpRequest", "{url: '" + api + "', callback: 'x'}");

  // The same screen, first on a platform page (the isFromApp cookie goes along), then outside.
  load(kPlatformHost);
  EXPECT_EQ(server.requestsFor("/commands.html").back().header("Cookie").find("isFromApp=1"), 0u);
  EXPECT_EQ(run(call("dealerInfo", "null")).size(), 1u);
  // A platform page may not have the application sign a request for an outside host either.
  run(call("httpRequest", "{url: '" + outsideApi + "', callback: 'x'}"));

  load(kOutsideHost);
  EXPECT_FALSE(server.requestsFor("/commands.html").back().hasHeader("Cookie"));
  EXPECT_TRUE(run(sensitive).empty());
  // The other commands still work for every page.
  run(call("showDialog", "{title: '外站', cancel: '取消'}"));
  EXPECT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  ASSERT_TRUE(tapAlertButton("取消"));
  EXPECT_EQ(waitForPageCall("dialogResult"), -1);
  qvtest::advance(ui::AlertView::kFadeDuration);
  EXPECT_TRUE(server.requestsFor("/api/cars").empty());
}

}  // namespace
