// Featured services: the ticks read from the signed-in record, what a save sends, and what each
// kind of answer leaves behind (the record, the screen, the toast and the statistics).

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/shop/TQShopServiceDetailView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;
constexpr const char* kServicePath = "/wdx/v1/user/UpdateDealerBusinessClass.ashx";

class ServicesTest : public ShopScreenTest {
 protected:
  // A null config leaves the key out of the record, which is a different case from an empty text.
  // The sign-in has to come before the screen is created, because the ticks are read from the
  // stored record.
  std::shared_ptr<TQShopServiceDetailView> openWith(const Json& config) {
    signIn(dealerRecord(config.is_null() ? Json::object() : Json{{"config", config}}));
    auto screen = TQShopServiceDetailView::create(navigator->vMain()->bounds());
    open(screen);
    return screen;
  }
  // A row counts as ticked when the image in its tagged view equals the highlighted one. The cells
  // are used without a check, so all three rows must be laid out when this is called.
  std::vector<bool> ticks(TQShopServiceDetailView& screen) {
    std::vector<bool> ticked;
    for (int row = 0; row < 3; ++row) {
      auto cell = screen.listView()->cellForRowAtIndexPath({0, row});
      auto icon = std::static_pointer_cast<ui::ImageView>(cell->viewWithTag(102));
      ticked.push_back(icon->image() == ui::Image::named("contrast_choose_btn_h"));
    }
    return ticked;
  }
  void tapRow(TQShopServiceDetailView& screen, int row) {
    qvtest::advance(1);
    driver().tap(screen.listView()->cellForRowAtIndexPath({0, row}));
    settle();
  }
  // Moves the clock past the tap debounce but does not settle, so that callers can look at the
  // overlay or the request while the save is still under way.
  void save(TQShopServiceDetailView& screen) {
    qvtest::advance(1);
    driver().tap(screen.tbTop()->btnRight());
  }
};

// The answer is a refusal, so a save leaves the screen open. Rows 0 to 2 are 车辆置换, 价格评估 and 代办过户,
// and the sent text follows that order even when the record has them reversed. A name with a
// trailing space ticks nothing, an unknown name is not sent on, and flipping a row twice restores
// it.
TEST_F(ServicesTest, TicksTheStoredNamesAndSendsTheTickedOnesInListOrder) {
  answerPost(kServicePath, R"({"returncode": 1, "message": "x", "result": null})");
  struct Case {
    Json config;
    std::vector<bool> ticked;
    std::vector<int> flips;
    std::string sent;  // empty: nothing may be sent
  } cases[] = {
      {"代办过户,车辆置换", {true, false, true}, {}, "车辆置换,代办过户"},
      {"代办过户,价格评估,车辆置换", {true, true, true}, {}, "车辆置换,价格评估,代办过户"},
      {"车辆置换 ,上门收车,价格评估", {false, true, false}, {}, "价格评估"},
      {"", {false, false, false}, {1, 2}, "价格评估,代办过户"},
      {"价格评估", {false, true, false}, {0, 0}, "价格评估"},
      {Json(), {false, false, false}, {}, ""},
      {"价格评估", {false, true, false}, {1}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config.dump() + " flips " + std::to_string(c.flips.size()));
    server.clearRequests();
    auto screen = openWith(c.config);
    EXPECT_EQ(ticks(*screen), c.ticked);
    for (int row : c.flips) tapRow(*screen, row);
    save(*screen);
    // With nothing ticked, the screen refuses by itself: the hint appears and no request goes out.
    if (c.sent.empty()) {
      settle();
      EXPECT_EQ(overlay(), "请至少选择一项服务");
      EXPECT_TRUE(server.requestsFor(kServicePath).empty());
    } else {
      ASSERT_TRUE(waitForRequests(kServicePath, 1));
      EXPECT_EQ(server.requestsFor(kServicePath)[0].formValue("configids"), c.sent);
      ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "服务器连接失败，请稍后重试"; }));
    }
    // Gives the toast time to go, so that it cannot be taken for the next case's.
    settle(3);
    closeAndCheckFreed(std::move(screen));
  }
}

// Code 0 stores the new choice, records two events and closes. Any other row of the table keeps
// the record and the ticks. Code 2049012 has its own fixed text and code 1 the general one; the
// server's own message is shown in neither case.
TEST_F(ServicesTest, AnAcceptedSaveStoresTheChoiceAndClosesARefusalKeepsBoth) {
  struct Case {
    std::string body;
    std::optional<std::string> toast;
    std::vector<std::string> events;
    bool closed;
  } cases[] = {
      {R"({"returncode": 0, "message": "", "result": null})", std::nullopt,
       {"mineManageServiceDone 成功", "mineManageServiceBack"}, true},
      {R"({"returncode": 2049012, "message": "别的话", "result": null})", "该车为已售车源，无法操作",
       {"mineManageServiceDone 该车为已售车源，无法操作"}, false},
      {R"({"returncode": 1, "message": "别的话"})", "服务器连接失败，请稍后重试",
       {"mineManageServiceDone 服务器连接失败，请稍后重试"}, false},
      {"<html>busy</html>", "服务器连接失败，请稍后重试",
       {"mineManageServiceDone 服务器连接失败，请稍后重试"}, false},
      // An empty body reads as a broken one: the overlay must not stay up.
      {"", "服务器连接失败，请稍后重试", {"mineManageServiceDone 服务器连接失败，请稍后重试"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    answerPost(kServicePath, c.body);
    auto screen = openWith("代办过户");
    tapRow(*screen, 0);
    // Cleared after the row's tap and before the save, because the wait below takes the first
    // event as the sign that the answer was handled.
    device::StandIns::analytics().clear();
    save(*screen);
    ASSERT_TRUE(qvtest::runUntil([] { return !events().empty(); }));
    settle(0.5);
    EXPECT_EQ(overlay(), c.toast);
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(*UserInfoModel::loadModel()->config, c.closed ? "车辆置换,代办过户" : "代办过户");
    if (c.closed) {
      EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
      std::weak_ptr<TQShopServiceDetailView> weak = screen;
      // Gives up the test's own reference; the weak one then tells whether the closed screen is
      // still held somewhere.
      screen.reset();
      EXPECT_TRUE(weak.expired());
    } else {
      EXPECT_EQ(ticks(*screen), (std::vector<bool>{true, false, true})) << "the choice stays";
      settle(3);
      closeAndCheckFreed(std::move(screen));
    }
    server.clearRequests();
  }
}

// The held answer has code 0, which would store the choice and close the screen. It is released
// after the cancel, so an unchanged record shows that a late answer has no effect.
TEST_F(ServicesTest, BackStoresNothingAndTheOverlaysTapCancelsTheSave) {
  answerPost(kServicePath, R"({"returncode": 0, "result": null})", "held");
  auto screen = openWith("价格评估");
  tapRow(*screen, 0);
  save(*screen);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("held") == 1; }));
  settle(0.2);
  EXPECT_EQ(overlay(), "正在操作...");
  AMToastView::toastView()->onClickCancle();
  server.openGate("held");
  settle(1);
  EXPECT_EQ(overlay(), std::nullopt);
  EXPECT_EQ(*UserInfoModel::loadModel()->config, "价格评估") << "a cancelled save stores nothing";
  device::StandIns::analytics().clear();
  qvtest::advance(1);
  // Row 0 is still ticked but unsaved at this point, so going back has a change to throw away.
  driver().tap(screen->tbTop()->btnLeft());
  settle();
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManageServiceBack"}));
  EXPECT_EQ(*UserInfoModel::loadModel()->config, "价格评估");
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  std::weak_ptr<TQShopServiceDetailView> weak = screen;
  screen.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace shoptest
