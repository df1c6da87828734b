/*
 * Scripts the account handler and a fake sign-in host on the loopback server, and gives tests
 * short ways to drive the account screens. One route serves all the handler's actions and picks
 * the answer by the request's actionType. The routes read `sites`, `answers` and `loginReply` when
 * a request arrives, so a test may change them between two taps. `picture` is different: it is
 * copied into the /code.php route during set-up, so a later change does not reach that route. The
 * helpers look screens up through the navigator, so they act on what is open at that moment.
 */
#include "app/distribution/tests/SiteAccountTest.h"

#include "app/distribution/TQSaleCarAssistantViewController.h"
#include "app/uikit/TQViewController.h"
#include "tests/support/base/test_environment.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/text_field.h"

namespace synctest {

void SiteAccountTest::SetUp() {
  SyncDriverTest::SetUp();
  // The order is part of the fixture, because tests address rows by position: row 1 is site 7, row
  // 2 is site 3 and row 4 is site 1. An empty name makes a site unbound.
  sites = {site(0, "Marlento", "车行"), site(7, "58同城", "58账号"), site(3, "赶集好车", "", 1),
           site(2, "百姓网", "百姓账号"), site(1, "51汽车", "")};
  // The result is JSON written as text, and the numbered slots stay in the URLs for the app to
  // fill. With a code the time moves from slot {2} to slot {3}.
  answers["info"] = {{"returncode", 0},
                     {"message", ""},
                     {"result", base::dumpJson(
                                    {{"loginUrl", url("passport.site3.localhost",
                                                      "/login.php?username={0}&password={1}&t={2}")},
                                     {"loginUrlWithcode",
                                      url("passport.site3.localhost",
                                          "/login.php?username={0}&password={1}&checkCode={2}&t={3}")},
                                     {"Method", "GET"},
                                     {"Refurl", "https://passport.site3.localhost/"},
                                     {"CheckCode", url("passport.site3.localhost",
                                                       "/code.php?t={r}")}})}};
  for (const char* action : {"binding", "add", "del"})
    answers[action] = {{"returncode", 0}, {"message", ""}};
  server.on("GET", kAccountHandlerPath, [this](const qvtest::ReceivedRequest& request) {
    const std::string action = request.queryValue("actionType").value_or("");
    // A test that sets answers["list"] replaces the whole envelope; otherwise it is built from the
    // current `sites`. An action with no entry gets an empty object.
    if (action == "list" && !answers.contains("list"))
      return qvtest::Reply::json(
          base::dumpJson({{"returncode", 0}, {"message", ""}, {"result", sites}}));
    return qvtest::Reply::json(base::dumpJson(answers.value(action, base::Json::object())));
  });
  auto drawn = ui::Image::named("sync_code");
  ASSERT_NE(drawn, nullptr);
  const auto png = *drawn->pngData();
  picture = qvtest::Reply::bytes(std::string(png.begin(), png.end()), "image/png");
  // Only the copy carries the cookie, so a later login that sends s3code shows that the picture
  // was loaded from /code.php first.
  auto withCookie = picture;
  withCookie.headers.push_back({"Set-Cookie", "s3code=pic; Path=/"});
  server.on("GET", "/code.php", withCookie);
  server.on("GET", "/login.php", [this](const qvtest::ReceivedRequest&) {
    return qvtest::Reply::text(loginReply, "text/javascript; charset=utf-8");
  });
}

base::Json SiteAccountTest::site(int id, const std::string& nameCn, const std::string& name,
                                 int needCline) {
  base::Json record = {{"carSiteId", id}, {"type", 1},           {"nameEn", "s"},
                       {"nameCn", nameCn}, {"needCheckCode", 0}, {"needCline", needCline},
                       {"name", name},     {"password", ""},     {"verCode", ""}};
  return record;
}

std::vector<qvtest::ReceivedRequest> SiteAccountTest::actions(const std::string& actionType) const {
  std::vector<qvtest::ReceivedRequest> found;
  for (auto& request : server.requestsFor(kAccountHandlerPath))
    if (request.queryValue("actionType") == actionType) found.push_back(request);
  return found;
}

std::shared_ptr<TQSaleCarAssistantViewController> SiteAccountTest::openAssistant() {
  auto screen = TQSaleCarAssistantViewController::create(navigator->vMain()->bounds());
  navigator->openView(screen, 1, 0);
  // The list view is created only after the "list" answer has come, so its presence marks the end
  // of loading.
  EXPECT_TRUE(qvtest::runUntil([&] { return screen->vAssistant() != nullptr; }));
  settle();
  return screen;
}

std::shared_ptr<ui::Label> SiteAccountTest::stateLabel(int index) {
  // The subviews are searched because a binding screen may lie over the assistant. The list must
  // have loaded by then, since vAssistant() is dereferenced.
  for (const auto& view : navigator->vMain()->subviews()) {
    if (auto assistant = std::dynamic_pointer_cast<TQSaleCarAssistantViewController>(view))
      return std::dynamic_pointer_cast<ui::Label>(assistant->vAssistant()->vContent()->viewWithTag(
          TQSaleCarAssistantView::kValueTagBase + index));
  }
  return nullptr;
}

void SiteAccountTest::tapText(const std::string& text) {
  EXPECT_TRUE(driver().tap(driver().findByText(text))) << text;
  settle();
}

void SiteAccountTest::type(int fieldTag, const std::string& text) {
  auto field = std::dynamic_pointer_cast<ui::TextField>(navigator->vMain()->viewWithTag(fieldTag));
  ASSERT_NE(field, nullptr);
  // Text from an earlier attempt would otherwise stay in the field and mix with what is typed.
  field->setText("");
  ASSERT_TRUE(driver().tap(field));
  ASSERT_TRUE(driver().typeText(text));
}

// No toast reads as an empty string, so comparing with a message is enough to wait for it.
std::string SiteAccountTest::toast() const { return ui::ProgressHUD::status().value_or(""); }

}  // namespace synctest
