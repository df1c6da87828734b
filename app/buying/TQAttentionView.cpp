/*
 * Lists the dealer's subscriptions and lets the user open, add or delete them. getData asks for
 * the list and didLoad turns the answer into dataSource_, which the table callbacks read row by
 * row. Tapping a row opens its detail screen; swiping it leads through a confirmation to the
 * delete request and then to removeAttention. Loading and deleting share apihelper_, and both
 * handlers read their answer from it. Refresh notices from other screens trigger a new load.
 */
#include "app/buying/TQAttentionView.h"

#include <set>

#include "app/buying/AttentionMarks.h"
#include "app/buying/AttentionRequests.h"
#include "app/buying/BuyingViews.h"
#include "app/buying/TQAttentionDetailListView.h"
#include "app/buying/TQAttentionListCell.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/TQCarAttenModel.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_callbacks.h"

QV_REGISTER_CLASS(TQAttentionView)

namespace {

using namespace buying_views;

constexpr const char* kEmptyTitle = "没有订阅过任何车源";
constexpr const char* kEmptyText = "订阅后，有新车会通知你";
constexpr const char* kDeleteQuestion =
    "删除订阅后，您将不再收到意向车源的更新通知，是否仍然删除订阅？";
// After a delete the list is asked again when this many rows are left, or none.
constexpr size_t kReloadAtRows = 9;

// The lists alive: a notice's sender is known by identity only.
std::set<const void*>& liveLists() {
  // The pointers are only stored, erased and looked up, never dereferenced, so a notice's sender
  // can be tested whatever its type.
  static std::set<const void*> lists;
  return lists;
}

void clickEvent(const char* item) {
  AnalyticsStatistics::eventAttributes("feedCarClick", {{"item", item}});
}

}  // namespace

TQAttentionView::~TQAttentionView() {
  // Has to go with the object: a later object at the same address would otherwise pass for a live
  // list, and its notices would be ignored.
  liveLists().erase(this);
  if (apihelper_) apihelper_->cancel(false);
}

void TQAttentionView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  // Registered before initView, which begins observing the refresh notice.
  liveLists().insert(this);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  initView();
}

void TQAttentionView::creatTopBarView(const ui::Rect& frame) {
  AnalyticsStatistics::event("feedCarView");
  navBar_ = TQTopBar::create(frame);
  addSubview(navBar_);
  navBar_->setLetfTitle("返回");
  navBar_->setRightTitle("添加");
  for (const auto& [button, tag] : {std::pair{navBar_->btnLeft(), kBackTag},
                                    std::pair{navBar_->btnRight(), kAddTag}}) {
    button->setTag(tag);
    // Copied into the capture by name: clang before 16 cannot capture a structured binding.
    button->addTarget(
        this, [this, tag = tag](ui::Control&, const ui::Event*) { onClickTopBar(tag); },
        ui::ControlEvent::TouchUpInside);
  }
  navBar_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
}

void TQAttentionView::initView() {
  const double width = bounds().width();
  creatTopBarView({0, 0, width, 64});
  const double top = navBar_->frame().maxY();
  tableView_ = ui::TableView::create({0, top, width, bounds().height() - top});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  rows_ = std::make_shared<ui::TableViewCallbacks>();
  rows_->numberOfRowsInSection = [this](ui::TableView&, int) { return int(dataSource_.size()); };
  rows_->heightForRow = [](ui::TableView&, ui::IndexPath) { return kRowHeight; };
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    // The delete button and the delegate are set only when a cell is created and stay with it
    // through reuse; setModel below runs for new and reused cells alike.
    auto cell = std::dynamic_pointer_cast<TQAttentionListCell>(table.dequeueReusableCell("cell"));
    if (!cell) {
      cell = TQAttentionListCell::create("cell", table.bounds().width());
      cell->setRightUtilityButtons(
          {ui::SwipeableTableViewCell::utilityButton("删除", ui::Color::fromRGB(255, 74, 74))});
      cell->setDelegate(std::static_pointer_cast<ui::SwipeableTableViewCellDelegate>(
          std::static_pointer_cast<TQAttentionView>(self())));
    }
    cell->setModel(*dataSource_[size_t(path.row)], path.row);
    return std::static_pointer_cast<ui::TableViewCell>(cell);
  };
  rows_->didSelectRow = [this](ui::TableView& table, ui::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    openSubscription(size_t(path.row));
  };
  tableView_->setDataSource(rows_);
  tableView_->setDelegate(rows_);
  addSubview(tableView_);
  getData();
  refreshObservation_ = base::NotificationCenter::defaultCenter().observe(
      this, kRefreshNotification, nullptr, [this](const base::Notification& notice) {
        // The detail and result screens post with themselves as sender; they are not in liveLists,
        // so their notices cause a reload. A notice sent by a live list does not.
        if (!liveLists().contains(notice.object)) getData();
      });

  tipLb_ = ui::Label::create();
  tipLb_->setBackgroundColor(ui::Color::clear());
  tipLb_->setTextColor(kGrey);
  tipLb_->setNumberOfLines(0);
  tipLb_->setTextAlignment(ui::TextAlignment::Center);
  tipLb_->setFont(ui::Font::systemFont(13));
  tipLb_->setHidden(true);
  ui::TextAttributes small;
  small.font = ui::Font::systemFont(13);
  small.foregroundColor = kGrey;
  ui::AttributedString text(std::string(kEmptyTitle) + "\n\n" + kEmptyText, small);
  ui::TextAttributes big;
  big.font = ui::Font::systemFont(20);
  // The range is counted in UTF-16 units, not bytes: the title has 9 characters and so 9 units,
  // though it takes 27 bytes in UTF-8. Only the title gets the larger font; the text after it
  // keeps 13 points.
  text.addAttributes(big, {0, ui::utf16Length(kEmptyTitle)});
  tipLb_->setAttributedText(text);
  addSubview(tipLb_);
  // Measured after the text is set, with a height limit large enough not to cut it. For a view 667
  // high, a bar ending at 64 and a text 103 high, y becomes (667 - 64 - 103) / 2 = 250.
  const double height = tipLb_->sizeThatFits({width, 10000}).height;
  tipLb_->setFrame({0, (bounds().height() - top - height) * 0.5, width, height});
}

// ---- The list ----

void TQAttentionView::getData() {
  auto request = attention_requests::reuse(apihelper_);
  attention_requests::showBlockingLoading("正在加载...", request);
  request->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto screen = std::static_pointer_cast<TQAttentionView>(weak.lock()))
          screen->didLoad(error);
      });
  api::getAttentionCars(*request);
}

// When read yields no answer the old rows stay, and the empty state is still brought up to date.
// An answer whose "productlist" is not an array counts as an empty list.
void TQAttentionView::didLoad(const std::optional<base::Error>& error) {
  if (auto answer = attention_requests::read(*apihelper_, error)) {
    AMToastView::toastView()->hide();
    dataSource_.clear();
    std::vector<TQCarAttenModel> listed;
    const base::Json& items = base::member(answer->result, "productlist");
    if (items.is_array()) {
      const base::Json values = ConfigValues::filterValues();
      for (const auto& item : items) {
        listed.push_back(TQCarAttenModel::initWithJson(item));
        listed.back().setTextValue(values);
      }
    }
    // Must come before the loop below, which moves the models out of listed, and before
    // reloadData, because the cells look up the stored marks to decide on their dot.
    attention_marks::save(attention_marks::afterList(attention_marks::load(), listed));
    for (auto& subscription : listed)
      dataSource_.push_back(std::make_shared<TQCarAttenModel>(std::move(subscription)));
    tableView_->reloadData();
  }
  updateEmptyState();
}

// Shows either the table or the tip. It runs after each load and again when the last row is
// deleted, so the empty-view event can be logged more than once per screen.
void TQAttentionView::updateEmptyState() {
  const bool empty = dataSource_.empty();
  tableView_->setHidden(empty);
  tipLb_->setHidden(!empty);
  if (empty) {
    bringSubviewToFront(tipLb_.get());
    AnalyticsStatistics::event("feedCarEmptyView");
  } else {
    sendSubviewToBack(tipLb_.get());
  }
}

void TQAttentionView::openSubscription(size_t row) {
  if (row >= dataSource_.size()) return;
  // A shared copy, so the subscription outlives a reload that clears dataSource_.
  const auto subscription = dataSource_[row];
  // Reloads only if clear returns true, so that the row is drawn again without its dot.
  if (attention_marks::clear(subscription->attenID)) tableView_->reloadData();
  clickEvent("订阅列表项");
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  navigator->openView(TQAttentionDetailListView::create(navigator->view()->bounds(), subscription),
                      1, 0);
}

// ---- Bar ----

void TQAttentionView::onClickTopBar(int tag) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  if (tag == kBackTag) {
    clickEvent("返回");
    navigator->closeView(self(), openAnimationOption_ == 4 ? 3 : 1);
  } else if (tag == kAddTag) {
    clickEvent("添加订阅");
    // Without a definition the filter screen opens with no groups.
    auto definition = ConfigValues::separateAttentionDefinition();
    auto screen = TQMultiFilterView::create(navigator->vMain()->bounds(), 2,
                                            definition ? definition->filter : FilterItems{}, 6);
    screen->setDelegate(std::static_pointer_cast<TQMultiFilterViewDelegate>(
        std::static_pointer_cast<TQAttentionView>(self())));
    navigator->openView(screen, 0, 0);
  }
}

// ---- Delete ----

void TQAttentionView::swipeableTableViewCellDidTriggerRightUtilityButtonWithIndex(
    ui::SwipeableTableViewCell& cell, int index) {
  // The row is looked up at the moment of the tap, since cells are reused and rows shift after
  // deletions. A cell with no row, or a row past the data, is ignored.
  const auto path = tableView_->indexPathForCell(cell);
  if (!path || size_t(path->row) >= dataSource_.size()) return;
  // Remembers the subscription itself and not its row, so a reload while the question is open
  // cannot change which one is deleted.
  editing_ = dataSource_[size_t(path->row)];
  if (index == 0) onClickDeleteBtn();
}

void TQAttentionView::onClickDeleteBtn() {
  auto alert = ui::AlertView::create(std::nullopt, kDeleteQuestion,
                                     std::static_pointer_cast<ui::AlertViewDelegate>(
                                         std::static_pointer_cast<TQAttentionView>(self())),
                                     "取消", {"确定"});
  alert->show();
}

void TQAttentionView::alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Index 1 is "确定", the button after "取消"; any other index leaves the subscription alone.
  if (buttonIndex != 1 || !editing_) return;
  if (!APIHelper::isNetworkAvailable()) return attention_requests::toast("没有网络,删除失败", false);
  deleteAttentionData(editing_);
}

void TQAttentionView::deleteAttentionData(const std::shared_ptr<TQCarAttenModel>& subscription) {
  auto request = attention_requests::reuse(apihelper_);
  attention_requests::showBlockingLoading("正在操作...", request);
  // The block keeps the subscription alive until the answer, even if the list is replaced
  // meanwhile, but holds the screen only weakly.
  request->setFinishBlock([weak = weakSelf(), kept = subscription](const APIHelper::Ptr&,
                                                    const std::optional<base::Error>& error) {
    if (auto screen = std::static_pointer_cast<TQAttentionView>(weak.lock()))
      screen->didDelete(*kept, error);
  });
  api::deleteConcernCars(*request, subscription->attenID);
}

// The mark and the row are removed only after a good answer; otherwise both stay.
void TQAttentionView::didDelete(const TQCarAttenModel& subscription,
                                const std::optional<base::Error>& error) {
  if (!attention_requests::read(*apihelper_, error)) return;
  attention_marks::remove(subscription.attenID);
  removeAttention(subscription);
  AMToastView::toastView()->hide();
}

void TQAttentionView::removeAttention(const TQCarAttenModel& subscription) {
  for (size_t row = 0; row < dataSource_.size(); ++row) {
    // Compares ids as strings and not pointers, because a reload creates new objects for the same
    // subscriptions. Only the first match is removed.
    if (base::stringValue(dataSource_[row]->attenID) != base::stringValue(subscription.attenID))
      continue;
    // The data shrinks before the table is told, because the table takes its row count from
    // dataSource_ and the two must agree when the deletion is animated.
    dataSource_.erase(dataSource_.begin() + long(row));
    tableView_->deleteRowsAtIndexPaths({ui::IndexPath::forRow(int(row), 0)},
                                       ui::TableViewRowAnimation::Fade);
    break;
  }
  // Going from 10 rows to 9, or from 1 to none, asks for the list again; going from 9 to 8 does
  // not. When the list runs empty, the tip appears at once instead of waiting for the answer.
  if (dataSource_.empty() || dataSource_.size() == kReloadAtRows) {
    if (dataSource_.empty()) updateEmptyState();
    getData();
  }
}
