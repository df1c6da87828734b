// The sync run against fake outside sites on the loopback server: rows, the wire of the two
// server requests, budgets, each site's steps, code screens and closing.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <sstream>

#include "app/core/util/Base64.h"
#include "app/distribution/TQSyncModel.h"
#include "app/distribution/TQSyncVerCodeController.h"
#include "app/distribution/TQSyncVerCodeView.h"
#include "platform/ui/activity_indicator_view.h"
#include "app/distribution/TQSyncViewController.h"
#include "app/distribution/tests/SyncDriverTest.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"

namespace synctest {
namespace {

using Names = std::vector<std::string>;

// Adds the readings these cases share to the base fixture: the rows as plain text, the code screen
// on top, and a Cookie header brought into an order that can be compared.
class TQSyncViewControllerTest : public SyncDriverTest {
 protected:
  // Joins title and status as "title status", so one comparison with a list of names checks the
  // number, order and state of the rows together.
  std::vector<std::string> statuses(TQSyncViewController& driver) {
    std::vector<std::string> shown;
    for (const auto& row : driver.arrListView())
      shown.push_back(row->mSync()->title + " " + row->mSync()->statusDesc);
    return shown;
  }
  // The cast gives null while another kind of view is on top, so the call works both as a wait
  // condition and as a lookup. It needs at least one open view.
  std::shared_ptr<TQSyncVerCodeController> codeScreen() {
    return std::dynamic_pointer_cast<TQSyncVerCodeController>(navigator->vMain()->subviews().back());
  }
  // The site must have a row. Settling after the tap lets its consequences show before the caller
  // looks.
  void tapRetry(TQSyncViewController& sync, int webId) {
    driver().tap(sync.rowOfSite(webId)->btnRetry());
    settle();
  }
  // The names and values a request carried, each once: the shared store adds again what a step
  // names for the request's own address.
  std::string cookies(const qvtest::ReceivedRequest& request) {
    // The set also sorts, so "s6=in; cc=1; cc=1" always comes out as "cc=1 s6=in", whatever order
    // the header had.
    std::set<std::string> each;
    std::stringstream header(request.header("Cookie"));
    // Pieces after the first start with a space. Unless it is cut off, " cc=1" and "cc=1" would
    // count as two entries.
    for (std::string cookie; std::getline(header, cookie, ';');)
      each.insert(cookie.substr(cookie.find_first_not_of(' ')));
    std::string joined;
    for (const auto& cookie : each) joined += (joined.empty() ? "" : " ") + cookie;
    return joined;
  }
};

TEST_F(TQSyncViewControllerTest, RowsFollowTheAccountsAndTheSiteTable) {
  // The Marlento row stands first even with no site chosen. Site 6 gets no row when the flag is
  // false, so its case expects the same single row as the empty one.
  struct Case {
    std::vector<int> sites;
    bool taoche;
    Names rows;
  };
  const Case cases[] = {
      {{}, true, {"Marlento 等待审核"}},
      {{2, 4}, true, {"Marlento 等待审核", "百姓网 发送失败", "华夏二手车 发送失败"}},
      {{6}, false, {"Marlento 等待审核"}},
  };
  for (const Case& c : cases) {
    auto sync = open(c.sites, c.taoche);
    EXPECT_EQ(statuses(*sync), c.rows);
    // The requests are counted after the rows have settled, so one sent during the run would still
    // be noticed.
    ASSERT_TRUE(settleRows(*sync));
    EXPECT_EQ(server.requestCount(), 0u) << "no site here is ever requested";
    for (const auto& row : sync->arrListView()) {
      // The tag is built from the site's id, not its position: sites 2 and 4 give the base plus 2
      // and plus 4.
      EXPECT_EQ(row->tag(), TQSyncViewController::kRowTagBase + row->mSync()->webId);
      if (row->mSync()->webId == 2) {
        EXPECT_EQ(row->labFail()->text(), TQSyncViewController::kMaintenanceReason);
        EXPECT_EQ(row->labFail()->frame().minX(), 15);
        // The reason starts 46 points down and leaves 15 points free on both sides, so a row 375
        // wide gives it 345.
        EXPECT_EQ(row->labFail()->frame().minY(), 9 + 27 + 10);
        EXPECT_EQ(row->labFail()->frame().width(), row->frame().width() - 30);
        // A failed row does not offer a retry merely because it failed: here the reason shows and
        // the button stays hidden.
        EXPECT_TRUE(row->btnRetry()->isHidden());
      }
    }
    const auto& last = sync->arrListView().back();
    // The content ends 10 points below the last row, so its height has to follow the number of
    // rows in each case.
    EXPECT_EQ(sync->mainScrollView()->contentSize().height, last->frame().maxY() + 10);
    closeAndCheckFreed(std::move(sync));
  }
}

TEST_F(TQSyncViewControllerTest, EverySiteIsPostedAndReportedOnItsOwnChain) {
  auto sync = open({1, 3, 5, 6, 7});
  ASSERT_TRUE(settleRows(*sync));
  EXPECT_EQ(statuses(*sync), (Names{"Marlento 等待审核", "58同城 发送成功", "赶集好车 发送成功",
                                    "淘车网 发送成功", "51汽车 发送成功", "搜狐二手车 发送成功"}));
  const auto recipe = server.requestsFor(kRecipePath).front();
  // The signature and the keys are checked for presence, while the two ids below are compared by
  // value.
  for (const char* key : {"websites", "dealerid", "infoid", "_sign", "userkey"})
    EXPECT_TRUE(recipe.queryValue(key)) << key;
  EXPECT_EQ(recipe.queryValue("dealerid"), "88");
  EXPECT_EQ(recipe.queryValue("infoid"), "3100999");

  // Site 7's report names the address after the redirect and the raw bytes of its reply.
  const auto reports = server.requestsFor(kReportPath);
  // The report is looked up by its site id, so the check does not depend on the order in which the
  // sites finish.
  auto site7 = std::find_if(reports.begin(), reports.end(),
                            [](auto& r) { return r.formValue("websiteid") == "7"; });
  ASSERT_NE(site7, reports.end());
  EXPECT_EQ(site7->formValue("resurl"), url("passport.site7.localhost", "/s7/done"));
  EXPECT_EQ(site7->formValue("syncType"), "1");
  EXPECT_EQ(site7->formValue("dealerid"), "88");
  // The last two bytes are not valid UTF-8. Passing the reply through a text conversion would
  // change them and with them the Base64 text.
  EXPECT_EQ(site7->formValue("responsebase64string"), Base64::encode("s7 posted \xb6\xfe"));
  // Flattening an event to its id and JSON lets one string comparison cover all its attributes,
  // including their order.
  std::vector<std::string> done;
  for (const auto& event : device::StandIns::analytics().events())
    done.push_back(event.id + " " + base::dumpJson(event.attributes));
  // Five sites give five events; the Marlento row adds none.
  EXPECT_EQ(done.size(), 5u);
  EXPECT_NE(std::find(done.begin(), done.end(),
                      R"(addCarDoneSync {"cate":"经销商","shop":"粤A车行","name":"粤A车行","province":"广东","city":"广州","target":"58同城"})"),
            done.end());
  closeAndCheckFreed(std::move(sync));
}

TEST_F(TQSyncViewControllerTest, FourBadRecipeRepliesFailTheRow) {
  server.on("GET", kRecipePath, qvtest::Reply::json(R"({"returncode":1,"message":"忙"})"));
  auto sync = open({3});
  ASSERT_TRUE(settleRows(*sync));
  // The fourth bad reply ends the asking, so a server that keeps refusing cannot hold the row in
  // sending.
  EXPECT_EQ(server.requestsFor(kRecipePath).size(), 4u);
  EXPECT_EQ(model(*sync, 3)->status, TQSyncStatusFailed);
  // The reply's own message "忙" is not taken over as the row's reason.
  EXPECT_EQ(model(*sync, 3)->failReason, std::nullopt);

  // A recipe the transport cannot fetch fails the row too, instead of leaving it sending.
  server.on("GET", kRecipePath, qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer});
  auto other = open({5});
  ASSERT_TRUE(settleRows(*other));
  EXPECT_EQ(model(*other, 5)->status, TQSyncStatusFailed);
  closeAndCheckFreed(std::move(other));
  closeAndCheckFreed(std::move(sync));
}

TEST_F(TQSyncViewControllerTest, BudgetsBoundEveryRetry) {
  // Three rejecting reports: three posts, the last tip shown.
  auto reports = std::make_shared<std::atomic<int>>(0);
  // The outer returncode 0 accepts the request while the inner StatusCode 0 rejects the post. The
  // tip carries a running number so the test can tell which reply was shown. The counter is shared
  // by copies of the handler and atomic, so it holds whichever thread answers.
  server.on("POST", kReportPath, [reports](const qvtest::ReceivedRequest&) {
    return qvtest::Reply::json(base::dumpJson(
        {{"returncode", 0},
         {"result", "\"StatusCode\":0,\"tip\":\"第" + std::to_string(++*reports) + "次被拒\""}}));
  });
  // A token page that never holds the token: the logins stop too.
  server.on("GET", "/uimobileregscript", qvtest::Reply::text("<html></html>"));
  auto sync = open({3, 7});
  ASSERT_TRUE(settleRows(*sync));
  EXPECT_EQ(requestsOf("/s3/post").size(), 3u);
  // The number 3 in the tip proves that the last reply's text replaced the two before it.
  EXPECT_EQ(model(*sync, 3)->failReason, "第3次被拒");
  // Without the token the chain never reaches its post. The logins are held to an upper limit
  // rather than an exact number.
  EXPECT_EQ(requestsOf("/s7/post").size(), 0u);
  EXPECT_LE(requestsOf("/s7/login").size(), 4u);
  EXPECT_EQ(model(*sync, 7)->status, TQSyncStatusFailed);
  closeAndCheckFreed(std::move(sync));
}

TEST_F(TQSyncViewControllerTest, TaoCheStepsCarryTheCookiesOfTheAddressBefore) {
  auto sync = open({6}, true, "AB12");
  ASSERT_TRUE(settleRows(*sync));
  EXPECT_EQ(model(*sync, 6)->status, TQSyncStatusDone);
  const auto login = requestsOf("/s6/login").at(0);
  // The new code takes the place of the old value between u and Pwd; the rest of the query keeps
  // its order.
  EXPECT_EQ(login.query, "u=d&CheckCode=AB12&Pwd=pw");
  EXPECT_EQ(cookies(login), "cc=1");
  // The home page gets the cookie from before the login together with the one the login added.
  EXPECT_EQ(cookies(requestsOf("/s6/home").at(0)), "cc=1 s6=in");
  const auto oslogin = requestsOf("/s6/oslogin").at(0);
  for (const char* field : {"AppKey", "AppValue", "OP_UserID", "Check_Code", "ClientIP", "ClientTime"})
    EXPECT_TRUE(oslogin.formValue(field)) << field;
  EXPECT_NE(oslogin.formValue("radomCode"), "R");
  // From here each step is expected to carry the cookie of the step before it: os=1 goes to the
  // link men, lm=1 to the sell page and sc=1 to the type configuration.
  EXPECT_EQ(cookies(requestsOf("/DealerLinkMan/GetDealerLinkMans").at(0)), "os=1");
  EXPECT_EQ(cookies(requestsOf("/CarSourceManage/SellCar").at(0)), "lm=1");
  const auto config = requestsOf("/SellCar/GetCarTypeConfig").at(0);
  EXPECT_EQ(config.queryValue("carid"), "9001");
  // The value of r is left open; its presence is enough.
  EXPECT_TRUE(config.queryValue("r"));
  const auto post = requestsOf("/s6/post").at(0);
  // Both lm and dl carry 502, the same id the controller reports as numSalerID after the run.
  EXPECT_EQ(post.body, "cfg=10&tk=PT6&lm=502&dl=502");
  // The post goes back to os=1 instead of carrying the sc=1 that the configuration request had.
  EXPECT_EQ(cookies(post), "os=1");
  EXPECT_EQ(cookies(config), "sc=1");
  EXPECT_EQ(sync->numSalerID(), 502);
  closeAndCheckFreed(std::move(sync));
}

TEST_F(TQSyncViewControllerTest, ALoginWithoutAnOldCheckCodeAppendsOneWithoutTheCodePagesCookies) {
  for (const char* address : {"/s6/login?u=d&CheckCode=OLD&Pwd=pw", "/s6/login?u=d&Pwd=pw"}) {
    // The login is read at index 0, so without clearing, the second pass would check the first
    // pass's request.
    server.clearRequests();
    // Starting from a fresh recipe keeps the two passes alike except for the login address.
    recipes["6"] = recipe(6);
    recipes["6"]["LoginUrl"] = url("login.site6.localhost", address);
    auto sync = open({6}, true, "C9");
    ASSERT_TRUE(settleRows(*sync));
    const auto login = requestsOf("/s6/login").at(0);
    const bool replaced = std::string(address).find("OLD") != std::string::npos;
    // With an old code, OLD becomes C9 in place. Without one, "&CheckCode=C9" goes to the end,
    // after Pwd.
    EXPECT_EQ(login.query, replaced ? "u=d&CheckCode=C9&Pwd=pw" : "u=d&Pwd=pw&CheckCode=C9");
    // Comparing the two booleans checks both directions: cc=1 must be there after a replacement
    // and absent after an appended code.
    EXPECT_EQ(cookies(login).find("cc=1") != std::string::npos, replaced) << cookies(login);
    closeAndCheckFreed(std::move(sync));
  }
}

TEST_F(TQSyncViewControllerTest, SiteOnesRetryPostsTheFirstSubId) {
  // StatusCode 3 makes the controller post again until the limit of three posts is reached.
  server.on("POST", kReportPath, qvtest::Reply::json(R"({"returncode":0,"result":"\"StatusCode\":3"})"));
  auto sync = open({1});
  ASSERT_TRUE(settleRows(*sync));
  const auto posts = requestsOf("/s1/post");
  ASSERT_EQ(posts.size(), 3u);
  // The three bodies must be identical: both places take SUB1 in the retries as in the first post.
  for (const auto& post : posts) {
    EXPECT_EQ(post.body, "a=1&sub=SUB1&b=SUB1");
    EXPECT_EQ(cookies(post), "s1=in");
  }
  EXPECT_EQ(cookies(requestsOf("/control/DealerPublishAd").at(0)), "s1=in");
  closeAndCheckFreed(std::move(sync));
}

TEST_F(TQSyncViewControllerTest, ATextCodeLeadsThroughTheCodeScreenToAPostWithTheCode) {
  answerReports(R"("StatusCode":2049058,"tip":"请输入手机验证码")");
  auto sync = open({7});
  ASSERT_TRUE(settleRows(*sync));
  auto site = model(*sync, 7);
  EXPECT_EQ(site->failReason, "请输入手机验证码");
  // One post is enough here because a repeat without the code could not succeed; compare the three
  // posts after an ordinary rejection.
  EXPECT_EQ(requestsOf("/s7/post").size(), 1u) << "no automatic post for a code";
  auto row = sync->rowOfSite(7);
  EXPECT_FALSE(row->btnRetry()->isHidden());
  EXPECT_FALSE(row->vLine()->isHidden()) << "the last row shows its separator above the button";
  const auto first = requestsOf("/s7/post").at(0);
  EXPECT_EQ(first.header("Referer"), url("passport.site7.localhost", "/s7/post"));
  // The recipe writes the code's place in two ways, {yzm} and the escaped %7byzm%7d. Both go out
  // unfilled while no code is known.
  EXPECT_EQ(first.body, "token=T58&phone_yzm={yzm}&captcha_input=%7byzm%7d&captcha_type={type}");

  server.on("GET", "/s7/smskey", qvtest::Reply::json(R"({"data":{"msg_encryptedKey":"EK"}})"));
  // The gate holds the reply back so the waiting message can be seen. The reply carries the
  // phone's last digits in its text and the code's type in the JSON in parentheses, and both are
  // used later.
  server.on("GET", "/s7/smssend",
            qvtest::Reply{.body = "已经向您尾号5678的手机发送({\"data\":{\"type\":\"sms\"}})",
                          .gate = "sms"});
  tapRetry(*sync, 7);
  EXPECT_EQ(ui::ProgressHUD::status(), "正在获取验证码...");
  server.openGate("sms");
  // The screen opens only after the reply has come in, so the test waits for it instead of looking
  // once.
  ASSERT_TRUE(qvtest::runUntil([&] { return codeScreen() != nullptr; }));
  settle();
  // EK comes from the reply to the key request, which shows that the two requests run one after
  // the other.
  EXPECT_EQ(requestsOf("/s7/smssend").at(0).queryValue("key"), "EK");
  auto screen = codeScreen();
  EXPECT_EQ(screen->vSyncCode()->style(), TQSyncVerCodeView::kTextMessageCode);
  EXPECT_EQ(screen->labPhoneDesc()->text(), "已向您138****5678的手机号发送了验证码");

  driver().tap(driver().findOne<ui::Button>("再次发布"));
  EXPECT_EQ(ui::ProgressHUD::status(), "请输入验证码");
  EXPECT_EQ(codeScreen(), screen) << "an empty code keeps the screen";
  // The message about the empty code is cleared first so that it does not remain over the
  // following steps.
  ui::ProgressHUD::dismiss();
  settle();
  // The report must accept before the second post goes out, or the site would ask for a code
  // again.
  answerReports(R"("StatusCode":1)");
  // Holding the login keeps the run in its sending state long enough to read it.
  server.on("GET", "/s7/login", qvtest::Reply{.body = "ok", .gate = "login"});
  driver().tap(screen->vSyncCode()->tfInputCode());
  driver().typeText("6543");
  driver().tap(driver().findOne<ui::Button>("再次发布"));
  EXPECT_EQ(site->status, TQSyncStatusSending);
  // The count already stands at 3 while the login is still held.
  EXPECT_EQ(site->postPubInfoCount, 3);
  server.openGate("login");
  ASSERT_TRUE(settleRows(*sync));
  EXPECT_EQ(site->status, TQSyncStatusDone);
  // 6543 fills both spellings of the code's place, and sms is the type named in the reply to the
  // send request.
  EXPECT_EQ(requestsOf("/s7/post").back().body,
            "token=T58&phone_yzm=6543&captcha_input=6543&captcha_type=sms");
  // The stored post data keeps its placeholders, so the code is filled into a copy and another
  // code could be used later.
  EXPECT_EQ(base::stringValue(site->dicPostData["PostCarData"]),
            "token=T58&phone_yzm={yzm}&captcha_input=%7byzm%7d&captcha_type={type}");
  closeAndCheckFreed(std::move(screen));
  closeAndCheckFreed(std::move(sync));
}

TEST_F(TQSyncViewControllerTest, APictureCodeWithoutAReasonStillOffersTheRetry) {
  // The code status comes without a tip, so the retry button has to depend on the status and not
  // on a reason text.
  answerReports(R"("StatusCode":2049057)");
  server.on("GET", "/s3/code.aspx", qvtest::Reply{.body = "no picture", .gate = "picture"});
  auto sync = open({3});
  ASSERT_TRUE(settleRows(*sync));
  auto row = sync->rowOfSite(3);
  EXPECT_FALSE(row->btnRetry()->isHidden());
  EXPECT_EQ(row->btnRetry()->frame().size, (ui::Size{71, 30}));
  tapRetry(*sync, 3);
  auto screen = codeScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->vSyncCode()->style(), TQSyncVerCodeView::kPictureCode);
  EXPECT_EQ(screen->labPhoneDesc(), nullptr);
  EXPECT_FALSE(screen->vSyncCode()->btnChange()->isEnabled()) << "while the picture loads";
  // The request must have arrived before its query is read, as at(0) fails on an empty list.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("picture") == 1; }));
  EXPECT_EQ(requestsOf("/s3/code.aspx").at(0).query, "t=r");
  server.openGate("picture");
  // The body is no image, so this also shows that a failed load gives the button back.
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->vSyncCode()->btnChange()->isEnabled(); }));
  driver().tap(driver().findOne<ui::Button>("返回"));
  settle();
  closeAndCheckFreed(std::move(screen));
  closeAndCheckFreed(std::move(sync));
}

TEST_F(TQSyncViewControllerTest, APictureAddressWithoutAQueryKeepsItsBracesAndLoadsAside) {
  // The wildcard answers whether the braces arrive or not, leaving the decision to the path check
  // at the end.
  server.on("GET", "/s3/img*", qvtest::Reply::bytes("not a picture", "image/png"));
  auto panel = TQSyncVerCodeView::create({0, 0, 375, 200}, TQSyncVerCodeView::kPictureCode);
  panel->reloadImageCodeWithURL(url("passport.site3.localhost", "/s3/img{r}.png"));
  EXPECT_TRUE(panel->vActive()->isAnimating()) << "the load has not ended on the caller's thread";
  EXPECT_FALSE(panel->btnChange()->isEnabled());
  // The end of the load shows on this thread, so the test keeps it running until the button comes
  // back.
  ASSERT_TRUE(qvtest::runUntil([&] { return panel->btnChange()->isEnabled(); }));
  EXPECT_FALSE(panel->vActive()->isAnimating());
  EXPECT_EQ(server.requests().back().path, "/s3/img{r}.png");
}

TEST_F(TQSyncViewControllerTest, ClosingWhileSendingAsksAndThenEndsEveryChain) {
  server.on("POST", "/s3/post", qvtest::Reply{.body = "s3 posted", .gate = "post"});
  auto sync = open({3});
  // Closing has to fall in the middle of sending, so the test waits until the post is held at the
  // server.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("post") == 1; }));
  driver().tap(driver().findOne<ui::Button>("关闭"));
  settle();
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(), TQSyncViewController::kCloseQuestion);
  driver().tap(driver().findOne<ui::Button>("取消"));
  settle();
  // Cancelling leaves the sync screen on top, and the next tap on close can ask again.
  EXPECT_EQ(navigator->vMain()->subviews().back(), sync);
  driver().tap(driver().findOne<ui::Button>("关闭"));
  settle();
  driver().tap(driver().findOne<ui::Button>("确定"));
  settle();
  EXPECT_NE(navigator->vMain()->subviews().back(), sync);
  // The held reply is let go only after closing, so it meets a chain that has already ended.
  server.openGate("post");
  settle();
  EXPECT_EQ(model(*sync, 3)->status, TQSyncStatusSending) << "a reply after closing changes nothing";
  // No report follows the late reply, so the chain stopped at the post.
  EXPECT_TRUE(server.requestsFor(kReportPath).empty());
  closeAndCheckFreed(std::move(sync));
}

TEST_F(TQSyncViewControllerTest, ClosingWhenSettledClosesAtOnceWithTheScreenBelow) {
  auto below = TQView::create(navigator->vMain()->bounds());
  navigator->openView(below, 1, 0);
  // Without sites there is nothing to send, so closing finds no running chain and asks no
  // question.
  auto sync = open({});
  sync->setPreView(below);
  driver().tap(driver().findOne<ui::Button>("关闭"));
  settle();
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  // A single view remains once the sync screen and the one set below it have both closed.
  EXPECT_EQ(navigator->vMain()->subviews().size(), 1u);
  closeAndCheckFreed(std::move(below));
  closeAndCheckFreed(std::move(sync));
}

}  // namespace
}  // namespace synctest
