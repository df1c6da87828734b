/*
 * Lets a test work the filter screen as a user would and check the outcome from two sides: the
 * opener's log and the requests the server received. A test opens the screen, taps rows, options,
 * buttons or switches through the helpers, then waits with awaitSureTitle or awaitRequests for
 * what depends on the network. The screen is held weakly, so switchOf and sureTitle, which use
 * shown() unchecked, need it to be still alive.
 */
#pragma once
// The filter screen on a navigator of the test's phone, talking to a local server that counts
// cars and takes subscriptions, with an opener that logs what the screen reports. The shipped
// definition fills the configuration; a current area and a stored sort order are set.

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/network/APIHelper.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/market/TQMultiFilterView.h"
#include "app/market/tests/MarketFilterFixture.h"
#include "app/market/tests/MarketServerStage.h"
#include "app/records/TQFilterItemModel.h"
#include "app/uikit/AMToastView.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace markettest {

inline constexpr const char* kAddPath = "/wdx/v1/Push/SetConcernCars.ashx";
inline constexpr const char* kEditPath = "/wdx/v1/Push/UpdateConcernCars.ashx";
inline constexpr const char* kDeletePath = "/wdx/v1/Push/DeleteConcernCars.ashx";

// Every pair ends in a space, the last one too: a=1 and b=2 give "a=1 b=2 ". Searching for "a=1 "
// therefore cannot match a=12.
inline std::string lines(const qvtest::NameValueList& items) {
  std::string text;
  for (const auto& [name, value] : items) text += name + "=" + value + " ";
  return text;
}

// Claims to respond to all four callbacks, so that the screen can deliver each of them. They all
// end in report, which logs one line and keeps the groups and car; the area is ignored.
class FilterOpener : public base::Object, public TQMultiFilterViewDelegate {
 public:
  explicit FilterOpener(qvtest::EventLog& log) : log_(log) {}
  bool respondsToDidChangedFilter() const override { return true; }
  void multiFilterViewDidChangedFilter(TQMultiFilterView&, const FilterItems& groups,
                                       std::shared_ptr<TQSelectedCarModel> car,
                                       std::shared_ptr<TQAreaModel>) override {
    report("changed", groups, car);
  }
  bool respondsToDidClickSureBtn() const override { return true; }
  void multiFilterViewDidClickSureBtn(TQMultiFilterView&, const FilterItems& groups,
                                      std::shared_ptr<TQSelectedCarModel> car,
                                      std::shared_ptr<TQAreaModel>) override {
    report("sure", groups, car);
  }
  bool respondsToDidAddAttention() const override { return true; }
  void multiFilterViewDidAddAttention(TQMultiFilterView& screen, const FilterItems& groups,
                                      std::shared_ptr<TQSelectedCarModel> car,
                                      std::shared_ptr<TQAreaModel>) override {
    // The superview tells whether the screen was still on display when it reported, so the log
    // also records the order of reporting and closing.
    report(screen.superview() ? "added while shown" : "added", groups, car);
  }

  bool respondsToDidEditAttention() const override { return true; }
  void multiFilterViewDidEditAttention(TQMultiFilterView&, const FilterItems& groups,
                                       std::shared_ptr<TQSelectedCarModel> car,
                                       std::shared_ptr<TQAreaModel>, long long id) override {
    report("edited " + std::to_string(id), groups, car);
  }

  // Hold the latest report only; each callback overwrites them.
  FilterItems groups;
  std::shared_ptr<TQSelectedCarModel> car;

 private:
  // "changed 价格=10-15万 car=奥迪": the price row's summary and the car's brand.
  void report(const std::string& what, const FilterItems& reported,
              std::shared_ptr<TQSelectedCarModel> chosen) {
    groups = reported;
    car = chosen;
    // A missing price row logs "-" and a missing car logs "none". A car that is present must have
    // its brand set, since the brand is read without a check.
    auto price = rowOf(reported, "priceregion");
    log_.add("opener", what + " 价格=" + (price ? TQMultiFilterCell::summaryOfItem(*price) : "-") +
                           " car=" + (chosen ? chosen->mBrand->Name.value_or("") : "none"));
  }
  qvtest::EventLog& log_;
};

class FilterScreenStage : public MarketServerStage {
 protected:
  void SetUp() override {
    MarketServerStage::SetUp();
    // The answer is put together on each request, so a new rowcount takes effect from the next
    // search on. The car list stays empty because only the count matters here.
    server.on("GET", kCarSearchPath, [this](const qvtest::ReceivedRequest&) {
      return qvtest::Reply::json(R"({"returncode": 0, "message": "", "result": {"rowcount": )" +
                                 std::to_string(rowcount.load()) + R"(, "carlist": []}})");
    });
    auto order = std::make_shared<TQFilterItemModel>();
    order->title = "价格最高";
    order->value = "3";
    TQCacheManager::setCurrentOrderModel(order);
    opener = std::make_shared<FilterOpener>(stage->log());
  }
  // Only the weak handle is dropped here; the base class takes the stage down straight after.
  void closeScreens() override { screen.reset(); }

  // The delegate is set before the screen opens, so reports made while opening reach the log too.
  // A test that keeps the returned pointer also keeps shown() from turning null after the screen
  // closes.
  std::shared_ptr<TQMultiFilterView> open(unsigned style, FilterItems groups = {}) {
    auto made = TQMultiFilterView::create(stage->bounds(), style, std::move(groups), 0);
    made->setDelegate(opener);
    stage->open(made);
    screen = made;
    return made;
  }
  std::shared_ptr<TQMultiFilterView> shown() const { return screen.lock(); }
  // Taps a row of the screen by its title and lets what it opens slide in.
  void tapRow(const std::string& title) {
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    auto label = stage->driver().find<ui::Label>(title);
    ASSERT_TRUE(label) << title;
    stage->driver().tap(label);
    stage->settle();
  }
  // The option panel of the row, one option tapped (a single-choice panel closes itself).
  void choose(const std::string& row, const std::string& option) {
    tapRow(row);
    tapRow(option);
  }
  // Settles the harness alone, without the two extra steps of 0.2 s that tapRow gets from the
  // stage, so a slide started by the tap may need stage->settle() afterwards.
  void tapButton(const std::shared_ptr<ui::Button>& button) {
    stage->driver().tap(button);
    stage->harness.settle();
  }
  // The switch of a switch row, scrolled into view.
  std::shared_ptr<ui::Switch> switchOf(const std::string& title) {
    // Scrolls to the very end, so it suits rows near the bottom. Content of 900 in a table of 500
    // gives an offset of 400, and content shorter than the table gives 0 instead of a negative
    // offset.
    auto table = shown()->tvFilter();
    table->setContentOffset(
        {0, std::max(0.0, table->contentSize().height - table->bounds().height())});
    // Cells for the new position have to exist before the search below can find them.
    table->layoutIfNeeded();
    auto cell = stage->driver().find<TQMultiFilterCell>(
        [&](const TQMultiFilterCell& row) { return row.labTitle()->text() == title; });
    // Null when no cell with that title was found, which tapSwitch turns into a test failure.
    return cell ? cell->btnSwitch() : nullptr;
  }
  void tapSwitch(const std::string& title) {
    auto control = switchOf(title);
    ASSERT_TRUE(control) << title;
    stage->driver().tap(control);
    stage->harness.settle();
  }
  std::string sureTitle() const { return shown()->btnSure()->currentTitle().value_or(""); }
  // Checks shown() on each poll, as the screen may close during the wait.
  bool awaitSureTitle(const std::string& title) {
    return qvtest::runUntil([&] { return shown() && sureTitle() == title; }, 30);
  }
  // The server sees a request before the app has its answer, so the second wait is needed for the
  // reply to be handled. Requests beyond the count do no harm.
  bool awaitRequests(const std::string& path, size_t count) {
    return qvtest::runUntil([&] { return server.requestsFor(path).size() >= count; }, 30) &&
           qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 30);
  }
  // Empty when nothing was sent to that path.
  std::string lastQuery(const std::string& path) const {
    auto requests = server.requestsFor(path);
    return requests.empty() ? "" : lines(requests.back().queryItems);
  }

  // A member, so it is built before SetUp runs and the definition is in place when a screen opens.
  ShippedConfig config;
  // Atomic, so a test may change it while the server's handler reads it.
  std::atomic<long long> rowcount{12};
  std::shared_ptr<FilterOpener> opener;
  std::weak_ptr<TQMultiFilterView> screen;
};

}  // namespace markettest
