/*
 * Puts a small delegate object between an alert view or action sheet and its earlier delegate, so
 * that a tapped button reaches a block. The config calls attach that object to the view, or reuse
 * the one already attached, and the show calls configure before they show. A tap goes from the
 * platform callback through the shared answer step to the block, and then the earlier delegate is
 * put back.
 */
#include "app/uikit/BUIView.h"

#include "platform/base/associated_values.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"

namespace {

const char kAnswerKey = 0;

// The view's own answer: held by the view (an associated value), so it lives while the view
// shows, and it keeps the earlier delegate weakly, as the view did.
template <class View, class Delegate>
class BlockAnswer : public Delegate {
 public:
  BUIView::Completion completion;
  std::weak_ptr<Delegate> earlierDelegate;

  void answer(View& view, int buttonIndex) {
    if (!completion) return;
    // A copy: the block may set a new one on the same view.
    const auto block = completion;
    block(buttonIndex);
    // The earlier delegate may be gone by now; lock() then gives null and the view is left without
    // a delegate.
    view.setDelegate(earlierDelegate.lock());
  }
};

class AlertAnswer : public BlockAnswer<ui::AlertView, ui::AlertViewDelegate> {
 public:
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override {
    answer(alert, buttonIndex);
  }
};

class SheetAnswer : public BlockAnswer<ui::ActionSheet, ui::ActionSheetDelegate> {
 public:
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override {
    answer(sheet, buttonIndex);
  }
};

template <class Answer, class View>
void configure(View& view, BUIView::Completion block) {
  if (!block) return;
  auto* existing = base::associatedValue<std::shared_ptr<Answer>>(view, &kAnswerKey);
  std::shared_ptr<Answer> answer = existing ? *existing : nullptr;
  if (!answer) {
    answer = std::make_shared<Answer>();
    // Read before setDelegate below replaces it. A reused answer skips this step, since the view's
    // delegate may by then be the answer itself, which must not be recorded as its own
    // predecessor.
    answer->earlierDelegate = view.delegate();
    base::setAssociatedValue(view, &kAnswerKey, answer);
  }
  answer->completion = std::move(block);
  view.setDelegate(answer);
}

}  // namespace

void BUIView::config(ui::AlertView& alert, Completion block) {
  configure<AlertAnswer>(alert, std::move(block));
}

void BUIView::config(ui::ActionSheet& sheet, Completion block) {
  configure<SheetAnswer>(sheet, std::move(block));
}

void BUIView::showWithCompletionHandler(ui::AlertView& alert, Completion block) {
  config(alert, std::move(block));
  // Shown even when the block is empty; the view then keeps the delegate it had.
  alert.show();
}

void BUIView::showInView(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& view,
                         Completion block) {
  config(sheet, std::move(block));
  sheet.showInView(view);
}

void BUIView::showFromToolbar(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& toolbar,
                              Completion block) {
  showInView(sheet, toolbar, std::move(block));
}

void BUIView::showFromTabBar(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& tabBar,
                             Completion block) {
  showInView(sheet, tabBar, std::move(block));
}
