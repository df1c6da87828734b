#include "app/shell/TQMainView.h"

#include "app/account/TQLoginViewController.h"
#include "app/buying/TQAttentionView.h"
#include "app/buying/TQCollectionHomeView.h"
#include "app/core/api/LeadEndpoints.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/CoreHelpers.h"
#include "app/inventory/TQInventoryManagementController.h"
#include "app/leads/TQSalesChanceController.h"
#include "app/shell/CustomStatusBar.h"
#include "app/shell/TQAppLaunchHandler.h"
#include "app/shell/TQHomeView.h"
#include "app/shop/TQShopViewController.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTabBarItem.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/notification_center.h"
#include "platform/base/timer.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQMainView)

namespace {

constexpr const char* kHomeTitle = "首页";
constexpr const char* kBuyingTitle = "收车";
constexpr const char* kInventoryTitle = "库存";
constexpr const char* kLeadsTitle = "销售线索";
constexpr double kTabBarHideAnimation = 0.3;
// Hidden, the bar's top lies this far below the screen.
constexpr double kHiddenBarOffset = 11;
constexpr double kRedPointRightInset = 8;
constexpr double kRedPointTop = 4;
constexpr long kDealer = 1;
// How long a tab out of sight keeps the pixels its layers kept: a quick look at another tab and
// back draws nothing again, a tab left for longer gives its screenfuls back.
constexpr double kHiddenTabPixelsSeconds = 5;
constexpr const char* kReleaseTabPixels = "releaseTabPixels";
// The status-bar window at the right end of the status bar, and how long its notes stay.
constexpr double kStatusBarWidth = 115;
constexpr double kTabsStatusBarHeight = 20;
constexpr long long kStatusBarSeconds = 2;
constexpr int kTabsFromBottom = 4;

core_helpers::PerSandbox<std::shared_ptr<TQMainView>>& mainViewSlot() {
  static auto* slot = new core_helpers::PerSandbox<std::shared_ptr<TQMainView>>();
  return *slot;
}

// The five tabs in tag order: the item's pictures (no titles: the names are drawn in them).
struct TabImages {
  const char* image;
  const char* selectedImage;
};
constexpr TabImages kTabs[] = {
    {"tab_home", "tab_home_pre"},   {"tab_collect", "tab_collect_pre"},
    {"tab_stock", "tab_stock_pre"}, {"tab_newclue", "tab_newclue_pre"},
    {"tab_shop", "tab_shop_pre"},
};

bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

void analyticsEvent(const std::string& id, const base::Json& attributes = nullptr) {
  auto analytics = device::Services::analytics();
  if (attributes.is_null()) {
    analytics->event(id);
  } else {
    analytics->eventAttributes(id, attributes);
  }
}

// Cancels the running count request of `helper` (reused), or makes the helper. The cancelled
// request answers NO to the block it was started for, so a new block is stored only after this.
void restart(std::shared_ptr<APIHelper>& helper) {
  if (helper) {
    helper->cancel();
  } else {
    helper = APIHelper::create();
  }
}

// The envelope of a finished count request; none for an empty reply.
std::optional<BaseModel> envelopeOf(const APIHelper& helper) {
  if (helper.data().empty()) return std::nullopt;
  return BaseModel::initWithData(helper.data());
}

}  // namespace

std::shared_ptr<TQMainView> TQMainView::create(const ui::Rect& frame) {
  return ui::makeView<TQMainView>(frame);
}

std::shared_ptr<TQMainView> TQMainView::sharedMainView() { return mainViewSlot().get(); }

TQMainView::~TQMainView() {
  if (apiAttention_) apiAttention_->cancel(false);
  if (apiSales_) apiSales_->cancel(false);
}

void TQMainView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  mainViewSlot().get() = self();
  setBackgroundColor(ui::Color::white());
  vMain_ = ui::View::create(bounds());
  vMain_->setClipsToBounds(true);
  vContent_ = ui::View::create(vMain_->bounds());

  const double width = bounds().size.width;
  std::vector<std::shared_ptr<TQTabBarItem>> items;
  for (const auto& tab : kTabs) {
    auto item = TQTabBarItem::create({0, 0, width / kTabCount, kTabBarHeight}, std::nullopt,
                                     ImageUtil::imageAutoNamed(tab.selectedImage),
                                     ImageUtil::imageAutoNamed(tab.image));
    item->setSelectedTitleColor(ui::Color::fromRGB(11, 149, 255));
    item->setUnselectedTitleColor(ui::Color::fromRGB(119, 119, 119));
    items.push_back(item);
  }
  obTab_ = TQTabBar::create(items);
  obTab_->setTabBarDelegate(self());
  obTab_->setShowDividingLine(false);
  obTab_->setBackgroundColor(ui::Color::fromRGB(250, 250, 250, 0.94));
  auto barFrame = obTab_->frame();
  barFrame.origin.y = bounds().size.height - kTabBarHeight;
  obTab_->setFrame(barFrame);
  obTab_->selectItemAtIndex(kHomeTab);
  auto hairline = ui::View::create({0, 0, barFrame.size.width, 1 / ui::Screen::main().scale()});
  hairline->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
  obTab_->addSubview(hairline);

  ivPoint_ = ui::ImageView::create(ImageUtil::imageAutoNamed("home_point"));
  auto pointFrame = ivPoint_->frame();
  pointFrame.origin = {barFrame.size.width - pointFrame.size.width - kRedPointRightInset,
                       kRedPointTop};
  ivPoint_->setFrame(pointFrame);
  ivPoint_->setHidden(true);

  vMain_->addSubview(vContent_);
  vMain_->addSubview(obTab_);
  addSubview(vMain_);

  std::weak_ptr<TQMainView> weak = self();
  base::NotificationCenter::defaultCenter().addObserver(
      self(), TQLoginViewController::kLoginSuccessNotification, nullptr,
      [weak](const base::Notification&) {
        if (auto screen = weak.lock()) screen->refreshSaleLeadsCount();
      });
}

void TQMainView::tabBarDidSelectItem(TQTabBar&, TQTabBarItem& item) { selectTab(item.tag()); }

void TQMainView::selectTab(int tag) {
  const long userType = UserInfoModel::currentUserType();
  const std::string page = className();
  std::shared_ptr<TQView> screen;
  switch (tag) {
    case kHomeTab:
      canRecordShopTab_ = true;
      TQLogStatistics::c_app_qvn_nav_homepage(page);
      if (!vHome_) vHome_ = TQHomeView::create(vContent_->bounds());
      if (!isEmpty(currentTitle_) && *currentTitle_ != kHomeTitle) {
        analyticsEvent("indexView", {{"from", *currentTitle_}});
      }
      if (currentTitle_) currentTitle_ = kHomeTitle;
      screen = vHome_;
      break;
    case kBuyingTab:
      TQLogStatistics::c_app_qvn_nav_collectcar(page);
      if (userType != kDealer) return deny();
      canRecordShopTab_ = true;
      if (!vCollectionHome_) vCollectionHome_ = TQCollectionHomeView::create(vContent_->bounds());
      if (!isEmpty(currentTitle_) && *currentTitle_ != kBuyingTitle) analyticsEvent("getCarView");
      currentTitle_ = kBuyingTitle;
      screen = vCollectionHome_;
      break;
    case kInventoryTab:
      TQLogStatistics::c_app_qvn_nav_inventory(page);
      if (userType != kDealer) return deny();
      canRecordShopTab_ = true;
      if (!vcInventoryManager_) {
        vcInventoryManager_ = TQInventoryManagementController::create(vContent_->bounds());
      }
      TQLogStatistics::c_app_qvn_um_nav_salecar(page);
      if (!currentTitle_) analyticsEvent("indexFirstNavClick", {{"name", "卖车"}});
      currentTitle_ = kInventoryTitle;
      screen = vcInventoryManager_;
      break;
    case kLeadsTab:
      TQLogStatistics::c_app_qvn_nav_saleleads(page);
      if (userType != kDealer) return deny();
      canRecordShopTab_ = true;
      if (auto shared = sharedMainView()) shared->setLeadsCount(0);
      if (!vcSalesChance_) {
        vcSalesChance_ = TQSalesChanceController::create(ui::Screen::main().bounds());
      }
      analyticsEvent("saleCarClick", {{"item", kLeadsTitle}});
      currentTitle_ = kLeadsTitle;
      screen = vcSalesChance_;
      break;
    case kShopTab:
      if (canRecordShopTab_) TQLogStatistics::c_app_qvn_nav_shop(page);
      if (!vcShop_) vcShop_ = TQShopViewController::create(vContent_->bounds());
      screen = vcShop_;
      break;
    default:
      return;
  }
  showTab(screen);
}

void TQMainView::deny() {
  canRecordShopTab_ = false;
  AMToastView::toastView()->showMessage(kLoginDeniedText,
                                        ui::Image::named(AMToastView::kErrorIconName), 2);
  obTab_->selectItemAtIndex(kShopTab);
}

void TQMainView::showTab(const std::shared_ptr<TQView>& screen) {
  const auto& contents = vContent_->subviews();
  auto current = contents.empty() ? nullptr : contents.back();
  // Any stack does the swap: it only moves the screens and sends their calls.
  TQViewController::create()->replaceView(current, screen, vContent_);
  // The shown tab keeps its pixels; the one it replaced lets go of them once out of sight long.
  base::cancelPreviousPerformRequests(static_cast<const ui::View*>(screen.get()),
                                      kReleaseTabPixels);
  if (!current || current == screen) return;
  std::weak_ptr<ui::View> hidden = current;
  base::performAfterDelay(
      current, kHiddenTabPixelsSeconds,
      [hidden] {
        if (auto tab = hidden.lock(); tab && !tab->window()) ui::releaseKeptPixels(*tab);
      },
      kReleaseTabPixels);
}

void TQMainView::setTabBarHidden(bool hidden, bool animated) {
  const double height = bounds().size.height;
  auto move = [this, hidden, height] {
    auto frame = obTab_->frame();
    frame.origin.y = hidden ? height + kHiddenBarOffset : height - frame.size.height;
    obTab_->setFrame(frame);
  };
  if (!animated) return move();
  ui::View::animate(kTabBarHideAnimation, 0, ui::AnimationOption::CurveEaseInOut, move);
}

bool TQMainView::isRedPointHidden() const { return ivPoint_->isHidden(); }

void TQMainView::updateRedPoint() {
  ivPoint_->setHidden(subscribeCount_ + leadsCount_ <= 0 || obTab_->selectedIndex() == kShopTab);
}

void TQMainView::setAttentionCountToZero() {
  if (leadsCount_ == 0) ivPoint_->setHidden(true);
  subscribeCount_ = 0;
}

void TQMainView::getAttentionCount(bool showNote, CountBlock block) {
  restart(apiAttention_);
  if (block) blockAttention_ = std::move(block);
  std::weak_ptr<TQMainView> weak = self();
  apiAttention_->setFinishBlock(
      [weak, showNote](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        if (auto screen = weak.lock()) screen->attentionFinished(helper, error, false, showNote);
      });
  api::getAttentionCount(*apiAttention_);
}

void TQMainView::updateAttentionAfterPUSH() {
  restart(apiAttention_);
  std::weak_ptr<TQMainView> weak = self();
  apiAttention_->setFinishBlock(
      [weak](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        if (auto screen = weak.lock()) screen->attentionFinished(helper, error, true, false);
      });
  api::getAttentionCount(*apiAttention_);
}

void TQMainView::attentionFinished(const std::shared_ptr<APIHelper>& helper,
                                   const std::optional<base::Error>& error, bool silent,
                                   bool showNote) {
  auto finish = [this, silent](bool success) {
    if (silent) return;
    auto block = std::exchange(blockAttention_, nullptr);
    if (block) block(success);
  };
  if (error) return finish(false);
  auto envelope = envelopeOf(*helper);
  if (!envelope) return;
  if (envelope->returncode != 0) return finish(false);
  const long count = long(base::integerValue(base::member(envelope->result, "allcount")));
  if (count != 0 && showNote && count != subscribeCount_) showUpdateInfoInStatusBar(count);
  subscribeCount_ = count;
  if (silent) return;
  updateRedPoint();
  finish(true);
}

void TQMainView::getSaleTotalNumber(bool markSeen, CountBlock block) {
  restart(apiSales_);
  if (block) blockSaleTotal_ = std::move(block);
  std::weak_ptr<TQMainView> weak = self();
  apiSales_->setFinishBlock(
      [weak, markSeen](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        if (auto screen = weak.lock()) screen->saleTotalFinished(helper, error, markSeen);
      });
  const auto lastDate = base::UserDefaults::standardUserDefaults().objectForKey(kSalesDateKey);
  api::getSaleTotalNumber(*apiSales_, lastDate);
}

void TQMainView::saleTotalFinished(const std::shared_ptr<APIHelper>& helper,
                                   const std::optional<base::Error>& error, bool markSeen) {
  auto finish = [this](bool success) {
    auto block = std::exchange(blockSaleTotal_, nullptr);
    if (block) block(success);
  };
  if (error) return finish(false);
  auto envelope = envelopeOf(*helper);
  if (!envelope) return;
  if (envelope->returncode != 0) {
    leadsCount_ = 0;
    return finish(false);
  }
  if (markSeen) {
    auto& defaults = base::UserDefaults::standardUserDefaults();
    defaults.setObject(base::member(envelope->result, "lastdate"), kSalesDateKey);
  } else {
    leadsCount_ = long(base::integerValue(base::member(envelope->result, "offercount")));
    updateRedPoint();
  }
  finish(true);
}

void TQMainView::refreshSaleLeadsCount() {
  std::weak_ptr<TQMainView> weak = self();
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIHelper::apiHost(), "/wdx/v14", "/clue/GetClueCount.ashx"),
      TQAPIHelper::signParams(base::Json::object(), 5), 0,
      [weak](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        auto screen = weak.lock();
        const auto& value = envelope.result;
        if (!screen || envelope.returncode != 0 || !value.is_object() || value.empty()) return;
        screen->obTab()->setBadgeValue(base::stringValue(base::member(value, "cluecount")),
                                       kLeadsTab);
      },
      [](const auto&, const base::Error&) {});
}

void TQMainView::refreshCount() {
  // The user-centre syncs that come first for personal users join with the account helper's.
  const long userType = UserInfoModel::currentUserType();
  getAttentionCount(true, nullptr);
  if (userType == kDealer) getSaleTotalNumber(false, nullptr);
}

void TQMainView::makeStatusBar() {
  if (csb_) return;
  const double width = ui::Screen::main().bounds().size.width;
  csb_ =
      CustomStatusBar::create({width - kStatusBarWidth, 0, kStatusBarWidth, kTabsStatusBarHeight});
  csb_->setAnimationTime(kStatusBarSeconds);
}

void TQMainView::openAttentionList() {
  if (leadsCount_ == 0) ivPoint_->setHidden(true);
  subscribeCount_ = 0;
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto list = TQAttentionView::create(navigator->view()->bounds());
  list->setOpenAnimationOption(kTabsFromBottom);
  navigator->openView(list, kTabsFromBottom, 0);
}

void TQMainView::showUpdateInfoInStatusBar(long count) {
  if (count <= 0) return;
  bool listOpen = false;
  if (auto navigator = TQViewController::sharedNavigator()) {
    for (const auto& screen : navigator->vMain()->subviews()) {
      listOpen = listOpen || screen->isKindOfClass(TQAttentionView::kClassName);
    }
  }
  makeStatusBar();
  csb_->btnStatusMsg()->setEnabled(!listOpen);
  std::weak_ptr<TQMainView> weak = self();
  csb_->showStatusMessage(kSubscriptionUpdateText, [weak] {
    if (auto screen = weak.lock()) screen->openAttentionList();
  });
}

void TQMainView::updateStatusBarForPushNotificationWithInfo(const base::Json& payload) {
  const long long type = base::integerValue(base::member(payload, "t"));
  if (type == 1) updateAttentionAfterPUSH();
  ivPoint_->setHidden(false);
  makeStatusBar();
  std::weak_ptr<TQMainView> weak = self();
  csb_->showStatusMessage(TQAppLaunchHandler::alertText(payload), [weak, type] {
    auto screen = weak.lock();
    if (screen && type == 1) screen->openAttentionList();
  });
}
