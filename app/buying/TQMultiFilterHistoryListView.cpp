/*
 * Shows the stored market searches as a table and lets the user rerun, subscribe to, unsubscribe
 * from or delete them. initView copies the stored list into items_, and from then on row n of the
 * table, items_[n] and stored entry n must stay the same search, so deletions and clearing change
 * all three together. Row taps go to the delegate as a position; swipes and the bin go through a
 * confirmation alert first. Both kinds of subscription request share the one helper apiAttention_,
 * and their finish handlers find the entry again by identity, because rows may have moved or gone
 * while the request ran.
 */
#include "app/buying/TQMultiFilterHistoryListView.h"

#include <algorithm>

#include "app/buying/TQMultiFilterHistoryCell.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/util/OMG.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQMultiFilterHistoryListViewDelegate.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQMultiFilterHistoryListView)

namespace {

// Used both to ask the table for a reusable cell and to create one; with two different ids no cell
// would ever be found for reuse.
constexpr const char* kHistoryCellId = "filterHistoryCell";
// The two top bar buttons share one handler, onClickTopBar, which tells them apart by these tags.
constexpr int kHistoryBackTag = 1;
constexpr int kClearTag = 2;
constexpr int kHistoryToastSeconds = 2;
const ui::Color kHistoryBackground = ui::Color::fromRGB(238, 238, 238);

void historyToast(const std::string& text, bool success) {
  AMToastView::toastView()->showMessage(
      text, ui::Image::named(success ? AMToastView::kSuccessIconName : AMToastView::kErrorIconName),
      kHistoryToastSeconds);
}

// The server's message when it has one; otherwise the loading indicator goes rather than stays.
void messageOrHide(const std::optional<std::string>& message, bool success) {
  // A missing message and an empty one count alike, so an empty toast is never shown.
  if (message && !message->empty())
    historyToast(*message, success);
  else
    AMToastView::toastView()->hide();
}

}  // namespace

std::shared_ptr<TQMultiFilterHistoryListView> TQMultiFilterHistoryListView::create(
    const ui::Rect& frame) {
  return ui::makeView<TQMultiFilterHistoryListView>(frame);
}

TQMultiFilterHistoryListView::~TQMultiFilterHistoryListView() {
  // The finish blocks hold the screen weakly, so nothing would be left to take the result of a
  // request still running at this point.
  if (apiAttention_) apiAttention_->cancel(false);
}

void TQMultiFilterHistoryListView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  // An empty frame, as create() without arguments passes, gives no size to lay out from, so
  // building waits for viewdidLoad. With a real frame the screen is built here, and built_ keeps
  // viewdidLoad from building it a second time.
  if (!frame.isEmpty()) initView();
}

void TQMultiFilterHistoryListView::viewdidLoad() {
  TQView::viewdidLoad();
  // Without a delegate among the screen arguments, one set earlier through setDelegate stays in
  // place.
  if (auto opener = screen_arguments::delegate<TQMultiFilterHistoryListViewDelegate>(*this, "delegate"))
    setDelegate(opener);
  if (!built_) initView();
}

// Must run once per screen: it adds the subviews and appends to items_ without clearing either, so
// a second run would double the rows. Positions come from the bounds at this moment.
void TQMultiFilterHistoryListView::initView() {
  built_ = true;
  const double w = bounds().width();
  const double h = bounds().height();
  setBackgroundColor(kHistoryBackground);
  topBar_ = TQTopBar::create({0, 0, w, 64});
  topBar_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  topBar_->setLetfTitle("返回");
  topBar_->btnLeft()->setTag(kHistoryBackTag);
  // The right button becomes the bin: its title is emptied in favour of the image, and it is moved
  // to the last 45 points of the bar, keeping its own vertical position and height.
  auto& clear = *topBar_->btnRight();
  clear.setHidden(false);
  clear.setTag(kClearTag);
  clear.setTitle("", ui::ControlState::Normal);
  clear.setImage(ui::Image::named("navbar_delete"), ui::ControlState::Normal);
  clear.setFrame({w - 45, clear.frame().minY(), 45, clear.frame().height()});
  for (const auto& button : {topBar_->btnLeft(), topBar_->btnRight()})
    button->addTarget(this, &TQMultiFilterHistoryListView::onClickTopBar,
                      ui::ControlEvent::TouchUpInside);
  addSubview(topBar_);
  tvFilterHistoryList_ = ui::TableView::create({0, 64, w, h - 64});
  tvFilterHistoryList_->setBackgroundColor(kHistoryBackground);
  tvFilterHistoryList_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  // The tallest of the three row heights; the height method below gives the actual one for each
  // row.
  tvFilterHistoryList_->setRowHeight(95);
  tvFilterHistoryList_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
  tvFilterHistoryList_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self()));
  addSubview(tvFilterHistoryList_);
  // Centres the 20 point label in the table's area rather than in the whole screen. With h = 568
  // the table covers 64 to 568, y is 64 + 484 / 2 = 306, and the label's middle falls on 316, the
  // middle of the table.
  labNoData_ = ui::Label::create({0, 64 + (h - 64 - 20) / 2, w, 20});
  labNoData_->setFont(ui::Font::systemFont(15));
  labNoData_->setTextColor(ui::Color::fromRGB(102, 102, 102));
  labNoData_->setTextAlignment(ui::TextAlignment::Center);
  labNoData_->setBackgroundColor(ui::Color::clear());
  labNoData_->setText(kNoData);
  addSubview(labNoData_);
  // Every visit starts unsubscribed: only a subscription made here shows as one.
  for (auto& conditions : TQMultiFilterHistory::conditions())
    items_.push_back(std::make_shared<Item>(Item{std::move(conditions), false}));
  // Comes after items_ is filled, since the data source methods read the rows from it.
  tvFilterHistoryList_->reloadData();
  updateEmptyState();
}

// Brings the "no data" label and the bin in line with items_. It has to follow each change of the
// list, and it also ends the time the bin is off during a subscription request, which is why both
// finish handlers call it first.
void TQMultiFilterHistoryListView::updateEmptyState() {
  labNoData_->setHidden(!items_.empty());
  // The table covers the same area, so the label is raised above it.
  if (items_.empty()) bringSubviewToFront(labNoData_.get());
  topBar_->btnRight()->setEnabled(!items_.empty());
}

void TQMultiFilterHistoryListView::onClickTopBar(ui::Control& button) {
  if (!OMG::isValidClick()) return;
  if (button.tag() == kHistoryBackTag) {
    if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
    return;
  }
  if (button.tag() == kClearTag) showAlertViewWithTag(kClearAlertTag);
}

// ---- Table ----

int TQMultiFilterHistoryListView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return int(items_.size());
}

// A cell is set up in two parts: the delete button and the delegate are the same for each row and
// are set once when it is created, while the content and the tap block belong to one entry and are
// set again on each reuse.
std::shared_ptr<ui::TableViewCell> TQMultiFilterHistoryListView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  auto cell =
      std::dynamic_pointer_cast<TQMultiFilterHistoryCell>(table.dequeueReusableCell(kHistoryCellId));
  if (!cell) {
    cell = TQMultiFilterHistoryCell::create(kHistoryCellId, table.bounds().width());
    cell->setRightUtilityButtons(
        {ui::SwipeableTableViewCell::utilityButton("删除", ui::Color::fromRGB(255, 74, 74))});
    cell->setDelegate(std::static_pointer_cast<ui::SwipeableTableViewCellDelegate>(self()));
  }
  const auto& item = items_[path.row];
  cell->makeView(item->conditions, item->isAttention);
  // The block captures the entry and not the row number, which goes stale as soon as a row above
  // is deleted. Being weak, it does nothing once the entry has left items_.
  std::weak_ptr<Item> weakItem = item;
  cell->setBlockAttention([weak = weakSelf(), weakItem](bool unsubscribe) {
    auto screen = weak.lock();
    auto entry = weakItem.lock();
    if (!screen || !entry) return;
    // True comes from a row shown as subscribed and asks to end the subscription.
    unsubscribe ? screen->deleteAttentionAPI(entry) : screen->addAttentionAPI(entry);
  });
  return cell;
}

std::optional<double> TQMultiFilterHistoryListView::tableViewHeightForRowAtIndexPath(
    ui::TableView&, ui::IndexPath path) {
  return TQMultiFilterHistoryCell::rowHeight(items_[path.row]->conditions);
}

void TQMultiFilterHistoryListView::tableViewDidSelectRowAtIndexPath(ui::TableView&,
                                                                    ui::IndexPath path) {
  // The position is passed as it stands, so the receiver can look the search up in the stored
  // list, which has the same order.
  if (auto opener = delegate()) opener->multiFilterHistoryListView(*this, path.row);
}

std::optional<int> TQMultiFilterHistoryListView::rowOf(const Item& item) const {
  // Compares addresses, not contents, so two entries with equal conditions are still told apart.
  auto found = std::find_if(items_.begin(), items_.end(),
                            [&](const auto& entry) { return entry.get() == &item; });
  if (found == items_.end()) return std::nullopt;
  return int(found - items_.begin());
}

void TQMultiFilterHistoryListView::reloadIfShown(const Item& item) {
  const auto row = rowOf(item);
  if (!row) return;
  const ui::IndexPath path{0, *row};
  // A row off screen has no cell to refresh; it picks up the entry's new state when
  // tableViewCellForRowAtIndexPath next builds it.
  if (tvFilterHistoryList_->cellForRowAtIndexPath(path))
    tvFilterHistoryList_->reloadRowsAtIndexPaths({path}, ui::TableViewRowAnimation::None);
}

// ---- Deleting ----

void TQMultiFilterHistoryListView::swipeableTableViewCellDidTriggerRightUtilityButtonWithIndex(
    ui::SwipeableTableViewCell& cell, int index) {
  // Index 0 is "删除", the one utility button a cell gets.
  if (index != 0) return;
  auto path = tvFilterHistoryList_->indexPathForCell(cell);
  // The cell may no longer belong to a row, or to one within items_.
  if (!path || path->row >= int(items_.size())) return;
  // The entry is remembered instead of its row because the answer to the alert comes later. The
  // reference is weak, so an entry removed in the meantime simply makes the confirmation do
  // nothing.
  editingItem_ = items_[path->row];
  showAlertViewWithTag(kDeleteAlertTag);
}

void TQMultiFilterHistoryListView::showAlertViewWithTag(int tag) {
  auto alert = ui::AlertView::create(
      std::nullopt, tag == kDeleteAlertTag ? "是否确认删除该记录" : "是否确认清空筛选记录",
      std::static_pointer_cast<ui::AlertViewDelegate>(self()), "取消", {"确定"});
  // The answer arrives in one shared callback, where this tag decides between deleting one entry
  // and clearing all.
  alert->setTag(tag);
  alert->show();
}

void TQMultiFilterHistoryListView::alertViewClickedButtonAtIndex(ui::AlertView& alert,
                                                                 int buttonIndex) {
  // Only "确定" at index 1 goes on; "取消" leaves everything as it was.
  if (buttonIndex != 1) return;
  if (alert.tag() == kDeleteAlertTag) deleteEditingRow();
  if (alert.tag() == kClearAlertTag) clearAll();
}

void TQMultiFilterHistoryListView::deleteEditingRow() {
  auto item = editingItem_.lock();
  const auto row = item ? rowOf(*item) : std::nullopt;
  if (!row) return;
  // The entry leaves items_ before the table is told, because the table takes its row count from
  // items_ and the two must agree when the row is removed.
  items_.erase(items_.begin() + *row);
  tvFilterHistoryList_->deleteRowsAtIndexPaths({{0, *row}}, ui::TableViewRowAnimation::Automatic);
  tvFilterHistoryList_->reloadData();
  // Uses the row found before the erase, which is still the entry's position in the stored list.
  // Deleting row 2 of 5 here removes stored entry 2, and later rows move up by one in both.
  TQMultiFilterHistory::removeEntry(size_t(*row));
  updateEmptyState();
}

void TQMultiFilterHistoryListView::clearAll() {
  TQMultiFilterHistory::clear();
  // Dropping the entries also ends the weak references to them, so a reply or a tap block for one
  // of them finds nothing to change.
  items_.clear();
  tvFilterHistoryList_->reloadData();
  updateEmptyState();
}

// ---- Subscriptions ----

std::shared_ptr<APIHelper> TQMultiFilterHistoryListView::attentionRequest() {
  if (apiAttention_)
    apiAttention_->cancel();
  else
    apiAttention_ = APIHelper::create();
  topBar_->btnRight()->setEnabled(false);
  return apiAttention_;
}

void TQMultiFilterHistoryListView::addAttentionAPI(const std::shared_ptr<Item>& item) {
  auto request = attentionRequest();
  AMToastView::toastView(false)->showLoading("正在订阅...", nullptr);
  std::weak_ptr<Item> weakItem = item;
  // The screen owns the helper and the helper keeps this block, so a strong capture of the screen
  // would keep both alive for good.
  request->setFinishBlock([weak = weakSelf(), weakItem](const APIHelper::Ptr&,
                                                        const std::optional<base::Error>& error) {
    if (auto screen = weak.lock()) screen->didAddAttention(weakItem, error);
  });
  api::addAttentionWithAttentionParams(*request, item->conditions.dictFilter,
                                       item->conditions.dictCarParams, item->conditions.mArea);
}

void TQMultiFilterHistoryListView::didAddAttention(const std::weak_ptr<Item>& weakItem,
                                                   const std::optional<base::Error>& error) {
  updateEmptyState();
  if (error) {
    // A cancelled request stays silent: it was replaced by another or stopped by the user, so a
    // network error would mislead.
    if (error->code != RequestFailure::kCancelled) historyToast(RequestFailure::kNetworkUnavailableText, false);
    return;
  }
  // With no reply to read, the loading indicator still has to go, and the entry stays unchanged.
  if (apiAttention_->data().empty()) return AMToastView::toastView()->hide();
  const BaseModel envelope = BaseModel::initWithData(apiAttention_->data());
  auto item = weakItem.lock();
  // The entry is changed whatever shows, so that the subscription can be cancelled here later.
  const auto row = item ? rowOf(*item) : std::nullopt;
  if (envelope.returncode == 0) {
    if (row) {
      // The id from the reply goes into the shown entry and into the stored one.
      // deleteAttentionAPI sends the entry's copy, so a subscription made here can be cancelled
      // without reading the store again.
      item->conditions.attentionID = base::integerValue(base::member(envelope.result, "id"));
      item->isAttention = true;
      TQMultiFilterHistory::setAttentionID(size_t(*row), *item->conditions.attentionID);
      reloadIfShown(*item);
    }
    return messageOrHide(envelope.message, true);
  }
  messageOrHide(envelope.message, false);
  // The server refuses a repeated subscription with this code. Its message is shown as a failure,
  // but the row still turns to subscribed, since that is the true state. No id is taken from this
  // reply.
  if (envelope.returncode == kAlreadySubscribed && row) {
    item->isAttention = true;
    reloadIfShown(*item);
  }
}

void TQMultiFilterHistoryListView::deleteAttentionAPI(const std::shared_ptr<Item>& item) {
  // Checked before attentionRequest, so that without a network a request under way is not
  // cancelled and the bin stays usable.
  if (!APIHelper::isNetworkAvailable()) return historyToast("没有网络,删除失败", false);
  auto request = attentionRequest();
  // Unlike the subscribing toast, this one gets a handler, which cancels the request and hides the
  // toast.
  AMToastView::toastView(true)->showLoading("正在取消订阅...", [weak = weakSelf()] {
    auto screen = weak.lock();
    if (screen && screen->apiAttention_) screen->apiAttention_->cancel();
    AMToastView::toastView()->hide();
  });
  std::weak_ptr<Item> weakItem = item;
  request->setFinishBlock([weak = weakSelf(), weakItem](const APIHelper::Ptr&,
                                                        const std::optional<base::Error>& error) {
    if (auto screen = weak.lock()) screen->didDeleteAttention(weakItem, error);
  });
  api::deleteConcernCars(*request, item->conditions.attentionID
                                       ? base::Json(*item->conditions.attentionID)
                                       : base::Json());
}

void TQMultiFilterHistoryListView::didDeleteAttention(const std::weak_ptr<Item>& weakItem,
                                                      const std::optional<base::Error>& error) {
  updateEmptyState();
  if (error) {
    if (error->code != RequestFailure::kCancelled) historyToast(error->domain, false);
    return;
  }
  if (apiAttention_->data().empty()) return AMToastView::toastView()->hide();
  const BaseModel envelope = BaseModel::initWithData(apiAttention_->data());
  const bool success = envelope.returncode == 0;
  // The entry changes only on success and only while it is still in the list; the message below
  // shows in either case.
  if (auto item = weakItem.lock(); success && item && rowOf(*item)) {
    item->isAttention = false;
    reloadIfShown(*item);
  }
  const std::string message = envelope.message.value_or("");
  // The server's text wins; without one, the return code picks the success or the failure text.
  historyToast(!message.empty() ? message : success ? "取消订阅成功" : "取消订阅失败", success);
}
