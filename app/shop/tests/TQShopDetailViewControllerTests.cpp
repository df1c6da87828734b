// The storefront page as its openers and its page use it: which dealer ids load, and the page's
// navigation, car and call commands, through the bridge on the manual clock.

#include <gtest/gtest.h>

#include "app/catalogue/NavigationHelper.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoModel.h"
#include "app/shop/TQShopDetailViewController.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/TQViewController.h"
#include "app/web/KZJBCommand.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/sheet_driver.h"

namespace {

// The tests open the page with openStore, send commands through its bridge and read the outcome
// from the screen stack, the overlay and the views the driver finds.
class StorefrontTest : public shoptest::ShopScreenTest {
 protected:
  std::shared_ptr<TQShopDetailViewController> openStore(std::optional<std::string> dealerId) {
    auto page = TQShopDetailViewController::create(navigator->vMain()->bounds(), dealerId);
    open(page);
    return page;
  }
  // What the page sends through its bridge.
  static void command(TQShopDetailViewController& page, const std::string& name,
                      const base::Json& args) {
    // The command enters through the bridge object itself, so no page has to be rendered. Draining
    // the main loop afterwards lets work posted by the handler finish before the test looks at the
    // result.
    page.kzjb()->handleCommand(KZJBCommand::initWhitMethodName(name, args, std::nullopt));
    qvtest::drainMainLoop();
  }
  size_t sheetCount() {
    return driver()
        .findAll([](const ui::View& view) { return dynamic_cast<const ui::ActionSheet*>(&view); })
        .size();
  }
  void choose(const char* title) {
    // The wait covers the sheet's slide, so that a following check sees the state after the choice
    // and not a sheet still moving.
    qvtest::chooseInSheet(driver(), title);
    driver().wait(ui::ActionSheet::kSlideDuration);
  }
};

TEST_F(StorefrontTest, OnlyADealerIdOfDigitsLoadsTheStorefront) {
  struct Case {
    std::optional<std::string> dealerId;
    bool loads;
  };
  // A dealer id ends up in the query string of the url, where "12&x=1" would add a second
  // parameter and "12 3" would put in a space. Both are refused whole and not cut down to their
  // leading digits; the empty and the absent id load nothing either.
  const Case cases[] = {
      {"123", true},
      {"12&x=1", false},
      {"12 3", false},
      {"", false},
      {std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dealerId.value_or("(none)"));
    auto page = openStore(c.dealerId);
    EXPECT_EQ(page->url(),
              c.loads ? server.baseUrl() + "/pages/phone/v483/dealershop.aspx?dealerid=123" : "");
    closeAndCheckFreed(std::move(page));
  }
}

TEST_F(StorefrontTest, CommandsActOnlyOnANonEmptyDictionary) {
  auto page = openStore("123");
  for (const char* name : {"addrNav", "dealerStoreItemClick", "dealerCallEvent"}) {
    // Null, an empty object, an array and a plain string: four arguments for three commands give
    // twelve combinations, and none may have a visible effect.
    for (const base::Json& args :
         {base::Json(), base::Json::object(), base::Json::array({1}), base::Json("88")}) {
      SCOPED_TRACE(std::string(name) + " " + args.dump());
      // A second passes between the calls so that the tap interval cannot be the reason why a
      // command does nothing.
      qvtest::advance(1);
      command(*page, name, args);
      EXPECT_EQ(sheetCount(), 0u);
      EXPECT_FALSE(overlay());
      EXPECT_EQ(stack().back(), "TQShopDetailViewController");
      EXPECT_FALSE(driver().findByText("是否拨打电话"));
    }
  }
  closeAndCheckFreed(std::move(page));
}

TEST_F(StorefrontTest, NavigationRefusesAShopWithoutCoordinatesAndOffersOneSheetPerTapBurst) {
  auto page = openStore("123");
  // A latitude of 0 counts as having no coordinates, just like an absent key. The key is spelled
  // "longtitude" on purpose: correcting it here would turn the accepted shop below into a refused
  // one.
  const base::Json refused[] = {
      {{"latitude", 0}, {"longtitude", 116.3}, {"addr", "海淀"}},
      {{"latitude", 39.9}, {"addr", "海淀"}},
      // The page's "longitude" is not the key read.
      {{"latitude", 39.9}, {"longitude", 116.3}},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args.dump());
    qvtest::advance(1);
    command(*page, "addrNav", args);
    EXPECT_EQ(overlay(), TQShopDetailViewController::kNoCoordinates);
    EXPECT_EQ(sheetCount(), 0u);
  }

  // The pause takes the clock clear of the tap interval, so the first call below counts as a new
  // tap.
  qvtest::advance(3);
  // One coordinate is text and the other a number; both forms must be accepted.
  const base::Json shop = {{"latitude", "39.9"}, {"longtitude", 116.3}, {"addr", "海淀店"}};
  command(*page, "addrNav", shop);
  qvtest::advance(0.1);
  command(*page, "addrNav", shop);
  EXPECT_EQ(sheetCount(), 1u) << "a second call within the tap interval is dropped";
  EXPECT_EQ(qvtest::sheetTitles(driver()), (std::vector<std::string>{"苹果地图", "取消"}));
  choose("苹果地图");
  ASSERT_TRUE(page->navigation());
  // The helper made for the chosen entry stays readable through navigation(), which is how the
  // test learns which map was picked.
  EXPECT_EQ(page->navigation()->navigationSytle(), NavigationHelper::kStyleSystem);

  // An application gone while the sheet showed: its message, without icon.
  auto& application = device::StandIns::application();
  // The titles follow what is installed when the command arrives, so the map must be installed
  // before the call. Removing it afterwards leaves its entry in the open sheet, and the choice
  // still sets the Baidu style before the message reports the absence.
  application.installApplication("baidumap");
  qvtest::advance(1);
  command(*page, "addrNav", shop);
  EXPECT_EQ(qvtest::sheetTitles(driver()), (std::vector<std::string>{"百度地图", "苹果地图", "取消"}));
  application.removeApplication("baidumap");
  choose("百度地图");
  EXPECT_EQ(page->navigation()->navigationSytle(), NavigationHelper::kStyleBaidu);
  EXPECT_EQ(overlay(), "您未安装百度地图App");
  closeAndCheckFreed(std::move(page));
}

TEST_F(StorefrontTest, ACarOfThePageOpensItsDetailAndACallIsAskedFirst) {
  auto page = openStore("123");
  // The extra key checks that a field the test does not expect to matter cannot keep the car from
  // opening.
  command(*page, "dealerStoreItemClick", {{"carid", "88"}, {"unknown", 1}});
  settle();
  ASSERT_EQ(stack().back(), "TQCarDetailView");
  auto detail = navigator->vTop();
  // The car reaches the detail screen as a screen argument under "mCarInfo", so the test reads it
  // from there and not from the storefront.
  auto car = screen_arguments::object<TQCarInfoModel>(*detail, "mCarInfo");
  ASSERT_TRUE(car);
  EXPECT_EQ(base::stringValue(car->dictionary()["carid"]), "88");
  // The detail is closed first so that the storefront is on top again for the call commands.
  navigator->closeView(detail, 0);
  settle();

  // An empty number and a dictionary without "tel" are both non-empty dictionaries, so they pass
  // the general check and must be stopped by the look at the number itself.
  for (const base::Json& args : {base::Json{{"tel", ""}}, base::Json{{"phone", "1"}}}) {
    command(*page, "dealerCallEvent", args);
    EXPECT_FALSE(driver().findByText("是否拨打电话")) << args.dump();
  }
  command(*page, "dealerCallEvent", {{"tel", "01088886666"}});
  EXPECT_TRUE(driver().findByText("是否拨打电话"));
  EXPECT_TRUE(dialled().empty()) << "nothing is dialled before the answer";
  driver().tap(driver().findOne<ui::Button>("取消"));
  settle();
  closeAndCheckFreed(std::move(page));
}

}  // namespace
