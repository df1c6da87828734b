/*
 * Assembles a panel over a blurred backdrop and runs its entry and exit as chains of animations.
 * create builds the pieces and starts the rise at once, before a delegate can be set, so the
 * content comes later through reloadToastViewSubViews, which needs the delegate in place.
 * hideToastView, a close tap and an answered finish tap all end in closeAnimation, which finally
 * takes the view out of its superview. The panel's size and vertical positions follow the main
 * screen, not the view's frame.
 */
#include "app/uikit/TQCarToastView.h"

#include <algorithm>

#include "app/core/util/OMG.h"
#include "app/uikit/TQBlurView.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

QV_REGISTER_CLASS(TQCarToastView)

namespace {

// Shares of the screen: the first is of its width, the other three are of its height.
constexpr double kSideShare = 0.078;
constexpr double kPanelShare = 0.57;
constexpr double kContentExtraShare = 0.34;
constexpr double kMaxPanelShare = 0.58;
constexpr double kTapInterval = 0.3;

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

}  // namespace

std::shared_ptr<TQCarToastView> TQCarToastView::create(const ui::Rect& frame,
                                                       const std::string& title,
                                                       int viewToastType) {
  auto view = ui::makeView<TQCarToastView>(frame);
  view->viewToastType_ = viewToastType;
  view->build(title);
  return view;
}

void TQCarToastView::build(const std::string& title) {
  const double w = screenSize().width, h = screenSize().height;
  auto window = ui::Window::keyWindow();
  blurView_ = TQBlurView::create(bounds(), window ? window->rootView() : nullptr);
  blurView_->setUserInteractionEnabled(true);
  blurView_->setAlpha(1);
  // Refreshed while this view is still outside any window, so the toast cannot appear in its own
  // backdrop.
  blurView_->refreshBlurImage();
  addSubview(blurView_);

  // Starts with its top at the screen's bottom edge, out of sight, ready to rise. On a 375 by 667
  // screen the margin is 29.25, the width 316.5 and the height about 380.
  viewIphoneToast_ = ui::View::create({kSideShare * w, h, w - 2 * kSideShare * w, kPanelShare * h});
  viewIphoneToast_->setBackgroundColor(ui::Color::white());
  viewIphoneToast_->layer()->setCornerRadius(7);
  viewIphoneToast_->setClipsToBounds(true);
  addSubview(viewIphoneToast_);

  // Gets no frame here; placeCloseButton supplies it once the panel has come to rest.
  btnClose_ = ui::Button::create(ui::ButtonType::Custom);
  btnClose_->setImage(ui::Image::named("popclose"), ui::ControlState::Normal);
  btnClose_->addTarget(this, &TQCarToastView::onClickIphoneClose, ui::ControlEvent::TouchUpInside);
  addSubview(btnClose_);

  viewIphoneAnimation();

  btnFinish_ = ui::Button::create(ui::ButtonType::Custom);
  btnFinish_->layer()->setCornerRadius(5);
  btnFinish_->setClipsToBounds(true);
  btnFinish_->setTitle(title, ui::ControlState::Normal);
  btnFinish_->titleLabel()->setFont(ui::Font::systemFont(18));
  btnFinish_->setBackgroundColor(ui::Color::fromRGB(62, 110, 187));
  btnFinish_->addTarget(this, &TQCarToastView::onClickFinish, ui::ControlEvent::TouchUpInside);
  viewIphoneToast_->addSubview(btnFinish_);
}

// Rises fast above the middle, drops a little below it, and settles in the middle.
void TQCarToastView::viewIphoneAnimation() {
  const double h = screenSize().height;
  const double x = center().x;
  auto panel = viewIphoneToast_;
  // The closures own the panel but hold the toast weakly, so a running animation does not keep the
  // toast alive.
  auto weak = weakSelf();
  ui::View::animate(
      0.3,
      [panel, x, h] {
        panel->setCenter({x, h / 2 - 30});
      },
      [=](bool) {
        ui::View::animate(
            0.2,
            [panel, x, h] {
              panel->setCenter({x, h / 2 + 15});
            },
            [=](bool) {
              ui::View::animate(
                  0.2,
                  [panel, x, h] {
                    panel->setCenter({x, h / 2});
                  },
                  [weak](bool) {
                    // The flag is read here, about 0.7 seconds after creation, so setShowCloseBtn
                    // still counts when called right after create but has no effect on the button
                    // later.
                    if (auto self = weak.lock(); self && self->showCloseBtn_)
                      self->placeCloseButton();
                  });
            });
      });
}

void TQCarToastView::placeCloseButton() {
  // Hangs from the panel's current bottom edge, which is why it waits for the last step of the
  // rise.
  btnClose_->setFrame({screenSize().width / 2 - 30, viewIphoneToast_->frame().maxY() + 40, 60, 60});
}

void TQCarToastView::showInView(const std::shared_ptr<ui::View>& view) {
  if (view) view->addSubview(self());
}

void TQCarToastView::reloadToastViewSubViews() {
  auto d = delegate();
  if (!d) return;
  const auto contentHeight = d->getToastSubViewHeight();
  if (!contentHeight) return;
  const double h = screenSize().height;
  ui::Rect panel = viewIphoneToast_->frame();
  // On a 667 point screen the extra is about 227 and the cap about 387: content of 150 gives a
  // panel of about 377, while content of 200 would need 427 and is capped.
  panel.size.height = std::min(*contentHeight + kContentExtraShare * h, kMaxPanelShare * h);
  // Only the height changes, so the top edge stays put; rise steps still to come centre the panel
  // again at its new height.
  viewIphoneToast_->setFrame(panel);
  btnFinish_->setFrame({15.5, panel.height() - 55, panel.width() - 31, 44});
  if (auto content = d->toastView(*this)) viewIphoneToast_->addSubview(content);
}

void TQCarToastView::setBtnFinishEnable(bool enable) {
  // Stops taps without changing how the button looks.
  btnFinish_->setUserInteractionEnabled(enable);
}

void TQCarToastView::hideToastView() { closeAnimation(); }

void TQCarToastView::onClickIphoneClose() {
  if (!OMG::isValidClick(kTapInterval)) return;
  closeAnimation();
  if (auto d = delegate()) d->carToastViewOnClickCanelBtn(*this, *btnClose_);
}

void TQCarToastView::onClickFinish() {
  if (!OMG::isValidClick(kTapInterval)) return;
  auto d = delegate();
  // Without a delegate that answers the tap, the panel stays open. Otherwise the delegate is told
  // before the exit starts, whereas a close tap starts the exit first.
  if (!d || !d->respondsToCarToastViewOnClickFinishBtn()) return;
  d->carToastViewOnClickFinishBtn(*this, *btnFinish_);
  closeAnimation();
}

// A small lift, a fall off the bottom, then the backdrop fades and the view goes.
void TQCarToastView::closeAnimation() {
  const double h = screenSize().height;
  // The button is a sibling of the panel and would not move with it. placeCloseButton sets only a
  // frame, so a rise that finishes later does not show it again.
  btnClose_->setHidden(true);
  auto panel = viewIphoneToast_;
  auto blur = blurView_;
  auto weak = weakSelf();
  // For a panel of the default height this is 55 points above its centred position: on a 667 point
  // screen the top goes from about 143 to about 88.
  const double lift = (h - (kPanelShare * h + 110)) / 2;
  ui::View::animate(
      0.2, [panel, lift] { ViewUtil::setMinY(*panel, lift); },
      [=](bool) {
        ui::View::animate(
            0.3, [panel, h] { ViewUtil::setMinY(*panel, h); },
            [=](bool) {
              ui::View::animate(
                  0.3,
                  [panel, blur] {
                    blur->setAlpha(0);
                    panel->setAlpha(0);
                  },
                  [weak](bool) {
                    if (auto self = weak.lock()) self->removeFromSuperview();
                  });
            });
      });
}
