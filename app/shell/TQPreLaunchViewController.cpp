/*
 * Runs the advert screen from the first request to its close. initWithFrame builds the view, asks
 * for the advert and sets a deadline; a picture that arrives replaces that deadline with the show
 * time and starts the countdown, while a failed or unusable answer leads to a short delayed close.
 * Deadlines, failures and the skip tap all meet in closeSelf, where closed_ lets just the first
 * one act. A tap on the advert hands over to its page instead, and openningDetail_ then keeps
 * closeSelf from closing through the host.
 */
#include "app/shell/TQPreLaunchViewController.h"

#include "app/shell/LaunchViewController.h"
#include "app/shell/TQPreLaunchDetailViewController.h"
#include "app/shell/TQPreLaunchModel.h"
#include "app/stats/TQLogStatistics.h"
#include "platform/base/notification_center.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/base/weak_bind.h"
#include "platform/device/image_loading.h"
#include "platform/net/image_cache.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQPreLaunchViewController)

namespace {

constexpr int kCloseFading = 2;
constexpr int kOpenFromRight = 1;
constexpr int kRemoveBelow = 1;
// Names the pending close, so the wait deadline and the show deadline can each be cancelled under
// the same key.
constexpr const char* kCloseRequest = "closeSelf";

// Addresses count in any case ("HTTP://…" too).
bool isWebAddress(const std::optional<std::string>& text) {
  static constexpr std::string_view kScheme = "http";
  if (!text || text->size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    const char c = (*text)[i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kScheme[i]) return false;
  }
  return true;
}

}  // namespace

void TQPreLaunchViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  ui::StatusBar::shared().setHidden(true);
  vPreLaunch_ = TQPreLaunchView::create();
  vPreLaunch_->setDelegate(std::static_pointer_cast<TQPreLaunchViewController>(self()));
  addSubview(vPreLaunch_);
  vPreLaunch_->setFrame(bounds());
  vPreLaunch_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
  // Applies the view's pins now instead of at the next layout pass.
  vPreLaunch_->layoutIfNeeded();
  getLaunchAd();
  base::performAfterDelay(
      this, kWaitTime, base::bindWeak(this, &TQPreLaunchViewController::closeSelf), kCloseRequest);
}

TQPreLaunchViewController::~TQPreLaunchViewController() {
  // Delayed calls are registered under this object's address, so all of them, whatever their name,
  // are withdrawn before it goes.
  base::cancelPreviousPerformRequests(this);
  if (imageLoad_) imageLoad_->cancel();
}

void TQPreLaunchViewController::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
}

void TQPreLaunchViewController::getLaunchAd() {
  std::weak_ptr<TQPreLaunchViewController> weak = weakSelf();
  request_ = TQPreLaunchModel::getAdWithSuccessBlock(
      [weak](const TQBaseModel::Request&, const TQResponseModel& envelope,
             const TQRequestResult& result) {
        auto self = weak.lock();
        if (!self) return;
        auto advert = result.object<TQPreLaunchModel>();
        if (envelope.returncode != 0 || !advert) return self->closeSelfWithDelay();
        self->mPreLaunch_ = advert;
        if (isWebAddress(advert->img)) {
          self->loadStaticImageWithPath(*advert->img, advert->adid.value_or(""));
        } else {
          self->closeSelfWithDelay();
        }
      },
      [weak](const TQBaseModel::Request&, const base::Error&) {
        if (auto self = weak.lock()) self->closeSelfWithDelay();
      });
}

void TQPreLaunchViewController::loadStaticImageWithPath(const std::string& path,
                                                        const std::string& adid) {
  std::weak_ptr<TQPreLaunchViewController> weak = weakSelf();
  imageLoad_ = net::ImageCache::shared().download(
      path, net::kImageRetryFailed, {},
      [weak, adid](const net::ImagePointer& image, const std::optional<base::Error>&,
                   net::ImageCacheType, bool finished, const std::string&) {
        auto self = weak.lock();
        // Calls before the download has finished are ignored.
        if (!self || !finished) return;
        // Without a picture the three-second close still comes.
        if (auto picture = device::decodedImage(image)) self->showAdImage(picture, adid);
      });
}

void TQPreLaunchViewController::showAdImage(const std::shared_ptr<ui::Image>& image,
                                            const std::string& adid) {
  // An image that comes after the close would start the closed screen again.
  if (closed_) return;
  // Drops the wait deadline; left pending, it could end the advert before its full show time,
  // which is counted from here.
  base::cancelPreviousPerformRequests(this, kCloseRequest);
  TQLogStatistics::c_app_qvn_launchpicwithpagename(className(), adid);
  vPreLaunch_->setAdImage(image);
  timerCount_ = kCountdownStart;
  std::weak_ptr<TQPreLaunchViewController> weak = weakSelf();
  timerRightBtn_ = base::Timer::schedule(kCountdownInterval, true, [weak](base::Timer&) {
    if (auto self = weak.lock()) self->updateRightBtn();
  });
  // Runs the first tick at once. updateRightBtn subtracts before it shows, so the label starts at
  // kCountdownStart - 1. The countdown only changes the text; the delayed call below does the
  // closing.
  timerRightBtn_->fire();
  base::performAfterDelay(
      this, kShowTime, base::bindWeak(this, &TQPreLaunchViewController::closeSelf), kCloseRequest);
}

void TQPreLaunchViewController::updateRightBtn() {
  --timerCount_;
  vPreLaunch_->setTimerCount(timerCount_);
}

void TQPreLaunchViewController::preLaunchViewDidClickAdImage(TQPreLaunchView&) {
  if (closed_ || !mPreLaunch_ || !isWebAddress(mPreLaunch_->url)) return;
  auto host = LaunchViewController::sharedVCMain();
  if (!host) return;
  // The pending close is not cancelled here. When it runs, this flag makes it stop after its
  // clean-up, which is why the status bar is brought back on the next line and not left to
  // closeSelf.
  openningDetail_ = true;
  ui::StatusBar::shared().setHidden(false, ui::StatusBarAnimation::Fade);
  auto detail = TQPreLaunchDetailViewController::create(host->vMain()->bounds());
  detail->setIsForLaunchVC(true);
  if (const auto& name = mPreLaunch_->name; name && !name->empty()) {
    detail->setLeftTitle("");
    detail->setRightTitle("");
    detail->setMidTitle(*name);
  }
  detail->loadWebPage(*mPreLaunch_->url);
  host->openView(detail, kOpenFromRight, kRemoveBelow);
}

void TQPreLaunchViewController::preLaunchViewDidClickSkip(TQPreLaunchView&) { closeSelf(); }

void TQPreLaunchViewController::closeSelfWithDelay() {
  if (closed_) return;
  // Holds the screen until then, whatever else lets it go.
  auto self = std::static_pointer_cast<TQPreLaunchViewController>(this->self());
  // This timer is not stored, so closeSelf cannot cancel it; if a skip tap closes the screen
  // first, the late call finds closed_ set and does nothing.
  base::Timer::schedule(kNoAdvertDelay, false, [self](base::Timer&) { self->closeSelf(); });
}

void TQPreLaunchViewController::closeSelf() {
  // Only the first close acts: a late answer, a cancelled request's failure or the countdown's
  // end finds the screen closed.
  if (closed_) return;
  // Set before the cancels below: should cancelling the request run its failure block,
  // closeSelfWithDelay must already see the screen as closed and start no timer.
  closed_ = true;
  base::cancelPreviousPerformRequests(this, kCloseRequest);
  timerRightBtn_.invalidate();
  if (request_) request_->cancel();
  request_.reset();
  if (imageLoad_) imageLoad_->cancel();
  imageLoad_.reset();
  // The advert's page is on screen; the launch host waits for it to go.
  if (openningDetail_) return;
  ui::StatusBar::shared().setHidden(false, ui::StatusBarAnimation::Fade);
  // Keeps the screen alive to the end of the method, even if the host drops its own reference in
  // closeView.
  auto keep = self();
  if (auto host = LaunchViewController::sharedVCMain()) host->closeView(keep, kCloseFading);
  base::NotificationCenter::defaultCenter().post(LaunchViewController::kPreLaunchDidClose);
}
