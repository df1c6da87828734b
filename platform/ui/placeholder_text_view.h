#pragma once
// A text view that shows a grey hint where the text goes while it has none (the text field's
// placeholder, for many lines). The hint takes the view's font and goes as soon as any text,
// typed, set or still being composed, is in the view.
//
//   auto caption = ui::PlaceholderTextView::create({0, 64, 375, 95});
//   caption->setPlaceholder("请输入标签内容");
//   caption->setPlaceholderColor(ui::Color::fromRGB(240, 240, 240));

#include <memory>
#include <string>

#include "platform/ui/text_view.h"

namespace ui {

class PlaceholderTextView : public TextView {
  QV_CLASS(PlaceholderTextView, TextView)

 public:
  static std::shared_ptr<PlaceholderTextView> create(const Rect& frame = {}) {
    return makeView<PlaceholderTextView>(frame);
  }
  void initWithFrame(const Rect& frame) override;

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  Color placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(const Color& color);
  // The hint as shown; hidden while there is text.
  const std::shared_ptr<Label>& placeholderLabel() const { return placeholderLabel_; }

 protected:
  void shownTextDidChange() override;

 private:
  std::shared_ptr<Label> placeholderLabel_;
  std::string placeholder_;
  Color placeholderColor_ = Color::fromRGB(199, 199, 205);
};

}  // namespace ui
