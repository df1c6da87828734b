// The dealer's site accounts: the records and their texts, the account handler's requests, the
// publishing assistant's list and the binding screen, against the loopback server.

#include <gtest/gtest.h>

#include "app/core/tests/ShippedConfig.h"
#include "app/distribution/TQSaleCarAssistantViewController.h"
#include "app/distribution/TQThirdAccountBindingView.h"
#include "app/distribution/TQThirdAccountBindingViewController.h"
#include "app/distribution/TQThirdPlatformModel.h"
#include "app/distribution/tests/SiteAccountTest.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/clock.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"

namespace synctest {
namespace {

using Names = std::vector<std::string>;

// The lengths show the padding at work. "12345678" fills one 8-byte block, so a second block is
// added, and 16 bytes make 22 characters without "=". "密码1" is 7 bytes in UTF-8, fits one padded
// block, and 8 bytes make 11 characters. The "_" in the first result belongs to the URL-safe
// alphabet.
TEST(SiteAccountRecordTest, PasswordsGoOutAsUrlSafeTripleDesWithoutPadding) {
  struct Case {
    const char* password;
    const char* sent;
  };
  const Case cases[] = {{"12345678", "UM_TR9inEHgYblgiIwAgFA"}, {"密码1", "j6hVFQSkWdg"}};
  for (const auto& c : cases) EXPECT_EQ(account_handler::encryptedPassword(c.password), c.sent);
}

TEST(SiteAccountRecordTest, TheRowReadsTheAccountStateAndTheSiteIcon) {
  ShippedConfig config;
  struct Case {
    base::Json record;
    const char* state;
    std::optional<std::string> icon;
  };
  // A missing name counts the same as an empty one. Sites 2 and 4 read as under maintenance
  // whether or not they have a name, so that state wins over the account. An unknown or missing
  // site id only costs the row its icon; the name still decides the state.
  const Case cases[] = {
      {{{"carSiteId", 6}, {"name", ""}}, "未绑定", "sync_icon_taoche"},
      {{{"carSiteId", 7}}, "未绑定", "sync_icon_58"},
      {{{"carSiteId", 3}, {"name", "车行"}}, "已绑定", "sync_icon_ganji"},
      {{{"carSiteId", 2}, {"name", "车行"}}, "网站维护中", "sync_icon_baixing"},
      {{{"carSiteId", 4}}, "网站维护中", "sync_icon_huaxia"},
      {{{"carSiteId", 99}, {"name", "车行"}}, "已绑定", std::nullopt},
      {{{"name", "车行"}}, "已绑定", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record.dump());
    auto platform = std::make_shared<TQThirdPlatformModel>();
    // The record is mapped before the row receives it, because the row's text and icon are checked
    // straight after setMPlatform() with no further call.
    platform->mapJson(c.record);
    auto row = std::make_shared<TQSaleCarAssistantModel>();
    row->setMPlatform(platform);
    EXPECT_EQ(row->statediscribe, c.state);
    EXPECT_EQ(row->img, c.icon);
  }
}

TEST(SiteAccountRecordTest, TheLoginTemplateTakesTheValuesAndIsEscapedOnceAsAWhole) {
  struct Case {
    const char* loginTemplate;
    std::optional<std::string> code;
    const char* sent;
  };
  // Without a code, both "{2}" slots take the time, as the second case shows. With the code "K7",
  // only the first "{2}" takes it; the second is left over and its braces come out as %7B and %7D.
  // The space in "u v" becomes %20 in the same final escaping, not while the slots are filled.
  const Case cases[] = {
      {"https://p/l?username={0}&password={1}&checkCode={2}&t={3}", "K7",
       "https://p/l?username=u%20v&password=p&w=&checkCode=K7&t=1700000000"},
      {"https://p/l?username={0}&password={1}&checkCode={2}&t={2}", std::nullopt,
       "https://p/l?username=u%20v&password=p&w=&checkCode=1700000000&t=1700000000"},
      // With a code and no "{3}" no time goes in.
      {"https://p/l?checkCode={2}&t={2}", "K7", "https://p/l?checkCode=K7&t=%7B2%7D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loginTemplate);
    EXPECT_EQ(TQThirdPlatformLoginDetailModel::filledLoginUrl(c.loginTemplate, "u v", "p&w=",
                                                              c.code, 1'700'000'000),
              c.sent);
  }
  // A non-ASCII name is escaped byte by byte: "车" is three bytes in UTF-8 and gives %E8%BD%A6.
  // Values that have no slot in the template are simply not used.
  EXPECT_EQ(TQThirdPlatformLoginDetailModel::filledLoginUrl("h?username={0}", "车", "", {}, 1),
            "h?username=%E8%BD%A6");
}

TEST_F(SiteAccountTest, TheHandlerIsAskedWithSignedParametersInTheirOrder) {
  std::vector<std::shared_ptr<TQSaleCarAssistantModel>> rows;
  // The callback writes to a local by reference, so each request has to be answered before the
  // test ends; the waits below see to that.
  auto listed = [&](const auto&, const TQResponseModel& envelope, const auto&) {
    rows = TQSaleCarAssistantModel::platformsOf(envelope);
  };
  TQThirdPlatformListModel::getThirdPlatformListSuccess(listed, nullptr);
  ASSERT_TRUE(qvtest::runUntil([&] { return !rows.empty(); }));
  EXPECT_EQ(rows.size(), sites.size());
  // A result written as JSON text reads the same.
  answers["list"] = {{"returncode", 0}, {"result", base::dumpJson(sites)}};
  // Rows left from the first answer would end the next wait at once, before the second answer had
  // been read.
  rows.clear();
  TQThirdPlatformListModel::getThirdPlatformListSuccess(listed, nullptr);
  ASSERT_TRUE(qvtest::runUntil([&] { return !rows.empty(); }));
  ASSERT_EQ(rows.size(), sites.size());
  EXPECT_EQ(rows[1]->mPlatform->nameCn, "58同城");

  bool done = false;
  auto answered = [&](const auto&, const TQResponseModel&, const auto&) { done = true; };
  // Sends one request and waits for its answer before the next goes out. The flag is cleared
  // first, since the previous call left it true.
  auto run = [&](auto send) {
    done = false;
    send();
    EXPECT_TRUE(qvtest::runUntil([&] { return done; }));
  };
  run([&] { TQThirdPlatformLoginDetailModel::getLoginDetailWithSite(3, answered, nullptr); });
  run([&] {
    TQSaleCarAssistantModel::operateAccountWithActionType("binding", 7, "u", "12345678", answered,
                                                          nullptr);
  });
  run([&] {
    TQSaleCarAssistantModel::operateAccountWithActionType("del", 7, "u", "12345678", answered,
                                                          nullptr);
  });
  struct Case {
    const char* action;
    const char* queryStart;
  };
  // Each prefix fixes both the names and the order of the parameters. The spelling differs by
  // action: "dealerid" for list and info, "dealerId" for binding and del. The password handed to
  // "del" does not appear in its query.
  const Case cases[] = {
      {"list", "actionType=list&dealerid=88&"},
      {"info", "actionType=info&site=3&dealerid=88&"},
      {"binding",
       "actionType=binding&site=7&operType=3&userName=u&userPwd=UM_TR9inEHgYblgiIwAgFA&dealerId=88&"},
      {"del", "actionType=del&site=7&operType=3&userName=u&dealerId=88&"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    const auto sent = actions(c.action);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].method, "GET");
    // Only the start is compared, because the signed remainder follows it; the signature is
    // checked for being there, not for its value.
    EXPECT_TRUE(sent[0].query.starts_with(c.queryStart)) << sent[0].query;
    EXPECT_TRUE(sent[0].queryValue("_sign"));
    // The key is that of the user SyncDriverTest::SetUp() saved.
    EXPECT_EQ(sent[0].queryValue("userkey"), "UK-1");
  }
}

TEST_F(SiteAccountTest, TheAssistantListsTheSitesAndOpensBindingOnlyWhereItCan) {
  auto screen = openAssistant();
  const auto& list = screen->vAssistant();
  EXPECT_EQ(list->frame().minY(), TQSaleCarAssistantViewController::kListTop);
  ASSERT_EQ(list->vContent()->subviews().size(), sites.size());
  // Each row is 45 high with no gap, so the five scripted sites give 225, and row 3 starts at 135.
  EXPECT_EQ(list->vContent()->frame().height(), 45 * sites.size());
  struct Row {
    const char* state;
    ui::Color colour;
  };
  // One entry for each record of `sites`, in the same order. The fourth site has an account name
  // but still reads as under maintenance, and that text uses the same blue as a bound site.
  const Row rows[] = {{"已绑定", TQSaleCarAssistantView::kBoundBlue},
                      {"已绑定", TQSaleCarAssistantView::kBoundBlue},
                      {"未绑定", TQSaleCarAssistantView::kUnboundRed},
                      {"网站维护中", TQSaleCarAssistantView::kBoundBlue},
                      {"未绑定", TQSaleCarAssistantView::kUnboundRed}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    auto bar = list->vContent()->subviews()[i];
    // The tags carry the row index: 33000 + i for the bar and 100 + i for a view inside it.
    // Lookups by tag depend on these bases.
    EXPECT_EQ(bar->tag(), 33000 + i);
    EXPECT_EQ(bar->frame().minY(), 45 * i);
    EXPECT_NE(bar->viewWithTag(100 + i), nullptr);
    auto label = stateLabel(i);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), rows[i].state);
    EXPECT_EQ(label->textColor(), rows[i].colour);
  }
  EXPECT_FALSE(ui::ProgressHUD::isVisible());

  // A site under maintenance opens nothing.
  tapText("百姓网");
  // The assistant is still the topmost view, so the tap opened no screen over it.
  EXPECT_EQ(navigator->vMain()->subviews().back(), screen);
  qvtest::advance(1);
  tapText("51汽车");
  auto binding = std::dynamic_pointer_cast<TQThirdAccountBindingViewController>(
      navigator->vMain()->subviews().back());
  ASSERT_NE(binding, nullptr);
  // The binding screen works on the very row object of the list, not on a copy. That is how a new
  // account name reaches the list after binding.
  EXPECT_EQ(binding->mBinding(), screen->arrPlatforms()[4]);
  closeAndCheckFreed(std::move(binding));
  closeAndCheckFreed(std::move(screen));
}

TEST_F(SiteAccountTest, ReloadingASiteRedrawsOnlyItsFirstRow) {
  auto row = [](const char* name) {
    auto platform = std::make_shared<TQThirdPlatformModel>();
    platform->carSiteId = 7;
    platform->name = name;
    auto model = std::make_shared<TQSaleCarAssistantModel>();
    model->setMPlatform(platform);
    return model;
  };
  // Both rows stand for site 7, so a lookup by site id matches either of them.
  auto first = row("");
  auto second = row("");
  auto list = TQSaleCarAssistantView::initWithPlatforms({0, 0, 375, 90}, {first, second});
  // Changing the models draws nothing by itself. Both now say bound, so a label that still says
  // unbound belongs to a row that was not redrawn.
  first->mPlatform->name = second->mPlatform->name = "车行";
  first->statediscribe = second->statediscribe = "已绑定";
  // The second row's model is passed, yet row 0 is redrawn: the row is found by its site, and the
  // first match ends the search.
  list->reloadPlatform(*second);
  auto label = [&](int index) {
    return std::dynamic_pointer_cast<ui::Label>(list->vContent()->viewWithTag(300 + index));
  };
  EXPECT_EQ(label(0)->text(), "已绑定");
  EXPECT_EQ(label(0)->textColor(), TQSaleCarAssistantView::kBoundBlue);
  EXPECT_EQ(label(1)->text(), "未绑定");
  EXPECT_EQ(label(1)->textColor(), TQSaleCarAssistantView::kUnboundRed);
  list->reloadPlatformAtIndex(2);  // past the rows: nothing
}

TEST_F(SiteAccountTest, LeavingWhileTheListLoadsCancelsItAndHidesTheOverlay) {
  auto screen = TQSaleCarAssistantViewController::create(navigator->vMain()->bounds());
  navigator->openView(screen, 1, 0);
  // Back is pressed before the list request has been waited for. Three seconds later there is
  // still no list view, so no late answer built one on the closed screen.
  screen->onClickBtnBack();
  settle(3);
  EXPECT_FALSE(ui::ProgressHUD::isVisible());
  EXPECT_EQ(screen->vAssistant(), nullptr);
  closeAndCheckFreed(std::move(screen));
}

TEST_F(SiteAccountTest, ASiteWithoutClientLoginIsBoundWithTheTypedAccount) {
  auto assistant = openAssistant();
  tapText("51汽车");
  // A weak pointer lets the test check at the end that the screen closed itself and was freed; a
  // strong one would keep it alive.
  std::weak_ptr<ui::View> binding = navigator->vMain()->subviews().back();
  EXPECT_TRUE(actions("info").empty());
  EXPECT_NE(driver().findByText("51汽车后台账号"), nullptr);

  struct Refusal {
    const char* name;
    const char* password;
    const char* message;
  };
  // Blank text counts as empty, and the name is checked before the password. The last case leaves
  // "dealer1" in the name field, and the attempts below rely on it, typing only a password.
  const Refusal refusals[] = {{"", "", "请输入用户名"}, {"   ", "pw", "请输入用户名"},
                              {"dealer1", "  ", "请输入密码"}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    auto form = std::dynamic_pointer_cast<TQThirdAccountBindingViewController>(binding.lock());
    std::dynamic_pointer_cast<ui::TextField>(form->viewWithTag(330004))->setText(r.name);
    std::dynamic_pointer_cast<ui::TextField>(form->viewWithTag(330005))->setText(r.password);
    // The strong reference is dropped before the tap, so that the test holds the form no longer
    // than it needs to.
    form.reset();
    tapText("绑定账号");
    EXPECT_EQ(toast(), r.message);
    // The first two cases expect the same message, so the old toast has to end first; otherwise it
    // could pass for the answer to the second tap.
    qvtest::advance(3);
  }
  EXPECT_TRUE(actions("binding").empty());

  // The handler fails without a message of its own, so the app's text "绑定失败" is shown. The form
  // stays open and keeps what was typed for another try.
  answers["binding"] = {{"returncode", 1}, {"message", ""}};
  type(330005, "12345678");
  tapText("绑定账号");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "绑定失败"; }));
  EXPECT_FALSE(binding.expired());
  qvtest::advance(3);

  answers["binding"] = {{"returncode", 0}, {"message", ""}};
  tapText("绑定账号");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "绑定成功"; }));
  const auto sent = actions("binding");
  // The refused attempt counts as well, so the successful request is the second one, at index 1.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].queryValue("userName"), "dealer1");
  EXPECT_EQ(sent[1].queryValue("userPwd"), "UM_TR9inEHgYblgiIwAgFA");
  // The form closes by itself after a success; this gives it time to leave and be freed.
  settle(3);
  EXPECT_TRUE(binding.expired());
  EXPECT_EQ(stateLabel(4)->text(), "已绑定");
  EXPECT_EQ(stateLabel(4)->textColor(), TQSaleCarAssistantView::kBoundBlue);
  EXPECT_EQ(assistant->arrPlatforms()[4]->mPlatform->name, "dealer1");
  closeAndCheckFreed(std::move(assistant));
}

TEST_F(SiteAccountTest, SiteThreeSignsInAtTheSiteAndAsksForTheCodeWhenTheSiteDoes) {
  auto assistant = openAssistant();
  tapText("赶集好车");
  auto screen = std::dynamic_pointer_cast<TQThirdAccountBindingViewController>(
      navigator->vMain()->subviews().back());
  ASSERT_NE(screen, nullptr);
  std::weak_ptr<TQView> binding = screen;
  // The picture's address comes from the "info" answer, so this request proves that the template
  // has arrived too.
  ASSERT_TRUE(qvtest::runUntil([&] { return !server.requestsFor("/code.php").empty(); }));
  settle();
  EXPECT_EQ(actions("info")[0].queryValue("site"), "3");
  auto form = screen->vBinding();
  const double pixel = ui::Screen::main().hairline();
  // Two rows of 45 and one hairline between them; the button follows 20 below. Once the code row
  // shows, it is three rows and two hairlines, 135 + 2 * pixel.
  EXPECT_EQ(form->vContent()->frame().height(), 90 + pixel);
  EXPECT_EQ(form->btnBinding()->frame().minY(), 90 + pixel + 20);
  screen.reset();

  // The site answers with JSON wrapped in a callback. This failure text asks for a code, and the
  // form reacts by showing its third row.
  loginReply = R"(cb({"status":false,"error_msg":"请输入验证码"}))";
  type(330004, "dealer3");
  type(330005, "密码1");
  // The second is read before the tap because tapText() lets time pass afterwards. The same number
  // is expected in the login's "t" and at the start of its cookie.
  std::string now = std::to_string(static_cast<long long>(base::Clock::current().now()));
  tapText("绑定账号");
  ASSERT_TRUE(qvtest::runUntil([&] { return form->showVerCode(); }));
  EXPECT_EQ(toast(), "请输入验证码");
  auto logins = server.requestsFor("/login.php");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].query, "username=dealer3&password=%E5%AF%86%E7%A0%811&t=" + now);
  EXPECT_TRUE(logins[0].header("Cookie").starts_with("GANJISESSID=" + now + ";"))
      << logins[0].header("Cookie");
  // The referer is the "Refurl" of the "info" answer.
  EXPECT_EQ(logins[0].header("Referer"), "https://passport.site3.localhost/");
  EXPECT_EQ(form->vContent()->frame().height(), 135 + 2 * pixel);
  EXPECT_EQ(form->btnBinding()->frame().minY(), 135 + 2 * pixel + 20);
  // The first picture was loaded when the form opened, the second when the code row appeared.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.requestsFor("/code.php").size() == 2; }));
  settle(3);

  // Once shown, the code is required.
  tapText("绑定账号");
  EXPECT_EQ(toast(), "请输入验证码");
  // The count has not moved, so the empty code was refused in the form and no login was sent.
  EXPECT_EQ(server.requestsFor("/login.php").size(), 1u);
  qvtest::advance(3);

  loginReply = R"(cb({"status":true}))";
  type(330006, "K7");
  now = std::to_string(static_cast<long long>(base::Clock::current().now()));
  tapText("绑定账号");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "绑定成功"; }));
  logins = server.requestsFor("/login.php");
  ASSERT_EQ(logins.size(), 2u);
  // With a code the other template is used: the code fills {2} and the time {3}.
  EXPECT_TRUE(logins[1].query.find("&checkCode=K7&t=" + now) != std::string::npos);
  // This cookie came with the picture, so the code is sent in the same session in which the site
  // issued it.
  EXPECT_NE(logins[1].header("Cookie").find("s3code=pic"), std::string::npos);
  // A site with client login is saved with "add" once its own login has succeeded; "binding" is
  // not used for it.
  EXPECT_TRUE(actions("binding").empty());
  const auto added = actions("add");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].queryValue("userPwd"), "j6hVFQSkWdg");
  // The test's reference to the form view is given up before it checks that the screen was freed.
  form.reset();
  settle(3);
  EXPECT_TRUE(binding.expired());
  EXPECT_EQ(stateLabel(2)->text(), "已绑定");
  closeAndCheckFreed(std::move(assistant));
}

TEST_F(SiteAccountTest, ALoginAnswerThatSaysNothingReadableIsAFailedLogin) {
  auto assistant = openAssistant();
  tapText("赶集好车");
  ASSERT_TRUE(qvtest::runUntil([&] { return !server.requestsFor("/code.php").empty(); }));
  type(330004, "dealer3");
  type(330005, "pw");
  // In order: nothing at all, a wrapper that is not closed, a wrapper around something other than
  // JSON, a page without a wrapper, and valid JSON that is an array instead of an object.
  const char* replies[] = {"", "cb(", "cb(<html>)", "<html>error</html>", "cb([1])"};
  std::size_t sent = 0;
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    loginReply = reply;
    tapText("绑定账号");
    ++sent;
    // Waiting for the request count ties the toast that follows to this round's login.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.requestsFor("/login.php").size() == sent; }));
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == TQThirdAccountBindingViewController::kLoginFailed; }));
    // The toast has to end before the next round, which waits for the same text.
    qvtest::advance(3);
    settle();
  }
  EXPECT_TRUE(actions("add").empty());
  closeAndCheckFreed(std::static_pointer_cast<TQView>(navigator->vMain()->subviews().back()));
  closeAndCheckFreed(std::move(assistant));
}

// Only site 3's sign-in is known here: another site that asks for one cannot be bound.
TEST_F(SiteAccountTest, AnotherSiteThatWantsAClientLoginIsRefused) {
  // The list route reads `sites` for each request, so replacing it before the assistant opens is
  // enough.
  sites = base::Json::array({site(1, "51汽车", "", 1)});
  auto assistant = openAssistant();
  tapText("51汽车");
  // The template is stored on the row when "info" is answered. Waiting for it makes sure that the
  // refusal below is not caused by a missing template.
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return assistant->arrPlatforms()[0]->mPlatformDetail != nullptr; }));
  settle();
  type(330004, "dealer1");
  type(330005, "pw");
  tapText("绑定账号");
  // The message is there straight after the tap, without waiting for a server; the empty request
  // lists below confirm that nothing was sent.
  EXPECT_EQ(toast(), "绑定失败");
  settle(3);
  EXPECT_TRUE(server.requestsFor("/login.php").empty());
  EXPECT_TRUE(actions("binding").empty());
  EXPECT_TRUE(actions("add").empty());
  closeAndCheckFreed(std::static_pointer_cast<TQView>(navigator->vMain()->subviews().back()));
  closeAndCheckFreed(std::move(assistant));
}

TEST_F(SiteAccountTest, UnbindingAsksFirstAndSendsTheNameWithoutAPassword) {
  auto assistant = openAssistant();
  tapText("58同城");
  std::weak_ptr<ui::View> binding = navigator->vMain()->subviews().back();
  // A bound site opens with its account name shown as text, taken from the list record.
  EXPECT_NE(driver().findByText("账号       58账号"), nullptr);
  tapText("解除绑定");
  // The first tap only raises the question; the request follows after "确定".
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(),
            TQThirdAccountBindingViewController::kUnbindQuestion);
  tapText("确定");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "解绑成功"; }));
  const auto sent = actions("del");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryValue("userName"), "58账号");
  // The parameter is left out altogether, not sent empty.
  EXPECT_FALSE(sent[0].queryValue("userPwd"));
  settle(3);
  EXPECT_TRUE(binding.expired());
  // The list behind the form goes back to unbound without being loaded again.
  EXPECT_EQ(stateLabel(1)->text(), "未绑定");
  EXPECT_EQ(stateLabel(1)->textColor(), TQSaleCarAssistantView::kUnboundRed);
  closeAndCheckFreed(std::move(assistant));
}

}  // namespace
}  // namespace synctest
