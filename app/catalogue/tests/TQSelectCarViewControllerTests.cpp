// The car picker as the screens that open it see it: presented without animation from the
// navigator, driven through its levels by taps, reporting once (null for an empty choice) and
// dismissing itself freed; and what a closing tap, going back and the ticks do.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>

#include "app/catalogue/TQCarPickerCells.h"
#include "app/catalogue/TQSelectCarViewController.h"
#include "app/core/storage/KZDatabaseHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/StringUtil.h"
#include "app/uikit/KZTopBar.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/index_bar.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"

namespace {

using Lines = qvtest::EventLog::Lines;

// "brand|series|spec ids", or "nil".
std::string describe(const std::shared_ptr<TQSelectedCarModel>& car) {
  // A null selection is the report for "any brand". A level left open gives an empty part instead:
  // "奥迪||" is a brand without a series or specs.
  if (!car) return "nil";
  return car->mBrand->Name.value_or("") + "|" + car->mSeries->Name.value_or("") + "|" +
         car->convertModelIDToString();
}

// Writes each report to the harness's log, so a missing or repeated one shows when the lines are
// compared. It also keeps the last selection, for checks on the object itself.
class Opener : public TQSelectCarViewControllerDelegate {
 public:
  explicit Opener(qvtest::EventLog& log) : log_(log) {}
  void selectCarViewController(TQSelectCarViewController&,
                               std::shared_ptr<TQSelectedCarModel> selection) override {
    reported = selection;
    log_.add("reported", describe(selection));
  }
  std::shared_ptr<TQSelectedCarModel> reported;

 private:
  qvtest::EventLog& log_;
};

// Opens pickers over a home view and drives them by taps. The helpers below find rows and buttons
// by their visible text, so a test reads as a list of steps.
class CarPickerTest : public ::testing::Test {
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

  // Lets the clock run (slides, pushes and the 0.3 s debounce of pushes) and lays out.
  void wait(double seconds = 0.35) {
    // The default of 0.35 s is a little more than the 0.3 s debounce, so the next step's push is
    // not swallowed.
    qvtest::advance(seconds);
    harness->settle();
  }
  qvtest::ViewDriver& driver() { return harness->driver(); }

  // Returns a weak pointer: the local one ends with the call, and the picker then lives only while
  // it is presented. A test that kept a strong pointer could not check that closing frees it.
  std::weak_ptr<TQSelectCarViewController> open(
      unsigned limitType, unsigned numberType,
      const std::shared_ptr<TQSelectedCarModel>& selected = nullptr,
      const base::Json* source = nullptr) {
    auto picker = source
                      ? TQSelectCarViewController::create(limitType, numberType, selected, *source)
                      : TQSelectCarViewController::create(limitType, numberType, selected);
    picker->setDelegate(opener);
    navigator->presentViewController(picker, false);
    harness->settle();
    wait();
    return picker;
  }

  // Jumps to a letter of the brand level through its index bar.
  void pickIndex(const std::string& letter) {
    // A letter can be the text of other labels too, such as a section header. The parent view
    // tells the index bar's entry from those, and tapRow() uses the same check the other way
    // round.
    auto entry = driver().findOne<ui::Label>([&](const ui::Label& label) {
      return label.text() == letter && dynamic_cast<ui::IndexBar*>(label.superview().get());
    });
    if (!entry) return;
    driver().tap(entry);
    // The entry sits in the index bar and the bar in its level's view, so two steps up lead to the
    // level whose table will scroll.
    auto level =
        std::dynamic_pointer_cast<KZMutableTableChildView>(entry->superview()->superview());
    // The table has to stop first: a row looked up while it moves may be somewhere else when the
    // tap lands.
    qvtest::waitForScrollToSettle(driver(), *level->tableView());
    wait();
  }
  void tapRow(const std::string& text) {
    auto label = driver().findOne<ui::Label>([&](const ui::Label& label) {
      return label.text() == text && !dynamic_cast<ui::IndexBar*>(label.superview().get());
    });
    driver().tap(label);
    wait();
  }
  std::shared_ptr<TQSeriesCell> seriesCell(const std::string& name) {
    return driver().findOne<TQSeriesCell>(
        [&](const TQSeriesCell& cell) { return cell.labTitle()->text() == name; });
  }
  std::shared_ptr<TQModelCell> specCell(const std::string& name) {
    return driver().findOne<TQModelCell>(
        [&](const TQModelCell& cell) { return cell.labTitle()->text() == name; });
  }
  // A step as a person takes it: "more 捷达" (a series row's "more" button), "确定" or "back"
  // (top-bar buttons), "backdrop", "index C", or the text of a row.
  void step(const std::string& what) {
    // The prefixes are cut off by length: 5 characters for "more ", 7 for "header " and 6 for
    // "index ". Text that matches no branch is taken for a row, so a mistyped command ends in
    // tapRow().
    if (what.starts_with("more ")) {
      auto cell = seriesCell(what.substr(5));
      if (cell) driver().tap(cell->btnMore());
      wait();
    } else if (what == "确定") {
      driver().tap(driver().findOne<ui::Button>("确定"));
      wait();
    } else if (what == "back") {
      // The top level's bar comes last.
      auto bars = driver().findAll(
          [](const ui::View& view) { return dynamic_cast<const KZTopBar*>(&view) != nullptr; });
      driver().tap(std::static_pointer_cast<KZTopBar>(bars.back())->btnLeft());
      wait();
    } else if (what.starts_with("header ")) {
      driver().tap(driver().findOne<ui::Label>(what.substr(7)));
      // No time passes for a tap that closes the picker, just layout. The closing animation is
      // left to expectClosedAndFreed().
      wait(0);
    } else if (what == "empty space") {
      driver().tapAt({300, 640});
      wait(0);
    } else if (what == "bare top bar") {
      driver().tapAt({300, 10});
      wait(0);
    } else if (what == "backdrop") {
      // The panel is 0.82 * 375 = 307.5 points wide and sits at the right, so it starts at x =
      // 67.5. A tap at x = 20 hits the backdrop, while the taps at x = 300 above land on the
      // panel.
      driver().tapAt({20, 300});
      wait(0);
    } else if (what.starts_with("index ")) {
      pickIndex(what.substr(6));
    } else {
      tapRow(what);
    }
  }
  // The panel slides out, the picker reports, fades, dismisses itself and is freed.
  void expectClosedAndFreed(const std::weak_ptr<TQSelectCarViewController>& picker) {
    // Two rounds, because the fade begins after the slide has ended and needs time and a layout of
    // its own.
    wait(0.5);
    wait(0.5);
    EXPECT_TRUE(picker.expired()) << "the closed picker was not freed";
    EXPECT_EQ(navigator->presentedViewController(), nullptr);
  }

  // Declared first and so destroyed last: the opener keeps a reference to the harness's log and
  // must not outlive it.
  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
  std::shared_ptr<Opener> opener;
};

TEST_F(CarPickerTest, ReportsWhatEachPathChoosesInEachMode) {
  struct Case {
    unsigned limitType, numberType;
    std::vector<std::string> steps;
    const char* reported;  // null: no report
  };
  // With numberType 0 a series row reports at once, and its specs are reached through "more",
  // ticked and confirmed with 确定. With numberType 1 a series row opens the specs and a single tap
  // there reports. 全部车型 differs in the same way: ticked and confirmed it lists all four spec ids,
  // while with numberType 1 it reports the series with no ids.
  const Case cases[] = {
      {0, 0, {"不限品牌"}, "nil"},
      {1, 1, {"不限品牌"}, "nil"},
      {0, 0, {"奥迪", "全部车系"}, "奥迪||"},
      {1, 1, {"奥迪", "全部车系"}, "奥迪||"},
      {0, 0, {"奥迪", "奥迪Q5"}, "奥迪|奥迪Q5|"},
      {2, 0, {"奥迪", "奥迪Q5"}, "奥迪|奥迪Q5|"},
      {0,
       0,
       {"index C", "大众", "more 捷达", "2017款 1.5L 自动舒适型", "2013款 1.6L 手动时尚型", "确定"},
       "大众|捷达|12002,10012"},
      {2,
       0,
       {"index C", "大众", "more 捷达", "2017款 全部", "2013款 1.6L 手动时尚型", "确定"},
       "大众|捷达|12001,12002,10012"},
      {0,
       0,
       {"index C", "大众", "more 捷达", "全部车型", "确定"},
       "大众|捷达|12001,12002,10587,10012"},
      {0, 0, {"奥迪", "more 奥迪A4L", "确定"}, "奥迪|奥迪A4L|"},
      {0, 1, {"奥迪", "奥迪A4L", "2015款 35 TFSI 自动舒适型"}, "奥迪|奥迪A4L|12028"},
      {2, 1, {"奥迪", "奥迪A4L", "2015款 35 TFSI 自动舒适型"}, "奥迪|奥迪A4L|12028"},
      {0, 1, {"奥迪", "奥迪A4L", "全部车型"}, "奥迪|奥迪A4L|"},
      {0, 0, {"奥迪", "backdrop"}, nullptr},
      {2, 1, {"奥迪", "奥迪A4L", "backdrop"}, nullptr},
  };
  for (const auto& c : cases) {
    std::string trace = std::to_string(c.limitType) + "/" + std::to_string(c.numberType);
    for (const auto& s : c.steps) trace += " → " + s;
    SCOPED_TRACE(trace);
    harness->log().clear();
    auto picker = open(c.limitType, c.numberType);
    for (const auto& s : c.steps) step(s);
    expectClosedAndFreed(picker);
    // Comparing the whole log also rules out a second report. A null expectation stands for an
    // empty log, which is different from the line "reported: nil".
    EXPECT_EQ(harness->log().lines(),
              c.reported ? Lines{std::string("reported: ") + c.reported} : Lines{});
  }
}

TEST_F(CarPickerTest, YearRowsAndAllSpecsTickAndUntickTheirSpecs) {
  // The ticked spec-level rows, by name, in name order.
  auto ticked = [&] {
    // The set puts the names in order, so the result does not depend on the order in which the
    // views are found.
    std::set<std::string> names;
    for (const auto& view : driver().findAll([](const ui::View& v) {
           auto* cell = dynamic_cast<const TQModelCell*>(&v);
           return cell && cell->isSelectedCell();
         })) {
      names.insert(*static_cast<TQModelCell&>(*view).labTitle()->text());
    }
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
  };
  auto picker = open(0, 0);
  for (const char* s : {"index C", "大众", "more 捷达"}) step(s);
  EXPECT_EQ(ticked(), "");

  // A year row stands for its specs: one tap ticks both 2017 specs and the row itself, and a
  // second tap unticks all three.
  step("2017款 全部");
  EXPECT_EQ(ticked(), "2017款 1.5L 自动时尚型, 2017款 1.5L 自动舒适型, 2017款 全部");
  // The title colour follows the tick: blue for a ticked row, dark grey for one left alone.
  EXPECT_EQ(specCell("2017款 1.5L 自动时尚型")->labTitle()->textColor(),
            ui::Color::fromRGB(11, 149, 255));
  EXPECT_EQ(specCell("2015款 全部")->labTitle()->textColor(), ui::Color::fromRGB(74, 87, 108));
  step("2017款 全部");
  EXPECT_EQ(ticked(), "");
  step("2017款 1.5L 自动时尚型");
  EXPECT_EQ(ticked(), "2017款 1.5L 自动时尚型");
  // It works upwards as well: once the last spec of 2017 is ticked by hand, the year row ticks
  // itself.
  step("2017款 1.5L 自动舒适型");
  EXPECT_EQ(ticked(), "2017款 1.5L 自动时尚型, 2017款 1.5L 自动舒适型, 2017款 全部");

  // Three rows are ticked already, and the tap completes the set instead of inverting it: four
  // specs, three year rows and 全部车型 itself. The next tap clears all eight.
  step("全部车型");
  EXPECT_EQ(ticked(),
            "2013款 1.6L 手动时尚型, 2013款 全部, 2015款 全部, 2015款 质惠版 1.6L 自动时尚型, "
            "2017款 1.5L 自动时尚型, 2017款 1.5L 自动舒适型, 2017款 全部, 全部车型");
  step("全部车型");
  EXPECT_EQ(ticked(), "");
  // Ticking alone reports nothing; that waits for 确定.
  EXPECT_EQ(harness->log().lines(), Lines{});

  // Going back empties the ticks; the specs open again unticked.
  step("2015款 全部");
  step("2013款 全部");
  step("back");
  EXPECT_EQ(driver().find<TQModelCell>([](const TQModelCell&) { return true; }), nullptr);
  step("more 捷达");
  EXPECT_EQ(ticked(), "");
  // Confirming without a tick reports the series with an empty spec part, which also shows that
  // the ticks made before going back are gone.
  step("确定");
  expectClosedAndFreed(picker);
  EXPECT_EQ(harness->log().lines(), Lines{"reported: 大众|捷达|"});
}

TEST_F(CarPickerTest, ATapOutsideTheRowsAndButtonsClosesWithoutAReport) {
  // A brand without series: without unlimited rows its tap opens nothing and reports nothing.
  auto cars = TQCacheManager::cacheConfigDbPathForResource("Cars");
  ASSERT_TRUE(cars);
  // The brand has to be stored before a picker opens, so that its list can include it. The letter
  // A puts it in an early section, within reach without the index bar.
  ASSERT_TRUE(KZDatabaseHelper(*cars).insertTable(
      "INSERT INTO CarBrand (BrandId, Name, FirstLetter) VALUES (?, ?, ?)",
      {900LL, std::string("新品牌"), std::string("A")}));
  struct Case {
    unsigned limitType, numberType;
    std::vector<std::string> steps;
  };
  // The last step is the tap that closes. Besides the backdrop, a section header, the space below
  // the last row and the bare part of the top bar close the picker too. The steps before it must
  // leave it open.
  const Case cases[] = {
      {0, 0, {"奥迪", "backdrop"}},
      {0, 0, {"奥迪", "header 一汽-大众奥迪"}},
      {2, 1, {"奥迪", "奥迪A6L", "empty space"}},
      {0, 0, {"bare top bar"}},
      {2, 0, {"新品牌", "backdrop"}},
  };
  // The opener's own selection is the picker's starting point, never its scratch pad.
  auto selection = std::make_shared<TQSelectedCarModel>();
  selection->mBrand->BrandId = "15";
  selection->mBrand->Name = "宝马";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps.back() + " after " + c.steps.front());
    harness->log().clear();
    auto picker = open(c.limitType, c.numberType, selection);
    // Takes all steps but the last. Writing i + 1 < size() avoids size() - 1, which would wrap
    // round to a huge number for an empty list.
    for (size_t i = 0; i + 1 < c.steps.size(); ++i) step(c.steps[i]);
    EXPECT_FALSE(picker.expired());
    EXPECT_EQ(harness->log().lines(), Lines{});
    step(c.steps.back());
    expectClosedAndFreed(picker);
    EXPECT_EQ(harness->log().lines(), Lines{});
    // The picker began with this selection and moved on to 奥迪 in some cases, yet the opener's
    // object still says 宝马.
    EXPECT_EQ(describe(selection), "宝马||");
  }

  // A report hands over the picker's copy and leaves the opener's selection alone.
  harness->log().clear();
  auto picker = open(0, 0, selection);
  step("奥迪");
  step("奥迪Q5");
  expectClosedAndFreed(picker);
  EXPECT_EQ(harness->log().lines(), Lines{"reported: 奥迪|奥迪Q5|"});
  // Compares addresses: the reported object is not the one that was passed in.
  EXPECT_NE(opener->reported, selection);
  EXPECT_EQ(describe(selection), "宝马||");
}

TEST_F(CarPickerTest, ASourceListRestrictsOnlyTheBrandLevel) {
  // A brand id may be a number or a string: 33 and "15" both have to be recognised. The first
  // entry also names one series and one spec, which must not narrow the levels below.
  const auto source = base::Json::parse(
      R"([{"brandid": 33, "Serieslist": [{"seriesid": "692", "Speclist": [{"specid": 12028}]}]},
          {"brandid": "15"}])");
  auto picker = open(0, 1, nullptr, &source);
  // The cell type travels as an empty argument, because a lambda's template parameter cannot be
  // named in an ordinary call.
  auto names = [&]<class Cell>(std::type_identity<Cell>) {
    std::vector<std::string> found;
    for (const auto& view : driver().findAll(
             [](const ui::View& v) { return dynamic_cast<const Cell*>(&v) != nullptr; })) {
      found.push_back(*static_cast<Cell&>(*view).labTitle()->text());
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(names(std::type_identity<TQBrandCell>{}), (std::vector<std::string>{"奥迪", "宝马"}));
  EXPECT_TRUE(driver().findOne<ui::Label>("不限品牌"));
  step("奥迪");
  // All five series are offered, although the source names just one for this brand.
  EXPECT_EQ(names(std::type_identity<TQSeriesCell>{}),
            (std::vector<std::string>{"R8", "奥迪A4", "奥迪A4L", "奥迪A6L", "奥迪Q5"}));
  step("奥迪A4L");
  step("全部车型");
  expectClosedAndFreed(picker);
  EXPECT_EQ(harness->log().lines(), Lines{"reported: 奥迪|奥迪A4L|"});
}

TEST_F(CarPickerTest, OnlyTheBrandLevelHasAnIndexBarAndItsEntriesScrollToTheirSection) {
  auto picker = open(0, 0);
  // Locks the picker anew on each call. A strong pointer captured here would keep it alive and
  // fail the check at the end.
  auto levelTable = [&](int64_t level) {
    return picker.lock()->tableView()->childViewAtLevel(level)->tableView();
  };
  EXPECT_EQ(levelTable(0)->contentOffset().y, 0);
  step("index D");
  EXPECT_GT(levelTable(0)->contentOffset().y, 500);
  EXPECT_TRUE(driver().findOne<ui::Label>("大众"));
  // Back to the unlimited row, right under its header.
  step("index *");
  EXPECT_LE(levelTable(0)->contentOffset().y, 27);
  step("奥迪");
  // Counts the visible bars alone, so another level may own an index bar as long as it stays
  // hidden.
  auto bars = driver().findAll([](const ui::View& v) {
    return dynamic_cast<const ui::IndexBar*>(&v) != nullptr && !v.isHidden();
  });
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars.front()->superview(), picker.lock()->tableView()->childViewAtLevel(0));
  step("backdrop");
  expectClosedAndFreed(picker);
}

TEST_F(CarPickerTest, ASpecRowIsAsHighAsItsWrappedNamePlusPadding) {
  const std::string longName = "2017款 Plus 40 TFSI quattro 进取型 特别定制版 全景天窗 运动套装";
  auto cars = TQCacheManager::cacheConfigDbPathForResource("Cars");
  ASSERT_TRUE(cars);
  // FatherId 692 puts the new spec under 奥迪A4L, the series opened below.
  ASSERT_TRUE(KZDatabaseHelper(*cars).insertTable(
      "INSERT INTO CarSpec (SpecId, Name, Year, FatherId) VALUES (?, ?, ?, ?)",
      {29001LL, longName, 2017LL, 692LL}));
  auto picker = open(2, 1);
  step("奥迪");
  step("奥迪A4L");
  const double panelWidth = 0.82 * 375;
  for (const std::string& name : {longName, std::string("2015款 35 TFSI 自动舒适型")}) {
    SCOPED_TRACE(name);
    // The name gets 307.5 - 69 = 238.5 points of width. The height limit of 10000 is far beyond
    // any row, so the width alone decides where the text wraps.
    const double nameHeight =
        StringUtil::sizeWithFontEX(name, ui::Font::systemFont(15), {panelWidth - 69, 10000}, 1)
            .height;
    auto cell = specCell(name);
    ASSERT_TRUE(cell);
    // The label is centred in the row, so the 26 points of padding come to 13 above and 13 below
    // the name.
    EXPECT_EQ(cell->frame().height(), nameHeight + 26);
    const auto label = cell->labTitle()->frame();
    EXPECT_EQ(label.minX(), 15);
    EXPECT_NEAR(label.midY(), cell->bounds().midY(), 0.5);
    EXPECT_LE(label.maxX(), cell->bounds().width() - 15);
  }
  // Without this the checks above could pass with both names on one line, leaving the wrapping
  // untested.
  EXPECT_GT(specCell(longName)->frame().height(),
            specCell("2015款 35 TFSI 自动舒适型")->frame().height())
      << "the long name wraps";
  step("backdrop");
  expectClosedAndFreed(picker);
}

}  // namespace
