#pragma once
// The answer of an alert view or action sheet handed to a block written where it is shown. The
// view answers to itself while the block is set; after the answer, the block runs and the view
// gets back the delegate it had before its first block.
//
//   BUIView::showInView(*sheet, screen, [weak = weakSelf()](long index) { ... });

#include <functional>
#include <memory>

namespace ui {
class ActionSheet;
class AlertView;
class View;
}  // namespace ui

class BUIView {
 public:
  // Receives the index of the tapped button.
  using Completion = std::function<void(long buttonIndex)>;

  // With a block: records the view's delegate (the first time only), makes the view answer to
  // itself and stores the block; an empty block does nothing.
  static void config(ui::AlertView& alert, Completion block);
  static void config(ui::ActionSheet& sheet, Completion block);
  static void showWithCompletionHandler(ui::AlertView& alert, Completion block);
  static void showInView(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& view,
                         Completion block);
  // A phone shows a sheet from a toolbar or tab bar at the bottom of the screen, as in a view.
  static void showFromToolbar(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& toolbar,
                              Completion block);
  static void showFromTabBar(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& tabBar,
                             Completion block);
};
