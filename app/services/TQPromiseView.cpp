/*
 * Builds a screen from the table row its type selects: a web page, and a button that shows from
 * the start, after a look at the page's HTML, or not at all. The build runs once, from create with
 * a type or else from viewdidLoad. For type 1 a finished load leads through
 * webViewControllerDidFinishLoad to followCompletedSteps, which may swap in a shorter page and so
 * pass the same way again. A tap on the button dials the hotline or sends an application, whose
 * answer ends in didApply.
 */
#include "app/services/TQPromiseView.h"

#include <array>

#include "app/core/api/ShopEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/records/ScreenArguments.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebView.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

QV_REGISTER_CLASS(TQPromiseView)

namespace {

struct Programme {
  const char* title;
  const char* path;
  const char* openEvent;
  // When set, the user key is put into the cookies before the page is loaded.
  bool userKeyCookie;
  // Null leaves the button without a title; type 3, which has none, also keeps it hidden.
  const char* button;
  // Null where no application can be sent: didApply reads it after a request, and onClickButton
  // sends one just for types 0 and 1.
  const char* applyEvent;
};

// The index is the promise type, and the code below tests types by number, so the order must not
// change.
const std::array<Programme, 4> kProgrammes = {{
    {"保证金", "/pages/wdx/promise.html", "minePromise", false, "申请保证金商家",
     "minePromiseApply"},
    {"免审商家", "/wdx/freetria/", "mineFreeView", true, "申请免审商家", "mineFreeApply"},
    {"付费会员", "/pages/wdx/vipdesc.html", "mineVIPView", false, "电话咨询", nullptr},
    {"健康指数", "/wdx/shopexponent/", "mineHealthView", true, nullptr, nullptr},
}};

constexpr double kHeadHeight = 64;
constexpr double kButtonGap = 15;
// Gap and height take 59 of the 74 points in kButtonSpace, which leaves 15 under the button.
constexpr double kButtonHeight = 44;

bool isDepositMerchant() {
  auto user = UserInfoModel::loadModel();
  // Without a stored user the answer is no, so the deposit page then offers its button.
  return user && base::integerValue(user->isbailcar) != 0;
}

}  // namespace

std::shared_ptr<TQPromiseView> TQPromiseView::create(const ui::Rect& frame, long long type) {
  auto screen = create(frame);
  // Building here sets built_, so viewdidLoad does not build a second time from the arguments.
  screen->initWithPromiseType(type);
  return screen;
}

TQPromiseView::~TQPromiseView() {
  if (apiHelper_) apiHelper_->cancel();
}

long long TQPromiseView::promiseType() const {
  const auto& arguments = screen_arguments::of(*this);
  return arguments.contains("promiseType") ? base::integerValue(arguments["promiseType"]) : 3;
}

void TQPromiseView::viewdidLoad() {
  if (!built_) initWithPromiseType(promiseType());
  TQTabPageView::viewdidLoad();
}

void TQPromiseView::initWithPromiseType(long long type) {
  built_ = true;
  // The range is tested before the narrowing cast; -1 or 4 becomes 3, so type_ can index the table
  // without another check.
  type_ = type >= 0 && type < static_cast<long long>(kProgrammes.size()) ? unsigned(type) : 3;
  const Programme& programme = kProgrammes[type_];
  AnalyticsStatistics::event(programme.openEvent);
  // This has to come before initView, which starts loading the page.
  if (programme.userKeyCookie) UserInfoModel::setUserKeytoCookies();
  url_ = APIServers::address(APIServers::kMobilePages) + programme.path;
  initView();
}

double TQPromiseView::fullPageHeight() const { return bounds().height() - kHeadHeight; }

void TQPromiseView::initView() {
  setClipsToBounds(true);
  topBar()->btnTitle()->setTitle(kProgrammes[type_].title, ui::ControlState::Normal);
  // Types 0 and 2 are settled here. Type 1 starts without the button and at full height until its
  // page has been read.
  const bool buttonFromStart = type_ == 2 || (type_ == 0 && !isDepositMerchant());
  // In a view 667 high the full page is 603 high, and 529 with the button's space taken off.
  vWeb_ = creatHomeWebView(
      {0, kHeadHeight, bounds().width(), fullPageHeight() - (buttonFromStart ? kButtonSpace : 0)});
  addSubview(vWeb_);

  promiseBtn_ = ui::Button::create({});
  promiseBtn_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  promiseBtn_->titleLabel()->setFont(ui::Font::systemFont(20));
  const ui::Color blue = ui::Color::fromRGB(11, 149, 255);
  for (auto state :
       {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
    promiseBtn_->setBackgroundImage(ImageUtil::createImageWithColor(blue), state);
  promiseBtn_->layer()->setCornerRadius(5);
  promiseBtn_->setClipsToBounds(true);
  if (const char* title = kProgrammes[type_].button)
    promiseBtn_->setTitle(title, ui::ControlState::Normal);
  promiseBtn_->setHidden(!buttonFromStart);
  promiseBtn_->addTarget(self(), &TQPromiseView::onClickButton, ui::ControlEvent::TouchUpInside);
  addSubview(promiseBtn_);
  placeButtonBelowPage();
}

std::shared_ptr<TQWebViewController> TQPromiseView::creatHomeWebView(const ui::Rect& frame) {
  auto page = TQWebViewController::create(frame, self());
  page->setHiddenTopBar(true);
  page->setLoadType(2);
  page->setDelegate(std::static_pointer_cast<TQPromiseView>(self()));
  page->loadWebPage(url_);
  return page;
}

// Must run again whenever vWeb_ is replaced, since the position comes from its frame. Under a
// full-height page the button falls below the view's bounds and is clipped.
void TQPromiseView::placeButtonBelowPage() {
  promiseBtn_->setFrame(
      {15, vWeb_->frame().maxY() + kButtonGap, bounds().width() - 20, kButtonHeight});
}

void TQPromiseView::webViewControllerDidFinishLoad(TQWebViewController& page) {
  if (type_ != 1 || !page.wvMain() || !page.wvMain()->wvBaseMain()) return;
  // Read without waiting for the page; the rule applies to the page area still shown.
  page.wvMain()->wvBaseMain()->evaluateJavaScriptFromString(
      "document.getElementsByTagName('html')[0].innerHTML",
      [weak = weakSelf(), finished = page.weakSelf()](const std::string& html) {
        auto self = weak.lock();
        auto shown = finished.lock();
        // The script may answer after its page has been replaced; comparing with vWeb_ drops that
        // late result.
        if (self && shown && shown == self->vWeb_) self->followCompletedSteps(html);
      });
}

void TQPromiseView::followCompletedSteps(const std::string& html) {
  size_t markers = 0;
  const std::string marker = kCompleteMarker;
  for (size_t at = html.find(marker); at != std::string::npos; at = html.find(marker, at + 1))
    ++markers;
  // Each load is judged afresh, so a page with fewer than two markers also hides a button shown
  // earlier.
  if (markers < 2) return promiseBtn_->setHidden(true);
  promiseBtn_->setHidden(false);
  // This ends the cycle of reloads: at 603 the page is replaced once, and its successor at 529
  // stops here.
  if (vWeb_->frame().height() < fullPageHeight()) return;
  // The first page that qualifies makes room for the button; its replacement loads the same page
  // and answers this rule again, at its shorter height.
  auto shorter =
      creatHomeWebView({0, kHeadHeight, bounds().width(), fullPageHeight() - kButtonSpace});
  // The old page marks the place in the view order, so it may be removed only after the new one is
  // in.
  insertSubviewAbove(shorter, vWeb_.get());
  vWeb_->removeFromSuperview();
  vWeb_ = shorter;
  placeButtonBelowPage();
}

void TQPromiseView::onClickButton() {
  if (type_ == 2) {
    OMG::callPhone(kHotline, std::nullopt, std::nullopt);
    return;
  }
  if (type_ > 1) return;
  // The helper is reused, so a second tap first cancels the application still under way.
  if (apiHelper_)
    apiHelper_->cancel();
  else
    apiHelper_ = APIHelper::create();
  AMToastView::toastView(true)->showLoading("正在提交...", [weak = weakSelf()] {
    auto screen = std::static_pointer_cast<TQPromiseView>(weak.lock());
    if (screen && screen->apiHelper_) screen->apiHelper_->cancel();
    AMToastView::toastView()->hide();
  });
  apiHelper_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto screen = std::static_pointer_cast<TQPromiseView>(weak.lock()))
          screen->didApply(error);
      });
  if (type_ == 1)
    api::getfreetrialapply(*apiHelper_);
  else
    api::getApplymamager(*apiHelper_);
}

void TQPromiseView::didApply(const std::optional<base::Error>& error) {
  auto toast = AMToastView::toastView();
  if (error) {
    // A cancelled application shows no message; the loading overlay's callback hides the overlay
    // itself.
    if (error->code != RequestFailure::kCancelled)
      toast->showMessage(error->domain, ui::Image::named("tips_icon_error"), 2);
    return;
  }
  if (apiHelper_->data().empty()) return toast->hide();
  const BaseModel envelope = BaseModel::initWithData(apiHelper_->data());
  const char* applyEvent = kProgrammes[type_].applyEvent;
  if (envelope.returncode == 0) {
    AnalyticsStatistics::eventAttributes(applyEvent, {{"code", kApplySuccess}});
    toast->showMessage(kApplySuccess, ui::Image::named("tips_icon_success"), 2);
    onClickBackBtn();
    return;
  }
  // A refusal without a text just removes the overlay and is not counted in the statistics.
  if (!envelope.message) return toast->hide();
  AnalyticsStatistics::eventAttributes(applyEvent, {{"code", *envelope.message}});
  toast->showMessage(*envelope.message, ui::Image::named("tips_icon_error"), 2);
}
