/*
 * Builds the publishing assistant's screen and feeds its list. initWithFrame lays out the bar, the
 * scroll view and the explanatory text, then starts the load, whose rows arrive in showPlatforms.
 * The list view is created with the first rows and refilled if more come. The pending request is
 * kept as a member so that going back or destroying the screen can cancel it.
 */
#include "app/distribution/TQSaleCarAssistantViewController.h"

#include "app/distribution/AccountToasts.h"
#include "app/uikit/ScreenFrame.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQSaleCarAssistantViewController)

namespace {
// Sets the bar's height, the scroll view's top and the visible height worked out in showPlatforms,
// so all three move together.
constexpr double kAssistantBarHeight = 64;
const ui::Color kAssistantBackground = ui::Color::fromRGB(236, 238, 240);
}  // namespace

TQSaleCarAssistantViewController::~TQSaleCarAssistantViewController() {
  if (platformRequest_) platformRequest_->cancel();
}

void TQSaleCarAssistantViewController::initWithFrame(const ui::Rect& frame) {
  // The base set-up comes first because createSubViews measures bounds().
  TQView::initWithFrame(uikit::frameOrScreen(frame));
  setBackgroundColor(kAssistantBackground);
  createSubViews();
  // Loading comes last, since showPlatforms uses the scroll view that createSubViews makes.
  loadPlatformData();
}

void TQSaleCarAssistantViewController::createSubViews() {
  const double width = bounds().width();
  tbTop_ = TQTopBar::create({0, 0, width, kAssistantBarHeight});
  tbTop_->btnTitle()->setTitle("发车助手", ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->btnLeft()->addTarget(this, &TQSaleCarAssistantViewController::onClickBtnBack,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
  svMain_ = ui::ScrollView::create(
      {0, kAssistantBarHeight, width, bounds().height() - kAssistantBarHeight});
  svMain_->setShowsVerticalScrollIndicator(false);
  svMain_->setBackgroundColor(kAssistantBackground);
  addSubview(svMain_);
  labTopDescribe_ = ui::Label::create({15, 15, width - 30, 40});
  labTopDescribe_->setFont(ui::Font::systemFont(12));
  labTopDescribe_->setTextColor(ui::Color::fromRGB(102, 102, 102));
  labTopDescribe_->setNumberOfLines(0);
  labTopDescribe_->setBackgroundColor(kAssistantBackground);
  ui::ParagraphStyle paragraph;
  paragraph.lineSpacing = 10;
  ui::TextAttributes attributes;
  attributes.paragraphStyle = paragraph;
  labTopDescribe_->setAttributedText(ui::AttributedString(
      "绑定其他二手车平台的后台账号，就可以一键将车发布到其他平台，免去重复填写、重复发布的烦恼",
      std::move(attributes)));
  svMain_->addSubview(labTopDescribe_);
}

void TQSaleCarAssistantViewController::loadPlatformData() {
  // Drops an earlier request, so that its late answer does not replace the newer list.
  if (platformRequest_) platformRequest_->cancel();
  platformRequest_ = TQSaleCarAssistantView::loadPlatforms(
      [weak = weakSelf()](TQSaleCarAssistantView::Platforms platforms) {
        if (auto self = weak.lock()) self->showPlatforms(std::move(platforms));
      });
}

void TQSaleCarAssistantViewController::showPlatforms(TQSaleCarAssistantView::Platforms platforms) {
  arrPlatforms_ = std::move(platforms);
  const double width = svMain_->bounds().width();
  const double height = bounds().height() - kAssistantBarHeight;
  if (!vAssistant_) {
    // The list starts at 65, below the explanatory text, which ends at 15 + 40 = 55.
    vAssistant_ = TQSaleCarAssistantView::initWithPlatforms({0, kListTop, width, height - kListTop},
                                                            arrPlatforms_);
    // Set once, on creation; reloads keep the same view and so the same delegate. The view holds
    // it weakly, so the screen and its list do not own each other.
    vAssistant_->setDelegate(self());
    svMain_->addSubview(vAssistant_);
  } else {
    vAssistant_->reloadPlatforms(arrPlatforms_);
  }
  // One point taller than the visible part, so the content exceeds it and can be dragged: with
  // bounds 667 high, 603 points are visible and the content is 604.
  svMain_->setContentSize({bounds().width(), height + 1});
}

void TQSaleCarAssistantViewController::cancelAllReauest() {
  if (platformRequest_) platformRequest_->cancel();
  // Hides the overlay directly, without relying on the cancelled request's callbacks to do it.
  account_toasts::hide();
}

void TQSaleCarAssistantViewController::onClickBtnBack() {
  // Cancels before closing, so that the overlay does not stay up over the screen below.
  cancelAllReauest();
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
