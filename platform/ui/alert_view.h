#pragma once
// The alert view: a title, a message (aligned as the application asks), optional text fields, and
// buttons — a cancel button (index 0 when given) and others in the order given — on a panel in the
// middle of the screen over a dim backdrop that takes every touch: nothing but a button (or the
// application) dismisses it. Several alerts stack: the last shown is in front, the others wait
// behind it.
//
// A tap on a button tells the delegate alertViewClickedButtonAtIndex, then will-dismiss, and after
// the fade did-dismiss; dismissWithClickedButtonIndex skips the click, as on the phone. The
// delegate is held weakly; the alert keeps itself alive while it shows.
//
//   auto alert = ui::AlertView::create("提示", "确定要删除吗？", self, "取消", {"删除"});
//   alert->setTag(100);
//   alert->show();

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/attributed_string.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/view.h"

namespace ui {

class AlertView;
class Button;
class Label;
class TextField;

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void alertViewClickedButtonAtIndex(AlertView&, int /*buttonIndex*/) {}
  virtual void alertViewCancel(AlertView&) {}
  virtual void willPresentAlertView(AlertView&) {}
  virtual void didPresentAlertView(AlertView&) {}
  virtual void alertViewWillDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
  virtual void alertViewDidDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
  // Asked as the alert shows and as its fields change; absent: the first other button stays
  // enabled.
  virtual std::optional<bool> alertViewShouldEnableFirstOtherButton(AlertView&) {
    return std::nullopt;
  }
};

class AlertView : public View {
  QV_CLASS(AlertView, View)

 public:
  static std::shared_ptr<AlertView> create(std::optional<std::string> title,
                                           std::optional<std::string> message,
                                           const std::shared_ptr<AlertViewDelegate>& delegate,
                                           std::optional<std::string> cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles = {});
  static constexpr double kWidth = 270;
  static constexpr double kFadeDuration = 0.2;
  void initWithFrame(const Rect& frame) override;

  std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<AlertViewDelegate> delegate) {
    checkDelegateHeld(delegate, "AlertView::setDelegate");
    delegate_ = delegate;
  }
  std::optional<std::string> title() const { return title_; }
  void setTitle(std::optional<std::string> title);
  std::optional<std::string> message() const { return message_; }
  void setMessage(std::optional<std::string> message);
  TextAlignment messageAlignment() const { return messageAlignment_; }
  void setMessageAlignment(TextAlignment alignment);

  // Answers the new button's index.
  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return int(buttonTitles_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  // -1 when there is none.
  int cancelButtonIndex() const { return cancelIndex_; }
  void setCancelButtonIndex(int index);
  int firstOtherButtonIndex() const;

  AlertViewStyle alertViewStyle() const { return style_; }
  void setAlertViewStyle(AlertViewStyle style);
  // The style's fields: one for the plain and secure styles, two (login, password) for the login
  // style; nullptr otherwise.
  std::shared_ptr<TextField> textFieldAtIndex(int index) const;

  void show();
  void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
  bool isVisible() const;
  // The buttons as shown (in index order), for the view driver.
  const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
  // Alerts that show or wait behind the one in front (front last).
  static std::vector<std::shared_ptr<AlertView>> shownAlerts();

 protected:
  void layoutSubviews() override;
  // A view under the message that a kind of alert adds (a progress bar), as wide as the text;
  // nullptr: none.
  void setAccessoryView(std::shared_ptr<View> accessory);
  // After the fade-in, before the delegate hears of it.
  virtual void didAppear() {}
  // A tapped button, before the delegate hears of it.
  virtual void didClickButton(int /*buttonIndex*/) {}
  // Gone, before the delegate hears of it.
  virtual void didDismiss(int /*buttonIndex*/) {}
  // Two buttons side by side unless this says otherwise.
  virtual bool stacksButtons() const { return false; }

 private:
  void buildContent();
  void buttonTapped(int index);
  void updateFirstOtherButton();
  Size panelSize() const;

  std::weak_ptr<AlertViewDelegate> delegate_;
  std::optional<std::string> title_;
  std::optional<std::string> message_;
  TextAlignment messageAlignment_ = TextAlignment::Center;
  std::vector<std::string> buttonTitles_;
  int cancelIndex_ = -1;
  AlertViewStyle style_ = AlertViewStyle::Default;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Label> messageLabel_;
  std::vector<std::shared_ptr<TextField>> fields_;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::vector<std::shared_ptr<View>> lines_;
  std::shared_ptr<View> accessory_;
  bool dismissing_ = false;
};

}  // namespace ui
