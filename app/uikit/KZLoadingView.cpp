/*
 * Stacks a picture, a text and a reload button, and keeps the first two centred by running one
 * layout function after each change of frame, title or image. The parts are made in a second step
 * after construction, so the setters and the animation calls need that step to have run. Spinning
 * and reloading exclude each other: starting the animation disables the button, and stopping it
 * enables the button again.
 */
#include "app/uikit/KZLoadingView.h"

#include <cmath>
#include <limits>

#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer_animation.h"

QV_REGISTER_CLASS(KZLoadingView)

std::shared_ptr<KZLoadingView> KZLoadingView::create(const ui::Rect& frame,
                                                     std::optional<std::string> title,
                                                     std::shared_ptr<ui::Image> image) {
  auto view = ui::makeView<KZLoadingView>(frame);
  view->buildLoadingView(std::move(title), std::move(image));
  return view;
}

KZLoadingView::~KZLoadingView() {
  // A caller of imageView() may keep the picture beyond this view's life, so the endless spin is
  // taken off here. The pointer is null if the parts were never built.
  if (imageView_) imageView_->layer()->removeAnimationForKey(kAnimationKey);
}

void KZLoadingView::buildLoadingView(std::optional<std::string> title,
                                     std::shared_ptr<ui::Image> image) {
  const double w = frame().width(), h = frame().height();
  title_ = std::move(title);
  image_ = std::move(image);
  imageView_ = ui::ImageView::create(ui::Rect{});
  imageView_->setImage(image_);
  addSubview(imageView_);

  titleLabel_ = ui::Label::create({10, 0, w - 20, kNoTitleHeight});
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  titleLabel_->setFont(ui::Font::boldSystemFont(14));
  titleLabel_->setTextColor(ui::Color::darkGray());
  titleLabel_->setBackgroundColor(ui::Color::clear());
  titleLabel_->setText(title_);
  addSubview(titleLabel_);

  reloadButton_ = ui::Button::create({0, 0, w, h});
  // This view owns the button, so a strong capture in its handler would form a cycle and neither
  // would ever be freed.
  std::weak_ptr<KZLoadingView> weak = weakSelf();
  reloadButton_->addTarget(
      this,
      [weak](ui::Control&, const ui::Event*) {
        if (auto view = weak.lock()) view->reloadTapped();
      },
      ui::ControlEvent::TouchUpInside);
  // Added last, so it lies over the picture and the text and takes the taps meant for them.
  addSubview(reloadButton_);
  layoutLoadingView();
}

void KZLoadingView::setFrame(const ui::Rect& frame) {
  View::setFrame(frame);
  // The frame can be set before the parts exist; buildLoadingView then does the layout at its end.
  if (imageView_) layoutLoadingView();
}

void KZLoadingView::setTitle(std::optional<std::string> title) {
  title_ = std::move(title);
  titleLabel_->setText(title_);
  layoutLoadingView();
}

void KZLoadingView::setImage(std::shared_ptr<ui::Image> image) {
  image_ = std::move(image);
  imageView_->setImage(image_);
  layoutLoadingView();
}

void KZLoadingView::layoutLoadingView() {
  const double w = frame().width(), h = frame().height();
  ui::Rect picture = image_
                         ? ui::Rect{(w - image_->size().width) / 2, (h - image_->size().height) / 2,
                                    image_->size().width, image_->size().height}
                         : ui::Rect{w / 2, h / 2, 0, 0};
  double textHeight = kNoTitleHeight;
  // A missing title keeps 20 points free, an empty one takes none, and other text is measured
  // wrapped at the label's width.
  if (title_) {
    textHeight = title_->empty()
                     ? 0
                     : StringUtil::sizeWithFontEX(*title_, titleLabel_->font(),
                                                  {w - 20, std::numeric_limits<double>::max()}, 1)
                           .height;
  }
  // With a height of 400, a picture 100 high and no title, the picture starts at (400 - 100 - 20 -
  // 15) / 2 = 132.5 and the text at 247.5, leaving 132.5 below it.
  picture.origin.y = (h - picture.height() - textHeight - kTextGap) / 2;
  imageView_->setFrame(picture);
  ui::Rect text = titleLabel_->frame();
  text.origin.y = picture.maxY() + kTextGap;
  text.size.height = textHeight;
  titleLabel_->setFrame(text);
}

void KZLoadingView::startLoadAnimation() {
  setEnableReload(false);
  auto spin = ui::BasicAnimation::create("transform.rotation.z");
  spin->setByValue(M_PI);
  spin->setDuration(kHalfTurnDuration);
  spin->setRepeatCount(std::numeric_limits<float>::max());
  // Each repeat goes on from the angle the last one reached, giving a full turn in 0.8 seconds.
  // Without this the picture would jump back after every half turn.
  spin->setCumulative(true);
  spin->setRemovedOnCompletion(false);
  spin->setTimingFunction(ui::TimingFunction::Linear);
  imageView_->layer()->addAnimation(spin, kAnimationKey);
}

void KZLoadingView::stopLoadAnimation() {
  setEnableReload(true);
  imageView_->layer()->removeAnimationForKey(kAnimationKey);
}

void KZLoadingView::setEnableReload(bool enable) {
  enableReload_ = enable;
  reloadButton_->setEnabled(enable);
}

void KZLoadingView::reloadTapped() {
  if (!OMG::isValidClick() || !blockReload_) return;
  // The block may release this view or replace blockReload_ while it runs, so both are held by
  // local copies until it returns.
  auto keep = self();
  auto block = blockReload_;
  block(*this);
}
