/*
 * Shows a fixed menu of the shop's forms and opens the one tapped. initWithFrame fills
 * listDataArr_ first, then adds the head and gives the table its callbacks through rows_; the
 * table calls back into cellForRow and didSelectRow. The row number ties the parts together: it
 * picks the title in listDataArr_, the form in makeForm and the category sent to the statistics.
 * Opening a form and closing the menu both go through the shared navigator; without one a tap is
 * just counted.
 */
#include "app/shop/TQShopManageDetailView.h"

#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQShopBaseInfoDetailView.h"
#include "app/shop/TQShopCredentialsDetailView.h"
#include "app/shop/TQShopImgDetailView.h"
#include "app/shop/TQShopServiceDetailView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "platform/base/value.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"
#include "platform/ui/table_view_cell.h"

QV_REGISTER_CLASS(TQShopManageDetailView)

namespace {

const char* const kMenuCellIdentifier = "CaseCell";
constexpr double kMenuInset = 15;

// The case numbers follow the order of the titles in listDataArr_: row 2 is titled "公司证件" and gets
// the credentials form. A title added, removed or moved there needs the same change here, or a row
// opens another row's form.
std::shared_ptr<TQView> makeForm(int row, const ui::Rect& frame) {
  switch (row) {
    case 0: return TQShopBaseInfoDetailView::create(frame);
    case 1: return TQShopServiceDetailView::create(frame);
    case 2: return TQShopCredentialsDetailView::create(frame);
    case 3: return TQShopImgDetailView::create(frame);
    default: return nullptr;
  }
}

}  // namespace

void TQShopManageDetailView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  listDataArr_ = {"基本信息", "特色服务", "公司证件", "公司图片"};
  auto head = shop_screen::addHead(*this, "店铺管理", "返回");
  AnalyticsStatistics::event("mineManageView");
  vStatusBar_ = head.vStatusBar;
  vHead_ = head.vHead;
  tbTop_ = head.tbTop;
  tbTop_->btnLeft()->addTarget(this, &TQShopManageDetailView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  createListView();
}

// The callbacks hold this view as a raw pointer and read listDataArr_ when called, so they are
// valid only while the view lives.
void TQShopManageDetailView::createListView() {
  rows_ = std::make_shared<ui::TableViewCallbacks>();
  rows_->numberOfRowsInSection = [this](ui::TableView&, int) { return int(listDataArr_.size()); };
  rows_->heightForRow = [](ui::TableView&, ui::IndexPath) { return kRowHeight; };
  rows_->heightForHeader = [](ui::TableView&, int) { return 15.0; };
  rows_->viewForHeader = [](ui::TableView& table, int) {
    auto header = ui::View::create({0, 0, table.bounds().width(), 15});
    header->setBackgroundColor(ui::Color::clear());
    return header;
  };
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    return cellForRow(table, path.row);
  };
  rows_->didSelectRow = [this](ui::TableView&, ui::IndexPath path) { didSelectRow(path.row); };
  listView_ = shop_screen::addList(*this, rows_);
}

std::shared_ptr<ui::TableViewCell> TQShopManageDetailView::cellForRow(ui::TableView& table,
                                                                     int row) {
  auto cell = table.dequeueReusableCell(kMenuCellIdentifier);
  if (!cell) {
    cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kMenuCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    shop_screen::addRowLine(*cell);
    auto title = ui::Label::create({kMenuInset, 0, 90, kRowHeight});
    title->setTag(kTitleTag);
    title->setFont(ui::Font::systemFont(15));
    title->setTextColor(ui::Color::fromRGB(51, 51, 51));
    title->setTextAlignment(ui::TextAlignment::Left);
    title->setBackgroundColor(ui::Color::clear());
    cell->contentView()->addSubview(title);
  }
  // Placed on each pass, not just when the cell is made, because a reused cell may move to or from
  // the last row: with four titles, row 3 gets a line from 0 and rows 0 to 2 get one from 15.
  shop_screen::placeRowLine(*cell, row == int(listDataArr_.size()) - 1 ? 0 : kMenuInset,
                            table.bounds().width());
  std::static_pointer_cast<ui::Label>(cell->viewWithTag(kTitleTag))->setText(listDataArr_[row]);
  return cell;
}

void TQShopManageDetailView::didSelectRow(int row) {
  // The range check guards the title lookup below and keeps a tap from reaching makeForm's null
  // default.
  if (row < 0 || row >= int(listDataArr_.size())) return;
  AnalyticsStatistics::eventAttributes("mineManageClick", {{"cate", listDataArr_[row]}});
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  navigator->openView(makeForm(row, navigator->vMain()->bounds()), 1, 0);
}

void TQShopManageDetailView::onClickBackBtn() {
  AnalyticsStatistics::event("mineManageBack");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
