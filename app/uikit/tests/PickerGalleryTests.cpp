// The gallery of the choosing views: the multi-level table with Chinese section titles and its
// index bar, both wheels, the option bar with a badge, the radio group and the month calendar with
// a range, written to <build>/gallery/uikit/<Class>-<state>.png for people to look at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/uikit/AMRadioButton.h"
#include "app/uikit/KZMutableTableView.h"
#include "app/uikit/OstreldaView.h"
#include "app/uikit/TQOptionBar.h"
#include "app/uikit/TQPickerView.h"
#include "app/uikit/UIKitStyle.h"
#include "app/uikit/UISelectorView.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/view_driver.h"

namespace {

// Gives each choosing view fixed content and a chosen state, then hands it to the gallery as a
// picture; nothing is asserted. Regions is data source, delegate and child delegate of the
// multi-level table at once and answers it from two parallel lists, titles and rows. The other
// views get their content directly and are then brought to a state by selecting rows, an item, a
// button or a range. The calendar test pins zone, locale and clock before its view is made and
// puts zone and locale back at the end.
const ui::Color kInk = ui::Color::fromRGB(20, 24, 35);

// Provinces under Chinese section titles, as the region picker shows them.
class Regions : public KZMutableTableViewDataSource,
                public KZMutableTableViewDelegate,
                public KZMutableTableChildViewDelegate {
 public:
  // The two lists run in step: rows[i] belongs under titles[i], so a section added to one needs an
  // entry in the other and one in the index bar.
  std::vector<std::string> titles{"热门地区", "A", "B", "C", "F", "G"};
  std::vector<std::vector<std::string>> rows{
      {"北京", "上海", "广州", "深圳"}, {"安徽"}, {"北京"}, {"重庆"}, {"福建"},
      {"广东", "广西", "贵州", "甘肃"}};
  std::optional<int> numberOfSectionsInTableView(KZMutableTableView&, int64_t) override {
    return int(titles.size());
  }
  std::optional<int> KZMutableTableViewNumberOfRowsInSection(KZMutableTableView&, int section,
                                                             int64_t) override {
    return int(rows[size_t(section)].size());
  }
  std::shared_ptr<ui::TableViewCell> KZMutableTableViewCellForRowAtIndexPath(KZMutableTableView&,
                                                                             ui::IndexPath path,
                                                                             int64_t) override {
    // A fresh cell for each request, with no reuse, so nothing left from another row can show.
    auto cell = ui::TableViewCell::create();
    cell->textLabel()->setText(rows[size_t(path.section)][size_t(path.row)]);
    cell->textLabel()->setFont(ui::Font::systemFont(15));
    cell->textLabel()->setTextColor(kInk);
    return cell;
  }
  std::optional<double> KZMutableTableViewHeightForHeaderInSection(KZMutableTableView&, int,
                                                                   int64_t) override {
    // Has to agree with the 27 that the header view and its label are built with, or the header
    // would not match its place.
    return 27;
  }
  std::shared_ptr<ui::View> KZMutableTableViewViewForHeaderInSection(KZMutableTableView& table,
                                                                     int section,
                                                                     int64_t) override {
    auto header = ui::View::create({0, 0, table.bounds().width(), 27});
    header->setBackgroundColor(ui::Color::fromRGB(238, 238, 238));
    auto label = ui::Label::create({15, 0, 200, 27});
    label->setText(titles[size_t(section)]);
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(ui::Color::fromRGB(113, 120, 134));
    header->addSubview(label);
    return header;
  }
  void KZMutableTableViewDidClosed(KZMutableTableView&, uint64_t) override {}
  int64_t KZMutableTableViewSeletionMode(KZMutableTableView&, int64_t) override { return 1; }
  bool KZMutableTableViewHasTopBarAtLevel(KZMutableTableView&, int64_t) override { return true; }
  std::optional<ui::Color> KZMutableTableViewTopBarColorAtLevel(KZMutableTableView&,
                                                                int64_t) override {
    return ui::Color::fromRGB(248, 248, 248);
  }
  std::optional<ui::Color> KZMutableTableViewTopBarTitleColorAtLevel(KZMutableTableView&,
                                                                     int64_t) override {
    return kInk;
  }
  std::optional<std::string> KZMutableTableViewTopBarTitleAtLevel(KZMutableTableView&,
                                                                  int64_t) override {
    return "选择省份";
  }
  std::optional<bool> KZMutableTableViewHasIndexBarAtLevel(KZMutableTableView&, int64_t) override {
    return true;
  }
  std::optional<std::vector<std::string>> KZMutableTableViewIndexBarDataSourceAtLevel(
      KZMutableTableView&, int64_t) override {
    // One entry per section, in the order of titles; the first section is shortened to the first
    // character of its title.
    return std::vector<std::string>{"热", "A", "B", "C", "F", "G"};
  }
  std::optional<ui::Font> KZMutableTableViewIndexBarFontAtLevel(KZMutableTableView&,
                                                                int64_t) override {
    return ui::Font::systemFont(12);
  }
  std::optional<ui::Color> KZMutableTableViewIndexBarFontColorAtLevel(KZMutableTableView&,
                                                                      int64_t) override {
    return ui::Color::fromRGB(113, 120, 134);
  }
};

class PickerGalleryTest : public ::testing::Test {
 protected:
  qvtest::Gallery gallery{"uikit"};
};

TEST_F(PickerGalleryTest, MultiLevelTableWithIndexBar) {
  // Kept in a local pointer until the picture is taken: one object serves in three roles, and this
  // reference keeps it alive whatever the table does with its own.
  auto regions = std::make_shared<Regions>();
  auto host = ui::View::create({0, 0, 320, 480});
  auto table = KZMutableTableView::create(host->bounds(), 1);
  table->setDataSource(regions);
  table->setDelegate(regions);
  table->setChildDelegate(regions);
  table->showInView(host, KZMutableTableChildView::kPlainTable,
                    ui::TableViewCellSeparatorStyle::SingleLine, {});
  gallery.add("KZMutableTableView", "sections-index", *host);
}

TEST_F(PickerGalleryTest, Wheels) {
  auto selector = UISelectorView::create({0, 0, 320, 216});
  wheel::Columns dates(3);
  for (int i = 0; i < 12; ++i) {
    dates[0].push_back(std::to_string(2015 + i) + "年");
    dates[1].push_back(std::to_string(i + 1) + "月");
    dates[2].push_back(std::to_string(i + 1) + "日");
  }
  selector->setDataSource(std::make_shared<wheel::Columns>(dates));
  // The row comes first, then the column, both counted from 0: row 3 of column 1 is the fourth
  // month, 4月.
  selector->selectRow(3, 1, false);
  gallery.add("UISelectorView", "date", *selector);

  auto picker = TQPickerView::create({0, 0, 320, 216});
  std::vector<std::string> prices{"不限", "3", "5", "8", "10", "15", "20", "30", "50"};
  // The two columns with a single entry act as fixed text between and after the prices.
  picker->setDataSource(
      std::make_shared<wheel::Columns>(wheel::Columns{prices, {"~"}, prices, {"万"}}));
  picker->selectTQPickerRow(2, 0, false);
  // Row 2 of the first column is 5 and row 5 of the third is 15, so the wheel reads 5 ~ 15 万.
  // Column 1 holds just the tilde, hence the step from column 0 to 2.
  picker->selectTQPickerRow(5, 2, false);
  picker->setBackgroundColor(ui::Color::white());
  gallery.add("TQPickerView", "price-range", *picker);
}

TEST_F(PickerGalleryTest, OptionBarAndRadioGroup) {
  // Two points high at y 38 in a bar of 40, so the marker lies along the bottom edge.
  auto slider = ui::View::create({0, 38, 40, 2});
  slider->setBackgroundColor(uikit::accentBlue());
  auto bar = TQOptionBar::create({0, 0, 375, 40}, slider);
  std::vector<std::shared_ptr<TQOptionBarItem>> items;
  for (std::string title : {"在售", "已售", "审核中"}) {
    auto item = std::make_shared<TQOptionBarItem>();
    item->title = title;
    item->titleFont = ui::Font::systemFont(14);
    item->titleColor = kInk;
    item->titleColorSelected = uikit::accentBlue();
    item->isShowRightSeparateLine = true;
    items.push_back(item);
  }
  bar->setItems(items);
  // Blur goes off and a plain white background is set, so the picture does not depend on what lies
  // behind the bar.
  bar->setIsEnableBlur(false);
  bar->setBackgroundColor(ui::Color::white());
  bar->selectItemAtIndex(0);
  bar->setBadgeAtIndex(2, 100);
  gallery.add("TQOptionBar", "badge", *bar);

  auto group = AMRadioButton::create({0, 0, 320, 44}, "登记证");
  group->setBackgroundColor(ui::Color::white());
  int i = 0;
  for (std::string title : {"有", "丢失", "补办中"}) {
    // i moves on once per button, giving left edges of 15, 115 and 215; the third ends at 305,
    // inside the group's 320.
    auto button = ui::Button::create({15 + 100.0 * i++, 7, 90, 30});
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::fromRGB(102, 102, 102), ui::ControlState::Normal);
    button->setTitleColor(uikit::accentBlue(), ui::ControlState::Selected);
    group->addButton(button);
  }
  // Selected by index, so the buttons have to be in the group first; 1 is the second, 丢失.
  group->selectAtIndex(1);
  gallery.add("AMRadioButton", "second", *group);
}

TEST_F(PickerGalleryTest, CalendarWithARange) {
  // Zone, locale and clock are set before the view is made, so that it opens on March 2024 with
  // Chinese texts and Monday first.
  base::TimeZone::setSystem(base::TimeZone::named("Asia/Shanghai"));
  base::setCurrentLocale("zh_CN");
  qvtest::clock().set(1710043200);  // 10 March 2024
  auto calendar = OstreldaView::createNotDrag({0, 0, 375, 400});
  calendar->setBackgroundColor(ui::Color::white());
  qvtest::drainMainLoop();
  // Copies the visible month, changes the day and rebuilds it through its date, so 5 and 9 become
  // 5 and 9 March 2024.
  auto day = [&](int d) {
    OstreldaDay plain = calendar->visibleMonth();
    plain.day = d;
    return OstreldaDay::dayWithCalendar(plain.date(), plain.calendar);
  };
  calendar->setSelectedRange(OstreldaRange::create(day(5), day(9)));
  gallery.add("OstreldaView", "range", *calendar);
  // Put back by hand, as this fixture has no teardown for them; otherwise later tests would run
  // with this zone and locale.
  base::setCurrentLocale("");
  base::TimeZone::setSystem(std::nullopt);
}

}  // namespace
