/*
 * Drives a TQCarInfoCell directly, with no list around it, and the small TQPageBannerView. The
 * fixture forces WiFi and installs the UI slots before a test body runs. The body then picks a
 * phone through ScreenHarness, creates a cell, fills it with makeView() from a JSON car and reads
 * back frames, texts and hidden flags. The menu tests also call configWithData(), feed pan states
 * to cellPanGes() and move the clock by hand. The harness has to exist before the cell, because
 * sizes follow the current screen.
 */
#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CoreSlots.h"
#include "app/market/TQCarInfoCell.h"
#include "app/market/TQPageBannerView.h"
#include "app/uikit/UIKitCoreSlots.h"
#include "platform/net/reachability.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_layout.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace markettest {
namespace {

std::shared_ptr<TQCarInfoModel> carOf(const base::Json& json) {
  return TQCarInfoModel::initWithJson(json);
}

// Keeps the menu callbacks in arrival order, so a test can check the latest one with
// events.back().
class CellReceiver : public MenuActionDelegate {
 public:
  void tableMenuDidShowInCell(TQCarInfoCell&) override { events.push_back("did show"); }
  void tableMenuWillShowInCell(TQCarInfoCell&) override { events.push_back("will show"); }
  void tableMenuDidHideInCell(TQCarInfoCell&) override { events.push_back("did hide"); }
  std::vector<std::string> events;
};

class CarInfoCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cell ignores drags while offline, so the drag tests depend on this status;
    // DragSettlesByTravel switches it off at its end.
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    uikit::installCoreSlots();
  }
  void TearDown() override {
    // The slots are reached through static accessors and would otherwise keep their values after
    // this fixture is gone.
    CoreSlots::showMessage() = nullptr;
    CoreSlots::drawTag() = nullptr;
  }
  std::shared_ptr<TQCarInfoCell> makeCell(double width) {
    return TQCarInfoCell::create(ui::TableViewCellStyle::Default, "TQCarInfoCell", 0, width);
  }
};

// The large phone's numbers are the small one's times 1.2: 112 x 84 becomes 134.4 x 100.8, and the
// title's 127 becomes 152.4. The row height is the photo plus its margin above and below, 5 + 84 +
// 5 = 94 or 6 + 100.8 + 6 = 112.8.
TEST_F(CarInfoCellTest, FramesFollowTheScreensWidthClass) {
  struct Case {
    qvtest::Phone phone;
    ui::Rect photo;
    double titleX;
    double priceY;
    double rowHeight;
  } cases[] = {
      {qvtest::Phone::Small, {5, 5, 112, 84}, 127, 69, 94},
      {qvtest::Phone::Large, {6, 6, 134.4, 100.8}, 152.4, 82.8, 112.8},
  };
  for (const auto& c : cases) {
    // Scoped to one iteration, so the cell and the static rowHeight() are measured against this
    // case's phone.
    qvtest::ScreenHarness harness(c.phone);
    auto cell = makeCell(ui::Screen::main().bounds().width());
    cell->makeView(carOf({{"carname", "奥迪 A4L"}, {"price", "9.80"}}), false);
    EXPECT_EQ(cell->ivCarPhoto()->frame(), c.photo);
    EXPECT_DOUBLE_EQ(cell->labTitle()->frame().minX(), c.titleX);
    EXPECT_DOUBLE_EQ(cell->labPrice()->frame().minY(), c.priceY);
    EXPECT_DOUBLE_EQ(TQCarInfoCell::rowHeight(), c.rowHeight);
  }
}

// With an empty SpecName the texts come from carname: the leading space goes, the first word is
// the title and the rest, trailing space included, is the subtitle. With both names given they are
// used as they are. A price of 1000 still has two decimals while 1234.56 is rounded to 1235, and a
// missing registration date drops the slash along with the year.
TEST_F(CarInfoCellTest, FillingShowsTheCarsTexts) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  struct Case {
    base::Json car;
    std::string title, subtitle, text, price;
  } cases[] = {
      {{{"SeriesName", "A4L"},
        {"SpecName", ""},
        {"carname", " A B C "},
        {"mileage", "3.2"},
        {"registrationdate", "2015"},
        {"price", "1000"}},
       "A",
       "B C ",
       "3.20万公里/2015年",
       "1000.00"},
      {{{"SeriesName", "A4L"}, {"SpecName", "2015款 30 TFSI"}, {"price", "1234.56"}},
       "A4L",
       "2015款 30 TFSI",
       "0.00万公里",
       "1235"},
      {base::Json::object(), "", "", "0.00万公里", "0.00"},
  };
  // One cell serves all three cases, as a reused row would, so the empty car at the end also
  // proves that earlier texts are replaced.
  auto cell = makeCell(320);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    cell->makeView(carOf(c.car), false);
    EXPECT_EQ(cell->labTitle()->text().value_or(""), c.title);
    EXPECT_EQ(cell->labSubTitle()->text().value_or(""), c.subtitle);
    EXPECT_EQ(cell->labText()->text().value_or(""), c.text);
    EXPECT_EQ(cell->labPrice()->text().value_or(""), c.price);
  }
}

TEST_F(CarInfoCellTest, BadgesAndTheSoldVeilFollowTheState) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto cell = makeCell(320);
  // No value means the badge is hidden. State 6 is different: the badge is shown with an empty
  // text.
  const std::pair<int, std::optional<std::string>> badges[] = {
      {0, std::nullopt}, {1, "在售车"}, {2, "已售车"}, {3, "审核中"},
      {4, "未通过"},     {5, "已过期"}, {6, ""}};
  for (const auto& [state, text] : badges) {
    SCOPED_TRACE(state);
    // Dealer type 5 is paired with state 1, whose badge says on sale, while the sold state 2 gets
    // type 0. A veil that followed the state would therefore fail in both rows.
    cell->makeView(carOf({{"state", state}, {"dealertype", state == 1 ? 5 : 0}}), false);
    EXPECT_EQ(cell->labCarStatus2()->isHidden(), !text);
    if (text) {
      EXPECT_EQ(cell->labCarStatus2()->text().value_or(""), *text);
    }
    EXPECT_EQ(cell->labSold()->isHidden(), state != 1) << "the veil goes by the dealer type";
  }
}

// The fromtype cases override other marks: with 50 the bail tag is missing although isbailcar is
// 1, and with 55 neither the dealer tag nor the extended repair tag appears. Without a fromtype,
// sourceid 1 or 2 picks the first tag and the remaining marks follow in a fixed order.
TEST_F(CarInfoCellTest, TagsReadLeftToRightAsEarned) {
  struct Case {
    base::Json car;
    std::vector<std::string> tags;
  } cases[] = {
      {{{"fromtype", 50}, {"isbailcar", 1}, {"sourceid", 2}}, {"商家", "Quellfar"}},
      {{{"fromtype", 55}, {"isbailcar", 1}, {"creditid", 1}, {"extendedrepair", 1}},
       {"保障", "认证", "Marlento认证"}},
      {{{"sourceid", 1}, {"haswarranty", 1}, {"extendedrepair", 0}}, {"个人", "质保"}},
      {{{"sourceid", 2}, {"isbailcar", 1}, {"extendedrepair", 1}}, {"商家", "保障", "延保"}},
      {{{"sourceid", 2}}, {"商家"}},
  };
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  TQCacheManager::createCarListIcons();
  ASSERT_TRUE(TQCacheManager::getCarListIcons());
  auto cell = makeCell(320);
  for (const auto& c : cases) {
    EXPECT_EQ(TQCarInfoCell::tagTitles(*carOf(c.car)), c.tags) << c.car.dump();
    cell->makeView(carOf(c.car), false);
    // Placed right to left: the last tag ends 5 points from the right edge.
    std::vector<double> lefts;
    // View tags count up from kFirstTagImage, and a car with fewer than three tags has no view for
    // the rest, hence the null check.
    for (int tag = TQCarInfoCell::kFirstTagImage; tag < TQCarInfoCell::kFirstTagImage + 3; ++tag) {
      if (auto view = cell->vCellMain()->viewWithTag(tag)) lefts.push_back(view->frame().minX());
    }
    ASSERT_EQ(lefts.size(), c.tags.size());
    // Left edges are collected in view tag order, from the rightmost image leftwards, so they must
    // be sorted when read backwards.
    EXPECT_TRUE(std::is_sorted(lefts.rbegin(), lefts.rend()));
    auto rightmost = cell->vCellMain()->viewWithTag(TQCarInfoCell::kFirstTagImage);
    EXPECT_DOUBLE_EQ(rightmost->frame().maxX(), 315);
  }
}

TEST_F(CarInfoCellTest, DragSettlesByTravel) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto receiver = std::make_shared<CellReceiver>();
  auto cell = makeCell(320);
  cell->setMenuActionDelegate(receiver);
  cell->makeView(carOf({{"specid", 1}}), false);
  // The menu area starts at x 110 and is 210 wide, which is why an open row's main view rests at
  // -210.
  cell->configWithData({}, {}, {110, 0, 210, 94}, 1);
  using S = ui::GestureRecognizerState;
  // Travel is the distance from the Began position; the clock then runs for the settle time so
  // that the frame read afterwards is the final one.
  auto drag = [&](double travel) {
    cell->cellPanGes(S::Began, 200);
    cell->cellPanGes(S::Changed, 200 + travel);
    cell->cellPanGes(S::Ended, 200 + travel);
    qvtest::advance(TQCarInfoCell::kSettleDuration);
  };
  // A closed row springs back after 15 points and opens after 25. An open row needs more than 20
  // to the right to close.
  drag(-15);
  EXPECT_EQ(cell->vCellMain()->frame().minX(), 0);
  EXPECT_TRUE(cell->menuViewHidden());
  EXPECT_EQ(receiver->events.back(), "did hide");
  drag(-25);
  EXPECT_EQ(cell->vCellMain()->frame().minX(), -210);
  EXPECT_FALSE(cell->menuViewHidden());
  EXPECT_EQ(receiver->events.back(), "did show");
  drag(20);
  EXPECT_EQ(cell->vCellMain()->frame().minX(), -210) << "an open row dragged right 20 stays";
  receiver->events.clear();
  // Written out instead of using drag() because the clock must not move: the closing has to be
  // finished as soon as Ended returns.
  cell->cellPanGes(S::Began, 200);
  cell->cellPanGes(S::Changed, 221);
  cell->cellPanGes(S::Ended, 221);
  EXPECT_EQ(cell->vCellMain()->frame().minX(), 0) << "21 closes at once";
  EXPECT_EQ(receiver->events.back(), "did hide");

  bool completed = false;
  // Hiding a menu that is already hidden does not call the completion, so a caller must not hang
  // needed work on it.
  cell->setMenuHidden(true, true, [&] { completed = true; });
  qvtest::advance(1);
  EXPECT_FALSE(completed) << "a closed row never completes";

  net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
  drag(-100);
  EXPECT_EQ(cell->vCellMain()->frame().minX(), 0) << "offline, drags are ignored";
}

TEST_F(CarInfoCellTest, EightItemsFillThreeColumns) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto cell = makeCell(320);
  TQCarInfoCell::MenuItems items;
  // Item 16 alone is marked as existing, which sets it apart for the colour check below.
  for (int id : {20, 21, 16, 13, 10, 6, 19, 14})
    items.push_back({{"optionid", id}, {"isexist", id == 16 ? 1 : 0}});
  cell->configWithData({}, items, {110, 0, 210, 94}, 1);
  std::map<double, int> perColumn;
  for (const auto& label : cell->menuView()->subviews()) perColumn[label->frame().minX()] += 1;
  // Three columns share the 210 points, 70 each, starting 5 points in: 5, 75 and 145.
  EXPECT_EQ(perColumn, (std::map<double, int>{{5, 3}, {75, 3}, {145, 2}}));
  // Labels are added in item order, so index 2 is the third id, 16.
  auto gps = std::dynamic_pointer_cast<ui::Label>(cell->menuView()->subviews()[2]);
  EXPECT_EQ(gps->text(), "GPS");
  EXPECT_EQ(gps->backgroundColor(), ui::Color::fromRGB(76, 217, 100));
  EXPECT_TRUE(cell->menuView()->isHidden());
}

TEST_F(CarInfoCellTest, PageBannerFitsItsTextSevenPointsRightOfCentre) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto parent = ui::View::create({0, 0, 320, 400});
  auto banner = TQPageBannerView::create({110, 370, 100, 15});
  parent->addSubview(banner);
  banner->setTitle("3/12");
  const double text = ui::sizeOfText("3/12", banner->labTitle()->font()).width;
  EXPECT_DOUBLE_EQ(banner->frame().width(), text + 14);
  // The width is text + 14, so the centre lies at (320 - text) / 2 + (text + 14) / 2 = 167, seven
  // points past the parent's 160. An empty title leaves just the 14 points of padding, starting at
  // 160.
  EXPECT_DOUBLE_EQ(banner->frame().minX(), (320 - text) / 2);
  EXPECT_EQ(banner->labTitle()->frame().size, banner->frame().size);
  banner->setTitle("");
  EXPECT_EQ(banner->frame(), ui::Rect(160, 370, 14, 15));
}

}  // namespace
}  // namespace markettest
