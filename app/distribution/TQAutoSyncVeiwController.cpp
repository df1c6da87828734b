/*
 * Shows that a car was published, lists the outside sites it can also go to, and starts the sync
 * to them. The header is built at once, while the list and the sync button appear when the
 * platforms have loaded. A sync passes two checks: the loaded rows must hold a usable bound site,
 * and then the dealer-tool server is asked for the named accounts that are handed to
 * TQSyncViewController. The remaining buttons view the car, publish another one or end the flow.
 */
#include "app/distribution/TQAutoSyncVeiwController.h"

#include <algorithm>

#include "app/core/session/UserInfoModel.h"
#include "app/distribution/AccountToasts.h"
#include "app/distribution/TQSyncViewController.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/photos/TQUploadPhotoViewController.h"
#include "app/saleforms/TQPublishOutcome.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQAutoSyncVeiwController)

namespace {

constexpr double kSyncBarHeight = 64;
// Fits the parts stacked in createSubViews: the icon ends at 75, the heading at 115, the text at
// 165 and the buttons at 210, which leaves 20 below them.
constexpr double kAutoSyncHeaderHeight = 230;
const ui::Color kSyncBlue = ui::Color::fromRGB(11, 149, 255);
const ui::Color kSyncBackground = ui::Color::fromRGB(236, 238, 240);

// The same value is used for red, green and blue, so 51 gives a darker text than 102.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, int grey) {
  auto view = ui::Label::create(frame);
  view->setFont(ui::Font::systemFont(size));
  view->setTextColor(ui::Color::fromRGB(grey, grey, grey));
  return view;
}

std::shared_ptr<ui::Button> outlinedButton(const ui::Rect& frame, const char* title) {
  auto button = ui::Button::create(frame);
  button->titleLabel()->setFont(ui::Font::systemFont(15));
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(kSyncBlue, ui::ControlState::Normal);
  button->layer()->setBorderColor(kSyncBlue);
  button->layer()->setBorderWidth(ui::Screen::main().hairline());
  button->layer()->setCornerRadius(5);
  return button;
}

}  // namespace

// Both requests may still be running when the page closes.
TQAutoSyncVeiwController::~TQAutoSyncVeiwController() {
  if (platformRequest_) platformRequest_->cancel();
  if (accountsRequest_) accountsRequest_->cancel();
}

void TQAutoSyncVeiwController::initWithFrame(const ui::Rect& frame) {
  TQAssistantPage::initWithFrame(frame);
  topBar()->setRightTitle("完成");
  topBar()->btnRight()->addTarget(this, &TQAutoSyncVeiwController::onClickBtnRight,
                                  ui::ControlEvent::TouchUpInside);
  // The subviews must exist before the load starts, because createPlatformList places the list by
  // labCenterDescribe_ and adds it to vContent_.
  createSubViews();
  loadPlatformData();
}

void TQAutoSyncVeiwController::viewWillShow(bool animated) {
  TQAssistantPage::viewWillShow(animated);
  // Set at each showing and not just once at creation.
  setIsSupportGesturesToBack(false);
}

// Without a signed-in user this is false, so the page then shows the ordinary review text and
// opens the list of cars under review.
bool TQAutoSyncVeiwController::isFreeTrial() {
  auto user = UserInfoModel::loadModel();
  return user && base::integerValue(user->isfreetrial) == 10;
}

void TQAutoSyncVeiwController::createSubViews() {
  const double width = bounds().width();
  // The 55 left free at the bottom is for the sync button, which is 45 high with 5 above and 5
  // below it.
  svMain_ = ui::ScrollView::create(
      {0, kSyncBarHeight, width, bounds().height() - 55 - kSyncBarHeight});
  svMain_->setBackgroundColor(kSyncBackground);
  svMain_->setShowsVerticalScrollIndicator(false);
  addSubview(svMain_);
  vContent_ = ui::View::create({0, 0, width, kAutoSyncHeaderHeight});
  svMain_->addSubview(vContent_);

  auto header = ui::View::create({0, 0, width, kAutoSyncHeaderHeight});
  header->setBackgroundColor(ui::Color::white());
  vContent_->addSubview(header);
  auto done = ui::ImageView::create(ui::Image::named("start_done"));
  done->setFrame({(width - 50) / 2, 25, 50, 50});
  header->addSubview(done);
  auto success = label({15, done->frame().maxY() + 20, width - 30, 20}, 18, 51);
  success->setTextAlignment(ui::TextAlignment::Center);
  success->setText("发布成功");
  header->addSubview(success);
  labTopDescribe_ = label({15, success->frame().maxY() + 10, width - 30, 40}, 12, 102);
  labTopDescribe_->setTextAlignment(ui::TextAlignment::Center);
  // No limit on lines: the free-trial text is a title and a sentence parted by a line break, and
  // one line would cut it.
  labTopDescribe_->setNumberOfLines(0);
  labTopDescribe_->setText(isFreeTrial() ? std::string(kFreeReviewTitle) + "\n" + kFreeReviewText
                                         : kReviewText);
  header->addSubview(labTopDescribe_);
  const double buttonsTop = labTopDescribe_->frame().maxY() + 10;
  // The pair is centred with a gap of 10. On a width of 320 the buttons span 35 to 155 and 165 to
  // 285.
  auto preView = outlinedButton({width / 2 - 5 - 120, buttonsTop, 120, 35}, "查看车辆");
  preView->addTarget(this, &TQAutoSyncVeiwController::onClickBtnPreView,
                     ui::ControlEvent::TouchUpInside);
  header->addSubview(preView);
  auto again = outlinedButton({preView->frame().maxX() + 10, buttonsTop, 120, 35}, "再发一辆");
  again->addTarget(this, &TQAutoSyncVeiwController::onClickBtnReleaseAgain,
                   ui::ControlEvent::TouchUpInside);
  header->addSubview(again);

  labCenterDescribe_ = label({15, kAutoSyncHeaderHeight + 15, width - 30, 20}, 12, 102);
  labCenterDescribe_->setText("绑定账号，可同时将车发布到以下网站");
  vContent_->addSubview(labCenterDescribe_);
}

void TQAutoSyncVeiwController::loadPlatformData() {
  // A reload replaces the one under way, so an older answer cannot overwrite a newer list.
  if (platformRequest_) platformRequest_->cancel();
  platformRequest_ = TQSaleCarAssistantView::loadPlatforms(
      [weak = weakSelf()](TQSaleCarAssistantView::Platforms platforms) {
        if (auto self = weak.lock()) self->createPlatformList(std::move(platforms));
      });
}

// Runs after each load. The first call creates the list view and the sync button; later calls
// resize and refill the list, as the number of rows may have changed.
void TQAutoSyncVeiwController::createPlatformList(TQSaleCarAssistantView::Platforms platforms) {
  arrPlatforms_ = std::move(platforms);
  const double width = bounds().width();
  const double top = labCenterDescribe_->frame().maxY() + 5;
  const double height = TQSaleCarAssistantView::kRowHeight * static_cast<double>(arrPlatforms_.size());
  if (!vAssistant_) {
    vAssistant_ = TQSaleCarAssistantView::initWithPlatforms({0, top, width, height}, arrPlatforms_);
    vAssistant_->setDelegate(self());
    vContent_->addSubview(vAssistant_);
  } else {
    vAssistant_->setFrame({0, top, width, height});
    vAssistant_->reloadPlatforms(arrPlatforms_);
  }
  // The content must grow with the list, or the lower rows could not be scrolled to. With no rows
  // the list starts and ends at 270 and the content at 280.
  vContent_->setFrame({0, 0, width, vAssistant_->frame().maxY() + 10});
  svMain_->setContentSize(vContent_->frame().size);
  // The button is made once, and only after the first platforms arrive, so no sync can be started
  // from it before there are rows to check.
  if (btnSync_) return;
  const auto& left = labCenterDescribe_->frame();
  btnSync_ = ui::Button::create({left.minX(), bounds().height() - 50, left.width(), 45});
  btnSync_->setBackgroundColor(kSyncBlue);
  btnSync_->layer()->setCornerRadius(2);
  btnSync_->titleLabel()->setFont(ui::Font::systemFont(15));
  btnSync_->setTitle("立即同步", ui::ControlState::Normal);
  btnSync_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnSync_->addTarget(this, &TQAutoSyncVeiwController::onClickBtnSync,
                      ui::ControlEvent::TouchUpInside);
  addSubview(btnSync_);
}

// One row that is bound and not under maintenance is enough. Rows without a platform are passed
// over, and an empty list gives false.
bool TQAutoSyncVeiwController::canSyncCarInfo() const {
  return std::any_of(arrPlatforms_.begin(), arrPlatforms_.end(), [](const auto& row) {
    return row->mPlatform && row->mPlatform->isBound() && !row->mPlatform->isUnderMaintenance();
  });
}

// Only records the event. The caller must pass a row whose mPlatform is set, since it is read
// without a check; a missing name is logged as an empty string.
void TQAutoSyncVeiwController::willBind(const TQSaleCarAssistantModel& platform) {
  TQLogStatistics::c_app_qvn_publicar_bindaccount(className(),
                                                  platform.mPlatform->nameCn.value_or(""));
}

void TQAutoSyncVeiwController::onClickBtnSync() {
  // Checked against the loaded rows first, so a dealer with nothing bound is told so without a
  // request.
  if (!canSyncCarInfo()) return account_toasts::showError(kBindFirst);
  TQLogStatistics::c_app_qvn_publicar_syncar(className());
  account_toasts::showLoading("提交中…", true);
  auto user = UserInfoModel::loadModel();
  // A repeated tap drops the earlier lookup, so two answers cannot each open a driver.
  if (accountsRequest_) accountsRequest_->cancel();
  // The dealer-tool server answers a bare list, which the request path hands on whole.
  accountsRequest_ = TQBaseModel::requestWithUrl(
      publish_outcome::accountsUrl(user ? user->dealerid : base::Json()), base::Json::object(),
      KZHttpRequest::kMethodGet, TQBaseModel::Headers{},
      [weak = weakSelf()](const auto&, const TQResponseModel&, const TQRequestResult& result) {
        const base::Json* answer = result.value();
        // A reply without a value is passed on as an empty Json, so didLookUpAccounts alone
        // decides what to tell the dealer.
        if (auto self = weak.lock()) self->didLookUpAccounts(answer ? *answer : base::Json());
      },
      [weak = weakSelf()](const auto&, const base::Error& error) {
        if (weak.lock()) account_toasts::showFailure(error);
      });
}

// The second check, made on the server's own list: a site shown as bound is not enough if no named
// account comes back.
void TQAutoSyncVeiwController::didLookUpAccounts(const base::Json& answer) {
  base::Json named = publish_outcome::namedAccounts(answer);
  // An answer without named accounts keeps those of an earlier lookup; the request to bind first
  // appears only when there are none from before either.
  if (!named.empty()) helperList_ = std::move(named);
  if (helperList_.empty()) return account_toasts::showError(kBindFirst);
  account_toasts::hide();
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // These are the positions where TQAdditionalView passes the state of its code row and the typed
  // code. Here the flag is fixed to true and no code is given, as this page has no field for one.
  navigator->openView(TQSyncViewController::create(bounds(), helperList_, carid(), true,
                                                   std::nullopt, salesphone()),
                      1, 0);
}

void TQAutoSyncVeiwController::onClickBtnPreView() {
  TQLogStatistics::c_app_qvn_publicar_viewcar(className());
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // Read once so that the list's status and its title agree: 1 goes with the cars on sale, 5 with
  // those under review.
  const bool free = isFreeTrial();
  auto list = TQCarStatusListView::create(navigator->vMain()->bounds(), free ? 1 : 5);
  list->setTitle(free ? "在售车源" : "审核中车源");
  navigator->openView(list, 1, 0);
}

void TQAutoSyncVeiwController::onClickBtnReleaseAgain() {
  TQLogStatistics::c_app_qvn_publicar_publicagain(className());
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto photos = TQUploadPhotoViewController::create(navigator->vMain()->bounds(), nullptr, 1);
  // Hands the new photo step the first photo screen still in the main view as its preView. When
  // there is none, the new screen opens without one.
  for (const auto& screen : navigator->vMain()->subviews()) {
    if (screen->isKindOfClass("TQUploadPhotoViewController")) {
      photos->setPreView(std::static_pointer_cast<TQView>(screen));
      break;
    }
  }
  navigator->openView(photos, 1, 0);
}

void TQAutoSyncVeiwController::onClickBtnRight() {
  TQLogStatistics::c_app_qvn_publicar_over(className());
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto pre = preView();
  // The starting screen may be alive and yet no longer in the main view. Only one that is still
  // there is closed; otherwise the page closes itself.
  const bool onStack = pre && pre->superview() == navigator->vMain();
  navigator->closeView(onStack ? std::static_pointer_cast<ui::View>(pre) : self(), 4);
}
