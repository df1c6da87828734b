// Pictures of the shop's views for people to look at: the tab for the three role classes with the
// car-transport tool, new marks and message badges, the routed tab, the paid and unpaid headers,
// the info bar's rows and its two preset menus, the personal page, and the shop management menu
// with its forms: base information empty and filled with its hours and market wheels, the map
// with its pin and with location refused, two ticked services, company pictures with 0, 3 and 4
// pictures and the photo source panel; the storefront page's map sheet, and the car-transport
// screen's provider notice and refusal; the credentials form empty, stored and on its date wheel,
// the licence upload with one and two code rows, and the identity and lease uploads with the
// identity-number keypad.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/core/session/UserInfoModel.h"
#include "app/shop/CredentialFormParts.h"
#include "app/shop/PhotoSourcePanel.h"
#include "app/shop/TQRurUduModel.h"
#include "app/shop/TQRurUduViewController.h"
#include "app/shop/TQShopDetailViewController.h"
#include "app/shop/TQPersonalInfoView.h"
#include "app/shop/TQShopBaseInfoDetailView.h"
#include "app/shop/TQShopImgDetailView.h"
#include "app/shop/TQShopManageDetailView.h"
#include "app/shop/TQShopMapView.h"
#include "app/shop/TQShopModel.h"
#include "app/shop/TQShopServiceDetailView.h"
#include "app/shop/TQShopViewController.h"
#include "app/shop/TQUploadAgreemenView.h"
#include "app/shop/TQUploadCredentialsView.h"
#include "app/shop/TQShopCredentialsDetailView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/records/ScreenArguments.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/InfoBarView.h"
#include "platform/base/user_defaults.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/map_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/badge_view.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/sheet_driver.h"

namespace shoptest {
namespace {

using Json = base::Json;

// Fixture for pictures of the shop's screens. A test puts its data in place first, as a signed-in
// record or a scripted answer, then creates the screen, opens it, takes the picture under a state
// name and hands the screen to closeAndCheckFreed. So a screen that something still holds after
// closing fails the test, even though the pictures themselves are left to a person to judge.
class ShopGalleryTest : public ShopScreenTest {
 protected:
  qvtest::Gallery gallery{"shop"};

  // The tab of a member with `roleids`, its counters answered with `unread` notices.
  void tab(const char* state, const Json& roleids, long unread, bool isRouter = false) {
    // The unread count also decides the paid flag: 7 gives ispaydealer 0, while 42 and 150 give 1.
    // The record and the dealer answer below carry the same roles and flag, so the picture does
    // not depend on which of the two the tab reads.
    signIn(dealerRecord({{"roleids", roleids}, {"ispaydealer", unread > 40 ? 1 : 0}}));
    answer(kDealerInfoPath, 0,
           {{"roleids", roleids}, {"ispaydealer", unread > 40 ? 1 : 0},
            {"responsibleperson", {{"mobile", "13911112222"}}}});
    answer(kNumberInfoPath, 0,
           {{"availableintegral", 12}, {"remotereccount", 3}, {"unreadnoticecount", unread}});
    // ShopTab calls this helper four times, and the wait below counts requests from here on.
    // Without the clearing, the requests of the tab before would already satisfy it.
    server.clearRequests();
    auto shop = TQShopViewController::create(navigator->vMain()->bounds(), isRouter);
    open(shop);
    // The wait for requests comes before the wait for idle, because the network is also idle
    // before the tab has asked for anything. A failed ASSERT leaves this helper but not the test,
    // which then goes on to its next tab() call.
    ASSERT_TRUE(waitForRequests(kNumberInfoPath, 2));
    ASSERT_TRUE(networkIdle());
    settle();
    gallery.addScreen("TQShopViewController", state);
    // The pointer is moved in, since a copy left in this function would keep the screen alive and
    // fail the check.
    closeAndCheckFreed(std::move(shop));
  }
};

TEST_F(ShopGalleryTest, ShopTab) {
  answer(kMemberInfoPath, 0, {{"MemberName", "王建国"}, {"contactmobile", "13800138000"}});
  // The switch is written before tab() creates a screen. It stays on for the three role pictures,
  // whose first state is named for five tools, and goes off for the routed picture, named for
  // four.
  base::UserDefaults::standardUserDefaults().setBool(true, TQShopViewController::kTurnOnRurUduKey);
  tab("class1-five-tools-badge7", "1", 7);
  tab("class2-badge42-paid", "5", 42);
  // 150 unread notices go with a state named badge99, so this is the picture in which to look for
  // the cap on the badge.
  tab("class3-badge99-paid", "10", 150);
  base::UserDefaults::standardUserDefaults().setBool(false, TQShopViewController::kTurnOnRurUduKey);
  tab("routed-four-tools", "1", 0, true);
}

TEST_F(ShopGalleryTest, PersonalPage) {
  signIn(dealerRecord({{"contactmobile", "13800138000"}, {"contact400tel", "400-800-1234"},
                       {"ContactStyle", 10}, {"qq", "800138000"}, {"weixin", "wjg_car"}}));
  auto page = TQPersonalInfoView::create(navigator->vMain()->bounds());
  open(page);
  gallery.addScreen("TQPersonalInfoView", "filled");
  closeAndCheckFreed(std::move(page));
}

TEST_F(ShopGalleryTest, InfoBar) {
  // Three rows of 45 at y 0, 45 and 90 fill the height of 135. The tag given to a row is the
  // handle by which its label or bubble is fetched afterwards.
  auto rows = InfoBarView::create({0, 0, 375, 135});
  rows->creatBarButtonWithFrame({0, 0, 375, 45}, "车辆名称", "", InfoBarView::kValueStyle, 200);
  rows->getInfoBarCountLabelWithInfoBarButtonTag(200)->setText("宝马3系 2015款 320Li");
  rows->creatBarButtonWithFrame({0, 45, 375, 45}, "工具", "shop_list_tool",
                                InfoBarView::kBadgeStyle, 10018);
  // The badge text is set straight on the result of the cast, so the tag must belong to a row made
  // with kBadgeStyle.
  std::dynamic_pointer_cast<ui::BadgeView>(rows->getInfoBarCountBubbleWithInfoBarButtonTag(10018))
      ->setBadgeText("3");
  rows->creatBarButtonWithFrame({0, 90, 375, 45}, "消息", "shop_list_notice", 0, 10009);
  rows->vChatPoint()->setHidden(false);
  gallery.add("InfoBarView", "value-badge-dot", *rows);

  auto basic = InfoBarView::initWithUserStyle(0);
  gallery.add("InfoBarView", "basic-menu", *basic);
  // initWithUserStyle takes a style and no data, so the roles for the business menu have to be
  // signed in before it is built. The basic menu above was built under the plain record from
  // SetUp.
  signIn(dealerRecord({{"buyflag", 10},
                       {"rolelist", Json::array({{{"modelremark", "销售代表"}},
                                                 {{"modelremark", "店铺管理"}},
                                                 {{"modelremark", "数据统计"}}})}}));
  auto business = InfoBarView::initWithUserStyle(InfoBarView::kUserStyleBusiness);
  gallery.add("InfoBarView", "business-menu", *business);
}

TEST_F(ShopGalleryTest, ManagementMenuAndItsForms) {
  // One record serves the menu, the filled form and, through its config, the services screen
  // further down. The empty form signs in a plain dealerRecord() in between, so form(shop) has to
  // sign this one in again.
  const Json shop = dealerRecord({{"linkman", "王建国"}, {"phone", "13800138000"},
                                  {"mobile", "010-62345678"}, {"cname", "北京"}, {"pid", "110000"},
                                  {"cid", "110100"}, {"address", "北京市海淀区西三旗桥北旧机动车交易市场A区12号"},
                                  {"market", "北京旧机动车交易市场"}, {"businesshours", "08:30-18:00"},
                                  {"config", "车辆置换,代办过户"}});
  // Scripted before a form opens, so that the market wheel has rows to show. The first name is the
  // same as the record's market.
  answer(TQShopModel::kCarMarketPath, 0,
         Json::array({{{"marketid", 31}, {"marketname", "北京旧机动车交易市场"}},
                      {{"marketid", 32}, {"marketname", "西南郊二手车市场"}},
                      {{"marketid", 33}, {"marketname", "东郊汽车交易广场"}}}));
  signIn(shop);
  auto menu = TQShopManageDetailView::create(navigator->vMain()->bounds());
  open(menu);
  gallery.addScreen("TQShopManageDetailView", "menu");
  closeAndCheckFreed(std::move(menu));

  // Signs in before creating, so the form starts from the given record, and waits for the network
  // so that the picture is not taken halfway through loading. The check is an EXPECT because
  // gtest's ASSERT macros need a function returning void, and this one returns the form.
  auto form = [&](const Json& record) {
    signIn(record);
    auto opened = TQShopBaseInfoDetailView::create(navigator->vMain()->bounds());
    open(opened);
    EXPECT_TRUE(networkIdle());
    settle();
    return opened;
  };
  auto empty = form(dealerRecord());
  gallery.addScreen("TQShopBaseInfoDetailView", "empty");
  closeAndCheckFreed(std::move(empty));
  auto filled = form(shop);
  gallery.addScreen("TQShopBaseInfoDetailView", "filled");
  for (const auto& [field, state] : {std::pair{filled->timeTextField(), "hours-wheel"},
                                     std::pair{filled->marketTextField(), "market-wheel"}}) {
    qvtest::advance(1);
    driver().tap(field);
    settle();
    gallery.addScreen("TQShopBaseInfoDetailView", state);
    // Puts the wheel away before the next tap, which goes to the market field after the first
    // round and to the address button after the second.
    filled->endEditing(true);
    settle();
  }

  // The map and the location permission are set up before the tap, because the tap is what brings
  // up the map screen that needs them.
  device::StandIns::map().start("map-key");
  device::StandIns::location().setAuthorizationStatus(
      device::AuthorizationStatus::AuthorizedWhenInUse);
  qvtest::advance(1);
  driver().tap(filled->addressButton());
  settle();
  // The form opened this screen itself, so the test fetches it as the topmost view of the stack.
  // The cast checks nothing and relies on the tap having put the map there.
  auto map = std::static_pointer_cast<TQShopMapView>(navigator->vMain()->subviews().back());
  // The pin arrives some time after the screen does, so the test waits for the pin itself and not
  // for a fixed time.
  EXPECT_TRUE(qvtest::runUntil([&] { return map->pointAnnotation() != nullptr; }));
  settle();
  gallery.addScreen("TQShopMapView", "pin");
  // This map leaves by its own back button. The local pointer still holds it until the next create
  // overwrites it, so the check for being freed is made on the second map and not on this one.
  map->onClickBackBtn();
  settle();
  // Both refusals are set before the second map is created: the address search finds nothing and
  // the location is denied. That map is created directly, so the test can hand it an address of
  // its own choosing.
  device::StandIns::map().setSearchError(device::kMapSearchNotFound);
  device::StandIns::location().refusePermission();
  map = TQShopMapView::create(navigator->vMain()->bounds(), "北京", "无此地址");
  open(map);
  EXPECT_TRUE(qvtest::runUntil([] { return ui::ProgressHUD::isVisible(); }));
  // Shorter than the default second, since the overlay just waited for has to be in the picture.
  settle(0.5);
  gallery.addScreen("TQShopMapView", "location-refused");
  device::StandIns::map().setSearchError(std::nullopt);
  closeAndCheckFreed(std::move(map));
  settle(3);
  closeAndCheckFreed(std::move(filled));

  // There is no sign-in here: form(shop) made the last one, so its config "车辆置换,代办过户" is still
  // current, and these two names are the two ticks.
  auto services = TQShopServiceDetailView::create(navigator->vMain()->bounds());
  open(services);
  gallery.addScreen("TQShopServiceDetailView", "two-ticks");
  closeAndCheckFreed(std::move(services));

  // Read in binary mode so that the PNG bytes reach the server unchanged. If the file cannot be
  // opened, the string is empty and nothing fails at this point.
  std::ifstream file(std::string(QV_SOURCE_DIR) + "/resources/sandbox/photos/shop-front.png",
                     std::ios::binary);
  server.on("GET", "/pic/front.png",
            qvtest::Reply::bytes(std::string(std::istreambuf_iterator<char>(file), {}), "image/png"));
  // Only the first entry names std::pair. The type of the list is deduced from it, and the bare
  // braces after it are converted to that type.
  for (const auto& [count, state] : {std::pair{0, "none"}, {3, "three"}, {4, "four"}}) {
    std::string logos;
    // The comma goes in front of each address but the first: 0 gives an empty string, and 3 gives
    // the same address three times with two commas.
    for (int i = 0; i < count; ++i) logos += (i ? "," : "") + server.url("/pic/front.png");
    signIn(dealerRecord({{"companylogos", logos}}));
    auto pictures = TQShopImgDetailView::create(navigator->vMain()->bounds());
    open(pictures);
    gallery.addScreen("TQShopImgDetailView", state);
    if (count == 4) {
      qvtest::advance(1);
      // The panel is shown by calling its handler with no sender, and closed again below before
      // the screen itself is closed.
      pictures->panel()->setShowChoosePhotoView(nullptr);
      settle();
      gallery.addScreen("TQShopImgDetailView", "photo-source-panel");
      pictures->panel()->onClickCloseChooseViewControl();
      settle();
    }
    closeAndCheckFreed(std::move(pictures));
  }
}

TEST_F(ShopGalleryTest, ShopWebPages) {
  // Installed before the location is handed over, since that call is what brings up the map sheet.
  device::StandIns::application().installApplication("baidumap");
  auto store = TQShopDetailViewController::create(navigator->vMain()->bounds(), std::nullopt);
  open(store);
  qvtest::advance(1);
  store->updateLocationWithData(
      {{"latitude", "40.0571"}, {"longtitude", "116.3486"}, {"addr", "西三旗旧机动车交易市场"}});
  // Waits out the slide, so that the sheet is pictured in its final place and its cancel button
  // can be tapped there.
  driver().wait(ui::ActionSheet::kSlideDuration);
  gallery.addScreen("TQShopDetailViewController", "map-sheet");
  qvtest::chooseInSheet(driver(), "取消");
  settle();
  closeAndCheckFreed(std::move(store));

  // A notice state left in the defaults could keep the notice from coming up, so the key is
  // removed before the screen is created.
  base::UserDefaults::standardUserDefaults().removeObjectForKey(TQRurUduModel::kNoticeStateKey);
  // With a code other than 0, answer() sends the message "失败", here around a null result. This is
  // the refusal pictured once the notice has been confirmed.
  answer("/wdx/v14/rurudu/GetAccessToken.ashx", 2, nullptr);
  auto transport = TQRurUduViewController::create(navigator->vMain()->bounds());
  open(transport);
  driver().wait(ui::AlertView::kFadeDuration);
  gallery.addScreen("TQRurUduViewController", "notice");
  driver().tap(driver().findOne<ui::Button>("知道了"));
  // An ASSERT, because the picture and the tap on the confirm button make no sense without the
  // alert.
  ASSERT_TRUE(qvtest::runUntil([&] { return transport->errorAlert() != nullptr; }, 5));
  driver().wait(ui::AlertView::kFadeDuration);
  gallery.addScreen("TQRurUduViewController", "refused");
  driver().tap(driver().findOne<ui::Button>("确定"));
  // Two rounds, so that work set off during the first is carried through in the second before the
  // screen is checked for being freed.
  settle();
  settle();
  closeAndCheckFreed(std::move(transport));
}


TEST_F(ShopGalleryTest, CredentialForms) {
  std::ifstream file(std::string(QV_SOURCE_DIR) + "/resources/sandbox/photos/shop-front.png",
                     std::ios::binary);
  server.on("GET", "/pic/front.png",
            qvtest::Reply::bytes(std::string(std::istreambuf_iterator<char>(file), {}), "image/png"));
  const std::string photo = server.url("/pic/front.png");
  // Both images use the one served picture. The date is a year and a month without a leading zero.
  const Json stored = {{"kindid", 2},           {"licenseimg", photo},
                       {"licensenumber", "91110108MA01"}, {"licensedate", "2025-3"},
                       {"registername", "王建国"}, {"institutionimg", photo}};
  // The pair type is spelled out because Json could not be deduced from the nested braces. By the
  // state names, kindid 2 gives the company form and 4 the identity form.
  for (const auto& [state, fields] :
       {std::pair<const char*, Json>{"company-empty", {{"kindid", 2}}},
        {"company-stored", stored},
        {"identity-empty", {{"kindid", 4}}}}) {
    signIn(dealerRecord(fields));
    auto form = TQShopCredentialsDetailView::create(navigator->vMain()->bounds());
    open(form);
    gallery.addScreen("TQShopCredentialsDetailView", state);
    // state is a const char*, so it is turned into a string to compare the text and not the
    // pointers.
    if (std::string(state) == "company-empty") {
      // Field 1 brings up the date wheel on this form, while on TQUploadAgreemenView below the
      // same index brings up the keypad.
      driver().tap(credential_form::field(*form, 1));
      settle();
      gallery.addScreen("TQShopCredentialsDetailView", "date-wheel");
      form->endEditing(true);
      settle();
    }
    closeAndCheckFreed(std::move(form));
  }

  // The number counts pictures and not rows: by the state names, 1 picture stays in one row and 3
  // run on into a second.
  for (const auto& [state, codes] : {std::pair{"one-row", 1}, {"two-rows", 3}}) {
    auto upload = TQUploadCredentialsView::create(navigator->vMain()->bounds());
    screen_arguments::set(*upload, {{"dealerid", "66001"}, {"companytypeName", "4S店"}});
    open(upload);
    std::string names;
    for (int i = 0; i < codes; ++i) names += (i ? "," : "") + photo;
    // Hands over the chosen pictures directly, as one comma-separated string, without going
    // through a photo picker.
    upload->onSelectedPhotos(names);
    settle();
    gallery.addScreen("TQUploadCredentialsView", state);
    closeAndCheckFreed(std::move(upload));
  }

  for (const auto& [state, person] : {std::pair{"person-keypad", true}, {"lease-keypad", false}}) {
    auto upload = TQUploadAgreemenView::create(navigator->vMain()->bounds());
    // The arguments are attached between create and open, so they are there when the screen comes
    // up. The person flag switches between the identity and the lease upload.
    screen_arguments::set(*upload, {{"dealerid", "66001"}, {"person", person}});
    open(upload);
    driver().tap(credential_form::field(*upload, 1));
    settle();
    gallery.addScreen("TQUploadAgreemenView", state);
    upload->endEditing(true);
    settle();
    closeAndCheckFreed(std::move(upload));
  }
}

}  // namespace
}  // namespace shoptest
