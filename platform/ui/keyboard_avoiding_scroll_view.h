#pragma once
// A scroll view that keeps its editing input above the keyboard. While the keyboard shows, the
// content's bottom inset grows by the height the keyboard covers of the view, so the content can
// scroll above it, and the first responder within the view is scrolled into the part left
// visible. When the keyboard goes down the insets the view had before come back.
//
//   auto form = ui::KeyboardAvoidingScrollView::create(bounds);
//   form->addSubview(nameField);

#include <memory>

#include "platform/base/notification_center.h"
#include "platform/ui/scroll_view.h"

namespace ui {

class KeyboardAvoidingScrollView : public ScrollView {
  QV_CLASS(KeyboardAvoidingScrollView, ScrollView)

 public:
  static std::shared_ptr<KeyboardAvoidingScrollView> create(const Rect& frame = {}) {
    return makeView<KeyboardAvoidingScrollView>(frame);
  }
  void initWithFrame(const Rect& frame) override;

  // The height of the view that the keyboard covers now; 0 while it is down.
  double keyboardOverlap() const { return overlap_; }
  // Scrolls the first responder within the view into the part the keyboard leaves visible.
  void scrollFirstResponderIntoView();

 private:
  void keyboardWillShow(const Rect& keyboardFrame);
  void keyboardWillHide();

  base::ObserverToken showToken_;
  base::ObserverToken hideToken_;
  double overlap_ = 0;
  // The insets from before the keyboard rose.
  EdgeInsets ownInsets_;
};

}  // namespace ui
