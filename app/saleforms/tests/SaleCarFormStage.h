#pragma once
// The full form's tests' phone: a signed-in dealer of Beijing with a chosen number of
// salespersons, the shipped value lists, and a loopback server answering the photo check's price
// request and the configuration options. The form is hosted as the application hosts it: the real
// photo check screen opened on a navigator makes it by class name, builds and binds it when the
// price answer comes, and slides it up.
//
//   SaleCarFormStage screen;             // five options, three present
//   screen.type(TQSaleCarView::kTagPrice, "12.5");
//   EXPECT_EQ(base::doubleValue(screen.car().bookprice), 12.5);

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/tests/ShippedConfig.h"
#include "app/photos/TQCheckPhotosView.h"
#include "app/photos/tests/NavigatorStage.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/TQSaleCarView.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace saleformtest {

inline constexpr const char* kPricePath = "/phone/v34/salesleads/getpricearea.ashx";
inline constexpr const char* kConfigPath = "/wdx/v1/cars/GetCarConfigInfoBySpecId.ashx";
// 15 June 2026, noon UTC: the due dates below are worked out from it.
inline constexpr double kJune2026 = 1781524800;

// Five options, three present; the second says so as text.
inline std::string fiveOptions() {
  return R"({"returncode":0,"message":"","result":[
    {"optionid":11,"optionname":"倒车雷达","isexist":1},
    {"optionid":5,"optionname":"真皮座椅","isexist":"1"},
    {"optionid":10,"optionname":"电动天窗","isexist":0},
    {"optionid":13,"optionname":"定速巡航","isexist":1},
    {"optionid":16,"optionname":"GPS导航","isexist":0}]})";
}

struct Phone {
  int salespersons = 1;
  bool region = true;
  // The price request's `result`; empty answers a refusal.
  std::string priceResult = R"({"area":"全国"})";
  std::string configAnswer = fiveOptions();
  // The photos the check screen is opened with.
  PhotoEntries photos;
};

inline void saveUser(const Phone& phone) {
  auto user = std::make_shared<UserInfoModel>();
  user->userid = 1001;
  user->userkey = "UK-form";
  user->type = 1;
  user->pid = "110000";
  user->cid = "110100";
  if (phone.region) {
    user->pname = "北京";
    user->cname = "北京";
  }
  const char* names[] = {"王磊", "李娜", "张伟"};
  for (int n = 0; n < phone.salespersons; ++n) {
    auto person = std::make_shared<SalesPersonModel>();
    person->salesid = 7 + n;
    person->salesname = names[n % 3];
    person->salesphone = "1390000222" + std::to_string(n);
    user->salespersonlist.push_back(person);
  }
  ASSERT_TRUE(UserInfoModel::saveModel(user));
}

// A car whose model was entered by hand, as the manual entry makes it.
inline std::shared_ptr<TQCarInfoEditModel> handEnteredCar() {
  return TQCarInfoEditModel::initWithJson(base::Json::parse(R"({
    "carid": -1781524000, "productid": 19871, "seriesname": "速腾",
    "productname": "2012款 1.4TSI 自动豪华型", "purposeid": 3, "transfercount": 4})"));
}

class SaleCarFormStage {
 public:
  explicit SaleCarFormStage(Phone phone = {},
                            std::shared_ptr<TQCarInfoEditModel> car = handEnteredCar()) {
    qvtest::resetNetworkState();
    qvtest::clock().set(kJune2026);
    APIServers::reset();
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    APIServers::setAddress(APIServers::kPublicSite, server.baseUrl());
    server.on("GET", kPricePath,
              phone.priceResult.empty()
                  ? qvtest::Reply::json(R"({"returncode":1,"message":"无数据"})")
                  : qvtest::Reply::json(R"({"returncode":0,"message":"","result":)" +
                                        phone.priceResult + "}"));
    server.on("GET", kConfigPath, qvtest::Reply::json(phone.configAnswer));
    saveUser(phone);
    given = car;
    check = stage.open(TQCheckPhotosView::create(stage.bounds(), std::move(car), phone.photos), 1);
    form = std::dynamic_pointer_cast<TQSaleCarView>(check->saleCarView());
    EXPECT_TRUE(form);
    // The price and configuration answers come over loopback: a loaded machine can take seconds.
    EXPECT_TRUE(
        qvtest::runUntil([&] { return form->mCarInfo() && APIHelper::runningCount() == 0; }, 30))
        << (form->mCarInfo() ? "" : "no car bound; ") << server.requestCount()
        << " requests served; " << runningReport();
    check->openEditInfoView();
    qvtest::advanceFrameByFrame(0.5);
  }
  ~SaleCarFormStage() {
    form.reset();
    check.reset();
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 30))
        << runningReport();
  }
  static std::string runningReport() {
    return std::to_string(APIHelper::runningCount()) +
           " requests counted; running: " + qvtest::runningExchanges();
  }

  qvtest::ViewDriver& driver() { return stage.driver(); }
  TQCarInfoEditModel& car() { return *form->mCarInfoEdit(); }
  // Focuses a field as a tap does; false when the form refuses it.
  bool focus(ui::TextField& field) { return field.becomeFirstResponder(); }
  bool focus(int tag) {
    auto found = field(tag);
    EXPECT_TRUE(found) << "no field tagged " << tag;
    return found && found->becomeFirstResponder();
  }
  std::shared_ptr<ui::TextField> field(int tag) {
    return std::dynamic_pointer_cast<ui::TextField>(form->viewWithTag(tag));
  }
  // Scrolls the form until the view lies near the top of the screen, above any keyboard, and taps
  // it as a finger would.
  bool tap(const std::shared_ptr<ui::View>& view) {
    auto& scroll = *form->svMain();
    if (view->isDescendantOf(&scroll)) {
      const ui::Rect rect = view->convertRectToView(view->bounds(), &scroll);
      scroll.setContentOffset({0, std::max(0.0, rect.minY() - 100)});
    }
    return driver().tap(view);
  }
  // Types into the field, one character at a time, through the keyboard.
  void type(int tag, const std::string& text) {
    ASSERT_TRUE(focus(tag)) << tag;
    for (const auto& character : base::codePoints(text)) driver().typeText(character);
  }

  phototest::NavigatorStage stage{qvtest::Phone::Standard};  // first: closes last
  qvtest::TestServer server;
  ShippedConfig config;
  std::shared_ptr<TQCarInfoEditModel> given;
  std::shared_ptr<TQCheckPhotosView> check;
  std::shared_ptr<TQSaleCarView> form;
};

}  // namespace saleformtest
