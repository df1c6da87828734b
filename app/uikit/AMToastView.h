#pragma once
// The application-wide toast on the platform's progress overlay: a short message with a success
// or an error icon that goes by itself, or a spinner with a text that stays until hidden. One
// shared instance; main thread only. The touch mode belongs to the overlay: the latest toastView
// call chooses it for the next show (pass-through, or blocking behind a 40 % black backdrop whose
// tap runs the cancel block); a toast on screen keeps the mode it was shown with.
//
//   AMToastView::toastView(true)->showLoading("加载中...", [weak] { cancel(weak); });
//   AMToastView::toastView()->showMessage("保存成功", ui::Image::named("tips_icon_success"), 2);

#include <functional>
#include <memory>
#include <string>

#include "platform/base/object.h"

namespace ui {
class Image;
}

class AMToastView : public base::Object {
  QV_CLASS(AMToastView, base::Object)

 public:
  // Names of the two icons; a message shows the success style only for the first.
  static constexpr const char* kSuccessIconName = "tips_icon_success";
  static constexpr const char* kErrorIconName = "tips_icon_error";
  // How long hide keeps the toast before it fades.
  static constexpr double kHideDelay = 0.15;

  // Pass-through for the next show.
  static std::shared_ptr<AMToastView> toastView();
  // Blocking (true) or pass-through (false) for the next show.
  static std::shared_ptr<AMToastView> toastView(bool blocking);

  // Shows `text` for `seconds`, but at least 0.5 s + 0.06 s per character: in the success style
  // when `icon` is the image named "tips_icon_success", in the error style for any other image or
  // none. A message replaces whatever the toast showed.
  void showMessage(const std::string& text, const std::shared_ptr<ui::Image>& icon, int seconds);
  // Stores `cancel` (none clears the stored one) and shows the spinner with the text until hidden.
  void showLoading(const std::string& text, std::function<void()> cancel);
  // The common path of the two above; `seconds` is the minimum display time.
  void show(const std::string& text, const std::shared_ptr<ui::Image>& icon, bool isLoading,
            double seconds);
  // Replaces the text of the toast on screen.
  void updateMessage(const std::string& text);
  // Hides after kHideDelay, then fades out.
  void hide();
  void hideImmediately();
  // The overlay's tap: runs the stored cancel block.
  void onClickCancle();

  const std::function<void()>& blockCancel() const { return blockCancel_; }
  void setBlockCancel(std::function<void()> block) { blockCancel_ = std::move(block); }

 private:
  std::function<void()> blockCancel_;
};
