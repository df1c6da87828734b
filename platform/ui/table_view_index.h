#pragma once
// The index bar at a table's right edge: its titles top to bottom; touching or sliding over a
// title scrolls the table to that title's section.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

class Label;

class TableViewIndex : public View {
  QV_CLASS(TableViewIndex, View)

 public:
  static std::shared_ptr<TableViewIndex> create() { return makeView<TableViewIndex>(Rect{}); }
  void initWithFrame(const Rect& frame) override;
  static constexpr double kWidth = 15;

  const std::vector<std::string>& titles() const { return titles_; }
  void setTitles(std::vector<std::string> titles, const Color& color);
  // The title's index under a point in the bar's coordinates.
  int indexAtPoint(const Point& point) const;

 protected:
  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet&, const Event&) override {}

 private:
  void touched(const TouchSet& touches);
  std::vector<std::string> titles_;
  std::vector<std::shared_ptr<Label>> labels_;
  int lastIndex_ = -1;
};

}  // namespace ui
