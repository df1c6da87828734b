/*
 * Keeps a button at the keyboard's top edge by listening to three keyboard notifications. Show and
 * frame changes lead to one method, which raises the button and passes on the focused view, while
 * hide lowers it again. The stored height links the two: it filters repeats and tells whether
 * there is anything to undo.
 */
#include "app/inventory/CloseKeyboardButton.h"

#include "app/uikit/BUIControl.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"

// The form must already be held by a shared_ptr, as shared_from_this needs an owner.
CloseKeyboardButton::CloseKeyboardButton(ui::View& form, Follow follow)
    : form_(std::static_pointer_cast<ui::View>(form.shared_from_this())),
      follow_(std::move(follow)) {
  auto image = ui::Image::named(kImageName);
  const ui::Size size = image ? image->size() : ui::Size{};
  const ui::Rect bounds = form.bounds();
  button_ = ui::Button::create(
      {bounds.width() - size.width - 10, bounds.height(), size.width + 10, size.height + 10});
  button_->setImage(image, ui::ControlState::Normal);
  button_->setAlpha(0);
  // The form owns the button, so a strong pointer in this handler would form a cycle and keep both
  // alive.
  BUIControl::handleControlEvent(*button_, ui::ControlEvent::TouchUpInside,
                                 [weak = form_](ui::Control&) {
                                   if (auto form = weak.lock()) form->endEditing(true);
                                 });
  form.addSubview(button_);

  auto& center = base::NotificationCenter::defaultCenter();
  auto onShow = [this](const base::Notification& notification) {
    if (auto keyboard = ui::KeyboardInfo::from(notification)) keyboardWillShow(*keyboard);
  };
  observations_.push_back(center.observe(this, ui::kKeyboardWillShowNotification, nullptr, onShow));
  observations_.push_back(
      center.observe(this, ui::kKeyboardWillChangeFrameNotification, nullptr, onShow));
  observations_.push_back(center.observe(this, ui::kKeyboardWillHideNotification, nullptr,
                                         [this](const base::Notification& n) {
                                           if (auto keyboard = ui::KeyboardInfo::from(n))
                                             keyboardWillHide(*keyboard);
                                         }));
}

void CloseKeyboardButton::keyboardWillShow(const ui::KeyboardInfo& keyboard) {
  auto form = form_.lock();
  const double height = keyboard.endFrame.size.height;
  // One appearance can raise both notifications; an equal height means the work is done.
  if (!form || height == keyboardHeight_) return;
  keyboardHeight_ = height;
  form->bringSubviewToFront(button_.get());
  auto responder = ViewUtil::subviewWithFirstResponder(*form);
  if (!responder) return;
  ui::View::animate(keyboard.animationDuration, [&] {
    // With a form 600 high and a keyboard of 216, the bottom lands at 600 - 216 + 5 = 389.
    ViewUtil::setMaxY(*button_, form->bounds().height() - height + kOverlap);
    button_->setAlpha(1);
    if (follow_) follow_(height, responder.get());
  });
}

void CloseKeyboardButton::keyboardWillHide(const ui::KeyboardInfo& keyboard) {
  auto form = form_.lock();
  // A hide without a recorded keyboard must not call the owner's follow.
  if (!form || keyboardHeight_ == 0) return;
  keyboardHeight_ = 0;
  ui::View::animate(keyboard.animationDuration, [&] {
    ViewUtil::setMinY(*button_, form->bounds().height());
    button_->setAlpha(0);
    if (follow_) follow_(0, nullptr);
  });
}
