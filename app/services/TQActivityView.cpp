/*
 * Puts a web page between two bars and keeps the refresh button and the loading toast in step with
 * it. The page is built either at once, by the create that takes an entry, or on first show from
 * the screen arguments; both run createView and then createSubviews. Taps on the lower bar act on
 * the inner web view, whose start, finish and failure come back through the delegate methods.
 */
#include "app/services/TQActivityView.h"

#include <numbers>

#include "app/distribution/TQSNSHelper.h"
#include "app/records/AdlistItemModel.h"
#include "app/records/ScreenArguments.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebView.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

QV_REGISTER_CLASS(TQActivityView)

namespace {

constexpr double kTopBarHeight = 64;
constexpr double kOperaButtonWidth = 50;

}  // namespace

// Builds the bars and the web view straight away but loads nothing: the caller follows with
// loadWebWithString. Since webView_ is then set, viewdidLoad skips its own building.
std::shared_ptr<TQActivityView> TQActivityView::create(const ui::Rect& frame,
                                                       std::shared_ptr<AdlistItemModel> activity) {
  auto page = create(frame);
  page->mAdlistModel_ = std::move(activity);
  page->createView();
  page->createSubviews();
  return page;
}

void TQActivityView::viewdidLoad() {
  // A missing webView_ means the page was made by name, or has not been shown yet. The test also
  // keeps a second call from building everything twice.
  if (!webView_) {
    const base::Json& arguments = screen_arguments::of(*this);
    mAdlistModel_ = screen_arguments::object<AdlistItemModel>(*this, "mActivity");
    if (!mAdlistModel_)
      mAdlistModel_ = AdlistItemModel::initWithJson(base::member(arguments, "activity"));
    createView();
    createSubviews();
    std::string url = base::stringValue(base::member(arguments, "url"));
    // The address among the arguments wins; the entry's own is taken only when that one is empty.
    if (url.empty() && mAdlistModel_->url) url = *mAdlistModel_->url;
    loadWebWithString(url);
  }
  TQView::viewdidLoad();
}

void TQActivityView::createView() {
  const double width = bounds().width();
  setBackgroundColor(ui::Color::white());
  tbTop_ = TQTopBar::create({0, 0, width, kTopBarHeight});
  tbTop_->setLetfTitle("关闭");
  tbTop_->btnLeft()->addTarget(self(), &TQActivityView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  // The right slot's place in the bar itself: the bar's buttons sit below its status-bar strip.
  const auto& right = tbTop_->btnRight();
  // The slot is converted to the bar's own coordinates because btnShare_ is added to the bar, not
  // to the parent of the right button. It sits 10 points further right than the slot.
  const ui::Rect slot = right->convertRectToView(right->bounds(), tbTop_.get());
  btnShare_ =
      ui::Button::create({slot.origin.x + 10, slot.origin.y, slot.width(), slot.height()});
  btnShare_->setImage(ImageUtil::imageAutoNamed("detail_share_btn"), ui::ControlState::Normal);
  btnShare_->setImage(ImageUtil::imageAutoNamed("detail_share_btn_d"), ui::ControlState::Disabled);
  btnShare_->addTarget(self(), &TQActivityView::onClickShareBtn, ui::ControlEvent::TouchUpInside);
  tbTop_->addSubview(btnShare_);
  addSubview(tbTop_);

  vOperaBar_ = ui::View::create({0, bounds().height() - kOperaBarHeight, width, kOperaBarHeight});
  vOperaBar_->setBackgroundColor(ui::Color::white());
  auto line = ui::View::create({0, 0, width, 1 / ui::Screen::main().scale()});
  line->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
  vOperaBar_->addSubview(line);
  const auto arrow = ui::Image::named("set_arrow_right");
  // One arrow picture serves both directions: turned by pi radians, half a circle, it becomes the
  // back arrow. Back and forward take the first 100 points from the left, and refresh the last 50
  // on the right.
  const struct {
    OperaTag tag;
    double x;
    std::shared_ptr<ui::Image> image;
  } buttons[] = {
      {kTagBack, 0, ImageUtil::imageRotatedByRadians(arrow, std::numbers::pi)},
      {kTagForward, kOperaButtonWidth, arrow},
      {kTagRefresh, width - kOperaButtonWidth, ui::Image::named(kRefreshImage)},
  };
  for (const auto& spec : buttons) {
    auto button = ui::Button::create({spec.x, 0, kOperaButtonWidth, kOperaBarHeight});
    button->setTag(spec.tag);
    button->setImage(spec.image, ui::ControlState::Normal);
    button->addTarget(self(), &TQActivityView::onClickOperaBtn, ui::ControlEvent::TouchUpInside);
    vOperaBar_->addSubview(button);
    // Kept because its picture changes with each load; the other two buttons need no later access.
    if (spec.tag == kTagRefresh) btnRefresh_ = button;
  }
  addSubview(vOperaBar_);
}

// The web view fills what the two bars leave: on a page 568 high that is 568 - 64 - 45 = 459
// points, starting at 64.
void TQActivityView::createSubviews() {
  webView_ = TQWebViewController::create(
      {0, kTopBarHeight, bounds().width(), bounds().height() - kTopBarHeight - kOperaBarHeight},
      self());
  webView_->setBackgroundColor(ui::Color::white());
  webView_->setClipsToBounds(true);
  webView_->setHiddenTopBar(true);
  webView_->setLoadType(1);
  webView_->setMultipleTouchEnabled(true);
  if (auto base = baseWebView()) base->setMultipleTouchEnabled(true);
  webView_->setDelegate(std::static_pointer_cast<TQActivityView>(self()));
  addSubview(webView_);
}

// Gives null until both the controller and its main view exist, so callers test the result before
// using it.
std::shared_ptr<web::WebView> TQActivityView::baseWebView() const {
  return webView_ && webView_->wvMain() ? webView_->wvMain()->wvBaseMain() : nullptr;
}

// Needs webView_, so createSubviews has to come first. The address is remembered for the refresh
// button, which would otherwise have no way back after links were followed.
void TQActivityView::loadWebWithString(const std::string& url) {
  strUrl_ = url;
  webView_->loadWebPage(url);
}

void TQActivityView::onClickBackBtn() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQActivityView::onClickOperaBtn(ui::Control& sender) {
  auto base = baseWebView();
  if (!base) return;
  switch (sender.tag()) {
    case kTagBack:
      base->goBack();
      break;
    case kTagForward:
      base->goForward();
      break;
    case kTagRefresh:
      // The button has two meanings. When idle it loads strUrl_ again and leaves the pictures to
      // the delegate calls; during a load it stops, and the picture and toast are put back here.
      if (!base->isLoading()) return loadWebWithString(strUrl_);
      base->stopLoading();
      setRefreshImage(kRefreshImage);
      AMToastView::toastView()->hide();
      break;
    default:
      break;
  }
}

void TQActivityView::setRefreshImage(const char* name) {
  btnRefresh_->setImage(ui::Image::named(name), ui::ControlState::Normal);
}

void TQActivityView::webViewControllerDidStartLoad(TQWebViewController&) {
  setRefreshImage(kStopImage);
  // The closure given to the toast stops the load. It holds the page weakly, so the toast does not
  // keep a closed page alive, and does nothing once the page has gone.
  AMToastView::toastView(false)->showLoading("正在加载中...", [weak = weakSelf()] {
    auto page = std::static_pointer_cast<TQActivityView>(weak.lock());
    if (auto base = page ? page->baseWebView() : nullptr) base->stopLoading();
  });
}

void TQActivityView::webViewControllerDidFinishLoad(TQWebViewController&) {
  setRefreshImage(kRefreshImage);
  AMToastView::toastView()->hide();
}

void TQActivityView::webViewControllerDidFailLoadWithError(TQWebViewController&,
                                                           const base::Error&) {
  // The refresh picture returns before the message is shown, since that message tells the user to
  // tap the button.
  setRefreshImage(kRefreshImage);
  AMToastView::toastView()->showMessage(kFailedText, ui::Image::named("tips_icon_error"), 2);
}

std::string TQActivityView::shareText(const AdlistItemModel& activity) {
  return activity.content.value_or("") + " #Marlento# " + activity.shorturl.value_or("");
}

void TQActivityView::onClickShareBtn() {
  if (!mAdlistModel_) return;
  const AdlistItemModel& activity = *mAdlistModel_;
  const std::string text = shareText(activity);
  // Made on the first share and kept for later ones; all its fields are set again each time,
  // absent ones as empty text.
  if (!snsHelper_) snsHelper_ = std::make_shared<TQSNSHelper>();
  snsHelper_->setShareURL(activity.shorturl.value_or(""));
  snsHelper_->setTitle(activity.articletitle.value_or(""));
  snsHelper_->setContent(text);
  snsHelper_->setImageURL(activity.icon.value_or(""));
  snsHelper_->setTitleWeChat(activity.articletitle.value_or(""));
  snsHelper_->setContentWeChat(text);
  snsHelper_->openShareViewForAllPlatform();
}
