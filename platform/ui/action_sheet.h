#pragma once
// The action sheet: an optional title and a column of buttons rising from the bottom of the
// screen over a dim backdrop — the destructive button first (red, index 0 when given), then the
// others, then the cancel button apart at the bottom (the last index). A tap on a button or on
// the backdrop (which counts as the cancel button, when there is one) tells the delegate
// actionSheetClickedButtonAtIndex, then will-dismiss and, once it has slid away, did-dismiss. The
// delegate is held weakly; the sheet keeps itself alive while it shows.
//
//   auto sheet = ui::ActionSheet::create("分享到", self, "取消", std::nullopt, {"微信", "朋友圈"});
//   sheet->showInView(screen);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/delegate_check.h"
#include "platform/ui/view.h"

namespace ui {

class ActionSheet;
class Button;
class Label;

class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int /*buttonIndex*/) {}
  virtual void actionSheetCancel(ActionSheet&) {}
  virtual void willPresentActionSheet(ActionSheet&) {}
  virtual void didPresentActionSheet(ActionSheet&) {}
  virtual void actionSheetWillDismissWithButtonIndex(ActionSheet&, int /*buttonIndex*/) {}
  virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, int /*buttonIndex*/) {}
};

class ActionSheet : public View {
  QV_CLASS(ActionSheet, View)

 public:
  static std::shared_ptr<ActionSheet> create(std::optional<std::string> title,
                                             const std::shared_ptr<ActionSheetDelegate>& delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::optional<std::string> destructiveButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});
  static constexpr double kSlideDuration = 0.3;
  void initWithFrame(const Rect& frame) override;

  std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<ActionSheetDelegate> delegate) {
    checkDelegateHeld(delegate, "ActionSheet::setDelegate");
    delegate_ = delegate;
  }
  std::optional<std::string> title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }

  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return int(buttonTitles_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  // -1 when there is none.
  int cancelButtonIndex() const { return cancelIndex_; }
  void setCancelButtonIndex(int index);
  int destructiveButtonIndex() const { return destructiveIndex_; }
  void setDestructiveButtonIndex(int index);
  int firstOtherButtonIndex() const;

  // Shows the sheet at the bottom of the screen `view` is on.
  void showInView(const std::shared_ptr<View>& view);
  void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
  bool isVisible() const { return visible_; }
  // The buttons in index order, for the view driver.
  const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

 private:
  friend class ActionSheetBackdrop;
  void build();
  void buttonTapped(int index);

  std::weak_ptr<ActionSheetDelegate> delegate_;
  std::optional<std::string> title_;
  std::vector<std::string> buttonTitles_;
  int cancelIndex_ = -1;
  int destructiveIndex_ = -1;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::shared_ptr<View> window_;
  bool visible_ = false;
  bool dismissing_ = false;
};

}  // namespace ui
