#pragma once
// The view made for a section title: the title on the plain style's grey band, or in grey
// capitals above and below a grouped section.

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace ui {

class Label;
enum class TableViewStyle;

class TableViewHeaderFooterView : public View {
  QV_CLASS(TableViewHeaderFooterView, View)

 public:
  static std::shared_ptr<TableViewHeaderFooterView> create(const std::string& title,
                                                           TableViewStyle style, bool header);
  const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
  void initWithFrame(const Rect& frame) override;

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<Label> textLabel_;
  bool grouped_ = false;
  bool header_ = true;
};

}  // namespace ui
