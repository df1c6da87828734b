/*
 * Shows one web page below a native top bar. The screen is filled by create, which passes the
 * address to initView after construction; the embedded web controller loads it, and the back
 * button closes the screen through the shared navigator.
 */
#include "app/publishing/TQSaleHelpDetailView.h"

#include "app/core/util/OMG.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebViewController.h"
#include "platform/ui/button.h"

QV_REGISTER_CLASS(TQSaleHelpDetailView)

std::shared_ptr<TQSaleHelpDetailView> TQSaleHelpDetailView::create(const ui::Rect& frame,
                                                                   const std::string& url) {
  auto screen = ui::makeView<TQSaleHelpDetailView>(frame);
  screen->initView(url);
  return screen;
}

void TQSaleHelpDetailView::initView(const std::string& url) {
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  const double width = bounds().width();
  tbTop_ = creatTopBarView({0, 0, width, 64});
  vWebView_ = TQWebViewController::create({0, 64, width, bounds().height() - 64}, self());
  // This screen draws its own bar in the top 64 points, so the web controller's bar would be a
  // second one.
  vWebView_->setHiddenTopBar(true);
  vWebView_->setLoadType(2);
  vWebView_->loadWebPage(url);
  addSubview(tbTop_);
  addSubview(vWebView_);
}

std::shared_ptr<TQTopBar> TQSaleHelpDetailView::creatTopBarView(const ui::Rect& frame) {
  auto bar = TQTopBar::create(frame);
  bar->setLetfTitle("返回");
  bar->btnLeft()->addTarget(this, &TQSaleHelpDetailView::onClickTopBarBtn,
                            ui::ControlEvent::TouchUpInside);
  return bar;
}

void TQSaleHelpDetailView::onClickTopBarBtn(ui::Control& button) {
  // The debounce is asked first, so a tap with another tag also passes through it.
  if (!OMG::isValidClick() || button.tag() != 1) return;
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
