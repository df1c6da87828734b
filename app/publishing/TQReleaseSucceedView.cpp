/*
 * Builds the page a dealer sees once a car has been submitted: a top bar, a block with a picture
 * and two texts, and, if a car is set, a label and button at the bottom. Whether the page is made
 * through create or by class name with arguments read in viewdidLoad, the car passes through
 * setMCarInfoEdit, which adds or removes that invitation. The views are made without final
 * positions; layoutSubviews places them from the current bounds. Both tap handlers leave through
 * the shared navigator and do nothing further when there is none.
 */
#include "app/publishing/TQReleaseSucceedView.h"

#include "app/core/util/CoreHelpers.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQReleaseSucceedView)

namespace {

const ui::Color kSucceedGrey = ui::Color::fromRGB(141, 142, 144);
const ui::Color kSucceedBlue = ui::Color::fromRGB(11, 149, 255);
constexpr double kImageSize = 51;
constexpr double kSucceedButtonHeight = 44;

std::shared_ptr<ui::Label> centredLabel(const char* text, const ui::Font& font,
                                        const ui::Color& colour) {
  auto label = ui::Label::create();
  label->setText(text);
  label->setFont(font);
  label->setTextColor(colour);
  label->setTextAlignment(ui::TextAlignment::Center);
  return label;
}

}  // namespace

std::shared_ptr<TQReleaseSucceedView> TQReleaseSucceedView::create(
    const ui::Rect& frame, bool isBusiness, std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit) {
  // Made by name, the page gets its frame after it is built.
  auto page =
      ui::makeView<TQReleaseSucceedView>(frame.isEmpty() ? ui::Screen::main().bounds() : frame);
  page->isBusiness_ = isBusiness;
  // The setter is used rather than the field because it also builds the invitation. It adds to
  // content_, so initView must have run by now.
  page->setMCarInfoEdit(std::move(mCarInfoEdit));
  return page;
}

void TQReleaseSucceedView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  initView();
}

void TQReleaseSucceedView::initView() {
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  // Counted where the views are built, so showing the same page again does not count it twice.
  AnalyticsStatistics::event("addCarDoneView");
  tbTop_ = TQTopBar::create({0, 0, bounds().width(), 64});
  tbTop_->setLetfTitle("返回");
  tbTop_->btnTitle()->setTitle("发车成功", ui::ControlState::Normal);
  tbTop_->btnLeft()->addTarget(self(), &TQReleaseSucceedView::onClickClose,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
  content_ = ui::View::create();
  addSubview(content_);

  block_ = ui::View::create();
  auto picture = ui::ImageView::create(ui::Image::named("addcar_done"));
  // The tags 1, 2 and 3 are how layoutSubviews finds these views again, as no member holds them.
  // Change them in both places.
  picture->setTag(1);
  auto title = centredLabel("发布成功", ui::Font::boldSystemFont(20), kSucceedGrey);
  title->setTag(2);
  auto review = centredLabel("客服会尽快完成审核", ui::Font::systemFont(15), kSucceedGrey);
  review->setNumberOfLines(0);
  review->setTag(3);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{picture, title, review})
    block_->addSubview(view);
  content_->addSubview(block_);
}

void TQReleaseSucceedView::setMCarInfoEdit(std::shared_ptr<TQCarInfoEditModel> car) {
  mCarInfoEdit_ = std::move(car);
  if (!mCarInfoEdit_) {
    if (btnOpen_) btnOpen_->removeFromSuperview();
    if (labInvite_) labInvite_->removeFromSuperview();
    // Cleared pointers make layoutSubviews skip the invitation and let a later car build it
    // afresh.
    btnOpen_.reset();
    labInvite_.reset();
    return;
  }
  // Nothing in the invitation is taken from the car, so replacing one car by another keeps the
  // existing button and label.
  if (btnOpen_) return;
  btnOpen_ = ui::Button::create(ui::ButtonType::Custom);
  btnOpen_->setTitle("现在去开通", ui::ControlState::Normal);
  btnOpen_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnOpen_->titleLabel()->setFont(ui::Font::systemFont(20));
  auto blue = core_helpers::imageWithColor(
      kSucceedBlue, {ui::Screen::main().bounds().width() - 20, kSucceedButtonHeight});
  // The same image in all three states keeps the background from changing under a press.
  for (auto state :
       {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
    btnOpen_->setBackgroundImage(blue, state);
  btnOpen_->layer()->setCornerRadius(5);
  // Without clipping, the background image would paint over the rounded corners.
  btnOpen_->setClipsToBounds(true);
  btnOpen_->addTarget(self(), &TQReleaseSucceedView::onClickButton,
                      ui::ControlEvent::TouchUpInside);
  labInvite_ = centredLabel("发车助手可以帮你一键发全网", ui::Font::systemFont(15),
                            ui::Color::fromRGB(51, 51, 51));
  content_->addSubview(btnOpen_);
  content_->addSubview(labInvite_);
  // The new button and label have no frames until the next layout pass.
  setNeedsLayout();
}

void TQReleaseSucceedView::layoutSubviews() {
  TQView::layoutSubviews();
  const double width = bounds().width();
  tbTop_->setFrame({0, 0, width, 64});
  // On a view lower than the bar, the height stops at 0 instead of going negative.
  content_->setFrame({0, 64, width, std::max(0.0, bounds().height() - 64)});
  const double height = content_->bounds().height();
  // The 45 lifts the block 22.5 points above the middle, away from the button. On a page 667 high,
  // content is 603 and the block starts at (603 - 45 - 220) / 2 = 169.
  block_->setFrame({0, (height - 45 - kBlockHeight) / 2, width, kBlockHeight});
  auto picture = block_->viewWithTag(1);
  // Inside the block the picture ends at 30 + 51 = 81, the title runs from 91 to 111 and the last
  // text from 125 to 155, within the block's 220.
  picture->setFrame({(width - kImageSize) / 2, 30, kImageSize, kImageSize});
  auto title = block_->viewWithTag(2);
  title->setFrame({0, picture->frame().maxY() + 10, width, 20});
  block_->viewWithTag(3)->setFrame({0, title->frame().maxY() + 14, width, 30});
  // The label is made and dropped together with the button, so one test covers both. The button
  // goes first because the label is measured up from its top: with height 603 the button starts at
  // 549, and a label 18 high starts at 521.
  if (btnOpen_) {
    btnOpen_->setFrame({15, height - 10 - kSucceedButtonHeight, width - 30, kSucceedButtonHeight});
    labInvite_->sizeToFit();
    ui::Size fitted = labInvite_->frame().size;
    labInvite_->setFrame({(width - fitted.width) / 2, btnOpen_->frame().minY() - 10 - fitted.height,
                          fitted.width, fitted.height});
  }
}

void TQReleaseSucceedView::viewdidLoad() {
  // An opener of a later subsystem hands its values by name.
  const base::Json& arguments = screen_arguments::of(*this);
  // An argument that was not handed over leaves the value set earlier by create or a setter.
  if (arguments.contains("isBusiness")) isBusiness_ = base::boolValue(arguments["isBusiness"]);
  if (auto car = screen_arguments::object<TQCarInfoEditModel>(*this, "mCarInfoEdit")) {
    setMCarInfoEdit(car);
  }
  if (auto pre = screen_arguments::delegate<TQView>(*this, "preView")) preView_ = pre;
  TQView::viewdidLoad();
}

void TQReleaseSucceedView::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
}

void TQReleaseSucceedView::onClickClose() {
  AnalyticsStatistics::event("addCarDoneBack");
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // The reference is weak, so this is null once the opener's screen is gone. A living screen that
  // is no longer directly on vMain is treated the same way.
  auto pre = preView();
  // Without the screen to return below, back still leaves the page.
  if (!pre || pre->superview() != navigator->vMain()) return navigator->closeView(self(), 1);
  // The view handed over is the opener's screen, not this page.
  navigator->closeView(pre, 1);
}

void TQReleaseSucceedView::onClickButton() {
  // Counted before the checks, so a tap that opens nothing is counted too.
  AnalyticsStatistics::event("addCarDoneGuide");
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto helper =
      std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create("TQSaleCarHelperView"));
  // Creation by name can yield nothing or another type; the cast turns both into null and the page
  // stays as it is.
  if (!helper) return;
  helper->setFrame(navigator->vMain()->bounds());
  // Handed over before openView, so that the helper can find it while it loads.
  screen_arguments::setDelegate(*helper, "preView", preView_);
  navigator->openView(helper, 1, 1);
}
