#pragma once
// The alert that shows the progress of a long piece of work: a title, a message and a bar with
// a label under them, no buttons. It takes every touch while it shows, says when it has faded
// in, and ends by turning into a plain message (no title, no bar) that goes away by itself once
// the change has run.
//
//   alert_ = ui::ProgressAlertView::create("处理图片中", "请稍后...", "0 %");
//   alert_->setAppearedHandler([weak] { if (auto self = weak.lock()) self->startUpload(); });
//   alert_->show();
//   ...
//   alert_->setProgress(0.42, "42%");
//   alert_->finishWithMessage("图片处理完成");

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/alert_view.h"

namespace ui {

class ProgressAlertView : public AlertView {
  QV_CLASS(ProgressAlertView, AlertView)

 public:
  static std::shared_ptr<ProgressAlertView> create(std::optional<std::string> title,
                                                   std::optional<std::string> message,
                                                   const std::string& progressText);
  // How long the change into the plain message runs before the alert fades out.
  static constexpr double kChangeDuration = 0.25;
  void initWithFrame(const Rect& frame) override;

  // 0 to 1 (clamped), with the text the label shows.
  double progress() const { return progress_; }
  void setProgress(double fraction, const std::string& text);
  std::string progressText() const;

  // Runs once, when the alert has faded in (at once when it already has).
  void setAppearedHandler(std::function<void()> handler);
  bool hasAppeared() const { return appeared_; }

  // No title, the message, no bar; the alert fades out when the change has ended.
  void finishWithMessage(const std::string& message);
  bool isFinishing() const { return finishing_; }

 protected:
  void layoutSubviews() override;
  void didAppear() override;

 private:
  std::shared_ptr<View> panel_;  // the bar and its label, under the message
  std::shared_ptr<View> track_;
  std::shared_ptr<View> fill_;
  std::shared_ptr<Label> label_;
  std::function<void()> appearedHandler_;
  double progress_ = 0;
  bool appeared_ = false;
  bool finishing_ = false;
};

}  // namespace ui
