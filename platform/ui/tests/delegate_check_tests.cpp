/*
 * Checks that UI setters notice when they are handed a delegate or data source that nobody else
 * owns. One test swaps the reporting handler for one that records messages, then runs seven
 * setters through the same two cases, owned and unowned. A separate death test leaves the default
 * handler in place and expects the process to end. Both skip themselves when NDEBUG is defined.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/delegate_check.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/picker_view.h"
#include "platform/ui/table_view_callbacks.h"
#include "platform/ui/text_field.h"

namespace ui {
namespace {

// One class implements both interfaces, so a single factory can feed both picker setters.
class Wheels : public PickerViewDataSource, public PickerViewDelegate {
 public:
  int numberOfComponentsInPickerView(PickerView&) override { return 1; }
  int pickerViewNumberOfRowsInComponent(PickerView&, int) override { return 3; }
};

// Collects reports instead of aborting, for the length of a test.
class ReportsCollected : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "the check exists in debug builds only";
#endif
    // The lambda captures this, so it must not outlive the fixture; TearDown puts the earlier
    // handler back.
    previous_ = setUnheldDelegateHandler([this](const std::string& m) { reports.push_back(m); });
  }
  void TearDown() override { setUnheldDelegateHandler(std::move(previous_)); }
  std::vector<std::string> reports;

 private:
  UnheldDelegateHandler previous_;
};

// Each setter, handed an object only the call holds, reports it by name; handed one its owner
// keeps, it says nothing.
TEST_F(ReportsCollected, ADelegateOnlyTheSetterHoldsIsReportedByEverySetter) {
  auto table = TableView::create();
  auto field = TextField::create();
  auto picker = PickerView::create();
  auto scroll = ScrollView::create();
  auto tap = TapGestureRecognizer::create([](GestureRecognizer&) {});
  struct Setter {
    const char* name;
    std::function<void(bool keep)> set;
  };
  // The element type is void so that one list can keep objects of unrelated classes alive until
  // the test ends.
  std::vector<std::shared_ptr<void>> owners;
  // Hands a new object to `set`: kept by its owner, or as a temporary.
  auto hand = [&](auto make, auto set) {
    return [&owners, make, set](bool keep) {
      // The temporary is moved on through the lambdas, so no second reference to the object is
      // left outside the setter call.
      if (!keep) return set(make());
      auto made = make();
      owners.push_back(made);
      set(made);
    };
  };
  auto callbacks = [] { return std::make_shared<TableViewCallbacks>(); };
  auto wheels = [] { return std::make_shared<Wheels>(); };
  const std::vector<Setter> setters = {
      {"TableView::setDataSource",
       hand(callbacks, [&](auto d) { table->setDataSource(std::move(d)); })},
      {"TableView::setDelegate",
       hand(callbacks, [&](auto d) { table->setDelegate(std::move(d)); })},
      {"ScrollView::setDelegate",
       hand(callbacks, [&](auto d) { scroll->setDelegate(std::move(d)); })},
      {"TextField::setDelegate", hand([] { return std::make_shared<TextFieldDelegate>(); },
                                      [&](auto d) { field->setDelegate(std::move(d)); })},
      {"PickerView::setDataSource",
       hand(wheels, [&](auto d) { picker->setDataSource(std::move(d)); })},
      {"PickerView::setDelegate", hand(wheels, [&](auto d) { picker->setDelegate(std::move(d)); })},
      {"GestureRecognizer::setDelegate",
       hand([] { return std::make_shared<GestureRecognizerDelegate>(); },
            [&](auto d) { tap->setDelegate(std::move(d)); })},
  };
  for (const auto& setter : setters) {
    SCOPED_TRACE(setter.name);
    reports.clear();
    // The owned case runs first and must leave the list empty, so the single report expected below
    // can come from the unowned call alone.
    setter.set(true);
    EXPECT_TRUE(reports.empty());
    setter.set(false);
    ASSERT_EQ(reports.size(), 1u);
    // rfind() with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(reports[0].rfind(setter.name, 0), 0u) << reports[0];
  }
  // Clearing a delegate is no mistake.
  reports.clear();
  table->setDelegate(nullptr);
  EXPECT_TRUE(reports.empty());
}

TEST(UnheldDelegateDeathTest, TheDefaultStopsTheProgramWithAClearMessage) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check exists in debug builds only";
#endif
  // The threadsafe style runs the test binary afresh for the child process, so threads already
  // started here do not upset it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto table = TableView::create();
  EXPECT_DEATH(table->setDataSource(std::make_shared<TableViewCallbacks>()),
               "TableView::setDataSource: nothing but this call holds");
}

}  // namespace
}  // namespace ui
