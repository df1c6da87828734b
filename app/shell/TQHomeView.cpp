#include "app/shell/TQHomeView.h"

#include <utility>

#include "app/account/TQLoginViewController.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/TQMainView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebView.h"
#include "app/web/TQWebViewController.h"
#include "platform/base/notification_center.h"
#include "platform/base/text.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQHomeView)

namespace {

constexpr double kHeadHeight = 64;
constexpr double kTabBarHeight = 49;
constexpr double kStatusBarHeight = 20;
// The city's name keeps the top bar's margin from the screen's edge; the arrow follows it.
constexpr double kEdgeMargin = 15;
constexpr double kImageGap = 5;
constexpr int kLeftButtonTag = 1;
constexpr unsigned kHomeLoadType = 2;
constexpr const char* kRefreshLocation1 = "refreshLocation1";
// What the inventory screens post once the dealer's cars changed (sold, taken down, published,
// edited): the page's figures are counted from them.
constexpr const char* kStockChangeNotifications[] = {"refreshCarStatus", "RefreshCarsource"};

const ui::Color kPageBackground = ui::Color::fromRGB(236, 238, 240);

bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

TQHomeView::~TQHomeView() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void TQHomeView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  auto& center = base::NotificationCenter::defaultCenter();
  std::weak_ptr<TQHomeView> weak = std::static_pointer_cast<TQHomeView>(self());
  for (const char* name : {AppDelegate::kRefreshLocationNotification, kRefreshLocation1}) {
    center.addObserver(self(), name, nullptr, [weak](const base::Notification&) {
      if (auto home = weak.lock()) home->refreshLocation();
    });
  }
  // At start the city may still be being located: the page waits for it rather than load the
  // nationwide page first and the city's only after, which would show for a moment or more.
  if (auto delegate = AppDelegate::sharedAppDelegate(); delegate && delegate->isLocatingCity()) {
    waitsForCity_ = true;
    center.addObserver(self(), AppDelegate::kCityLocatingEndedNotification, nullptr,
                       [weak](const base::Notification&) {
                         if (auto home = weak.lock()) home->cityLocatingEnded();
                       });
  }
  for (const char* name :
       {TQLoginViewController::kLoginSuccessNotification, AppDelegate::kLogoutNotification}) {
    center.addObserver(self(), name, nullptr, [weak](const base::Notification&) {
      if (auto home = weak.lock()) home->reloadPage();
    });
  }
  for (const char* name : kStockChangeNotifications) {
    center.addObserver(self(), name, nullptr, [weak](const base::Notification&) {
      if (auto home = weak.lock()) home->stockDidChange();
    });
  }
  setClipsToBounds(true);
  setBackgroundColor(kPageBackground);
  const double width = frame.size.width;
  vStatusBar_ = ui::View::create({0, 0, width, kStatusBarHeight});
  vStatusBar_->setBackgroundColor(ui::Color::fromRGB(11, 149, 255, 0.9));
  vStatusBar_->setHidden(true);
  vHead_ = ui::View::create({0, 0, width, kHeadHeight});
  tbTop_ = TQTopBar::create({0, 0, width, kHeadHeight});
  tbTop_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  vHead_->addSubview(tbTop_);
  auto left = tbTop_->btnLeft();
  auto leftFrame = left->frame();
  leftFrame.size.width = kCityButtonWidth;
  left->setFrame(leftFrame);
  left->setAdjustsImageWhenHighlighted(false);
  left->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  left->setTag(kLeftButtonTag);
  addSubview(vHead_);
  addSubview(vStatusBar_);

  mArea_ = TQAreaModel::currentArea();
  left->setTitleColor(ui::Color::fromRGB(255, 132, 0), ui::ControlState::Selected);
  left->setImage(ImageUtil::imageAutoNamed("city_open"), ui::ControlState::Normal);
  setCityButtonTitle();
  left->addTarget(this, &TQHomeView::onClickTopBar, ui::ControlEvent::TouchUpInside);

  vWeb_ = TQWebViewController::create(
      {0, kHeadHeight, width, frame.size.height - kHeadHeight - kTabBarHeight});
  vWeb_->setHiddenTopBar(true);
  vWeb_->setIsFromHomeView(true);
  vWeb_->wvMain()->setBackgroundColor(kPageBackground);
  vWeb_->setLoadType(kHomeLoadType);
  addSubview(vWeb_);
  reloadPage();
}

void TQHomeView::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  if (auto main = TQMainView::sharedMainView()) main->setTabBarHidden(false, false);
  if (isStale()) reloadPage();
}

bool TQHomeView::isStale() const {
  return stockChanged_ || UserInfoModel::savedUserKey() != pageUser_;
}

void TQHomeView::reloadPage() {
  if (waitsForCity_) return;
  pageUser_ = UserInfoModel::savedUserKey();
  stockChanged_ = false;
  vWeb_->loadWebPage(getCurrentUrl());
}

void TQHomeView::cityLocatingEnded() {
  if (!waitsForCity_) return;
  refreshLocation();
  // No city was found: the page for what is known.
  if (std::exchange(waitsForCity_, false)) reloadPage();
}

// A page out of sight waits until its tab shows again.
void TQHomeView::stockDidChange() {
  stockChanged_ = true;
  if (window()) reloadPage();
}

// The button lays the image out before the title; the insets swap them, so the arrow follows the
// name whatever its length.
void TQHomeView::setCityButtonTitle() {
  auto left = tbTop_->btnLeft();
  left->setTitle(getCityName(), ui::ControlState::Normal);
  left->titleLabel()->sizeToFit();
  const double imageWidth = left->currentImage() ? left->currentImage()->size().width : 0;
  const double titleWidth = left->titleLabel()->frame().size.width;
  left->setTitleEdgeInsets({0, kEdgeMargin - imageWidth, 0, 0});
  left->setImageEdgeInsets({0, kEdgeMargin + titleWidth + kImageGap, 0, 0});
}

std::string TQHomeView::getCityName() const {
  std::string name = kNationwide;
  if (mArea_ && present(mArea_->cName) && present(mArea_->cid)) {
    name = *mArea_->cName;
  } else if (mArea_ && present(mArea_->pName) && present(mArea_->pid)) {
    name = *mArea_->pName;
  } else if (mArea_ && present(mArea_->areaName) && present(mArea_->areaid)) {
    name = *mArea_->areaName;
  }
  if (base::utf16Length(name) > kCityNameLength) {
    name = base::utf16Prefix(name, kCityNameLength) + "…";
  }
  return name;
}

std::string TQHomeView::getCurrentUrl() const {
  std::string cid = "0";
  std::string pid = "0";
  if (mArea_ && present(mArea_->pid)) {
    pid = *mArea_->pid;
    if (present(mArea_->cid)) cid = *mArea_->cid;
  }
  return APIServers::address(APIServers::kMobilePages) + "/wdx/index/?cid=" + cid + "&pid=" + pid;
}

void TQHomeView::onClickTopBar(ui::Control& sender) {
  if (!OMG::isValidClick(1)) return;
  endEditing(true);
  if (sender.tag() != kLeftButtonTag) return;
  device::Services::analytics()->eventAttributes("areaFilterView", {{"from", "首页"}});
  openSelectCity();
}

void TQHomeView::openSelectCity() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto picker = TQSelectCityViewController::create(navigator->vMain()->bounds(), 0, false,
                                                   TQAreaModel::currentArea());
  picker->setDelegate(self());
  navigator->openView(picker, 0, 0);
}

void TQHomeView::selectCityViewController(TQSelectCityViewController&,
                                          std::shared_ptr<TQAreaModel> area) {
  selectCityViewControllerAreaModel(area);
}

void TQHomeView::selectCityViewControllerAreaModel(const std::shared_ptr<TQAreaModel>& area) {
  auto current = TQAreaModel::currentArea();
  if (!area || (current && area->isEqualToArea(*current))) return;
  TQAreaModel::setCurrentArea(area);
  updateCity(TQAreaModel::currentArea());
  base::NotificationCenter::defaultCenter().post(kAreaPickedNotification);
}

void TQHomeView::updateCity(const std::shared_ptr<TQAreaModel>& area) {
  if (!area || (mArea_ && area->isEqualToArea(*mArea_))) return;
  TQAreaModel::setCurrentArea(area);
  mArea_ = area;
  waitsForCity_ = false;
  const std::string name = getCityName();
  device::Services::analytics()->eventAttributes("indexClick", {{"item", name}});
  setCityButtonTitle();
  reloadPage();
}

void TQHomeView::refreshLocation() {
  auto current = TQAreaModel::currentArea();
  if (current && !current->isNull()) updateCity(current);
}
