#pragma once
// The application-wide toast: a short message with a success or an error icon that goes by
// itself, or a loading message that stays until hidden. One shared instance; main thread only.
// A message stays for its duration, but at least 0.5 s + 0.06 s per character.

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
  // The delay of hide().
  static constexpr double kHideDelay = 0.15;

  enum class Style { Hidden, Loading, Success, Error };

  // The shared toast, through which touches pass to the screen below.
  static std::shared_ptr<AMToastView> toastView();

  // Shows `text` for at least `seconds`: in the success style when `icon` is the image named
  // "tips_icon_success", in the error style for any other image or none.
  void showMessage(const std::string& text, const std::shared_ptr<ui::Image>& icon, int seconds);
  // Shows the spinner with `text` until hidden; `cancel` (or none) replaces the stored cancel
  // action.
  void showLoading(const std::string& text, std::function<void()> cancel);
  // Hides the toast 0.15 s from now.
  void hide();

  Style style() const { return style_; }
  const std::string& message() const { return message_; }
  const std::function<void()>& blockCancel() const { return blockCancel_; }

 private:
  void show(Style style, const std::string& text, double seconds);
  void scheduleHide(double delay);

  Style style_ = Style::Hidden;
  std::string message_;
  std::function<void()> blockCancel_;
  // Each show makes the earlier hide moot.
  unsigned showCount_ = 0;
};
