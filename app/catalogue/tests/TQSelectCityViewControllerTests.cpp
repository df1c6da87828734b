// The city picker as the screens that open it see it: what it reports for a pick and for a close
// without one, that it reports before it slides away, and that it leaves the stack freed.

#include <gtest/gtest.h>

#include "app/catalogue/TQSelectCityViewController.h"
#include "app/core/session/TQAreaModel.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

class Opener : public TQSelectCityViewControllerDelegate {
 public:
  explicit Opener(qvtest::EventLog& log) : log_(log) {}
  void selectCityViewController(TQSelectCityViewController& picker,
                                std::shared_ptr<TQAreaModel> area) override {
    std::string shown = !area ? "nil" : area->isNull() ? "empty" : area->cName.value_or("?");
    log_.add("reported", shown + (picker.superview() ? " while shown" : " after leaving"));
  }

 private:
  qvtest::EventLog& log_;
};

class CityPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<qvtest::ScreenHarness>(qvtest::Phone::Standard);
    navigator = TQViewController::create();
    TQViewController::setSharedNavigator(navigator);
    harness->show(navigator->view());
    home = TQView::create(navigator->vMain()->bounds());
    navigator->openView(home, 0, 0);
    opener = std::make_shared<Opener>(harness->log());
  }
  void TearDown() override {
    TQViewController::setSharedNavigator(nullptr);
    navigator.reset();
    home.reset();
    harness->close();
  }
  std::weak_ptr<TQSelectCityViewController> open(unsigned returnType) {
    auto picker = TQSelectCityViewController::create(navigator->vMain()->bounds(), 0, 1);
    picker->setDelegate(opener);
    picker->setReturnType(returnType);
    navigator->openView(picker, 0, 0);
    qvtest::advance(TQSelectCityViewController::kSlideDuration);
    harness->settle();
    return picker;
  }
  // The picker reported, slid away in 0.2 s and left the stack freed.
  void expectGoneAfterSlide(const std::weak_ptr<TQSelectCityViewController>& picker) {
    EXPECT_FALSE(picker.expired());
    qvtest::advance(TQSelectCityViewController::kSlideDuration);
    harness->settle();
    EXPECT_EQ(navigator->vTop(), home);
    qvtest::advance(TQViewController::durationOfOption(0));
    harness->settle();
    EXPECT_TRUE(picker.expired());
  }

  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
  std::shared_ptr<Opener> opener;
};

TEST_F(CityPickerTest, APickIsReportedKeptAsRecentAndThePickerLeaves) {
  auto picker = open(0);
  auto& driver = harness->driver();
  driver.tap(driver.findOne<ui::Label>("广州"));
  EXPECT_EQ(harness->log().lines(), (qvtest::EventLog::Lines{"reported: 广州 while shown"}));
  expectGoneAfterSlide(picker);
  auto recent = TQAreaModel::currentRecentlyAreas();
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.front()->cid, "440100");
  EXPECT_EQ(recent.front()->pName, "广东");
}

TEST_F(CityPickerTest, ACloseWithoutAPickReportsTheCurrentAreaEmptyOrNil) {
  struct Case {
    const char* name;
    const char* storedCity;  // the current area's city id, or none
    unsigned returnType;
    const char* reported;
  };
  const Case cases[] = {
      {"nothing stored", nullptr, 0, "reported: empty while shown"},
      {"an area stored", "310100", 0, "reported: 上海 while shown"},
      {"return type 1", "310100", 1, "reported: nil while shown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TQAreaModel::setCurrentArea(c.storedCity ? TQAreaModel::areaModelWithCityid(c.storedCity)
                                             : nullptr);
    harness->log().clear();
    auto picker = open(c.returnType);
    // The backdrop, left of the panel.
    harness->driver().tapAt({20, 300});
    EXPECT_EQ(harness->log().lines(), (qvtest::EventLog::Lines{c.reported}));
    expectGoneAfterSlide(picker);
  }
}

}  // namespace
