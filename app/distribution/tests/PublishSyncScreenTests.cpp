// The two screens that start a sync after a publish (the publish-success sync screen and the
// extra-information form) and the sync-assistant page, against the loopback server.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/session/UserInfoModel.h"
#include "app/distribution/TQAdditionalView.h"
#include "app/distribution/TQAutoSyncVeiwController.h"
#include "app/distribution/TQSyncViewController.h"
#include "app/distribution/TQThirdAccountBindingViewController.h"
#include "app/distribution/tests/SiteAccountTest.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/photos/TQUploadPhotoViewController.h"
#include "app/records/ScreenArguments.h"
#include "app/stats/tests/InHouseEvents.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebViewController.h"
#include "platform/base/notification_center.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/speech_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"

namespace synctest {
namespace {

// Walks the screens around a publish as a dealer would: taps and typing go in, and the requests
// the server saw, the toast and the topmost screen are read back. The sync screen and the form
// both end by opening a TQSyncViewController, so the tests check what each hands over: the
// accounts, the car's id, the site 6 switch with its code, and the screen to return to. Stored
// user data, site lists and server replies have to be in place before the step that reads them.
// Screens are closed from the top down, after the driver's rows have settled.
constexpr const char* kAccountsPath = "/handler/client/WinAppGetData.ashx";
constexpr const char* kAddonPath = "/Handler/CarManager/UpdQuoteExtHandler.ashx";

class PublishSyncTest : public SiteAccountTest {
 protected:
  // Rewrites the stored user, so it has to run before the screen that reads the flag is opened.
  // The value stays raw JSON, which lets a case store a number, a text or an absent value.
  void setFreeTrial(const base::Json& value) {
    auto user = UserInfoModel::loadModel();
    user->isfreetrial = value;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }
  // Made by name as the web form makes it, over `preView` when given.
  std::shared_ptr<TQAutoSyncVeiwController> openSync(const std::shared_ptr<TQView>& preView = {}) {
    auto screen = std::dynamic_pointer_cast<TQAutoSyncVeiwController>(
        base::ClassRegistry::create("TQAutoSyncVeiwController"));
    screen->setFrame(navigator->vMain()->bounds());
    // A screen made by name gets no constructor arguments, so its frame, values and delegate are
    // all set before openView shows it.
    screen_arguments::set(*screen, {{"status", 1}, {"carid", "3100999"}, {"salesphone", "13812345678"}});
    if (preView) screen_arguments::setDelegate(*screen, "preView", preView);
    navigator->openView(screen, 1, 0);
    settle();
    return screen;
  }
  // The last subview is the frontmost screen. There has to be at least one, as back() on an empty
  // list is undefined.
  std::shared_ptr<ui::View> top() const { return navigator->vMain()->subviews().back(); }
  // The one account in helperList is what the form later passes on to the driver, which the submit
  // test compares with arrHelpList.
  std::shared_ptr<TQAdditionalView> openAdditional(const std::shared_ptr<TQView>& preView) {
    auto form = std::dynamic_pointer_cast<TQAdditionalView>(
        base::ClassRegistry::create("TQAdditionalView"));
    form->setFrame(navigator->vMain()->bounds());
    screen_arguments::set(*form, {{"infoId", "3100999"},
                                  {"helperList", base::Json::array({{{"name", "车行"}, {"carSiteId", 3}}})},
                                  {"strSalesPhone", "13812345678"}});
    screen_arguments::setDelegate(*form, "preView", preView);
    navigator->openView(form, 1, 0);
    settle();
    return form;
  }
};

TEST_F(PublishSyncTest, TheReviewTextAndTheCarListFollowTheFreeReviewFlag) {
  struct Case {
    base::Json flag;
    std::string text;
    int style;
    const char* listTitle;
  };
  // The flag counts as free review as the number 10 and as the text "10" alike, and leads to list
  // style 1. Both 0 and an absent flag give the ordinary review text and style 5.
  const Case cases[] = {
      {10, std::string(TQAutoSyncVeiwController::kFreeReviewTitle) + "\n" +
               TQAutoSyncVeiwController::kFreeReviewText, 1, "在售车源"},
      {"10", std::string(TQAutoSyncVeiwController::kFreeReviewTitle) + "\n" +
                 TQAutoSyncVeiwController::kFreeReviewText, 1, "在售车源"},
      {0, TQAutoSyncVeiwController::kReviewText, 5, "审核中车源"},
      {base::absent(), TQAutoSyncVeiwController::kReviewText, 5, "审核中车源"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag.dump());
    setFreeTrial(c.flag);
    auto screen = openSync();
    EXPECT_EQ(screen->labTopDescribe()->text(), c.text);
    EXPECT_NE(driver().findByText("车源同步"), nullptr);
    EXPECT_EQ(driver().findByText("返回"), nullptr);
    tapText("查看车辆");
    auto list = std::dynamic_pointer_cast<TQCarStatusListView>(top());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->carStatusListViewStyle(), c.style);
    EXPECT_STREQ(list->title(), c.listTitle);
    // The list lies over the sync screen, so it is closed first. With both gone, the next round
    // starts from the same stack with its own flag.
    closeAndCheckFreed(std::move(list));
    closeAndCheckFreed(std::move(screen));
  }
}

TEST_F(PublishSyncTest, SyncNeedsABoundRowAndHandsTheNamedAccountsToTheDriver) {
  // Bound only on sites under maintenance: nothing is asked.
  sites = {site(7, "58同城", ""), site(2, "百姓网", "百姓账号")};
  auto screen = openSync();
  // btnSync is null until the screen has built its button, so a tap made at once could find
  // nothing to land on.
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->btnSync() != nullptr; }));
  settle();
  tapText("立即同步");
  EXPECT_EQ(toast(), TQAutoSyncVeiwController::kBindFirst);
  EXPECT_TRUE(server.requestsFor(kAccountsPath).empty());
  closeAndCheckFreed(std::move(screen));
  // Lets the toast run out. The next part waits for the same kBindFirst text, and a toast still
  // showing would end that wait before the reply had been handled.
  qvtest::advance(3);

  // A reply without a name opens nothing; two named accounts go to the driver as they came.
  sites = {site(7, "58同城", "58账号"), site(3, "赶集好车", "")};
  screen = openSync();
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->btnSync() != nullptr; }));
  settle();
  // One site is bound in the list, so this time the accounts are asked for. The only account in
  // the reply has a null name, which leaves nothing to sync and brings the same toast as no
  // binding at all.
  server.on("GET", kAccountsPath, qvtest::Reply::json(R"([{"name":null,"carSiteId":5}])"));
  tapText("立即同步");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == TQAutoSyncVeiwController::kBindFirst; }));
  EXPECT_EQ(top(), screen);
  EXPECT_EQ(server.requestsFor(kAccountsPath)[0].queryValue("dealerId"), "88");
  qvtest::advance(3);

  // Of these three accounts the first and the third reach the driver and the null name is dropped.
  // Entries are passed on unchanged: the third keeps its carSiteId as the text "1", not the number
  // 1.
  const base::Json named = base::Json::parse(
      R"([{"name":"58账号","carSiteId":7},{"name":null,"carSiteId":5},{"name":"车行","carSiteId":"1"}])");
  server.on("GET", kAccountsPath, qvtest::Reply::json(named.dump()));
  tapText("立即同步");
  ASSERT_TRUE(qvtest::runUntil([&] { return top() != screen; }));
  auto sync = std::dynamic_pointer_cast<TQSyncViewController>(top());
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->arrHelpList(), base::Json::array({named[0], named[2]}));
  EXPECT_EQ(sync->strInfoid(), "3100999");
  // From this screen site 6 is switched on with no code at all. The form differs: it hands over an
  // empty text when nothing was typed.
  EXPECT_TRUE(sync->isSynToTCWeb());
  EXPECT_FALSE(sync->strTCCode());
  EXPECT_EQ(sync->preView(), nullptr);
  settleRows(*sync);
  closeAndCheckFreed(std::move(sync));
  closeAndCheckFreed(std::move(screen));
}

// Starts with no usable binding, since the one bound site is under maintenance, and binds site 7
// through the real binding screen. Coming back has to change both the flag behind the button and
// the text of the row, without the sync screen being opened again.
TEST_F(PublishSyncTest, ABindingFromTheSyncScreenRedrawsItsRowAndEnablesTheSync) {
  sites = {site(7, "58同城", ""), site(2, "百姓网", "百姓账号")};
  auto screen = openSync();
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->vAssistant() != nullptr; }));
  settle();
  EXPECT_FALSE(screen->canSyncCarInfo());
  // Counts by prefix, as each event is one text that starts with the event's name and the screen
  // it came from. Whatever follows these two is ignored.
  auto bindEvents = [] {
    const auto events = statstest::inHouseEvents();
    return std::count_if(events.begin(), events.end(), [](const std::string& event) {
      return event.starts_with("c_app_qvn_publicar_bindaccount TQAutoSyncVeiwController");
    });
  };
  // A site under maintenance opens nothing and is not counted.
  tapText("百姓网");
  EXPECT_EQ(top(), screen);
  EXPECT_EQ(bindEvents(), 0);
  qvtest::advance(1);
  tapText("58同城");
  ASSERT_NE(std::dynamic_pointer_cast<TQThirdAccountBindingViewController>(top()), nullptr);
  EXPECT_EQ(bindEvents(), 1);
  type(330004, "dealer7");
  type(330005, "pw");
  tapText("绑定账号");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "绑定成功"; }));
  // The binding screen closes by itself after its success toast, and the wait covers that, so the
  // sync screen is on top again without a tap.
  settle(3);
  EXPECT_EQ(top(), screen);
  EXPECT_TRUE(screen->canSyncCarInfo());
  // The bare tag base, with no offset added, is expected to find the value label of 58同城, the
  // first site in the list.
  auto label = std::dynamic_pointer_cast<ui::Label>(
      screen->vAssistant()->vContent()->viewWithTag(TQSaleCarAssistantView::kValueTagBase));
  EXPECT_EQ(label->text(), "已绑定");
  closeAndCheckFreed(std::move(screen));
}

// Stacks a photo step, a plain view and the sync screen, with the photo step as preView. Another
// car opens a new photo step whose own preView is still the first one, so a second round leads
// back to the same place as the first. Done then has to remove the whole stack down to home.
TEST_F(PublishSyncTest, AnotherCarStartsOverFromThePhotoStepAndDoneLeavesTheFlow) {
  auto first = TQUploadPhotoViewController::create(navigator->vMain()->bounds(), nullptr, 1);
  navigator->openView(first, 1, 0);
  auto form = TQView::create(navigator->vMain()->bounds());
  navigator->openView(form, 1, 0);
  settle();
  auto screen = openSync(first);
  EXPECT_FALSE(screen->isSupportGesturesToBack());
  tapText("再发一辆");
  auto again = std::dynamic_pointer_cast<TQUploadPhotoViewController>(top());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->preView(), first);
  closeAndCheckFreed(std::move(again));

  // The test's own references to the sync screen and the plain view go before the tap. Otherwise
  // the weak pointer could not expire, however well the screen was closed.
  std::weak_ptr<TQView> closed = screen;
  screen.reset();
  form.reset();
  tapText("完成");
  settle(3);
  EXPECT_EQ(top(), home);
  EXPECT_TRUE(closed.expired());
  first.reset();
}

// With no preView there is no flow to leave: the screen lies directly over home and only has
// itself to close.
TEST_F(PublishSyncTest, WithoutItsPhotoStepDoneClosesTheScreenAlone) {
  auto screen = openSync();
  std::weak_ptr<TQView> closed = screen;
  screen.reset();
  tapText("完成");
  settle(3);
  EXPECT_EQ(top(), home);
  EXPECT_TRUE(closed.expired());
}

TEST(AdditionalAddressTest, TheDescriptionGoesOutInGb18030WithEveryReservedCharacterEscaped) {
  struct Case {
    const char* comment;
    const char* query;
  };
  // The text is turned into GB18030 bytes first and then escaped byte by byte: 好车 becomes BA C3 B3
  // B5, the space %20 and the ampersand %26. Escaping the ampersand keeps it from starting a new
  // parameter. In the last case "~" is the one character that stays as it is.
  const Case cases[] = {
      {"好车 a&b", "?BriefWords=%BA%C3%B3%B5%20a%26b&infoid=31&dealerid=88"},
      {"", "?BriefWords=&infoid=31&dealerid=88"},
      {"!*'();:@=+$,/?%#[]~", "?BriefWords=%21%2A%27%28%29%3B%3A%40%3D%2B%24%2C%2F%3F%25%23%5B%5D~"
                              "&infoid=31&dealerid=88"},
  };
  for (const auto& c : cases) {
    const std::string address = TQAdditionalView::addonAddress(c.comment, "31", "88");
    // Only the end is compared, which leaves the server part of the address open.
    EXPECT_TRUE(address.ends_with(std::string(kAddonPath) + c.query)) << address;
  }
}

TEST_F(PublishSyncTest, TheFormSubmitsItsOptionsAndStartsTheSyncOnlyOnAnAcceptedAnswer) {
  auto preView = TQView::create(navigator->vMain()->bounds());
  navigator->openView(preView, 1, 0);
  auto form = openAdditional(preView);
  EXPECT_EQ(form->params(),
            base::Json({{"InnerColor", "浅色"}, {"OutState", "一般"}, {"InnerState", "完好"}}));
  tapText("深色");
  tapText("较差");
  tapText("较差");  // the chosen option stays chosen
  EXPECT_EQ(form->params(),
            base::Json({{"InnerColor", "深色"}, {"OutState", "较差"}, {"InnerState", "完好"}}));
  // The four titles are the choices for OutState. Exactly one may be selected, so choosing 较差 must
  // have cleared the preselected 一般.
  int selected = 0;
  for (const char* title : {"极好", "崭新", "一般", "较差"})
    selected += std::dynamic_pointer_cast<ui::Button>(driver().findByText(title))->isSelected();
  EXPECT_EQ(selected, 1);

  struct Reply {
    std::string body;
    bool accepted;
  };
  // An answer with result 1, an empty body and an HTML page all count as refused and keep the form
  // open. The last body has no "result" and is accepted on its returncode of 0. It must stay last,
  // because it opens the next screen and the form is then no longer on top.
  const Reply replies[] = {
      {R"({"result":1,"message":""})", false},
      {"", false},
      {"<html>502 Bad Gateway</html>", false},
      {R"({"returncode":0})", true},
  };
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.body);
    server.on("GET", kAddonPath, qvtest::Reply::text(reply.body, "text/html"));
    // The server's log keeps growing over the rounds, so each round waits for one request more
    // than it found at its start.
    const auto before = server.requestsFor(kAddonPath).size();
    tapText("完成");
    ASSERT_TRUE(
        qvtest::runUntil([&] { return server.requestsFor(kAddonPath).size() == before + 1; }));
    if (!reply.accepted) {
      EXPECT_TRUE(qvtest::runUntil([&] { return toast() == TQAdditionalView::kSubmitFailed; }));
      EXPECT_EQ(top(), form);
      // The refused rounds share one toast text, so it has to be gone before the next round waits
      // for it again.
      qvtest::advance(3);
    }
  }
  ASSERT_TRUE(qvtest::runUntil([&] { return top() != form; }));
  auto sync = std::dynamic_pointer_cast<TQSyncViewController>(top());
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->arrHelpList(), form->helperList());
  EXPECT_EQ(sync->strInfoid(), "3100999");
  // The switch was never touched, so site 6 is left out, and the code arrives as an empty text,
  // not as an absent one.
  EXPECT_FALSE(sync->isSynToTCWeb());
  EXPECT_EQ(sync->strTCCode(), "");
  EXPECT_EQ(sync->preView(), preView);
  const auto events = device::StandIns::analytics().events();
  const auto done = std::find_if(events.begin(), events.end(),
                                 [](const auto& event) { return event.id == "addCarDoneAddon"; });
  ASSERT_NE(done, events.end());
  // The event reports the options as last chosen: 深色 and 较差 from the taps, 完好 as preselected.
  EXPECT_EQ(done->attributes, base::Json({{"color", "深色"}, {"inside", "完好"}, {"look", "较差"}}));
  EXPECT_EQ(server.requestsFor(kAddonPath).back().queryValue("dealerid"), "88");
  settleRows(*sync);
  closeAndCheckFreed(std::move(sync));
  closeAndCheckFreed(std::move(form));
}

// Every option shows white on blue exactly while it is chosen or pressed, the others grey on
// white: the preselected ones, one chosen by a tap and the one it replaced.
TEST_F(PublishSyncTest, ChosenAndPressedOptionsShowWhiteOnBlue) {
  auto preView = TQView::create(navigator->vMain()->bounds());
  navigator->openView(preView, 1, 0);
  auto form = openAdditional(preView);
  tapText("深色");
  const auto blue = ui::Image::named("butten_corner_blue_h");
  int chosen = 0;
  for (const char* title : {"浅色", "深色", "极好", "崭新", "一般", "较差", "完好", "有破损"}) {
    SCOPED_TRACE(title);
    auto button = driver().findOne<ui::Button>(title);
    ASSERT_NE(button, nullptr);
    auto& option = *button;
    chosen += option.isSelected();
    // Tries each option released and pressed. 深色 is selected and must look chosen both times,
    // while 浅色, which it replaced, may do so only while pressed. Title and background are checked
    // apart, so one of them lagging behind is noticed.
    for (bool pressed : {false, true}) {
      option.setHighlighted(pressed);
      const bool looksChosen = option.isSelected() || pressed;
      EXPECT_EQ(option.currentTitleColor() == ui::Color::white(), looksChosen) << pressed;
      EXPECT_EQ(option.currentBackgroundImage() == blue, looksChosen) << pressed;
    }
    option.setHighlighted(false);
  }
  // One option for each of the three groups: 深色, 一般 and 完好.
  EXPECT_EQ(chosen, 3);
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(driver().findByText("深色"))->isSelected());
  closeAndCheckFreed(std::move(form));
}

// Goes through the switch three ways on one form: on without a code, on with a code, and off again
// with the code still typed in. The form survives each sync screen opened over it, so its switch
// and field carry their state from one submit to the next.
TEST_F(PublishSyncTest, TheSiteSixSwitchAsksForItsCodeAndTellsTheDriver) {
  auto preView = TQView::create(navigator->vMain()->bounds());
  navigator->openView(preView, 1, 0);
  auto form = openAdditional(preView);
  server.on("GET", kAddonPath, qvtest::Reply::json(R"({"result":0})"));
  // The predicate accepts whatever switch it is given, so this works only while the site 6 switch
  // is the one the form shows.
  auto toggle = driver().findOne<ui::Switch>([](auto&) { return true; });
  ASSERT_TRUE(driver().tap(toggle));
  settle();
  EXPECT_FALSE(form->fillVertifyCodeView()->isHidden());
  // Turning the switch on shows the code field and also fetches the code picture, without a
  // further tap.
  ASSERT_TRUE(qvtest::runUntil([&] { return !requestsOf("/LoginCheckCode.ashx").empty(); }));
  tapText("完成");
  EXPECT_EQ(toast(), TQAdditionalView::kCodeMissing);
  // The missing code is caught before anything is sent. The toast alone would not show that, so
  // the server's log is checked too.
  EXPECT_TRUE(server.requestsFor(kAddonPath).empty());
  qvtest::advance(3);

  ASSERT_TRUE(driver().tap(form->codeField()));
  ASSERT_TRUE(driver().typeText("A9"));
  // Dictation appends to the description.
  device::StandIns::audioSession().setRecordPermission(device::RecordPermission::Granted);
  device::StandIns::speech().createUtility("appid=test");
  form->commentField()->setText("好车");
  form->onClickVoiceInput();
  ASSERT_TRUE(qvtest::runUntil([] { return device::StandIns::speech().isListening(); }));
  ASSERT_TRUE(device::StandIns::speech().speak({"无事故", "a&b"}));
  settle();
  EXPECT_EQ(form->commentField()->text(), "好车无事故a&b");
  tapText("完成");
  ASSERT_TRUE(qvtest::runUntil([&] { return top() != form; }));
  // The dictated parts were joined to the typed text with nothing between them. 好车 gives the first
  // four bytes, 无事故 the next six, and the dictated ampersand is escaped just like a typed one.
  // Index 0 is this submit, since the one without a code sent nothing.
  EXPECT_TRUE(server.requestsFor(kAddonPath)[0].query.starts_with(
      "BriefWords=%BA%C3%B3%B5%CE%DE%CA%C2%B9%CAa%26b&infoid=3100999"));
  auto sync = std::dynamic_pointer_cast<TQSyncViewController>(top());
  ASSERT_NE(sync, nullptr);
  EXPECT_TRUE(sync->isSynToTCWeb());
  EXPECT_EQ(sync->strTCCode(), "A9");
  settleRows(*sync);
  closeAndCheckFreed(std::move(sync));

  // Off again: site 6 is left out, and the typed code still goes along.
  ASSERT_TRUE(driver().tap(toggle));
  settle();
  EXPECT_TRUE(form->fillVertifyCodeView()->isHidden());
  tapText("完成");
  ASSERT_TRUE(qvtest::runUntil([&] { return top() != form; }));
  sync = std::dynamic_pointer_cast<TQSyncViewController>(top());
  ASSERT_NE(sync, nullptr);
  EXPECT_FALSE(sync->isSynToTCWeb());
  EXPECT_EQ(sync->strTCCode(), "A9");
  settleRows(*sync);
  closeAndCheckFreed(std::move(sync));
  closeAndCheckFreed(std::move(form));
}

TEST(SyncPageAddressTest, TheQueryCarriesTheDealerAndThePublishToolCookie) {
  struct Case {
    std::optional<std::string> cookie;
    const char* query;
  };
  // The cookie is split at "=" and its first two parts become a parameter, so "k=v=w" loses its
  // "w". Without a second part, as in "novalue", nothing is added, the same as with no cookie.
  const Case cases[] = {
      {"k=v", "?dealer=1001&k=v"},
      {"k=v=w", "?dealer=1001&k=v"},
      {"novalue", "?dealer=1001"},
      {std::nullopt, "?dealer=1001"},
  };
  for (const auto& c : cases) {
    const std::string address = TQSaleCarHelperView::syncPageAddress("1001", c.cookie);
    EXPECT_TRUE(address.ends_with(std::string("/Pages/wdx/sync.html") + c.query)) << address;
  }
}

// The cookie is saved to the stored user before the page is made, as the page builds its address
// from it. The dealer in the address is 88, the signed-in user's.
TEST_F(PublishSyncTest, TheSyncPageLoadsForTheDealerAndABindingClosesTheFlow) {
  auto user = UserInfoModel::loadModel();
  user->publishtoolcookie = "k=v";
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  auto preView = TQView::create(navigator->vMain()->bounds());
  navigator->openView(preView, 1, 0);
  // Puts an unrelated view between preView and the page. Ending at home therefore shows that the
  // whole stack was closed and not just the page.
  navigator->openView(TQView::create(navigator->vMain()->bounds()), 1, 0);
  auto page = std::dynamic_pointer_cast<TQSaleCarHelperView>(
      base::ClassRegistry::create("TQSaleCarHelperView"));
  page->setFrame(navigator->vMain()->bounds());
  screen_arguments::setDelegate(*page, "preView", std::shared_ptr<TQView>(preView));
  navigator->openView(page, 1, 0);
  settle();
  EXPECT_TRUE(page->webView()->url().ends_with("/Pages/wdx/sync.html?dealer=88&k=v"))
      << page->webView()->url();
  // The local pointers are dropped before the notification is posted, so that the weak pointer can
  // show whether closing really freed the page.
  std::weak_ptr<TQView> closed = page;
  page.reset();
  preView.reset();
  base::NotificationCenter::defaultCenter().post(TQSaleCarHelperView::kBlindSuccessNotification);
  settle(3);
  EXPECT_EQ(top(), home);
  EXPECT_TRUE(closed.expired());
}

}  // namespace
}  // namespace synctest
