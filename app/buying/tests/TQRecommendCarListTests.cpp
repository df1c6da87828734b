// Similar cars: its three tabs, each searching the market with one condition of the reference car
// the first time it is chosen, and keeping what it found.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/buying/TQRecommendCarList.h"
#include "app/buying/tests/CarDetailScreenTest.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace buyingtest {
namespace {

constexpr const char* kSimilarSearchPath = "/wdx/v1/cars/search.ashx";

// Answers each search with an empty car list: the tests look at which requests go out and with
// which values, not at the cars found.
class SimilarCarsTest : public CarDetailScreenTest {
 protected:
  void SetUp() override {
    // The base goes first, because the reply is registered on the fixture's server.
    CarDetailScreenTest::SetUp();
    server.on("GET", kSimilarSearchPath,
              qvtest::Reply::json(R"({"returncode":0,"message":"","result":{"rowcount":0,"carlist":[]}})"));
  }
  // Takes a finished screen, since the two tests create theirs through different overloads.
  std::shared_ptr<TQRecommendCarList> openSimilar(std::shared_ptr<TQRecommendCarList> screen) {
    navigator->openView(screen, 1, 0);
    settle();
    return screen;
  }
  // The search requests' values of `key`, in order; "-" where a request had none.
  std::vector<std::string> searched(const char* key) {
    // Each request keeps its place in the list, so the result also tells which one carried the
    // value: "-", "-", "882" means the third alone.
    std::vector<std::string> values;
    for (const auto& request : server.requestsFor(kSimilarSearchPath))
      values.push_back(request.queryValue(key).value_or("-"));
    return values;
  }
};

// The car has no level here. The level tab is searched all the same, only without `levelid`.
TEST_F(SimilarCarsTest, SearchesEachTabOnceWithItsOneConditionOfTheCar) {
  auto screen = openSimilar(TQRecommendCarList::create(navigator->vMain()->bounds(), "8-12",
                                                       "882", std::nullopt));
  ASSERT_TRUE(waitForRequests(kSimilarSearchPath, 1));
  EXPECT_TRUE(driver().find<ui::Button>("类似车源"));
  EXPECT_EQ(screen->obTab()->frame().height(), 35);
  EXPECT_EQ(screen->obTab()->selectedItemIndex(), 0u);
  EXPECT_EQ(searched("priceregion"), (std::vector<std::string>{"8-12"}));
  EXPECT_EQ(searched("dealertype"), (std::vector<std::string>{"9"}));
  // The list of a tab does not exist before the tab is first chosen.
  EXPECT_FALSE(screen->carList(1));
  EXPECT_FALSE(screen->carList(2));
  EXPECT_EQ(screen->carList(0)->fromType(), "类似车源");
  // The slider is as wide as the chosen title.
  auto chosen = driver().findOne<ui::Button>("同价位");
  // The slider takes the width of the title's label, not of the whole button. Widths come from
  // text measuring, so they are compared with floating-point tolerance.
  EXPECT_DOUBLE_EQ(screen->obTab()->sliderView()->frame().width(),
                   chosen->titleLabel()->frame().width());

  // Each tap waits for its own request before the next one, so the requests arrive in the order of
  // the taps, on which the lists below depend.
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("同级别")));
  ASSERT_TRUE(waitForRequests(kSimilarSearchPath, 2));
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("同车系")));
  ASSERT_TRUE(waitForRequests(kSimilarSearchPath, 3));
  settle();
  EXPECT_EQ(searched("levelid"), (std::vector<std::string>{"-", "-", "-"})) << "no level given";
  EXPECT_EQ(searched("seriesid"), (std::vector<std::string>{"-", "-", "882"}));
  EXPECT_EQ(searched("priceregion"), (std::vector<std::string>{"8-12", "-", "-"}));

  // Back to a tab already searched: the same list, where it was, and no request.
  auto priceList = screen->carList(0);
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("同价位")));
  settle();
  EXPECT_EQ(server.requestsFor(kSimilarSearchPath).size(), 3u);
  EXPECT_EQ(screen->carList(0), priceList);
  EXPECT_TRUE(priceList->window());
  // The list of a tab no longer chosen still exists but is taken off the screen, so it has no
  // window.
  EXPECT_FALSE(screen->carList(2)->window());
  closeAndCheckFreed(std::move(screen));
}

// The car's numbers become plain text without padding: 12.5 stays "12.5", and 66 and 3 get no
// decimals.
TEST_F(SimilarCarsTest, TakesTheReferenceValuesOfACarDetailAndKeepsEdgeSwipesOff) {
  auto detail = std::make_shared<TQCarDetailInfoModel>();
  detail->bookprice = 12.5;
  detail->seriesid = 66;
  detail->levelid = 3;
  auto screen = openSimilar(TQRecommendCarList::create(navigator->vMain()->bounds(), detail));
  EXPECT_EQ(screen->price(), "12.5");
  EXPECT_EQ(screen->series(), "66");
  EXPECT_EQ(screen->level(), "3");
  ASSERT_TRUE(waitForRequests(kSimilarSearchPath, 1));
  EXPECT_EQ(searched("priceregion"), (std::vector<std::string>{"12.5"}));
  EXPECT_FALSE(screen->isSupportGesturesToBack());
  // The null pointer carries its type so that the overload for a car detail is chosen. Such a
  // screen can be created and simply has no price.
  auto none = TQRecommendCarList::create(navigator->vMain()->bounds(),
                                         std::shared_ptr<TQCarDetailInfoModel>());
  EXPECT_FALSE(none->price());
  closeAndCheckFreed(std::move(screen));
}

}  // namespace
}  // namespace buyingtest
