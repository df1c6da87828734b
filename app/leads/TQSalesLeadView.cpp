/*
 * Shows a dealer's sales leads in three lists behind one table, with listState_ choosing the list
 * on show. A reload runs refreshData, getAvailable, getStateList and didLoadList: waiting state
 * changes are sent first, then a page is asked for and stored in the list that asked, and
 * reloadLeadListData redraws. Scrolling to the last row enters the same path at getStateList for
 * the next page. The table's footer doubles as state: while it is vLoadMore_, a next page is under
 * way.
 */
#include "app/leads/TQSalesLeadView.h"

#include "app/core/api/LeadEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/leads/LeadsListParts.h"
#include "app/leads/LeadsLook.h"
#include "app/leads/SalesLeadsLook.h"
#include "app/leads/TQSalesLeadsModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/LoadMoreFooter.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSalesLeadView)

namespace {


// Ties a button to its list. The category is what the statistics receive and may differ from the
// title: 已忽略 is reported as 无效.
struct LeadListTab {
  const char* title;
  std::uint64_t state;
  const char* category;  // of "mineClueType"
  const char* emptyText;
};
// By button, tag kFirstButtonTag + index.
const LeadListTab kLeadTabs[] = {
    {"未处理", TQSalesLeadView::kUntreated, "未处理", "还没有收到新的销售线索"},
    {"已处理", TQSalesLeadView::kTreated, "已处理", "还没有已处理的销售线索"},
    {"已忽略", TQSalesLeadView::kIgnored, "无效", "还没有已忽略的销售线索"},
};

// Null for a state without a tab; the caller then leaves the empty text as it was.
const LeadListTab* leadTabOf(std::uint64_t state) {
  for (const auto& tab : kLeadTabs)
    if (tab.state == state) return &tab;
  return nullptr;
}

// The waiting changes this dealer made: another dealer's wait for that dealer.
std::vector<base::Json> pendingOfSignedInDealer() {
  std::vector<base::Json> pending;
  auto user = UserInfoModel::loadModel();
  auto queue = TQCacheManager::currentSalesLeadsState();
  // With nobody signed in, or no stored queue, nothing is pending and getAvailable goes straight
  // to the list.
  if (!user || !queue || !queue->is_array()) return pending;
  const long long userId = base::integerValue(user->userid);
  for (const auto& entry : *queue)
    if (base::integerValue(base::member(entry, "dealerid")) == userId) pending.push_back(entry);
  return pending;
}

// Stricter than the absence of an error: the answer must have content and carry returncode 0.
bool leadAnswerSucceeded(const APIHelper& helper, const std::optional<base::Error>& error) {
  return !error && !helper.data().empty() && BaseModel::initWithData(helper.data()).returncode == 0;
}

}  // namespace

TQSalesLeadView::~TQSalesLeadView() {
  // apiMark_ and apiIgnore_ are null until their first request. The helpers that send waiting
  // changes are not held here, so their answers can still clear the queue after the view is gone.
  for (const auto& helper : {apiHelper_, apiMark_, apiIgnore_})
    if (helper) helper->cancel();
}

void TQSalesLeadView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(salesleadslook::pageGrey());
  // Must exist before createSubViews, which ends in refreshData and so cancels this helper at
  // once.
  apiHelper_ = APIHelper::create();
  std::weak_ptr<TQSalesLeadView> weak = self();
  observers_ = ViewUtil::observeKeyboard(
      this,
      [weak](const ui::KeyboardInfo& keyboard) {
        if (auto self = weak.lock()) self->keyboardWillShow(keyboard);
      },
      [weak](const ui::KeyboardInfo& keyboard) {
        if (auto self = weak.lock()) self->keyboardWillHide(keyboard);
      });
  observers_.push_back(base::NotificationCenter::defaultCenter().observe(
      this, ShellSlots::kCallConnectedNotification, nullptr,
      base::bindWeak(this, &TQSalesLeadView::callNotificationMethod)));
  // Measures rows and is not shown. It gets the table's width, because the height of wrapped
  // content depends on it, and must be ready before the table asks for heights.
  tmpCell_ = TQSalesLeadsCell::create("tmpCell", frame.width());
  createSubViews();
}

void TQSalesLeadView::createSubViews() {
  const double w = bounds().width();
  segBar_ = createSegBar({kLeadTabs[0].title, kLeadTabs[1].title, kLeadTabs[2].title}, {0, 0, w, kBarHeight});
  const double hairline = ui::Screen::main().hairline();
  // The table and the empty label both start where the bar ends, so the bar has to be built first.
  const double top = segBar_->frame().maxY();
  addSubview(ViewUtil::initLineWithFrame<ui::View>({0, top - hairline, w, hairline}, salesleadslook::lineGrey()));
  // The plain footer. getStateList and tableViewWillDisplayCell compare the current footer with
  // vLoadMore_, so swapping these two views is what marks a next page as loading.
  vFooter_ = ui::View::create({0, 0, 1, 20});

  tableView_ = ui::TableView::create({0, top, w, bounds().height() - top});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setDataSource(self());
  tableView_->setDelegate(self());
  tableView_->setTableFooterView(vFooter_);
  // The refresh control waits above the rows; it must not cover the bar.
  tableView_->setClipsToBounds(true);
  addSubview(tableView_);
  pullRefresh_ = leadslist::pullRefresh(tableView_);
  pullRefresh_->addTarget(this, &TQSalesLeadView::refreshData, ui::ControlEvent::ValueChanged);
  vLoadMore_ = uikit::makeLoadMoreFooter(w);

  labNoData_ = ViewUtil::initWithClearFrame<ui::Label>({0, top, w, bounds().height() - top});
  labNoData_->setText(kLeadTabs[0].emptyText);
  labNoData_->setTextAlignment(ui::TextAlignment::Center);
  labNoData_->setFont(ui::Font::systemFont(20));
  labNoData_->setTextColor(salesleadslook::textGrey());
  labNoData_->setBackgroundColor(salesleadslook::pageGrey());
  labNoData_->setHidden(true);
  // Added after the table and with the same frame, so when visible it covers the rows.
  addSubview(labNoData_);
  // Last, because the reload uses the table, the refresh control and the label.
  refreshData();
}

std::shared_ptr<ui::View> TQSalesLeadView::createSegBar(const std::vector<std::string>& titles,
                                                        const ui::Rect& frame) {
  auto bar = ui::View::create(frame);
  bar->setBackgroundColor(ui::Color::white());
  const double buttonWidth = frame.width() / double(titles.size());
  line_ = ui::View::create({0, 0, buttonWidth - 40, 1});
  line_->setBackgroundColor(leadslook::actionBlue());
  for (size_t i = 0; i < titles.size(); ++i) {
    auto button = ui::Button::create({double(i) * buttonWidth, 0, buttonWidth, frame.height()});
    button->setTitle(titles[i], ui::ControlState::Normal);
    button->setTitleColor(salesleadslook::textGrey(), ui::ControlState::Normal);
    button->setTitleColor(leadslook::actionBlue(), ui::ControlState::Selected);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->addTarget(this, &TQSalesLeadView::segBtnClick, ui::ControlEvent::TouchUpInside);
    // The tag carries the index into kLeadTabs, so the titles must come in the order of that
    // table.
    button->setTag(kFirstButtonTag + int(i));
    bar->addSubview(button);
    if (i != 0) continue;
    AnalyticsStatistics::event("leadsTodoView");
    button->setSelected(true);
    tempBtn_ = button;
    // The line is 1 high, so a centre 0.5 above the bottom edge sets it flush with the bar.
    line_->setCenter({buttonWidth / 2, button->frame().height() - 0.5});
    bar->addSubview(line_);
  }
  addSubview(bar);
  return bar;
}

void TQSalesLeadView::segBtnClick(ui::Control& control) {
  auto button = std::dynamic_pointer_cast<ui::Button>(control.self());
  // Tapping the selected tab does nothing; pulling down is the way to reload it.
  if (!button || button == tempBtn_) return;
  labNoData_->setHidden(true);
  button->setSelected(true);
  tempBtn_->setSelected(false);
  tempBtn_ = button;
  const double x = button->center().x;
  ui::View::animate(0.2, [line = line_, x] { line->setCenter({x, line->center().y}); });
  const int index = button->tag() - kFirstButtonTag;
  if (index < 0 || index >= int(std::size(kLeadTabs))) return;
  const LeadListTab& tab = kLeadTabs[index];
  if (tab.state == kUntreated) AnalyticsStatistics::event("leadsTodoView");
  AnalyticsStatistics::eventAttributes("mineClueType", base::Json{{"cate", tab.category}});
  listState_ = tab.state;
  const double top = segBar_->frame().maxY();
  tableView_->setFrame({0, top, bounds().width(), bounds().height() - top});
  // A list that was loaded, even with no leads, is shown from memory; one without records is
  // fetched. In the first case a request still running for the previous tab goes on and fills its
  // own list.
  if (listOf(listState_).records)
    reloadLeadListData();
  else
    refreshData();
}

void TQSalesLeadView::refreshData() {
  labNoData_->setHidden(true);
  // Its answer comes at once as cancelled, which only hides the overlay.
  apiHelper_->cancel();
  // Set after the cancel on purpose: the cancelled answer of a next page runs didLoadList, which
  // steps pageIndex back and restores the plain footer. Page 1 then holds, and getStateList does
  // not take this reload for a next page.
  listOf(listState_).pageIndex = 1;
  getAvailable();
}

void TQSalesLeadView::getAvailable() {
  pullRefresh_->beginRefreshing();
  AMToastView::toastView(true)->showLoading("正在加载...", [] {});
  // Waiting changes go before the list request, so that the list comes back with them already
  // applied.
  const auto pending = pendingOfSignedInDealer();
  if (pending.empty()) {
    getStateList();
    return;
  }
  // The list is asked for once every change has been answered, whether it went through or not.
  auto remaining = std::make_shared<size_t>(pending.size());
  std::weak_ptr<TQSalesLeadView> weak = self();
  for (const auto& entry : pending) {
    // A helper for each change lets them run side by side. With three pending, remaining goes 3,
    // 2, 1, 0, and the answer that reaches 0 asks for the list.
    auto helper = APIHelper::create();
    helper->setFinishBlock([weak, remaining, entry](const APIHelper::Ptr& helper,
                                                    const std::optional<base::Error>& error) {
      const std::string mobile = base::stringValue(base::member(entry, "mobile"));
      const long long state = base::integerValue(base::member(entry, "state"));
      const base::Json& offerids = base::member(entry, "offerids");
      // Only an accepted change leaves the queue; the rest wait for the next reload. This happens
      // before the view is looked up, so it does not depend on the view still being there.
      if (leadAnswerSucceeded(*helper, error))
        TQCacheManager::deleteSalesLeadsStateWithMobile(mobile, state, offerids);
      if (--*remaining != 0) return;
      if (auto self = weak.lock()) self->getStateList();
    });
    api::setSalesLeadsState(*helper, long(base::integerValue(base::member(entry, "state"))),
                            base::member(entry, "mobile"), base::member(entry, "offerids"));
  }
}

void TQSalesLeadView::getStateList() {
  apiHelper_->cancel(false);
  tableView_->reloadData();
  const std::uint64_t state = listState_;
  // Read from the footer, so whoever wants a next page must set vLoadMore_ and raise pageIndex
  // before calling.
  const bool nextPage = tableView_->tableFooterView() == vLoadMore_;
  // The answer fills the list that asked, whichever shows when it comes.
  std::weak_ptr<TQSalesLeadView> weak = self();
  apiHelper_->setFinishBlock(
      [weak, state, nextPage](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        if (auto self = weak.lock())
          self->didLoadList(state, nextPage, *helper, error);
        else
          AMToastView::toastView()->hide();
      });
  api::getNewSalesLeadsListWithListstate(*apiHelper_, long(state), long(listOf(state).pageIndex),
                                         kPageSize);
}

void TQSalesLeadView::didLoadList(std::uint64_t state, bool nextPage, const APIHelper& helper,
                                  const std::optional<base::Error>& error) {
  AMToastView::toastView()->hide();
  pullRefresh_->endRefreshing();
  // Chosen by the state that asked, not by listState_, because the user may have changed tabs
  // meanwhile.
  List& list = listOf(state);
  if (!leadAnswerSucceeded(helper, error)) {
    if (error && error->code != RequestFailure::kCancelled)
      AMToastView::toastView()->showMessage(error->domain, ui::Image::named("tips_icon_error"), 2);
    // A next page that did not come is asked for again when the last row shows again.
    if (nextPage) {
      // tableViewWillDisplayCell had already raised the index: if page 3 failed it returns to 2,
      // so the next attempt asks for 3 again instead of skipping to 4.
      list.pageIndex = std::max(1LL, list.pageIndex - 1);
      tableView_->setTableFooterView(vFooter_);
    }
    // Rows already loaded stay on show. A first page answered without an error but also without
    // success goes on to the redraw, where the empty label appears if there are no rows.
    if (error || nextPage) return;
  } else {
    const base::Json result = BaseModel::initWithData(helper.data()).result;
    Records page = TQSalesLeadsModel::recordsOfGroups(base::member(result, "slist"));
    // Page 1 replaces the records and is the one that sets pageCount; later pages are appended.
    if (list.pageIndex == 1) {
      list.pageCount = base::integerValue(base::member(result, "pagecount"));
      if (state == kUntreated)
        device::Services::analytics()->eventAttributesCounter(
            "mineClueView", base::Json::object(), long(page.size()));
      list.records = std::move(page);
    } else {
      if (!list.records) list.records.emplace();
      list.records->insert(list.records->end(), page.begin(), page.end());
    }
  }
  // Redraws the list on show, which need not be the one just filled.
  reloadLeadListData();
  tableView_->setTableFooterView(vFooter_);
}

void TQSalesLeadView::reloadLeadListData() {
  labNoData_->setHidden(true);
  if (const LeadListTab* tab = leadTabOf(listState_)) labNoData_->setText(tab->emptyText);
  const Records* records = currentRecords();
  // The label shows both for a list that is empty and for one not loaded yet.
  labNoData_->setHidden(records && !records->empty());
  tableView_->reloadData();
}

// States other than treated and untreated fall to disabled_, so an unknown value shares the
// ignored list.
TQSalesLeadView::List& TQSalesLeadView::listOf(std::uint64_t state) {
  if (state == kTreated) return didHandle_;
  if (state == kUntreated) return items_;
  return disabled_;
}

const TQSalesLeadView::List& TQSalesLeadView::list(std::uint64_t state) const {
  // The cast only reuses the choice made in listOf, which changes nothing; the result is const
  // again for the caller.
  return const_cast<TQSalesLeadView*>(this)->listOf(state);
}

const TQSalesLeadView::Records* TQSalesLeadView::currentRecords() const {
  const auto& records = list(listState_).records;
  // Null means not loaded, while an empty list means loaded with no leads. The pointer leads into
  // the member, so do not keep it across a reload.
  return records ? &*records : nullptr;
}

// ---- Rows

int TQSalesLeadView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  const Records* records = currentRecords();
  return records ? int(records->size()) : 0;
}

std::optional<double> TQSalesLeadView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                        ui::IndexPath path) {
  const Records* records = currentRecords();
  // A row beyond the records gets height 0, and its cell is filled with null below, so neither
  // method reads past the end.
  if (!records || path.row >= int(records->size())) return 0;
  // Colours do not change a height: every list measures with the normal ones.
  tmpCell_->makeView((*records)[path.row], false);
  return tmpCell_->cellHeight();
}

std::shared_ptr<ui::TableViewCell> TQSalesLeadView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<TQSalesLeadsCell>(table.dequeueReusableCell("cell"));
  if (!cell) {
    // Cells take the table's width, the same as tmpCell_, so the measured heights fit them.
    cell = TQSalesLeadsCell::create("cell", table.frame().width());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setDelegate(self());
  }
  const Records* records = currentRecords();
  const bool within = records && path.row < int(records->size());
  cell->makeView(within ? (*records)[path.row] : nullptr,
                 listState_ != kTreated && listState_ != kUntreated);
  return cell;
}

void TQSalesLeadView::tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&,
                                               ui::IndexPath path) {
  List& list = listOf(listState_);
  const long long count = list.records ? (long long)list.records->size() : 0;
  // Asks for more only at the last row, when the count is a multiple of kPageSize and the server
  // reported further pages. Two full pages of three lead to page 3; a count that ends in a part
  // page leads to nothing. A next page already loading also stops here.
  if (path.row != count - 1 || count % kPageSize != 0 || list.pageCount == 0 ||
      list.pageCount == list.pageIndex || tableView_->tableFooterView() == vLoadMore_)
    return;
  // The footer changes before the request because getStateList reads it, and because it blocks a
  // second request when this row is displayed again.
  tableView_->setTableFooterView(vLoadMore_);
  ++list.pageIndex;
  getStateList();
}

void TQSalesLeadView::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  const Records* records = currentRecords();
  if (!records || path.row >= int(records->size())) return;
  const auto& lead = (*records)[path.row];
  // Keeps the lead itself and not its row, so the sheet still acts on the right one if the list
  // reloads while it is open.
  sheetTarget_ = {lead, lead->mobile.value_or("")};
  std::vector<std::string> buttons = {"备注", "查看车源"};
  // Inserting at 1 moves the car to 2, the position actionSheetClickedButtonAtIndex expects in the
  // untreated list.
  if (listState_ == kUntreated) buttons.insert(buttons.begin() + 1, "忽略该线索");
  auto sheet = ui::ActionSheet::create(std::nullopt, self(), "取消", std::nullopt, buttons);
  sheet->setTag(kRowSheetTag);
  sheet->showInView(self());
}
