/*
 * Drives the sales chance list and its row cell without any network. JSON records go through the
 * model's own page parser, the resulting sections go into a list shown on a simulated phone, and
 * the checks read back frames, texts, colours and rendered pixels. What the list wants from its
 * owner is logged by a delegate as short words, so a test can compare the whole log at once. Two
 * tests work on a bare cell instead and give it one record after another, as a table does when it
 * reuses rows.
 */
#include <gtest/gtest.h>

#include "app/leads/TQSalesChanceListView.h"
#include "app/leads/tests/LeadsScreenTest.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_frames.h"
#include "tests/support/ui/screen_harness.h"

namespace leadstest {
namespace {

using Record = TQSalesChanceModel;

// The list is wrapped in an object because the parser yields no page for a bare array. The page is
// dereferenced unchecked, which holds because an object gives a page even when its list is
// missing.
Record::Sections sectionsOf(const base::Json& list) {
  return Record::pageFromResult({{"newcluelist", list}})->sections;
}

// A list on a phone, telling what it asks of its delegate.
struct ChanceListDelegate : TQSalesChanceListViewDelegate {
  std::vector<std::string> asked;
  void salesChanceListViewDidClickTrackBtn(TQSalesChanceListView&,
                                           const std::shared_ptr<Record>& record) override {
    // A record without an id is logged as "track " with nothing after it, so it still counts as
    // one request.
    asked.push_back("track " + record->cdrID.value_or(""));
  }
  void salesChanceListViewDidRefresh(TQSalesChanceListView&) override {
    asked.push_back("refresh");
  }
  void salesChanceListViewDidLoadMore(TQSalesChanceListView&) override { asked.push_back("more"); }
};

struct ChanceListPhone {
  qvtest::ScreenHarness harness{qvtest::Phone::Standard};
  std::shared_ptr<ChanceListDelegate> delegate = std::make_shared<ChanceListDelegate>();
  std::shared_ptr<TQSalesChanceListView> list;
  ChanceListPhone() {
    list = TQSalesChanceListView::create({0, 108, 375, 510});
    list->setDelegate(delegate);
    harness.show(list);
  }
  // The sections live only until this returns, while the tests go on using the list, so the list
  // cannot lean on their address afterwards. Settling lets the layout finish, so that rows and
  // cells can be asked for next.
  void fill(const base::Json& records) {
    auto sections = sectionsOf(records);
    list->refreshUIWithDataArray(&sections);
    harness.settle();
  }
  // Gives null when the table has no cell at that place or the cell is of another class, which is
  // why callers assert on it before reading frames.
  std::shared_ptr<TQSalesChanceAnswerCell> cell(int section, int row) {
    return std::dynamic_pointer_cast<TQSalesChanceAnswerCell>(
        list->tableView()->cellForRowAtIndexPath({section, row}));
  }
};

TEST(SalesChanceListTest, RowHeightsFollowTheLinesAndTheLastOfASection) {
  // The expected heights are written out because the steps are uneven: dropping one line takes
  // 26.9 off (220.9 to 194), dropping the second takes 27 (194 to 167). The last row of a section
  // is 15 lower in each case, as in 220.9 against 205.9.
  const struct {
    bool car, place;
    double height, last;
  } cases[] = {{true, true, 220.9, 205.9},
               {true, false, 194, 179},
               {false, true, 194, 179},
               {false, false, 167, 152}};
  for (const auto& c : cases) {
    ChanceListPhone phone;
    // Both records fall on one day and so share a section, which makes row 0 an inner row and row
    // 1 the last one.
    phone.fill({chance("2016-05-03 14:20:00", 1, 0, c.car, c.place),
                chance("2016-05-03 10:20:00", 1, 0, c.car, c.place)});
    auto& table = *phone.list->tableView();
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 0}).height(), c.height);
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 1}).height(), c.last);
    auto cell = phone.cell(0, 0);
    ASSERT_TRUE(cell);
    // An absent line collapses to 0.1, not to zero, and the bottom container then moves up to the
    // edge of whatever is left above it.
    EXPECT_DOUBLE_EQ(cell->vCarDesContainer()->frame().height(), c.car ? 27 : 0.1);
    EXPECT_DOUBLE_EQ(cell->vLocationContainer()->frame().height(), c.place ? 27 : 0.1);
    EXPECT_DOUBLE_EQ(cell->vBottomConatiner()->frame().minY(),
                     cell->vLocationContainer()->frame().maxY());
    EXPECT_TRUE(phone.cell(0, 1)->vBottom()->isHidden());
    EXPECT_FALSE(cell->vBottom()->isHidden());
  }
}

TEST(SalesChanceListTest, DayHeaderNamesTheSectionsDay) {
  ChanceListPhone phone;
  // Two different days give two sections, so section 1 must carry the second day and not repeat
  // the first.
  phone.fill({chance("2016-05-03 14:20:00"), chance("2016-05-02 14:20:00")});
  auto& table = *phone.list->tableView();
  EXPECT_EQ(table.numberOfSections(), 2);
  EXPECT_DOUBLE_EQ(table.rectForHeaderInSection(1).height(), 31.5);
  // The header is asked of the list directly, so its frame is the one the list gives it: 21.5
  // high, while the table reserves 31.5 for the section.
  auto header = phone.list->tableViewViewForHeaderInSection(table, 1);
  EXPECT_EQ(header->frame(), ui::Rect(0, 0, 375, 21.5));
  EXPECT_DOUBLE_EQ(header->alpha(), 0.9);
  auto label = std::dynamic_pointer_cast<ui::Label>(header->subviews().at(0));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "05月02日");
  EXPECT_EQ(label->frame().origin, ui::Point(15, 10));
  EXPECT_DOUBLE_EQ(label->font().pointSize(), 12);
}

TEST(SalesChanceListTest, ARowShowsItsKindAlsoWhenReusedForAnother) {
  // The order of the cases matters, since one cell runs through them all. The answer label is
  // hidden for type 1 and has to come back for the 15 after it, and the colour has to change back
  // and forth between answered and unanswered.
  const struct {
    long long ordertype, callstate;
    const char* title;
    const char* answer;  // none: hidden
    ui::Color colour;
  } cases[] = {
      {20, 0, "客户发起回呼电话商机", "未接听", ui::Color::fromRGB(255, 74, 74)},
      {10, 1, "客户拨打电话商机", "已接听", ui::Color::fromRGB(51, 51, 51)},
      {1, 0, "询价商机", nullptr, {}},
      {15, 0, "客户拨打电话商机", "未接听", ui::Color::fromRGB(255, 74, 74)},
      {20, 1, "客户发起回呼电话商机", "已接听", ui::Color::fromRGB(51, 51, 51)},
      // A kind the table does not know shows no kind at all.
      {30, 1, " ", nullptr, {}},
  };
  auto cell = TQSalesChanceAnswerCell::create();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    auto record = sectionsOf(
        base::Json::array({chance("2016-05-03 14:20:00", c.ordertype, c.callstate)}))[0][0];
    cell->setChanceModel(record);
    EXPECT_EQ(cell->btnClue()->titleForState(ui::ControlState::Normal), c.title);
    // Kind 0 stands for a pair the model does not recognise, such as type 30 here, and only then
    // is the state image hidden.
    EXPECT_EQ(cell->ivState()->isHidden(), record->salesChance == 0);
    EXPECT_EQ(cell->labAnswer()->isHidden(), c.answer == nullptr);
    // Text and colour are not compared while the label is hidden, so what an earlier record left
    // in it does not matter.
    if (!c.answer) continue;
    EXPECT_EQ(cell->labAnswer()->text(), c.answer);
    EXPECT_EQ(cell->labAnswer()->textColor(), c.colour);
  }
}

TEST(SalesChanceListTest, RowShowsPriceNewCustomerAndPlace) {
  auto cell = TQSalesChanceAnswerCell::create();
  base::Json record = chance("2016-05-03 14:20:00");
  record["flag"] = 1;
  cell->setChanceModel(sectionsOf(base::Json::array({record}))[0][0]);
  EXPECT_EQ(cell->labPrice()->text(), "12.50万");
  EXPECT_DOUBLE_EQ(cell->labPrice()->frame().maxX(), 365);
  EXPECT_DOUBLE_EQ(cell->labDesc()->frame().width(), 255);
  EXPECT_FALSE(cell->ivNewCustomer()->isHidden());
  EXPECT_EQ(cell->labLocation()->text(), "北京 北京");
  EXPECT_EQ(cell->labTime()->text(), "14:20");
  EXPECT_EQ(cell->btnTrack()->titleForState(ui::ControlState::Normal), "我来跟进");
  EXPECT_DOUBLE_EQ(cell->btnTrack()->imageEdgeInsets().left, 170);

  // Reused for a plain customer with a province alone, then with no name at all.
  record["flag"] = 0;
  // Without a city the place must read "北京" alone, with no separating space left behind from "北京
  // 北京".
  record["cname"] = "";
  record["cid"] = 0;
  cell->setChanceModel(sectionsOf(base::Json::array({record}))[0][0]);
  EXPECT_TRUE(cell->ivNewCustomer()->isHidden());
  EXPECT_EQ(cell->labLocation()->text(), "北京");
  // The city is still empty from the step above, so now both names are gone and the label has to
  // be cleared, not left at the previous "北京".
  record["pname"] = "";
  cell->setChanceModel(sectionsOf(base::Json::array({record}))[0][0]);
  EXPECT_EQ(cell->labLocation()->text(), "");
}

TEST(SalesChanceListTest, LastRowOfTheLastSectionAsksOneLoadMoreUntilTheFooterReturns) {
  ChanceListPhone phone;
  // Has to come before the fill: settling displays the last row, which would otherwise ask for the
  // next page before the test begins.
  phone.list->setCanLoadMore(false);
  phone.fill({chance("2016-05-03 14:20:00"), chance("2016-05-02 14:20:00")});
  EXPECT_TRUE(phone.delegate->asked.empty()) << "the end of the last page asks nothing";
  phone.list->setCanLoadMore(true);
  auto& table = *phone.list->tableView();
  auto first = phone.cell(0, 0);
  // The display callback is called by hand, so the outcome does not hang on which rows fit the
  // screen or on scrolling.
  phone.list->tableViewWillDisplayCell(table, *first, {0, 0});
  EXPECT_TRUE(phone.delegate->asked.empty()) << "the last row of another section starts nothing";
  auto last = phone.cell(1, 0);
  phone.list->tableViewWillDisplayCell(table, *last, {1, 0});
  // The same row is displayed again while the loading footer is up, and this second call must add
  // nothing to the log.
  phone.list->tableViewWillDisplayCell(table, *last, {1, 0});
  EXPECT_EQ(phone.delegate->asked, (std::vector<std::string>{"more"}));
  EXPECT_EQ(table.tableFooterView(), phone.list->vLoadMore());
  EXPECT_DOUBLE_EQ(phone.list->vLoadMore()->frame().height(), 40);

  phone.list->loadMoreFailure();
  EXPECT_EQ(table.tableFooterView(), phone.list->vFooter());
  // The failure has put the plain footer back, so the footer no longer holds a request up. What
  // keeps the next display quiet is this flag alone.
  phone.list->setCanLoadMore(false);
  phone.list->tableViewWillDisplayCell(table, *last, {1, 0});
  EXPECT_EQ(phone.delegate->asked.size(), 1u) << "nothing more once the pages ended";
}

TEST(SalesChanceListTest, FollowUpHandsTheRecordOnOncePerDebounce) {
  ChanceListPhone phone;
  phone.list->setCanLoadMore(false);
  phone.fill(base::Json::array({chance("2016-05-03 14:20:00")}));
  auto cell = phone.cell(0, 0);
  ASSERT_TRUE(cell);
  qvtest::advance(1);
  auto& driver = phone.harness.driver();
  ASSERT_TRUE(driver.tap(cell->btnTrack()));
  // The assertion shows that the driver did make the tap, so the single log entry comes from the
  // debounce and not from a missed button.
  ASSERT_TRUE(driver.tap(cell->btnTrack()));
  EXPECT_EQ(phone.delegate->asked, (std::vector<std::string>{"track 880001"}));
  // Moving the clock on by 1 ends the debounce. Of the three taps the first and the third get
  // through, which makes two entries.
  qvtest::advance(1);
  ASSERT_TRUE(driver.tap(cell->btnTrack()));
  EXPECT_EQ(phone.delegate->asked.size(), 2u);
  const auto events = inventorytest::inHouseEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(events.back().starts_with("c_app_qvn_track TQSalesChanceAnswerCell"))
      << events.back();
  EXPECT_NE(events.back().find("880001"), std::string::npos) << events.back();
}

TEST(SalesChanceListTest, EmptyListHasNoHeadersAndItsPullAsksForARefresh) {
  ChanceListPhone phone;
  // Null stands for no data at all and must leave a table without sections, so no day header is
  // asked for.
  phone.list->refreshUIWithDataArray(nullptr);
  EXPECT_EQ(phone.list->tableView()->numberOfSections(), 0);
  phone.list->pullRefresh()->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
  EXPECT_EQ(phone.delegate->asked, (std::vector<std::string>{"refresh"}));
}

// The day's header floats over the rows scrolled under it and shows no more of them than its
// alpha lets through, in the frames the window draws.
TEST(SalesChanceListTest, RowsUnderTheDaysHeaderShowOnlyWhatItsAlphaLetsThrough) {
  ChanceListPhone phone;
  // All four records share a day, so a single header stays in place while their rows pass beneath
  // it.
  phone.fill({chance("2016-05-03 14:20:00"), chance("2016-05-03 12:20:00"),
              chance("2016-05-03 10:20:00"), chance("2016-05-03 08:20:00")});
  qvtest::ScreenFrames frames;
  frames.render();
  auto& table = *phone.list->tableView();
  // At this offset the first row still lies under the header: 31.5 of header and a row of at least
  // 167 end at 198.5 or lower, beyond 160.
  table.setContentOffset({0, 160});
  phone.harness.settle();
  const auto header = table.headerViewForSection(0);
  ASSERT_TRUE(header && header->window());
  const auto seen = frames.render();
  const auto cells = table.visibleCells();
  // Hiding just the rows and rendering again gives the header over an empty table, the reference
  // the first picture is measured against. The same cells are then shown again.
  for (const auto& cell : cells) cell->setHidden(true);
  const auto empty = frames.render();
  for (const auto& cell : cells) cell->setHidden(false);
  // The result is a text describing offending pixels, so an empty one means a pass. The 0.9 has to
  // match the alpha the list gives its header.
  EXPECT_EQ(qvtest::pixelsDarkerThanAlphaLets(*seen, *empty, *header, 0.9), "");
}

}  // namespace
}  // namespace leadstest
