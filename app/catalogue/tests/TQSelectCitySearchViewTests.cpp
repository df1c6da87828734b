// The city search level as a person uses it, with a stand-in for the city picker as its delegate:
// when a search runs (after the text rests, never while an input method composes, at once on the
// search key), what it lists, when the empty-result page shows, what a pick and the cancel button
// hand back, and that the level is freed and stops listening once the picker lets it go.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/catalogue/TQSelectCitySearchView.h"
#include "app/uikit/KZMutableTableView.h"
#include "app/uikit/TQNoneDataView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/notification_center.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/ui/keyboard_driver.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using Rows = std::vector<std::string>;

// Stands in for the city picker: logs what the level hands back and, on cancel, pops the level
// (takes it out of the panel and lets it go).
class CitySearchPicker : public TQSelectCitySearchViewDelegate {
 public:
  explicit CitySearchPicker(qvtest::EventLog& log) : log_(log) {}
  void selectCitySearchViewOnClickCloseBtn(TQSelectCitySearchView& view,
                                           ui::Button& button) override {
    log_.add("picker", "close " + button.titleForState(ui::ControlState::Normal).value_or(""));
    view.removeFromSuperview();
  }
  void selectCitySearchViewDidSelectRowAtModel(TQSelectCitySearchView&,
                                               std::shared_ptr<base::Model> model,
                                               ui::IndexPath indexPath, int64_t level) override {
    std::string row = model->className();
    if (auto province = std::dynamic_pointer_cast<TQProvinceModel>(model)) {
      row += " " + std::to_string(province->PI);
    } else if (auto city = std::dynamic_pointer_cast<TQCityModel>(model)) {
      row += " " + std::to_string(city->CI);
    }
    log_.add("picker", "pick " + row + " row " + std::to_string(indexPath.row) + " level " +
                           std::to_string(level));
  }

 private:
  qvtest::EventLog& log_;
};

// Stands in for the picker around its panel: level 0 a plain list, the search pushed as a level of
// its own without the panel's top bar; cancel pops that level.
class PanelPicker : public KZMutableTableViewDataSource,
                    public KZMutableTableViewDelegate,
                    public KZMutableTableChildViewDelegate,
                    public TQSelectCitySearchViewDelegate,
                    public std::enable_shared_from_this<PanelPicker> {
 public:
  explicit PanelPicker(qvtest::EventLog& log) : picker_(log) {}
  void KZMutableTableViewDidClosed(KZMutableTableView&, uint64_t) override {}
  int64_t KZMutableTableViewSeletionMode(KZMutableTableView&, int64_t) override { return 1; }
  std::shared_ptr<ui::View> KZMutableTableViewCustomViewFrame(KZMutableTableView&,
                                                              const ui::Rect& frame,
                                                              int64_t level) override {
    auto view = TQSelectCitySearchView::create(frame, level);
    view->setDelegate(shared_from_this());
    search = view;
    return view;
  }
  void selectCitySearchViewOnClickCloseBtn(TQSelectCitySearchView&, ui::Button&) override {
    picker_.add("picker", "close");
    if (auto table = panel.lock()) table->popView();
  }
  void selectCitySearchViewDidSelectRowAtModel(TQSelectCitySearchView&,
                                               std::shared_ptr<base::Model> model, ui::IndexPath,
                                               int64_t level) override {
    picker_.add("picker",
                std::string("pick ") + model->className() + " level " + std::to_string(level));
  }

  std::weak_ptr<KZMutableTableView> panel;
  std::weak_ptr<TQSelectCitySearchView> search;

 private:
  qvtest::EventLog& picker_;
};

class CitySearchTest : public ::testing::Test {
 protected:
  explicit CitySearchTest(qvtest::Phone phone = qvtest::Phone::Standard) : harness(phone) {
    harness.show(panel);
    picker = std::make_shared<CitySearchPicker>(harness.log());
  }

  // The level as the picker's panel shows it: over the panel's width (82 % of the screen).
  std::weak_ptr<TQSelectCitySearchView> open(int64_t level = 1) {
    const auto screen = ui::Screen::main().bounds();
    auto view =
        TQSelectCitySearchView::create({0, 0, 0.82 * screen.width(), screen.height()}, level);
    view->setDelegate(picker);
    panel->addSubview(view);
    harness.settle();
    search = view;
    return view;
  }
  TQSelectCitySearchView& view() { return *search.lock(); }
  // The names in the result list, top to bottom.
  Rows shown() {
    auto cells = view().searchTableView()->visibleCells();
    std::sort(cells.begin(), cells.end(),
              [](const auto& a, const auto& b) { return a->frame().minY() < b->frame().minY(); });
    Rows names;
    for (const auto& cell : cells) names.push_back(cell->textLabel()->text().value_or(""));
    return names;
  }
  std::shared_ptr<ui::TableViewCell> row(const std::string& name) {
    for (const auto& cell : view().searchTableView()->visibleCells()) {
      if (cell->textLabel()->text() == name) return cell;
    }
    ADD_FAILURE() << "no row " << name;
    return nullptr;
  }
  std::shared_ptr<TQNoneDataView> noneDataView() {
    return std::dynamic_pointer_cast<TQNoneDataView>(
        view().viewWithTag(TQSelectCitySearchView::kNoneDataViewTag));
  }
  qvtest::ViewDriver& driver() { return harness.driver(); }

  qvtest::ScreenHarness harness;  // first: checks at the end that everything below was freed
  std::shared_ptr<ui::View> panel = ui::View::create();
  std::shared_ptr<CitySearchPicker> picker;
  std::weak_ptr<TQSelectCitySearchView> search;
};

const Rows kBei{"北京", "北海", "北屯"};

TEST_F(CitySearchTest, SearchesOnceThreeTenthsOfASecondAfterTheLastChange) {
  open();
  ASSERT_TRUE(view().tfSearch()->isFirstResponder());
  struct Step {
    const char* typed;
    double wait;
    Rows expected;
  };
  // "b"'s search would fall at 0.3 s, "be"'s at 0.5 s: each change puts the last one off.
  const Step steps[] = {
      {"b", 0.2, {}},
      {"e", 0.2, {}},
      {"i", 0.29, {}},
      {"", 0.01, kBei},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    if (*step.typed) {
      ASSERT_TRUE(driver().typeText(step.typed));
    }
    driver().wait(step.wait);
    EXPECT_EQ(shown(), step.expected);
  }
  // Provinces first, then cities.
  const auto& rows = view().arrData();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_STREQ(rows[0]->className(), "TQProvinceModel");
  EXPECT_STREQ(rows[1]->className(), "TQCityModel");
  EXPECT_STREQ(rows[2]->className(), "TQCityModel");
  EXPECT_EQ(noneDataView(), nullptr);

  // A change empties the list at once.
  ASSERT_TRUE(driver().deleteBackward());
  EXPECT_EQ(shown(), Rows{});
}

TEST_F(CitySearchTest, NothingIsSearchedWhileAnInputMethodComposes) {
  open();
  ASSERT_TRUE(qvtest::composeText(driver(), {"b", "be", "bei"}, ""));
  driver().wait(1);
  EXPECT_EQ(shown(), Rows{});
  EXPECT_EQ(noneDataView(), nullptr);

  ASSERT_TRUE(qvtest::composeText(driver(), {}, "北"));
  driver().wait(0.29);
  EXPECT_EQ(shown(), Rows{});
  driver().wait(0.01);
  EXPECT_EQ(shown(), kBei);

  // A composition begun before the committed text's search is due holds that search off too:
  // "北h" is no search text.
  ASSERT_TRUE(driver().deleteBackward());
  ASSERT_TRUE(qvtest::composeText(driver(), {}, "北"));
  driver().wait(0.1);
  ASSERT_TRUE(qvtest::composeText(driver(), {"h", "hai"}, ""));
  driver().wait(1);
  EXPECT_EQ(shown(), Rows{});
  EXPECT_EQ(noneDataView(), nullptr);
  ASSERT_TRUE(qvtest::composeText(driver(), {}, "海"));
  driver().wait(0.3);
  EXPECT_EQ(view().tfSearch()->text(), "北海");
  EXPECT_EQ(shown(), Rows{"北海"});
}

TEST_F(CitySearchTest, NoMatchOrAQuoteShowsTheEmptyPageAnEmptiedFieldDoesNot) {
  open();
  const auto bounds = view().bounds();
  for (const char* text : {"zzz", "'", "bei'"}) {
    SCOPED_TRACE(text);
    view().tfSearch()->setText("");
    ASSERT_TRUE(driver().typeText(text));
    driver().wait(0.3);
    EXPECT_EQ(shown(), Rows{});
    auto none = noneDataView();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->style(), TQSelectCitySearchView::kNoneDataViewStyle);
    EXPECT_EQ(none->frame(), ui::Rect(0, 64, bounds.width(), bounds.height() - 64));
    // Only one page, however often nothing is found.
    ASSERT_TRUE(qvtest::pressReturn(driver()));
    EXPECT_EQ(qvtest::ViewDriver(search.lock())
                  .findAll([](const ui::View& v) { return v.tag() == 454; })
                  .size(),
              1u);
    ASSERT_TRUE(driver().tap(view().tfSearch()));
  }

  // Deleting back to an empty field.
  ASSERT_TRUE(driver().deleteBackward(4));
  EXPECT_EQ(noneDataView(), nullptr);
  driver().wait(1);
  EXPECT_EQ(noneDataView(), nullptr);
  EXPECT_EQ(shown(), Rows{});

  // The clear button.
  ASSERT_TRUE(driver().typeText("zzz"));
  driver().wait(0.3);
  ASSERT_NE(noneDataView(), nullptr);
  ASSERT_TRUE(driver().tap(view().tfSearch()->clearButton()));
  EXPECT_EQ(view().tfSearch()->text(), "");
  EXPECT_EQ(noneDataView(), nullptr);
  driver().wait(1);
  EXPECT_EQ(noneDataView(), nullptr);

  // A match takes the page away.
  ASSERT_TRUE(driver().typeText("zzz"));
  driver().wait(0.3);
  view().searchCityWithKeyword("bei");
  EXPECT_EQ(noneDataView(), nullptr);
  EXPECT_EQ(shown(), kBei);
}

TEST_F(CitySearchTest, TheSearchKeySearchesAtOnceAndClosesTheKeyboard) {
  open();
  // Disabled while the field is empty.
  ASSERT_TRUE(qvtest::pressReturn(driver()));
  EXPECT_TRUE(ui::Keyboard::shared().isVisible());
  EXPECT_EQ(shown(), Rows{});
  EXPECT_EQ(noneDataView(), nullptr);

  ASSERT_TRUE(driver().typeText("guang"));
  ASSERT_TRUE(qvtest::pressReturn(driver()));
  const Rows guang{"广东", "广西", "广安", "广元", "广州"};
  EXPECT_EQ(shown(), guang);
  EXPECT_FALSE(view().tfSearch()->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  driver().wait(1);
  EXPECT_EQ(shown(), guang);
}

TEST_F(CitySearchTest, APickHandsTheRowBackWithTheLevel) {
  open(3);
  ASSERT_TRUE(driver().typeText("bei"));
  driver().wait(0.3);
  ASSERT_TRUE(driver().tap(row("北海")));
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  EXPECT_FALSE(view().searchTableView()->indexPathForSelectedRow());
  ASSERT_TRUE(driver().tap(row("北京")));
  EXPECT_EQ(harness.log().take(),
            (qvtest::EventLog::Lines{"picker: pick TQCityModel 450500 row 1 level 3",
                                     "picker: pick TQProvinceModel 110000 row 0 level 3"}));
  // The results stay until the next change.
  EXPECT_EQ(shown(), kBei);
}

TEST_F(CitySearchTest, DraggingTheResultsClosesTheKeyboard) {
  open();
  ASSERT_TRUE(driver().typeText("b"));
  driver().wait(0.3);
  ASSERT_GT(view().arrData().size(), 13u);
  const auto centre = driver().screenPointOf(*view().searchTableView());
  driver().drag({centre, {centre.x, centre.y - 120}}, 0.3);
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  EXPECT_TRUE(harness.log().lines().empty());
}

TEST_F(CitySearchTest, CancelReportsCloseAndTheFreedLevelStopsListening) {
  const auto observers = base::NotificationCenter::defaultCenter().observerCount();
  auto level = open();
  EXPECT_GT(base::NotificationCenter::defaultCenter().observerCount(), observers);
  // A search is still due when the level goes.
  ASSERT_TRUE(driver().typeText("bei"));
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("取消")));
  EXPECT_EQ(harness.log().take(), (qvtest::EventLog::Lines{"picker: close 取消"}));
  EXPECT_TRUE(level.expired());
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  EXPECT_EQ(base::NotificationCenter::defaultCenter().observerCount(), observers);
  driver().wait(1);
  EXPECT_TRUE(harness.log().lines().empty());
}

TEST_F(CitySearchTest, AsALevelOfThePickersPanelItOpensTheKeyboardAndGoesWithItsPop) {
  const auto screen = ui::Screen::main().bounds();
  auto client = std::make_shared<PanelPicker>(harness.log());
  auto table = KZMutableTableView::create(
      {0.18 * screen.width(), 0, 0.82 * screen.width(), screen.height()}, 1);
  table->setDataSource(client);
  table->setDelegate(client);
  table->setChildDelegate(client);
  client->panel = table;
  table->showInView(panel, KZMutableTableChildView::kPlainTable,
                    ui::TableViewCellSeparatorStyle::None, {});
  table->pushNewViewWithType(KZMutableTableChildView::kCustomViewNoTopBar,
                             ui::TableViewCellSeparatorStyle::None, false);
  harness.settle();
  auto level = client->search;
  ASSERT_FALSE(level.expired());
  EXPECT_EQ(level.lock()->level(), 1);
  EXPECT_EQ(level.lock()->bounds().size, table->bounds().size);
  EXPECT_TRUE(level.lock()->tfSearch()->isFirstResponder());
  EXPECT_TRUE(ui::Keyboard::shared().isVisible());

  ASSERT_TRUE(driver().typeText("bei"));
  driver().wait(0.3);
  search = level;
  ASSERT_TRUE(driver().tap(row("北京")));
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("取消")));
  driver().wait(KZMutableTableView::kSlideDuration);
  EXPECT_EQ(harness.log().take(),
            (qvtest::EventLog::Lines{"picker: pick TQProvinceModel level 1", "picker: close"}));
  EXPECT_EQ(table->level(), 0);
  EXPECT_TRUE(level.expired());
}

// The panel on the two phone widths the picker is laid out for.
class CitySearchLayoutTest : public CitySearchTest,
                             public ::testing::WithParamInterface<qvtest::Phone> {
 protected:
  CitySearchLayoutTest() : CitySearchTest(GetParam()) {}
};

TEST_P(CitySearchLayoutTest, BarFieldAndListKeepTheirPlaces) {
  open();
  const auto& v = view();
  const double w = v.bounds().width(), h = v.bounds().height();
  EXPECT_EQ(v.tbTop()->frame(), ui::Rect(0, 0, w, 64));
  auto cancel = driver().findOne<ui::Button>("取消");
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->frame(), ui::Rect(w - 50, 20, 50, 44));
  EXPECT_EQ(cancel->superview(), v.tbTop());
  EXPECT_EQ(v.tfSearch()->frame(), ui::Rect(10, 27, w - 60, 30));
  ASSERT_NE(v.tfSearch()->leftView(), nullptr);
  EXPECT_EQ(v.tfSearch()->leftView()->frame().size, ui::Size(30, 30));
  EXPECT_EQ(v.searchTableView()->frame(), ui::Rect(0, 64, w, h - 64));

  ASSERT_TRUE(driver().typeText("guang"));
  driver().wait(0.3);
  auto cell = v.searchTableView()->cellForRowAtIndexPath({0, 1});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->frame(), ui::Rect(0, 44, w, 44));
  const double pixel = ui::Screen::main().hairline();
  auto lines = qvtest::ViewDriver(cell->contentView()).findAll([&](const ui::View& line) {
    return line.frame().height() == pixel;
  });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->frame(), ui::Rect(15, 44 - pixel, w - 15, pixel));
}

INSTANTIATE_TEST_SUITE_P(Phones, CitySearchLayoutTest,
                         ::testing::Values(qvtest::Phone::Small, qvtest::Phone::Standard));

}  // namespace
