#pragma once
// The ready-made alert view: a panel over a dim backdrop in one of three forms, each button with
// a block of its own.
// - Alert: a title, a message and buttons in the middle of the screen.
// - Action sheet: the same panel at the bottom of the screen, its buttons one above the other
//   and the cancel button last.
// - Progress: a title, a message and a bar with a label under them, no buttons; it ends by
//   turning into a plain message (no title, no bar) that goes away by itself.
// - Waiting: a turning spinner and one button, no title or message; what it waits for ends it,
//   or shows the next alert in its place.
// Showing one while another ready-made alert is on screen replaces that one (it goes at once, as
// if dismissed without a button). It takes every touch while it shows, says when it has faded in,
// and tells a handler when it has gone.
//
//   auto ask = ui::ProgressAlertView::alert(std::nullopt, "是否需要涂抹");
//   ask->addCancelButton("取消", [weak](ui::ProgressAlertView&) { ... });
//   ask->addButton("涂抹", [weak](ui::ProgressAlertView&) { ... });
//   ask->show();
//
//   alert_ = ui::ProgressAlertView::create("处理图片中", "请稍后...", "0 %");
//   alert_->setAppearedHandler([weak] { if (auto self = weak.lock()) self->startUpload(); });
//   alert_->show();
//   ...
//   alert_->setProgress(0.42, "42%");
//   alert_->finishWithMessage("图片处理完成");
//
//   wait_ = ui::ProgressAlertView::waiting("取消", [weak](ui::ProgressAlertView&) { ... });
//   wait_->show();

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"

namespace ui {

class ActivityIndicatorView;

class ProgressAlertView : public AlertView {
  QV_CLASS(ProgressAlertView, AlertView)

 public:
  enum class Form { Alert, ActionSheet, Progress, Waiting };
  using Handler = std::function<void(ProgressAlertView& alert)>;

  // The progress form.
  static std::shared_ptr<ProgressAlertView> create(std::optional<std::string> title,
                                                   std::optional<std::string> message,
                                                   const std::string& progressText);
  // The alert form, without buttons until they are added.
  static std::shared_ptr<ProgressAlertView> alert(std::optional<std::string> title,
                                                  std::optional<std::string> message);
  // The action-sheet form, without buttons until they are added.
  static std::shared_ptr<ProgressAlertView> actionSheet(std::optional<std::string> title);
  // The waiting form: its one button runs `handler` (may be empty) and dismisses it.
  static std::shared_ptr<ProgressAlertView> waiting(const std::string& buttonTitle,
                                                    Handler handler);
  static constexpr double kSpinnerHeight = 37;
  // How long the change into the plain message runs before the alert fades out.
  static constexpr double kChangeDuration = 0.25;
  // Space between an action sheet and the bottom of the screen.
  static constexpr double kSheetMargin = 8;
  void initWithFrame(const Rect& frame) override;

  Form form() const { return form_; }

  // A button whose tap runs `handler` (may be empty) and then dismisses the alert; its index.
  int addButton(const std::string& title, Handler handler);
  // The same for the cancel button: bold, last in a column.
  int addCancelButton(const std::string& title, Handler handler);

  // 0 to 1 (clamped), with the text the label shows (the progress form).
  double progress() const { return progress_; }
  void setProgress(double fraction, const std::string& text);
  std::string progressText() const;
  // The waiting form's spinner; nullptr in the others.
  const std::shared_ptr<ActivityIndicatorView>& spinner() const { return spinner_; }

  // Runs once, when the alert has faded in (at once when it already has).
  void setAppearedHandler(std::function<void()> handler);
  bool hasAppeared() const { return appeared_; }
  // Runs once the alert has gone, with the index of the button that dismissed it (-1: none).
  void setDismissedHandler(std::function<void(int buttonIndex)> handler) {
    dismissedHandler_ = std::move(handler);
  }
  // Fades out without a button.
  void dismiss(bool animated) { dismissWithClickedButtonIndex(-1, animated); }

  // Shows the alert, replacing a ready-made alert on screen.
  void show();

  // No title, the message, no bar; `hold` seconds after the change has ended the alert starts
  // fading out and `dismissing` (may be empty) runs.
  void finishWithMessage(const std::string& message, double hold = 0,
                         std::function<void()> dismissing = {});
  bool isFinishing() const { return finishing_; }

 protected:
  void layoutSubviews() override;
  void didAppear() override;
  void didClickButton(int buttonIndex) override;
  void didDismiss(int buttonIndex) override;
  bool stacksButtons() const override { return form_ == Form::ActionSheet; }

 private:
  Form form_ = Form::Alert;
  std::vector<Handler> handlers_;
  std::shared_ptr<View> panel_;  // the bar and its label, under the message
  std::shared_ptr<View> track_;
  std::shared_ptr<View> fill_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<ActivityIndicatorView> spinner_;
  std::function<void()> appearedHandler_;
  std::function<void(int)> dismissedHandler_;
  double progress_ = 0;
  bool appeared_ = false;
  bool finishing_ = false;
};

}  // namespace ui
