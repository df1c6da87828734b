/*
 * Keeps a small tick list in listDataArr_, which the table callbacks both draw from and flip. It
 * is filled once from the record's comma-separated `config`, so later changes to the record do not
 * reach an open screen. The confirm button joins the ticked names, keeps the text in config_ and
 * sends it. The answer then either shows an error and leaves the screen open, or writes config_ to
 * the record and closes.
 */
#include "app/shop/TQShopServiceDetailView.h"

#include <algorithm>

#include "app/core/api/ShopEndpoints.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/shop/ShopScreenParts.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"
#include "platform/ui/table_view_cell.h"

QV_REGISTER_CLASS(TQShopServiceDetailView)

namespace {

// Each text is at once the row's label, the value matched against the stored `config` and the
// value sent. Changing a character here would leave names stored earlier unticked.
const char* const kServiceNames[] = {"车辆置换", "价格评估", "代办过户"};
const char* const kServiceCellIdentifier = "CaseCell";

}  // namespace

void TQShopServiceDetailView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  auto head = shop_screen::addHead(*this, "特色服务", "返回", "完成");
  AnalyticsStatistics::event("mineManageServiceView");
  vStatusBar_ = head.vStatusBar;
  vHead_ = head.vHead;
  tbTop_ = head.tbTop;
  tbTop_->btnLeft()->addTarget(this, &TQShopServiceDetailView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQShopServiceDetailView::onClickSureBtn,
                                ui::ControlEvent::TouchUpInside);

  const auto user = UserInfoModel::loadModel();
  // A missing record or missing `config` is read as empty text. A stored "代办过户,车辆置换" ticks rows 0
  // and 2 and would be sent back as "车辆置换,代办过户".
  const auto stored = shop_screen::components(user && user->config ? *user->config : "", ',');
  for (const char* service : kServiceNames)
    listDataArr_.emplace_back(service, std::ranges::find(stored, service) != stored.end());

  rows_ = std::make_shared<ui::TableViewCallbacks>();
  rows_->numberOfRowsInSection = [this](ui::TableView&, int) { return int(listDataArr_.size()); };
  rows_->heightForRow = [](ui::TableView&, ui::IndexPath) { return kRowHeight; };
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    return cellForRow(table, path.row);
  };
  rows_->didSelectRow = [this](ui::TableView& table, ui::IndexPath path) {
    auto& ticked = listDataArr_[path.row].second;
    ticked = !ticked;
    // The cell keeps no tick of its own, so the reload is what makes cellForRow repaint the
    // flipped row.
    table.reloadData();
  };
  listView_ = shop_screen::addList(*this, rows_);
}

std::shared_ptr<ui::TableViewCell> TQShopServiceDetailView::cellForRow(ui::TableView& table,
                                                                      int row) {
  // A reused cell already carries its label, icon and line, so they are added only to a new one.
  // Whatever depends on the row is set again below.
  auto cell = table.dequeueReusableCell(kServiceCellIdentifier);
  if (!cell) {
    cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kServiceCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    shop_screen::addRowLine(*cell);
    auto name = ui::Label::create({48, 0, 90, kRowHeight});
    name->setTag(kNameTag);
    name->setFont(ui::Font::systemFont(15));
    name->setTextAlignment(ui::TextAlignment::Left);
    name->setBackgroundColor(ui::Color::clear());
    cell->contentView()->addSubview(name);
    auto icon = ui::ImageView::create(ui::Rect{15, 14, 16, 16});
    icon->setTag(kIconTag);
    cell->contentView()->addSubview(icon);
  }
  const auto& [service, ticked] = listDataArr_[row];
  // The last row passes 0 and the others 55: with three services, row 2 gets 0.
  shop_screen::placeRowLine(*cell, row == int(listDataArr_.size()) - 1 ? 0 : 55,
                            table.bounds().width());
  auto name = std::static_pointer_cast<ui::Label>(cell->viewWithTag(kNameTag));
  name->setText(service);
  name->setTextColor(ticked ? ui::Color::fromRGB(141, 142, 144) : ui::Color::fromRGB(51, 51, 51));
  std::static_pointer_cast<ui::ImageView>(cell->viewWithTag(kIconTag))
      ->setImage(ui::Image::named(ticked ? "contrast_choose_btn_h" : "contrast_all_icon"));
  return cell;
}

void TQShopServiceDetailView::onClickSureBtn() {
  std::string chosen;
  for (const auto& [service, ticked] : listDataArr_) {
    // The comma goes in front of the second and later names, so the list neither starts nor ends
    // with one.
    if (ticked) chosen += (chosen.empty() ? "" : ",") + service;
  }
  if (chosen.empty()) {
    shop_screen::showError("请至少选择一项服务");
    return;
  }
  // Kept before sending because didAnswer stores this text rather than reading the rows again.
  config_ = chosen;
  // The request callable borrows `chosen`, so it has to run before this method returns. The answer
  // callable holds the view weakly, and an answer that comes after the view is gone is dropped.
  shop_screen::sendWorking(
      apiHelper_, [&](APIHelper& helper) { api::updateDealerBusiness(helper, chosen); },
      [weak = weakSelf()](const BaseModel& envelope) {
        if (auto self = weak.lock()) self->didAnswer(envelope);
      });
}

void TQShopServiceDetailView::didAnswer(const BaseModel& envelope) {
  if (envelope.returncode != 0) {
    const std::string message = shop_screen::returnCodeMessage(envelope.returncode);
    AnalyticsStatistics::eventAttributes("mineManageServiceDone", {{"code", message}});
    shop_screen::showError(message);
    return;
  }
  AnalyticsStatistics::eventAttributes("mineManageServiceDone", {{"code", "成功"}});
  // The record is updated before the screen closes. Closing goes through the back handler, so a
  // successful save records the back event as well.
  shop_screen::updateUser([&](UserInfoModel& user) { user.config = config_; });
  onClickBackBtn();
  AMToastView::toastView()->hide();
}

void TQShopServiceDetailView::onClickBackBtn() {
  AnalyticsStatistics::event("mineManageServiceBack");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
