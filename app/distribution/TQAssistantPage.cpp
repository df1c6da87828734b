#include "app/distribution/TQAssistantPage.h"

#include "app/records/ScreenArguments.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQAutoSyncVeiwController)
QV_REGISTER_CLASS(TQSaleCarHelperView)

void TQAssistantPage::initWithFrame(const ui::Rect& frame) {
  // Made by name, the page gets its frame after it is built.
  TQTabPageView::initWithFrame(frame.isEmpty() ? ui::Screen::main().bounds() : frame);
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
  navigator->closeView(pre ? std::static_pointer_cast<ui::View>(pre) : self(), 1);
}
