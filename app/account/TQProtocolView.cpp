/*
 * Shows agreement pages from the application bundle in two views built from the same helpers: one
 * makes the title bar, one the web screen beneath it, and one loads the page. TQProtocolView sends
 * both bar buttons to one handler that goes by their tags, while TQRegisterClientAgreementView has
 * a single closing button and needs no sender.
 */
#include "app/account/TQProtocolView.h"

#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebView.h"
#include "app/web/TQWebViewController.h"
#include "platform/base/bundle.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"

QV_REGISTER_CLASS(TQProtocolView)
QV_REGISTER_CLASS(TQRegisterClientAgreementView)

namespace {

// Used for the bar and again for the height left to the page, so the two always add up to the full
// view.
constexpr double kProtocolBarHeight = 64;
const ui::Color kProtocolBlue = ui::Color::fromRGB(11, 149, 255);

std::shared_ptr<TQTopBar> agreementBar(double width) {
  auto bar = TQTopBar::create({0, 0, width, kProtocolBarHeight});
  bar->setBackgroundColor(ui::Color::fromRGB(250, 250, 250, 0.94));
  bar->btnTitle()->setTitle("使用许可协议", ui::ControlState::Normal);
  bar->btnLeft()->setTitleColor(kProtocolBlue, ui::ControlState::Normal);
  bar->btnRight()->setTitleColor(kProtocolBlue, ui::ControlState::Normal);
  return bar;
}

// The web page screen under the bar, without its own bar or a loading indicator.
std::shared_ptr<TQWebViewController> agreementPage(const ui::Rect& frame,
                                                   const std::shared_ptr<ui::View>& target) {
  auto web = TQWebViewController::create(frame, target);
  web->setHiddenTopBar(true);
  web->setLoadType(1);
  return web;
}

void loadShippedPage(TQWebViewController& web, const char* name) {
  if (auto path = base::Bundle::mainBundle().pathForResource(name, "html"))
    web.loadWebPage("file://" +
                    base::percentEncode(*path, "/" + std::string(base::kUrlUnreservedCharacters)));
}

}  // namespace

void TQProtocolView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
  initView();
}

// Only the width of the frame counts; the height is fixed by agreementBar. The tags set here are
// what onClickTopBar goes by.
std::shared_ptr<TQTopBar> TQProtocolView::addTopBarView(const ui::Rect& frame) {
  auto bar = agreementBar(frame.size.width);
  bar->setLetfTitle("返回");
  bar->setRightTitle("同意");
  bar->btnLeft()->setTag(1);
  bar->btnRight()->setTag(2);
  bar->btnLeft()->addTarget(self(), &TQProtocolView::onClickTopBar,
                            ui::ControlEvent::TouchUpInside);
  bar->btnRight()->addTarget(self(), &TQProtocolView::onClickTopBar,
                             ui::ControlEvent::TouchUpInside);
  return bar;
}

void TQProtocolView::initView() {
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  auto bar = addTopBarView({0, 0, bounds().size.width, kProtocolBarHeight});
  addSubview(bar);
  // The page starts at the lower edge of the bar and takes the rest: a view 667 points high leaves
  // 667 - 64 = 603.
  web_ = agreementPage(
      {0, bar->frame().maxY(), bounds().size.width, bounds().size.height - kProtocolBarHeight},
      self());
  web_->setOpaque(false);
  web_->setBackgroundColor(ui::Color::clear());
  web_->wvMain()->setKzscalesPageToFit(false);
  loadShippedPage(*web_, "protocol");
  addSubview(web_);
}

// Any tag other than 1 counts as consent. If the delegate has gone, agreeing has no effect.
void TQProtocolView::onClickTopBar(ui::Control& sender) {
  if (sender.tag() == 1) {
    if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
  } else if (auto delegate = delegate_.lock()) {
    delegate->didAgreeProtocol();
  }
}

void TQRegisterClientAgreementView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  initView();
}

// The right button gets neither title nor target here, so closing is the one action of the bar.
void TQRegisterClientAgreementView::initView() {
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  auto bar = agreementBar(bounds().size.width);
  bar->setLetfTitle("关闭");
  bar->btnLeft()->addTarget(self(), &TQRegisterClientAgreementView::onClickTopBar,
                            ui::ControlEvent::TouchUpInside);
  addSubview(bar);
  vWeb_ = agreementPage(
      {0, bar->frame().maxY(), bounds().size.width, bounds().size.height - kProtocolBarHeight},
      self());
  loadShippedPage(*vWeb_, "RegClientAgreement");
  addSubview(vWeb_);
}

void TQRegisterClientAgreementView::onClickTopBar() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 4);
}
