#include "app/distribution/TQAdditionalView.h"

#include "app/publishing/TQReleaseSucceedView.h"
#include "app/records/ScreenArguments.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQAdditionalView)

void TQAdditionalView::initWithFrame(const ui::Rect& frame) {
  // Made by name, the page gets its frame after it is built.
  TQTabPageView::initWithFrame(frame.isEmpty() ? ui::Screen::main().bounds() : frame);
  topBar()->setLetfTitle("返回");
  topBar()->btnLeft()->addTarget(this, &TQAdditionalView::onClickBackBtn,
                                 ui::ControlEvent::TouchUpInside);
  topBar()->setRightTitle("跳过");
  topBar()->btnRight()->addTarget(this, &TQAdditionalView::onClickHelpBtn,
                                  ui::ControlEvent::TouchUpInside);
}

void TQAdditionalView::viewdidLoad() {
  const base::Json& arguments = screen_arguments::of(*this);
  infoId_ = base::stringValue(base::member(arguments, "infoId"));
  const base::Json& accounts = base::member(arguments, "helperList");
  if (accounts.is_array()) helperList_ = accounts;
  strSalesPhone_ = base::stringValue(base::member(arguments, "strSalesPhone"));
  if (auto pre = screen_arguments::delegate<TQView>(*this, "preView")) preView_ = pre;
  TQTabPageView::viewdidLoad();
}

void TQAdditionalView::onClickBackBtn() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto pre = preView();
  // Without the screen that ends the flow, back still leaves the page.
  if (!pre || pre->superview() != navigator->vMain()) return TQTabPageView::onClickBackBtn();
  navigator->closeView(pre, 1);
}

void TQAdditionalView::onClickHelpBtn() {
  ui::AlertView::create(std::nullopt, kSkipMessage, self(), "取消", {"确定"})->show();
}

void TQAdditionalView::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (buttonIndex == alert.cancelButtonIndex()) return;
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto done = TQReleaseSucceedView::create(bounds(), true, nullptr);
  done->setPreView(preView());
  navigator->openView(done, 1, 1);
}
