/*
 * Provides the shared frame of the pages shown after a publish, and one such page that displays a
 * web page for the dealer. The base class takes the car, the phone and the starting screen from
 * the opener's arguments and closes the flow through onClickBack. The web page uses that same path
 * when the binding notification arrives, so both ways out end at the same screen.
 */
#include "app/distribution/TQAssistantPage.h"

#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/records/ScreenArguments.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/ScreenFrame.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"

QV_REGISTER_CLASS(TQSaleCarHelperView)

void TQAssistantPage::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(uikit::frameOrScreen(frame));
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  // A page that answers false gets no title or action on the left button and has to offer its own
  // way out.
  if (!hasBackButton()) return;
  topBar()->setLetfTitle("返回");
  topBar()->btnLeft()->addTarget(this, &TQAssistantPage::onClickBack,
                                 ui::ControlEvent::TouchUpInside);
}

void TQAssistantPage::viewdidLoad() {
  const base::Json& arguments = screen_arguments::of(*this);
  carid_ = base::stringValue(base::member(arguments, "carid"));
  salesphone_ = base::stringValue(base::member(arguments, "salesphone"));
  if (auto pre = screen_arguments::delegate<TQView>(*this, "preView")) preView_ = pre;
  TQTabPageView::viewdidLoad();
}

void TQAssistantPage::onClickBack() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // Leaving the flow closes the screen it started from with every screen above it: a published
  // car's photo step is done with.
  auto pre = preView();
  // preView_ is weak, so a starting screen already destroyed gives null and the page closes
  // itself.
  navigator->closeView(pre ? std::static_pointer_cast<ui::View>(pre) : self(), 1);
}

std::string TQSaleCarHelperView::syncPageAddress(const std::string& dealer,
                                                 const std::optional<std::string>& cookie) {
  std::string address =
      APIServers::address(APIServers::kMobilePages) + "/Pages/wdx/sync.html?dealer=" + dealer;
  // An absent cookie and one without "=" both end up as npos and share the early return.
  const auto equals = cookie ? cookie->find('=') : std::string::npos;
  if (equals == std::string::npos) return address;
  const std::string value = cookie->substr(equals + 1);
  // Cuts the value at a second "=": "k=ab=cd" adds "&k=ab". With none, find gives npos and the
  // whole value is kept.
  return address + "&" + cookie->substr(0, equals) + "=" + value.substr(0, value.find('='));
}

void TQSaleCarHelperView::initWithFrame(const ui::Rect& frame) {
  TQAssistantPage::initWithFrame(frame);
  // The token is kept in a member so that the observation lasts as long as the page.
  blindSuccess_ = base::NotificationCenter::defaultCenter().observe(
      this, kBlindSuccessNotification, nullptr, [weak = weakSelf()](const base::Notification&) {
        if (auto self = weak.lock()) self->onClickBack();
      });
  AnalyticsStatistics::event("syncCarMngView");
  const double top = topBar()->frame().maxY();
  webView_ = TQWebViewController::create({0, top, bounds().width(), bounds().height() - top},
                                         self());
  // The page already has a top bar, and the web view is placed right below it.
  webView_->setHiddenTopBar(true);
  webView_->setLoadType(2);
  addSubview(webView_);
  auto user = UserInfoModel::loadModel();
  webView_->loadWebPage(syncPageAddress(user ? base::stringValue(user->dealerid) : "",
                                        user ? user->publishtoolcookie : std::nullopt));
}
