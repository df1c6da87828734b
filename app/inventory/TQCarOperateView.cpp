/*
 * Builds a two-entry panel straight into the key window and tears it down again on closing.
 * Opening makes a fresh backdrop and panel and slides them in; an entry, the cancel button and a
 * tap on the backdrop each end in hideOperateView, which empties the two view members at once.
 * Those members are the open state: set while a panel is up, null otherwise. The delegate is held
 * weakly and hears of a chosen entry or the cancel button, not of a backdrop tap.
 */
#include "app/inventory/TQCarOperateView.h"

#include <iterator>

#include "app/core/util/OMG.h"
#include "app/uikit/TQBlurView.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

QV_REGISTER_CLASS(TQCarOperateView)

namespace {

constexpr double kEntrySize = 70;
constexpr double kEntryGap = 35;
constexpr double kCancelSize = 32;
constexpr double kCancelBottom = 20;
const ui::Color kTextGrey = ui::Color::fromRGB(51, 51, 51);
// The position here becomes the button's tag and then the index the delegate receives: 0 for "下架",
// 1 for "已售". Reordering the entries changes what the owner is told.
const TQCarOperateView::Entry kEntries[] = {{"下架", "carsource_undercarriage"},
                                            {"已售", "carsource_solded"}};

std::shared_ptr<ui::Label> centredLabel(const ui::Rect& frame, const std::string& text,
                                        double fontSize) {
  auto label = ui::Label::create(frame);
  label->setText(text);
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(kTextGrey);
  label->setTextAlignment(ui::TextAlignment::Center);
  return label;
}

}  // namespace

void TQCarOperateView::openOperateView() {
  // A second "更多" before the first panel went replaces it rather than leaving it in the window.
  if (blurView_) hideOperateView(false);
  arrNames_.assign(std::begin(kEntries), std::end(kEntries));

  auto window = ui::Window::keyWindow();
  // Without a key window nothing is built and the panel counts as closed, since an earlier one is
  // already gone.
  if (!window) return;
  auto root =
      window->rootViewController() ? window->rootViewController()->view() : window->rootView();
  blurView_ = TQBlurView::create(window->bounds(), root);
  blurView_->refreshBlurImage();
  blurView_->setUserInteractionEnabled(true);
  blurView_->setAlpha(0);
  window->addSubview(blurView_);
  auto tap = ui::TapGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer&) {
    if (auto self = std::static_pointer_cast<TQCarOperateView>(weak.lock())) self->handleTap();
  });
  blurView_->addGestureRecognizer(tap);

  const double width = blurView_->bounds().width(), height = blurView_->bounds().height();
  // Starts right below the window's bottom edge, so the closing animation of this method only has
  // to lift it by kPanelHeight.
  vMainView_ = ui::View::create({0, height, width, kPanelHeight});
  vMainView_->setBackgroundColor(ui::Color::white());
  vMainView_->setUserInteractionEnabled(true);
  blurView_->addSubview(vMainView_);

  // Without a title the entries are centred: (192 - 70) / 2 = 61. With one, the heading ends at 40
  // and the entries run from 55 to 125, clear of the cancel button at 192 - 20 - 32 = 140.
  double top = (kPanelHeight - kEntrySize) / 2;
  if (!title_.empty()) {
    auto heading = centredLabel({0, 20, width, 20}, title_, 15);
    vMainView_->addSubview(heading);
    top = heading->frame().maxY() + 15;
  }
  addEntries(top);

  auto cancel =
      ui::Button::create(ui::ButtonType::Custom,
                         {(width - kCancelSize) / 2, kPanelHeight - kCancelBottom - kCancelSize,
                          kCancelSize, kCancelSize});
  cancel->setImage(ui::Image::named("carsource_cancle"), ui::ControlState::Normal);
  cancel->addTarget(this, &TQCarOperateView::cancleBtnClick, ui::ControlEvent::TouchUpInside);
  vMainView_->addSubview(cancel);

  // The animation holds the views themselves, not the members, which a hide may empty meanwhile.
  auto blur = blurView_;
  auto panel = vMainView_;
  ui::View::animate(kSlideDuration, [blur, panel, width, height] {
    blur->setAlpha(1);
    panel->setFrame({0, height - kPanelHeight, width, kPanelHeight});
  });
}

// Two entries side by side, kEntryGap apart around the panel's centre.
void TQCarOperateView::addEntries(double top) {
  const double middle = vMainView_->bounds().width() / 2;
  for (std::size_t i = 0; i < arrNames_.size(); ++i) {
    // In a panel 375 wide the middle is 187.5, so the entries start at 100 and 205 with 35 between
    // them. Every index after 0 gets the right-hand place, so the layout holds two entries.
    const double x = i == 0 ? middle - kEntryGap / 2 - kEntrySize : middle + kEntryGap / 2;
    auto button = ui::Button::create(ui::ButtonType::Custom, {x, top, kEntrySize, kEntrySize});
    button->setTag(int(i));
    button->addTarget(this, &TQCarOperateView::itemBtnClick, ui::ControlEvent::TouchUpInside);
    auto icon = ui::ImageView::create({10, 0, 50, 50});
    icon->setImage(ui::Image::named(arrNames_[i].image));
    // Icon and name cover most of the button; with interaction off, touches on them reach the
    // button.
    icon->setUserInteractionEnabled(false);
    button->addSubview(icon);
    auto name = centredLabel({0, 55, kEntrySize, 15}, arrNames_[i].title, 12);
    name->setUserInteractionEnabled(false);
    button->addSubview(name);
    vMainView_->addSubview(button);
  }
}

void TQCarOperateView::hideOperateView(bool animated) {
  // Emptying the members first makes a second hide return at once and lets a new panel open while
  // this one still slides. The closures keep the old views alive until they are removed.
  auto blur = std::move(blurView_);
  auto panel = std::move(vMainView_);
  if (!blur) return;
  const double width = blur->bounds().width(), height = blur->bounds().height();
  auto close = [blur, panel, width, height] {
    blur->setAlpha(0);
    if (panel) panel->setFrame({0, height, width, kClosedHeight});
  };
  auto remove = [blur, panel](bool) {
    if (panel) panel->removeFromSuperview();
    blur->removeFromSuperview();
  };
  if (!animated) {
    close();
    remove(true);
    return;
  }
  ui::View::animate(kSlideDuration, close, remove);
}

void TQCarOperateView::itemBtnClick(ui::Control& sender) {
  if (!OMG::isValidClick()) return;
  // Read before hiding, which takes the sender's panel out of the window. The hide is not
  // animated, so the panel is gone before the delegate acts, perhaps by showing something of its
  // own.
  const int index = sender.tag();
  hideOperateView(false);
  auto d = delegate();
  if (d && d->respondsToCarOperateViewDidSelectItemAtIndex())
    d->carOperateView(*this, unsigned(index));
}

void TQCarOperateView::cancleBtnClick() {
  if (!OMG::isValidClick()) return;
  hideOperateView(true);
  auto d = delegate();
  if (d && d->respondsToCarOperateCancelled()) d->carOperateCancelled(*this);
}

void TQCarOperateView::handleTap() { hideOperateView(true); }
