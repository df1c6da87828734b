/*
 * Builds the small views and messages that several screens need in the same look. The functions
 * keep no state; callers place and own what they get.
 */
#include "app/inventory/InventoryFormParts.h"

#include "app/core/util/StringUtil.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace inventory_form {

double pixel() { return ui::Screen::main().hairline(); }

std::shared_ptr<ui::Label> label(double size, const ui::Color& colour, const std::string& text) {
  auto made = ui::Label::create();
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(colour);
  // An empty text is not set, so the label keeps its initial text value.
  if (!text.empty()) made->setText(text);
  return made;
}

void placeAt(ui::Label& label, double x, double y) {
  // Text and font must be set before this call, as later changes do not resize the label. A label
  // without text gets zero-length text to measure but still one line's height.
  const ui::Size size = StringUtil::sizeWithFontEX(label.text().value_or(""), label.font());
  label.setFrame({x, y, size.width, label.font().lineHeight()});
}

std::shared_ptr<ui::View> hairline(const ui::Rect& frame) {
  return ViewUtil::initLineWithFrame<ui::View>(frame, kHairlineColour);
}

std::shared_ptr<TQTopBar> topBar(double width, const std::string& title, const std::string& left,
                                 const std::string& right) {
  auto bar = TQTopBar::create({0, 0, width, kTopBarHeight});
  bar->btnTitle()->setTitle(title, ui::ControlState::Normal);
  bar->setLetfTitle(left);
  // Without a right title the bar's right side is left untouched.
  if (!right.empty()) bar->setRightTitle(right);
  return bar;
}

void showError(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName), 2);
}

void showSuccess(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kSuccessIconName), 2);
}

}  // namespace inventory_form
