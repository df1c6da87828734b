/*
 * Shows three lists of sales chances under a tab bar, one at a time, and loads each on its first
 * showing. current_ names the visible list, and each list carries its own state: page index,
 * whether it has loaded, whether the request failed and whether it came back empty. Answers write
 * that state into the list that asked, and updateCentreTips then draws the centre views from the
 * visible list, so it has to run after every change to either. Signing out resets all three lists,
 * and the next showing loads again.
 */
#include "app/leads/TQSalesChanceController.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/SignInExpiry.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/util/OMG.h"
#include "app/leads/LeadsListParts.h"
#include "app/leads/LeadsLook.h"
#include "app/leads/TQSalesMyCustomerViewController.h"
#include "app/leads/TQTrackCustomerViewController.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSalesChanceController)

namespace {

// A tab's title and the event logged when the user picks it. The event is held by reference, so it
// has to outlive the table.
struct ListTab {
  const char* title;
  const tqstats::InHouseEvent& chosen;
};
// By tab index; a list's tag, the clue type it asks for, is its index + 1.
const ListTab kTabs[] = {
    {"询价商机", TQLogStatistics::c_app_qvn_newclue_askpricewithpagename},
    {"未接听电话", TQLogStatistics::c_app_qvn_newclue_missedcallswithpagename},
    {"已接听电话", TQLogStatistics::c_app_qvn_newclue_phoneansweredwithpagename},
};
// Has to follow the order of kTabs, as do the red points that didFirstLoad sets by number.
constexpr int kAnsweredIndex = 2;

void toastError(const char* text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named("tips_icon_error"), 2);
}

// A page with fewer than kPageSize records is taken as the last. When the final page is exactly
// full, one more load is offered, and salesChanceListViewDidLoadMore deals with its empty answer.
bool isFullPage(long long count) { return count > TQSalesChanceModel::kPageSize - 1; }

}  // namespace

std::shared_ptr<TQSalesChanceController> TQSalesChanceController::create(const ui::Rect& frame,
                                                                         bool isRouter) {
  auto screen = TQTabPageView::create<TQSalesChanceController>(frame, isRouter);
  // createSubViews makes the lists with height 0; they get their real height here.
  screen->placeLists();
  return screen;
}

void TQSalesChanceController::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(frame);
  auto& center = base::NotificationCenter::defaultCenter();
  // Both observers hold the screen weakly, so a notification does not keep it alive and one that
  // comes after its end does nothing.
  countObservation_ = center.observe(this, kRefreshSalesLeadNumNotification, nullptr,
                                     [weak = weakSelf()](const base::Notification&) {
                                       if (auto self = weak.lock()) self->refreshSaleLeadsCount();
                                     });
  logoutObservation_ = center.observe(this, SignInExpiry::kNotificationLogout, nullptr,
                                      [weak = weakSelf()](const base::Notification&) {
                                        if (auto self = weak.lock()) self->resetRefreshState();
                                      });
  createSubViews();
}

void TQSalesChanceController::createSubViews() {
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  const double width = bounds().width();
  topBar()->setRightTitle("我的客户");
  topBar()->btnRight()->addTarget(this, &TQSalesChanceController::rightBtnDidClick,
                                  ui::ControlEvent::TouchUpInside);

  std::vector<std::shared_ptr<TQTabBarItem>> items;
  for (const auto& tab : kTabs) {
    auto item = TQTabBarItem::create({0, 0, leadslook::screenWidth() / 3, 44}, tab.title);
    item->setSelectedTitleColor(ui::Color::fromRGB(70, 128, 209));
    item->setUnselectedTitleColor(ui::Color::fromRGB(20, 24, 35));
    items.push_back(std::move(item));
  }
  tabbar_ = TQTabBar::create(items);
  tabbar_->setBackgroundColor(ui::Color::white());
  ViewUtil::setMinY(*tabbar_, topBar()->frame().maxY());
  addSubview(tabbar_);
  // The first list is loaded by viewdidLoad, not by this selection.
  tabbar_->selectItemAtIndex(0);
  // Only now: the first selection tells nobody.
  tabbar_->setTabBarDelegate(self());

  for (int i = 0; i < 3; ++i) {
    lists_[i] = TQSalesChanceListView::create({0, tabbar_->frame().maxY(), width, 0});
    lists_[i]->setDelegate(self());
    // The tag does two jobs: it is sent to the server as the clue type, and indexOf turns it back
    // into the tab index.
    lists_[i]->setTag(i + 1);
    lists_[i]->setHidden(i != 0);
    addSubview(lists_[i]);
  }

  labNoResultTip_ = ViewUtil::initWithClearFrame<ui::Label>({});
  labNoResultTip_->setFont(ui::Font::systemFont(15));
  labNoResultTip_->setTextColor(leadslook::ink());
  labNoResultTip_->setText(kNoResultTip);
  labNoResultTip_->setNumberOfLines(2);
  labNoResultTip_->setTextAlignment(ui::TextAlignment::Center);
  // The height is measured at 200 wide, where the text may wrap to two lines, and the frame then
  // takes that same width.
  const ui::Size tipSize = labNoResultTip_->sizeThatFits({200, 1000});
  labNoResultTip_->setFrame({0, 0, 200, tipSize.height});
  labNoResultTip_->setCenter(ViewUtil::centerBounds(*this));
  labNoResultTip_->setHidden(true);
  addSubview(labNoResultTip_);

  refreshBtn_ = ui::Button::create();
  refreshBtn_->setImage(ui::Image::named("network_refresh"), ui::ControlState::Normal);
  refreshBtn_->sizeToFit();
  refreshBtn_->setCenter(ViewUtil::centerBounds(*this));
  refreshBtn_->setHidden(true);
  refreshBtn_->addTarget(this, &TQSalesChanceController::refreshBtnDidClick,
                         ui::ControlEvent::TouchUpInside);
  addSubview(refreshBtn_);
  labRefreshTip_ = ViewUtil::initWithClearFrame<ui::Label>({});
  labRefreshTip_->setText(kRefreshTip);
  labRefreshTip_->setTextColor(leadslook::ink());
  labRefreshTip_->setFont(ui::Font::systemFont(14));
  labRefreshTip_->sizeToFit();
  // Only the x of this centre counts; the next line sets the y to 5 below the button.
  labRefreshTip_->setCenter({refreshBtn_->center().x, 0});
  ViewUtil::setMinY(*labRefreshTip_, refreshBtn_->frame().maxY() + 5);
  labRefreshTip_->setHidden(true);
  addSubview(labRefreshTip_);
}

void TQSalesChanceController::placeLists() {
  const double top = tabbar_->frame().maxY();
  // The main tab bar takes its height off only when the screen is not a router page. With bounds
  // 568 high and the tabs ending at 108, a router page's lists get 460.
  const double height = bounds().height() - top - (isRouter() ? 0 : kMainTabBarHeight);
  for (const auto& list : lists_) {
    list->setFrame({0, top, bounds().width(), height});
    // The table takes the list's bounds, so the list needs its frame first.
    list->tableView()->setFrame(list->bounds());
  }
}

int TQSalesChanceController::indexOf(const TQSalesChanceListView& list) const {
  return list.tag() - 1;
}

void TQSalesChanceController::viewdidLoad() {
  TQTabPageView::viewdidLoad();
  loadOnceData();
}

void TQSalesChanceController::viewDidShow(bool animated) {
  TQTabPageView::viewDidShow(animated);
  // The badge is asked for at each showing, while the lists reload only after a sign-out.
  refreshSaleLeadsCount();
  if (!shouldRefreshAll_) return;
  // Cleared before loading, so one sign-out causes one reload here. Only the visible list is asked
  // for; the other two load when their tab is chosen.
  shouldRefreshAll_ = false;
  loadOnceData();
}

void TQSalesChanceController::refreshSaleLeadsCount() {
  leadslist::requestCount(kCountPath, kCountFile, [](const base::Json& result) {
    ShellSlots::setTabBadge(ShellSlots::kLeadsTab,
                            base::stringValue(base::member(result, "cluecount")));
  });
}

void TQSalesChanceController::loadOnceData() {
  auto list = vCurrentList();
  // A failed first load also counts as loaded, so changing tabs does not ask again. After a
  // failure, the refresh button or a refresh of the list does.
  if (list->hasLoadOnce()) return;
  AMToastView::toastView()->showLoading("正在加载中", nullptr);
  // The answer fills the list that asked, whichever list shows when it comes.
  std::weak_ptr<TQSalesChanceController> weak = self();
  std::weak_ptr<TQSalesChanceListView> weakList = list;
  TQSalesChanceModel::getSaleChanceListNumWithPageIndex(
      list->pageIndex(), list->tag(),
      [weak, weakList](const TQSalesChanceModel::Sections& sections, long long count,
                       const TQSalesChanceModel::Flags& flags) {
        AMToastView::toastView()->hide();
        auto self = weak.lock();
        auto list = weakList.lock();
        if (self && list) self->didFirstLoad(list, &sections, count, flags);
      },
      [weak, weakList] {
        toastError("出错了，请稍后再试");
        auto self = weak.lock();
        auto list = weakList.lock();
        if (self && list) self->didFailFirstLoad(list);
      });
}

// The sections must not be null here: they are passed as a pointer only because
// refreshUIWithDataArray takes null to mean no data. One answer carries the flags of all three
// tabs, so each red point is set whichever list asked.
void TQSalesChanceController::didFirstLoad(const std::shared_ptr<TQSalesChanceListView>& list,
                                           const TQSalesChanceModel::Sections* sections,
                                           long long count,
                                           const TQSalesChanceModel::Flags& flags) {
  list->setHasLoadOnce(true);
  list->setRequestError(false);
  list->refreshUIWithDataArray(sections);
  tabbar_->showRedPoint(flags.offer, 0);
  tabbar_->showRedPoint(flags.missed, 1);
  tabbar_->showRedPoint(flags.answered, 2);
  list->setCanLoadMore(isFullPage(count));
  list->setHasTips(sections->empty());
  updateCentreTips();
}

void TQSalesChanceController::didFailFirstLoad(const std::shared_ptr<TQSalesChanceListView>& list) {
  list->setHasLoadOnce(true);
  list->refreshUIWithDataArray(nullptr);
  // The error goes with hasTips off, so the centre shows the refresh button and not the text for
  // an empty list.
  list->setRequestError(true);
  list->setHasTips(false);
  // A failure brings no flags, so only the tab of the list that asked loses its point.
  tabbar_->showRedPoint(false, uint64_t(indexOf(*list)));
  updateCentreTips();
}

void TQSalesChanceController::showErrorTips(bool show) {
  refreshBtn_->setHidden(!show);
  labRefreshTip_->setHidden(!show);
}

void TQSalesChanceController::updateCentreTips() {
  // Reads the visible list, not the one just answered: a late answer for a hidden list leaves the
  // centre as it is. An error wins over an empty result, so the two tips never overlap.
  const auto& list = *vCurrentList();
  showErrorTips(list.requestError());
  labNoResultTip_->setHidden(list.requestError() || !list.hasTips());
}

// Reloads a list from page 1, for a pull, the refresh button or a saved follow-up. The blocks hold
// the list itself, so it still gets its answer when the screen is gone; the screen is held weakly
// and then skipped.
void TQSalesChanceController::refresh(const std::shared_ptr<TQSalesChanceListView>& list) {
  list->setPageIndex(1);
  std::weak_ptr<TQSalesChanceController> weak = self();
  TQSalesChanceModel::getSaleChanceListNumWithPageIndex(
      1, list->tag(),
      [weak, list](const TQSalesChanceModel::Sections& sections, long long count,
                   const TQSalesChanceModel::Flags&) {
        list->setRequestError(false);
        list->setCanLoadMore(isFullPage(count));
        list->refreshUIWithDataArray(&sections);
        list->setHasTips(sections.empty());
        auto self = weak.lock();
        if (!self) return;
        // Unlike the first load, this sets only the list's own point, from the count, and leaves
        // the flags in the answer unused.
        self->tabbar_->showRedPoint(count > 0, uint64_t(self->indexOf(*list)));
        self->updateCentreTips();
      },
      [list] {
        toastError("刷新失败，请稍后再试");
        list->refreshFailure();
      });
}

void TQSalesChanceController::salesChanceListViewDidRefresh(TQSalesChanceListView& list) {
  refresh(std::static_pointer_cast<TQSalesChanceListView>(list.self()));
}

void TQSalesChanceController::refreshBtnDidClick() { refresh(vCurrentList()); }

void TQSalesChanceController::trackCustomerSaveSuccess(TQTrackCustomerViewController&) {
  refresh(vCurrentList());
}

void TQSalesChanceController::salesChanceListViewDidLoadMore(TQSalesChanceListView& view) {
  auto list = std::static_pointer_cast<TQSalesChanceListView>(view.self());
  const long long page = list->pageIndex() + 1;
  // The page is taken before the answer comes, so the failure block below has to give it back.
  list->setPageIndex(page);
  TQSalesChanceModel::getSaleChanceListNumWithPageIndex(
      page, list->tag(),
      [list](const TQSalesChanceModel::Sections& sections, long long count,
             const TQSalesChanceModel::Flags&) {
        list->setCanLoadMore(isFullPage(count));
        // Rows end the block here. An empty page falls through to a message and closes the load in
        // the list the way a failure does.
        if (!sections.empty()) return list->loadMoreWithDataArray(sections);
        AMToastView::toastView()->showMessage("没有更多数据", nullptr, 2);
        list->loadMoreFailure();
      },
      [list, page] {
        toastError("加载失败，请稍后再试");
        list->loadMoreFailure();
        // The page was not fetched: the next load-more asks for it again.
        if (list->pageIndex() == page) list->setPageIndex(page - 1);
      });
}

void TQSalesChanceController::tabBarDidSelectItem(TQTabBar&, TQTabBarItem& item) {
  const int index = item.tag();
  // Tapping the tab already open neither reloads nor logs, and the range check keeps the lookup in
  // kTabs within its three entries.
  if (index == current_ || index < 0 || index > 2) return;
  changeListWithIndex(index);
  kTabs[index].chosen(className());
}

void TQSalesChanceController::changeListWithIndex(long index) {
  // The old list is hidden before current_ moves on, since vCurrentList() would then give the new
  // one. An index out of range keeps the current list, which is shown again below.
  vCurrentList()->setHidden(true);
  if (index >= 0 && index <= 2) current_ = int(index);
  loadOnceData();
  vCurrentList()->setHidden(false);
  updateCentreTips();
}

// Takes the signed-out dealer's rows and points off the screen at once but requests nothing;
// viewDidShow does that when it finds shouldRefreshAll_. The hasLoadOnce flags have to be cleared
// too, or loadOnceData would return early.
void TQSalesChanceController::resetRefreshState() {
  shouldRefreshAll_ = true;
  for (uint64_t i = 0; i < 3; ++i) tabbar_->showRedPoint(false, i);
  for (const auto& list : lists_) {
    list->setHasLoadOnce(false);
    list->setRequestError(false);
    list->setHasTips(false);
    list->setPageIndex(1);
    list->refreshUIWithDataArray(nullptr);
  }
  updateCentreTips();
}

void TQSalesChanceController::rightBtnDidClick() {
  if (!OMG::isValidClick()) return;
  // Logged before the navigator is looked up, so the tap counts even when no screen can open.
  TQLogStatistics::c_app_qvn_offercustomerswithpagename(className());
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  navigator->openView(TQSalesMyCustomerViewController::create(ui::Screen::main().bounds()), 1, 0);
}

void TQSalesChanceController::salesChanceListViewDidClickTrackBtn(
    TQSalesChanceListView&, const std::shared_ptr<TQSalesChanceModel>& record) {
  auto navigator = TQViewController::sharedNavigator();
  // A cell without a record passes null, and no form opens for it.
  if (!navigator || !record) return;
  // The last argument is true from the first two tabs and false from the answered calls.
  auto form = TQTrackCustomerViewController::create(navigator->vMain()->bounds(), record, true,
                                                    current_ != kAnsweredIndex);
  // Set before the form opens, so that a save reaches trackCustomerSaveSuccess and reloads the
  // visible list.
  form->setDelegate(self());
  navigator->openView(form, 1, 0);
}
