/*
 * Builds the panel for typing a code and, in picture style, loads and shows the picture to copy
 * from. The panel knows neither the picture's address nor what becomes of the code: taps go to a
 * weakly held delegate, which calls reloadImageCodeWithURL to bring a picture in. The loader's
 * reply ends in imageLoaded, which undoes the busy state set when loading began. The picture
 * controls exist in picture style only, so code that both styles can reach checks them for null.
 */
#include "app/distribution/TQSyncVerCodeView.h"

#include "app/distribution/PictureCode.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

QV_REGISTER_CLASS(TQSyncVerCodeView)

namespace {

const ui::Color kVerCodeDarkGrey = ui::Color::fromWhite(51 / 255.0);
constexpr double kVerCodeFieldHeight = 44;

}  // namespace

std::shared_ptr<TQSyncVerCodeView> TQSyncVerCodeView::create(const ui::Rect& frame,
                                                             unsigned style) {
  auto view = std::make_shared<TQSyncVerCodeView>();
  // createSubViews reads style_ during initWithFrame; set afterwards, the panel would be built in
  // the default picture style.
  view->style_ = style;
  view->initWithFrame(frame);
  return view;
}

void TQSyncVerCodeView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  createSubViews();
}

void TQSyncVerCodeView::createSubViews() {
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  // The view keeps the recognizer, so a strong capture here would make a cycle and the view would
  // never be freed.
  auto endEditing = ui::TapGestureRecognizer::create([weak = weakSelf()](auto&) {
    if (auto self = weak.lock()) self->endEditing(true);
  });
  // The buttons and the field on the panel still take their own taps.
  endEditing->setCancelsTouchesInView(false);
  addGestureRecognizer(endEditing);
  const double width = bounds().width();
  tfInputCode_ = ui::TextField::create({0, 15, width, kVerCodeFieldHeight});
  tfInputCode_->setBackgroundColor(ui::Color::white());
  tfInputCode_->setFont(ui::Font::systemFont(15));
  tfInputCode_->setTextColor(ui::Color::fromRGB(192, 199, 208));
  tfInputCode_->setPlaceholder("请输入验证码");
  auto caption = ui::Label::create();
  caption->setText("验证码");
  caption->setFont(ui::Font::systemFont(15));
  caption->setTextColor(kVerCodeDarkGrey);
  caption->setTextAlignment(ui::TextAlignment::Center);
  caption->sizeToFit();
  // Fitted to its text first, then widened by 30, which leaves the centred caption 15 points on
  // either side.
  caption->setFrame({0, 0, caption->frame().width() + 30, kVerCodeFieldHeight});
  tfInputCode_->setLeftView(caption);
  tfInputCode_->setLeftViewMode(ui::TextFieldViewMode::Always);
  addSubview(tfInputCode_);

  btnRepublish_ = ui::Button::create(ui::ButtonType::Custom);
  // The field ends at 15 + 44 = 59, so the button runs from 74 to 118, inset 7.5 points left and
  // right.
  btnRepublish_->setFrame(
      {7.5, tfInputCode_->frame().maxY() + 15, width - 15, kVerCodeFieldHeight});
  btnRepublish_->setTitle("再次发布", ui::ControlState::Normal);
  btnRepublish_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnRepublish_->titleLabel()->setFont(ui::Font::systemFont(17));
  btnRepublish_->setBackgroundColor(ui::Color::fromRGB(11, 149, 255));
  btnRepublish_->layer()->setCornerRadius(2);
  btnRepublish_->addTarget(this, &TQSyncVerCodeView::onClickRepublish,
                           ui::ControlEvent::TouchUpInside);
  addSubview(btnRepublish_);

  // In text-message style ivCode_, vActive_ and btnChange_ stay null from here on.
  if (style_ != kPictureCode) return;
  // Of the 120 points, the picture takes 0 to 50 and the button 55 to 110, leaving 10 free at the
  // right edge.
  auto side = ui::View::create({0, 0, 120, kVerCodeFieldHeight});
  side->setBackgroundColor(ui::Color::clear());
  ivCode_ = ui::ImageView::create(ui::Rect{0, 4, 50, 36});
  ivCode_->setContentMode(ui::ContentMode::ScaleAspectFit);
  side->addSubview(ivCode_);
  vActive_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
  vActive_->setHidesWhenStopped(true);
  // Both views lie in side, so the picture's centre can be used as it is.
  vActive_->setCenter(ivCode_->center());
  side->addSubview(vActive_);
  btnChange_ = ui::Button::create(ui::ButtonType::Custom);
  btnChange_->setFrame({55, 0, 55, kVerCodeFieldHeight});
  btnChange_->setTitle("换一换", ui::ControlState::Normal);
  btnChange_->setTitleColor(kVerCodeDarkGrey, ui::ControlState::Normal);
  btnChange_->titleLabel()->setFont(ui::Font::systemFont(15));
  btnChange_->addTarget(this, &TQSyncVerCodeView::onClickChange, ui::ControlEvent::TouchUpInside);
  side->addSubview(btnChange_);
  tfInputCode_->setRightView(side);
  tfInputCode_->setRightViewMode(ui::TextFieldViewMode::Always);
}

void TQSyncVerCodeView::reloadImageCodeWithURL(const std::string& address) {
  if (address.empty()) return;
  // Stays off until imageLoaded, so that repeated taps don't start overlapping loads.
  if (btnChange_) btnChange_->setEnabled(false);
  if (vActive_) vActive_->startAnimating();
  picture_code::load(address, [weak = weakSelf()](auto image, bool withQuery) {
    // A failed fetch of a whole address keeps the picture there was.
    if (auto self = weak.lock()) self->imageLoaded(image, withQuery);
  });
}

void TQSyncVerCodeView::imageLoaded(const std::shared_ptr<ui::Image>& image, bool clearOnFailure) {
  if (vActive_) vActive_->stopAnimating();
  if (btnChange_) btnChange_->setEnabled(true);
  if (!ivCode_) return;
  // A null image clears the picture only when clearOnFailure is set, which the loader's withQuery
  // flag decides.
  if (image || clearOnFailure) ivCode_->setImage(image);
}

void TQSyncVerCodeView::onClickRepublish() {
  // The text is passed on even when empty; checking it is left to the delegate.
  if (auto delegate = delegate_.lock()) delegate->syncVerCodeView(*this, tfInputCode_->text());
}

void TQSyncVerCodeView::onClickChange() {
  if (auto delegate = delegate_.lock()) delegate->syncVerCodeViewDidChange(*this);
}
