// The city picker as the screens that open it see it, driven by touches on the manual clock:
// what level 0 offers, what each kind of choice reports, the location row, the motion in and
// out, and that a closed picker leaves the stack freed.

#include <gtest/gtest.h>

#include <cmath>

#include "app/catalogue/tests/CellButtons.h"
#include "app/catalogue/KZLocationHelper.h"
#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQSelectCityCells.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "app/core/session/TQAreaModel.h"
#include "app/uikit/KZBlurView.h"
#include "app/uikit/KZMutableTableView.h"
#include "app/uikit/KZTopBar.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/map_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/index_bar.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

constexpr device::Coordinate kGuangzhouLocation{23.13, 113.26};
// Past the tap debounce that guards the panel's pushes.
constexpr double kPastDebounce = 0.35;

// Puts an area on one line as group, province, province id, city, city id, with "-" for a missing
// part, so the province 广东 alone gives "- 广东 440000 - -". No area ("nil") and an area without
// content ("empty") stay apart, because the picker reports both.
std::string describe(const std::shared_ptr<TQAreaModel>& area) {
  if (!area) return "nil";
  if (area->isNull()) return "empty";
  std::string text;
  for (const auto& part : {area->areaName, area->pName, area->pid, area->cName, area->cid}) {
    if (!text.empty()) text += " ";
    text += part.value_or("-");
  }
  return text;
}

// Logs what the picker tells its opener in the order it comes, so a test can compare the calls and
// their order in one go.
class CityPickerOpener : public TQSelectCityViewControllerDelegate {
 public:
  // The log belongs to the harness, which is why start() makes a new opener along with each new
  // harness.
  explicit CityPickerOpener(qvtest::EventLog& log) : log_(log) {}
  void selectCityViewController(TQSelectCityViewController& picker,
                                std::shared_ptr<TQAreaModel> area) override {
    // The superview tells whether the report came while the picker was still on screen or only
    // after it had been taken off.
    log_.add("reported", describe(area) + (picker.superview() ? " while shown" : " after leaving"));
  }
  void selectCityViewControllerDidSelectedHotCityModel(TQSelectCityViewController&,
                                                       std::shared_ptr<TQHotAreaModel>) override {
    log_.add("hot group", "tapped");
  }

 private:
  qvtest::EventLog& log_;
};

// Runs a navigator with a home view under the picker, as in the app. Time moves only when a test
// advances the clock, so the helpers below pair each advance with a settle, and a test has to call
// them in the order the picker moves.
class CityPickerTest : public ::testing::Test {
 protected:
  void SetUp() override { start(qvtest::Phone::Standard); }
  void TearDown() override {
    // The location helper is shared and outlives the test, so a location still running has to be
    // stopped here.
    KZLocationHelper::shareLocationHelper()->stopLocation();
    stop();
  }
  // The harness comes first, since the navigator's view is shown in it and the opener writes to
  // its log. The home view is opened before any picker, so that expectGone() has something to find
  // on top afterwards.
  void start(qvtest::Phone phone) {
    harness = std::make_unique<qvtest::ScreenHarness>(phone);
    navigator = TQViewController::create();
    TQViewController::setSharedNavigator(navigator);
    harness->show(navigator->view());
    home = TQView::create(navigator->vMain()->bounds());
    navigator->openView(home, 0, 0);
    opener = std::make_shared<CityPickerOpener>(harness->log());
    // The located city is shared state; without this the location row could show one left from
    // earlier.
    TQCityModel::setCurrentLocationCity(nullptr);
  }
  // Lets go of everything that holds views before the harness closes, and takes the shared
  // navigator away before the last local reference to it.
  void stop() {
    picker.reset();
    TQViewController::setSharedNavigator(nullptr);
    navigator.reset();
    home.reset();
    harness->close();
    harness.reset();  // gives the phone's profile back before another harness takes one
  }
  // Opens a picker as the openers do and lets it slide in.
  void open(unsigned type, unsigned returnType = 0,
            std::shared_ptr<TQAreaModel> currentArea = nullptr, bool withSearch = false) {
    // Uses both ways to create a picker: the longer one when an area or the search bar is asked
    // for, the short one otherwise.
    auto made = currentArea || withSearch
                    ? TQSelectCityViewController::create(navigator->vMain()->bounds(), type,
                                                         withSearch, currentArea)
                            : TQSelectCityViewController::create(navigator->vMain()->bounds(),
                                                                 type, 1);
    made->setDelegate(opener);
    made->setReturnType(returnType);
    navigator->openView(made, 0, 0);
    harness->settle();
    qvtest::advance(TQSelectCityViewController::kSlideDuration);
    harness->settle();
    // Only a weak reference stays. The strong one ends with this function, so the navigator's
    // stack is left to keep the picker alive and expectGone() can see it freed.
    picker = made;
  }
  // Null once the picker is freed. panel() and level() use the result unchecked, so they may be
  // called only while a picker is open, and level() only for a level that exists.
  std::shared_ptr<TQSelectCityViewController> shown() const { return picker.lock(); }
  KZMutableTableView& panel() const { return *shown()->tableView(); }
  KZMutableTableChildView& level(int64_t index) const { return *panel().childViewAtLevel(index); }
  // A row's label in the top level, tapped as a finger would.
  void tapRow(const std::string& text) {
    // Looks in the top level alone, so a row with the same text on a level underneath cannot be
    // hit.
    auto& top = level(panel().level());
    qvtest::ViewDriver inLevel(top.tableView());
    auto label = inLevel.find<ui::Label>(text);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(label) << text << " not shown at level " << panel().level();
    // A little below the middle: a row at the top of the list lies partly under its section's
    // floating header.
    const ui::Point middle = harness->driver().screenPointOf(*label);
    harness->driver().tapAt({middle.x, middle.y + 12});
    harness->settle();
  }
  // A push runs on the next turn of the main loop and slides in for 0.2 s.
  void waitForPush() {
    // Serves pops as well, after the back and cancel buttons. The extra wait at the end lets the
    // next tap count as a new one.
    qvtest::advance(KZMutableTableView::kSlideDuration);
    harness->settle();
    qvtest::advance(kPastDebounce);
    harness->settle();
  }
  // Brings a province's section into view before tapRow(), which can only tap a row that the list
  // is showing. Works on level 0, where the sections go by initial.
  void pickIndex(const std::string& entry) {
    auto bar = level(0).indexBar();
    auto label = qvtest::ViewDriver(bar).findOne<ui::Label>(entry);
    ASSERT_TRUE(label);
    harness->driver().tapAt(harness->driver().screenPointOf(*label));
    qvtest::advance(0.5);
    harness->settle();
  }
  // Reads section 0 only and skips rows for which the table gives no text cell, so the result may
  // be shorter than the list. The tests rely just on its first names.
  std::vector<std::string> rowsOf(int64_t index) const {
    std::vector<std::string> names;
    auto& table = *level(index).tableView();
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<TQTextCell>(table.cellForRowAtIndexPath({0, row}));
      if (cell) names.push_back(cell->labText()->text().value_or(""));
    }
    return names;
  }
  // The search view sits as the first subview inside the level's custom view. Returns null if the
  // level has no custom view, an empty one or one that holds something else.
  std::shared_ptr<TQSelectCitySearchView> overlayAt(int64_t index) const {
    const auto& holder = level(index).customView();
    if (!holder || holder->subviews().empty()) return nullptr;
    return std::dynamic_pointer_cast<TQSelectCitySearchView>(holder->subviews().front());
  }
  // The picker reported, faded in 0.2 s and left the stack freed.
  void expectGone() {
    // Two motions follow each other: the picker's own fade, after which home is on top again, and
    // then the navigator's closing. The picker may live until the second one ends, so it is
    // checked for being freed only after that.
    qvtest::advance(TQSelectCityViewController::kSlideDuration);
    harness->settle();
    EXPECT_EQ(navigator->vTop(), home);
    qvtest::advance(TQViewController::durationOfOption(0));
    harness->settle();
    EXPECT_TRUE(picker.expired());
  }
  // A choice pops the panel out before the report.
  void finishChoice() {
    // Advances by the panel's slide alone, so that the report can be checked while the picker is
    // still there; expectGone() then takes the rest.
    qvtest::advance(KZMutableTableView::kSlideDuration);
    harness->settle();
  }

  // Held by pointer so that stop() and start() can change the phone in the middle of a test.
  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
  std::shared_ptr<CityPickerOpener> opener;
  std::weak_ptr<TQSelectCityViewController> picker;
};

// Checks the index bar rather than the rows: it has one entry per section, so its titles show
// which sections a type offers and in which order.
TEST_F(CityPickerTest, LevelZeroOffersItsSectionsByType) {
  struct Case {
    const char* name;
    unsigned type;
    bool withRecent;
    // Just the beginning of the bar; the remaining provinces are not listed.
    std::vector<std::string> firstEntries;
  };
  // The sandbox starts without recent cities; the later cases have one.
  const Case cases[] = {
      {"type 0 without recent cities", 0, false, {"定", "热", "*", "A"}},
      {"type 0", 0, true, {"定", "近", "热", "*", "A"}},
      {"type 1: no whole country", 1, true, {"定", "近", "热", "A"}},
      {"type 2: no location", 2, true, {"热", "A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.withRecent) TQAreaModel::setRecentlyArea(TQAreaModel::areaModelWithCityid("440300"));
    open(c.type);
    auto entries = level(0).indexBar()->titles();
    // Has to stop the test here, since the range below would otherwise run past the end of a
    // shorter bar.
    ASSERT_GE(entries.size(), c.firstEntries.size());
    // In the type 2 case a recent city is stored too, yet neither 定 nor 近 is expected.
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + c.firstEntries.size()),
              c.firstEntries);
    const auto& sections = shown()->levelData(0);
    ASSERT_EQ(entries.size(), sections.size());
    // The provinces follow by initial, one section each.
    EXPECT_EQ(entries.back(), "Z");
    auto& table = *level(0).tableView();
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), 27);
    EXPECT_EQ(level(0).customToolBarView(), nullptr);  // no search bar
    EXPECT_EQ(level(0).topBar()->btnTitle()->titleForState(ui::ControlState::Normal), "选择省份");
    // Closing before the next case keeps one picker on the stack at a time.
    shown()->closeSelf();
    expectGone();
  }
}

TEST_F(CityPickerTest, TheHotRowLaysItsGroupsInThirdsOnEachScreen) {
  struct Case {
    qvtest::Phone phone;
    double screenWidth;
  };
  for (const auto& c : {Case{qvtest::Phone::Small, 320}, Case{qvtest::Phone::Standard, 375}}) {
    SCOPED_TRACE(c.screenWidth);
    // SetUp() has already started a standard phone, and one harness must give its profile back
    // before the next takes one.
    stop();
    start(c.phone);
    open(0);
    // 262.4 points on the small phone and 307.5 on the standard one; the panel stands at the
    // right, so it begins at the remaining 18 %.
    const double panelWidth = TQSelectCityViewController::kPanelShare * c.screenWidth;
    EXPECT_NEAR(panel().frame().origin.x, 0.18 * c.screenWidth, 1e-9);
    auto cell = qvtest::ViewDriver(level(0).tableView()).findOne<TQHotAreaCell>(
        [](const TQHotAreaCell&) { return true; });
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->areas().size(), 7u);
    // Seven groups in threes fill three rows of 37 points, and with 10 points above the first that
    // makes 121.
    EXPECT_EQ(cell->frame().height(), 37 * 3 + 10);
    // Covers the whole first row, the start of the second and the single button of the third.
    for (int i : {0, 1, 2, 3, 6}) {
      auto button = buttonTagged(*cell, i);
      ASSERT_TRUE(button) << i;
      // The column is i % 3 and the row i / 3. On the small phone button 3 is back at x = 15 with
      // y = 37 + 10 = 47, and button 6 stands at y = 84. On the standard phone button 2 starts at
      // 17.578 + 2 * 92.5 = 202.578.
      const double x = 15 * c.screenWidth / 320 + (i % 3) * (panelWidth - 30) / 3;
      EXPECT_NEAR(button->frame().origin.x, x, 1e-9) << i;
      EXPECT_EQ(button->frame().origin.y, 37 * (i / 3) + 10) << i;
      EXPECT_EQ(button->frame().size, (ui::Size{70, 27}));
    }
    shown()->closeSelf();
    expectGone();
  }
}

TEST_F(CityPickerTest, ChoicesReportWhatTheyBuilt) {
  // A municipality reports its capital at once.
  open(1);
  tapRow("北京");
  // A municipality has no city level to pass through, so the panel stays where it is and the
  // choice is complete.
  EXPECT_EQ(panel().level(), 0);
  finishChoice();
  EXPECT_EQ(harness->log().lines(),
            (qvtest::EventLog::Lines{"reported: - 北京 110000 北京 110100 while shown"}));
  expectGone();

  // Type 0 keeps the whole-province row first; it reports the province alone.
  harness->log().clear();
  // Without this the first tap on the new picker could fall within the debounce of the last tap on
  // the old one.
  qvtest::advance(kPastDebounce);
  open(0);
  pickIndex("G");
  tapRow("广东");
  waitForPush();
  ASSERT_EQ(panel().level(), 1);
  EXPECT_EQ(level(1).topBar()->btnTitle()->titleForState(ui::ControlState::Normal), "选择城市");
  auto cities = rowsOf(1);
  ASSERT_GE(cities.size(), 2u);
  EXPECT_EQ(cities[0], "全省");
  EXPECT_EQ(cities[1], "广州");
  // The whole-province row gives no city, so the last two parts of the report stay "-".
  tapRow("全省");
  finishChoice();
  EXPECT_EQ(harness->log().lines(),
            (qvtest::EventLog::Lines{"reported: - 广东 440000 - - while shown"}));
  expectGone();

  // Type 1 starts a province's list with its first real city.
  harness->log().clear();
  qvtest::advance(kPastDebounce);
  open(1);
  pickIndex("G");
  tapRow("广东");
  waitForPush();
  EXPECT_EQ(rowsOf(1).front(), "广州");
  shown()->closeSelf();
  expectGone();
}

// The group has to survive the way from the hot row through the city list into both the report and
// the stored recent city.
TEST_F(CityPickerTest, AGroupOfCitiesReportsTheCityWithItsGroup) {
  open(0);
  auto& driver = harness->driver();
  driver.tap(driver.findOne<ui::Button>("珠三角"));
  waitForPush();
  ASSERT_EQ(panel().level(), 1);
  EXPECT_EQ(level(1).topBar()->btnTitle()->titleForState(ui::ControlState::Normal), "选择城市");
  tapRow("深圳");
  finishChoice();
  // The opener hears of the group when it is tapped, and of the area only once a city is chosen.
  EXPECT_EQ(harness->log().lines(),
            (qvtest::EventLog::Lines{"hot group: tapped",
                                     "reported: 珠三角 广东 440000 深圳 440300 while shown"}));
  expectGone();
  auto recent = TQAreaModel::currentRecentlyAreas();
  ASSERT_FALSE(recent.empty());
  // The newest recent city comes first, and it keeps the group's id beside the city's.
  EXPECT_EQ(recent.front()->cid, "440300");
  EXPECT_EQ(recent.front()->areaid, "4");
}

TEST_F(CityPickerTest, AFoundRowIsChosenLikeATappedOne) {
  // Opens the search from level 0, types the text and taps the row that reads exactly the same. It
  // reports failures through its result, because the ASSERT macros work only in functions that
  // return void; the caller's ASSERT_TRUE then ends the test.
  auto search = [&](const std::string& text) {
    auto& driver = harness->driver();
    driver.tap(qvtest::ViewDriver(level(0).customToolBarView()).findOne<ui::Button>([](auto&) { return true; }));
    waitForPush();
    auto overlay = overlayAt(panel().level());
    if (!overlay) {
      ADD_FAILURE() << "no search overlay";
      return false;
    }
    EXPECT_TRUE(driver.typeText(text));
    // The search runs 0.3 s after the last change of the text, so there are no rows to tap before
    // that.
    driver.wait(0.3);
    harness->settle();
    for (const auto& cell : overlay->searchTableView()->visibleCells()) {
      if (cell->textLabel()->text() == text) return driver.tap(cell);
    }
    ADD_FAILURE() << "nothing found for " << text;
    return false;
  };

  // A municipality reports its capital.
  open(1, 0, nullptr, true);
  ASSERT_TRUE(search("北京"));
  finishChoice();
  // take() also empties the log, so the next part starts with none of these lines.
  EXPECT_EQ(harness->log().take(),
            (qvtest::EventLog::Lines{"reported: - 北京 110000 北京 110100 while shown"}));
  expectGone();

  // Another province opens its cities on the level after the overlay.
  qvtest::advance(kPastDebounce);
  open(1, 0, nullptr, true);
  ASSERT_TRUE(search("广东"));
  waitForPush();
  // Level 0 is the list, 1 the search and 2 the cities: the search stays underneath instead of
  // being replaced.
  ASSERT_EQ(panel().level(), 2);
  tapRow("广州");
  finishChoice();
  EXPECT_EQ(harness->log().take(),
            (qvtest::EventLog::Lines{"reported: - 广东 440000 广州 440100 while shown"}));
  expectGone();

  // Cancel leaves the overlay for level 0, which still chooses.
  qvtest::advance(kPastDebounce);
  open(1, 0, nullptr, true);
  harness->driver().tap(qvtest::ViewDriver(level(0).customToolBarView()).findOne<ui::Button>([](auto&) { return true; }));
  waitForPush();
  ASSERT_EQ(panel().level(), 1);
  // Weak, so that the test itself does not keep the search view alive past its pop.
  std::weak_ptr<TQSelectCitySearchView> overlay = overlayAt(1);
  ASSERT_FALSE(overlay.expired());
  harness->driver().tap(harness->driver().findOne<ui::Button>("取消"));
  waitForPush();
  EXPECT_EQ(panel().level(), 0);
  EXPECT_TRUE(overlay.expired());
  tapRow("北京");
  finishChoice();
  EXPECT_EQ(harness->log().take(),
            (qvtest::EventLog::Lines{"reported: - 北京 110000 北京 110100 while shown"}));
  expectGone();
}

// The whole country is reported as an area without content, not as no area, and must not turn up
// among the recent cities.
TEST_F(CityPickerTest, TheWholeCountryReportsAnEmptyAreaAndIsNotKept) {
  open(0);
  tapRow("全国");
  finishChoice();
  EXPECT_EQ(harness->log().lines(), (qvtest::EventLog::Lines{"reported: empty while shown"}));
  expectGone();
  EXPECT_TRUE(TQAreaModel::currentRecentlyAreas().empty());
}

TEST_F(CityPickerTest, TapsBesideTheButtonsOfTheRecentAndHotRowsDoNothing) {
  TQAreaModel::setRecentlyArea(TQAreaModel::areaModelWithCityid("440300"));
  open(1);
  auto& driver = harness->driver();
  for (const char* name : {"TQRecentCityCell", "TQHotAreaCell"}) {
    SCOPED_TRACE(name);
    auto cell = driver.findByClass(name);
    ASSERT_TRUE(cell);
    // The right end of the row, past the last button.
    const ui::Point corner = driver.screenPointOf(*cell);
    // The driver's point is the middle of the row, so this lands 25 points before its right edge,
    // at 282.5 of 307.5. The last button ends at 202.578 + 70 = 272.578, about 10 points earlier.
    driver.tapAt({corner.x + cell->bounds().width() / 2 - 25, corner.y});
    // Long enough for a push or a close to show itself if the tap had started one.
    qvtest::advance(1);
    harness->settle();
  }
  EXPECT_TRUE(harness->log().lines().empty());
  EXPECT_FALSE(picker.expired());
  EXPECT_EQ(navigator->vTop(), shown());
  shown()->closeSelf();
  expectGone();
}

// The area is built up level by level, so going back must take away what the level being left had
// added.
TEST_F(CityPickerTest, GoingBackRestoresTheAreaOfTheLevelBelow) {
  // Type 3 opens a city's counties: 广东, then 广州 at level 2, back, then the whole province.
  open(3);
  pickIndex("G");
  tapRow("广东");
  waitForPush();
  tapRow("广州");
  waitForPush();
  ASSERT_EQ(panel().level(), 2);
  EXPECT_EQ(level(2).topBar()->btnTitle()->titleForState(ui::ControlState::Normal), "选择区县");
  EXPECT_EQ(shown()->mNewArea()->cid, "440100");
  harness->driver().tap(level(2).topBar()->btnLeft());
  waitForPush();
  ASSERT_EQ(panel().level(), 1);
  // The city chosen for level 2 is gone again, while the province chosen for level 1 stays.
  EXPECT_EQ(describe(shown()->mNewArea()), "- 广东 440000 - -");
  tapRow("全省");
  finishChoice();
  EXPECT_EQ(harness->log().lines(),
            (qvtest::EventLog::Lines{"reported: - 广东 440000 - - while shown"}));
  expectGone();
}

// The current area comes from TQAreaModel here, not from the picker's own argument, which open()
// leaves null. Return type 1 gives nil even though an area is stored.
TEST_F(CityPickerTest, ACloseWithoutAChoiceReportsTheCurrentAreaEmptyOrNil) {
  struct Case {
    const char* name;
    const char* storedCity;  // the current area's city id, or none
    unsigned returnType;
    const char* reported;
  };
  const Case cases[] = {
      {"nothing stored", nullptr, 0, "reported: empty while shown"},
      {"an area stored", "310100", 0, "reported: - 上海 310000 上海 310100 while shown"},
      {"return type 1", "310100", 1, "reported: nil while shown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TQAreaModel::setCurrentArea(c.storedCity ? TQAreaModel::areaModelWithCityid(c.storedCity)
                                             : nullptr);
    harness->log().clear();
    open(0, c.returnType);
    // The backdrop, left of the panel.
    harness->driver().tapAt({20, 300});
    // No time has passed since the tap: a close without a choice reports at once, unlike a choice,
    // which waits for the panel to slide out. The tap at x = 20 is clear of the panel, which
    // begins at 67.5.
    EXPECT_EQ(harness->log().lines(), (qvtest::EventLog::Lines{c.reported}));
    expectGone();
    // A close is no choice, so even the reported current area is not added to the recent cities.
    EXPECT_TRUE(TQAreaModel::currentRecentlyAreas().empty());
  }
}

// Reads the row twice, before and after the main loop has run, to tell what is shown at once from
// what the location brings.
TEST_F(CityPickerTest, TheLocationRowShowsTheStoredCityOrLocates) {
  device::StandIns::map().start("key");
  struct Case {
    const char* name;
    bool stored;
    bool servicesOn;
    const char* atOnce;
    const char* afterwards;
  };
  const Case cases[] = {
      {"a stored city shows at once", true, true, "深圳", "深圳"},
      {"locating", false, true, TQSelectCityViewController::kLocating, "广州"},
      {"services off", false, false, TQSelectCityViewController::kLocatingFailed,
       TQSelectCityViewController::kLocatingFailed},
  };
  device::StandIns::location().moveTo(kGuangzhouLocation);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TQCityModel::setCurrentLocationCity(c.stored ? TQCityModel::loadModelByCityId(440300)
                                                 : nullptr);
    device::StandIns::location().setServicesEnabled(c.servicesOn);
    const size_t searches = device::StandIns::map().searches().size();
    // Opened by hand because open() settles the harness, and the text shown at once would then be
    // missed.
    auto made = TQSelectCityViewController::create(navigator->vMain()->bounds(), 0, 1);
    made->setDelegate(opener);
    navigator->openView(made, 0, 0);
    picker = made;
    // The local reference would otherwise last to the end of this round and keep the picker from
    // being freed in expectGone().
    made.reset();
    // Laid out without running the main loop, where the location answers.
    level(0).tableView()->layoutIfNeeded();
    // For type 0 the location section is the first one and this is its first row.
    auto cell = std::dynamic_pointer_cast<TQLocationCell>(
        level(0).tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labAddress()->text(), c.atOnce);
    qvtest::advance(TQSelectCityViewController::kSlideDuration);
    harness->settle();
    qvtest::drainMainLoop();
    harness->settle();
    EXPECT_EQ(cell->labAddress()->text(), c.afterwards);
    // A stored city is not located again.
    EXPECT_EQ(device::StandIns::map().searches().size() > searches, c.stored ? false : c.servicesOn);
    shown()->closeSelf();
    expectGone();
  }
  // The located city was kept; the row reports it.
  device::StandIns::location().setServicesEnabled(true);
  TQCityModel::setCurrentLocationCity(TQCityModel::loadModelByCityId(440100));
  harness->log().clear();
  open(0);
  tapRow("广州");
  finishChoice();
  EXPECT_EQ(harness->log().lines(),
            (qvtest::EventLog::Lines{"reported: - 广东 440000 广州 440100 while shown"}));
  expectGone();
}

TEST_F(CityPickerTest, TheIndexBarScrollsToItsSection) {
  open(0);
  auto& table = *level(0).tableView();
  EXPECT_EQ(table.contentOffset().y, 0);
  pickIndex("G");
  // Stays -1 if no section is titled "G", and the check below then stops the test before the table
  // is asked for that section.
  int section = -1;
  const auto& sections = shown()->levelData(0);
  for (size_t i = 0; i < sections.size(); ++i) {
    if (sections[i].SectionTitle == "G") section = int(i);
  }
  ASSERT_GE(section, 0);
  // The section's first row comes to the top, below where its header floats.
  EXPECT_NEAR(table.contentOffset().y, table.rectForSection(section).origin.y + 27, 1);
  shown()->closeSelf();
  expectGone();
}

// Follows one choice through its stages: the panel slides out, the area is reported, the backdrop
// fades and the picker leaves the stack.
TEST_F(CityPickerTest, MotionSlidesInThenPopsReportsFadesAndCloses) {
  open(0);
  const double width = navigator->vMain()->bounds().width();
  EXPECT_EQ(panel().frame(), ui::Rect(0.18 * width, 0, 0.82 * width, panel().frame().height()));
  EXPECT_EQ(shown()->blurView()->alpha(), 1);

  tapRow("全国");
  // 0.15 s falls within the panel's slide of 0.2 s and the next 0.1 s leads past its end, so the
  // report must come between the two checks.
  qvtest::advance(0.15);
  harness->settle();
  EXPECT_EQ(harness->log().lines(), qvtest::EventLog::Lines{});  // still popping
  qvtest::advance(0.1);
  harness->settle();
  EXPECT_EQ(harness->log().lines(), (qvtest::EventLog::Lines{"reported: empty while shown"}));
  EXPECT_FALSE(shown()->tableView()->superview());
  // The alpha already reads as its final value while the fade is still running; that the picker is
  // still on top shows that the close has not finished.
  EXPECT_EQ(shown()->blurView()->alpha(), 0);  // fading
  EXPECT_EQ(navigator->vTop(), shown());
  expectGone();
}

}  // namespace
