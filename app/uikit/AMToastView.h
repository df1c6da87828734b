#pragma once
// The application-wide toast on the platform's progress overlay: a short message with a success
// or an error icon that goes by itself. One shared instance; main thread only. Touches pass
// through to the screen below while it shows.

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

  static std::shared_ptr<AMToastView> toastView();

  // Shows `text` for `seconds`, but at least 0.5 s + 0.06 s per character: in the success style
  // when `icon` is the image named "tips_icon_success", in the error style for any other image or
  // none. A message replaces whatever the toast showed.
  void showMessage(const std::string& text, const std::shared_ptr<ui::Image>& icon, int seconds);
};
