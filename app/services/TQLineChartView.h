#pragma once
// A line chart of several lines over shared x labels: a column of y labels on the left, horizontal
// grid lines, and the plot to their right, one point per x label at a fixed spacing. A plot wider
// than the space beside the labels scrolls sideways and opens at its right end, so that the last
// point shows first.
//
//   auto chart = TQLineChartView::create({0, 40, 375, 376});
//   chart->setScale({.top = 12, .step = 1, .rows = 12, .labels = {"0", "1", …}});
//   chart->setXLabels({"1", "2", "3"});
//   chart->addLine({.values = {3, 5, 4}, .color = ui::Color::fromRGB(24, 127, 255), .width = 0.5});

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/view.h"

namespace ui {
class Label;
class ScrollView;
}  // namespace ui
class TQLineChartPlot;

class TQLineChartView : public ui::View {
  QV_CLASS(TQLineChartView, ui::View)

 public:
  struct Scale {
    double bottom = 0;
    double top = 0;
    double step = 1;
    int rows = 0;
    // One more than rows: bottom to top.
    std::vector<std::string> labels;
  };
  struct Line {
    std::vector<double> values;
    ui::Color color;
    double width = 1;
  };
  // Room under the lowest grid line for the x labels, and the least above the highest.
  static constexpr double kXLabelHeight = 25;
  static constexpr double kPlotInset = 10;

  static std::shared_ptr<TQLineChartView> create(const ui::Rect& frame) {
    return ui::makeView<TQLineChartView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // ---- Settings, applied by the next layout ----
  void setYLabelWidth(double width) { yLabelWidth_ = width; }
  void setPointSpacing(double spacing) { pointSpacing_ = spacing; }
  void setGridSpacing(double spacing) { gridSpacing_ = spacing; }
  void setAxisLineWidth(double width) { axisLineWidth_ = width; }
  void setLabelFont(double size, const ui::Color& color) {
    labelFontSize_ = size;
    labelColor_ = color;
  }
  void setScale(Scale scale) { scale_ = std::move(scale); }
  void setXLabels(std::vector<std::string> labels) { xLabels_ = std::move(labels); }
  void addLine(Line line) { lines_.push_back(std::move(line)); }
  // Builds the labels and the plot from the settings.
  void strokeChart();

  const Scale& scale() const { return scale_; }
  const std::vector<Line>& lines() const { return lines_; }
  double gridSpacing() const { return gridSpacing_; }
  double pointSpacing() const { return pointSpacing_; }
  double yLabelWidth() const { return yLabelWidth_; }
  const std::vector<std::shared_ptr<ui::Label>>& yLabelViews() const { return yLabelViews_; }
  const std::vector<std::shared_ptr<ui::Label>>& xLabelViews() const { return xLabelViews_; }
  const std::shared_ptr<ui::ScrollView>& plotScroll() const { return plotScroll_; }
  // Where a value sits, in the plot's coordinates (x of the point's index, y of the value).
  ui::Point pointAt(std::size_t index, double value) const;
  // The y of the grid line of row k (0 the bottom).
  double gridY(int row) const;

 private:
  friend class TQLineChartPlot;

  double yLabelWidth_ = 39;
  double pointSpacing_ = 20;
  double gridSpacing_ = 27;
  double axisLineWidth_ = 0;
  double labelFontSize_ = 10;
  ui::Color labelColor_ = ui::Color::fromRGB(141, 142, 144);
  Scale scale_;
  std::vector<std::string> xLabels_;
  std::vector<Line> lines_;
  std::vector<std::shared_ptr<ui::Label>> yLabelViews_;
  std::vector<std::shared_ptr<ui::Label>> xLabelViews_;
  std::shared_ptr<ui::ScrollView> plotScroll_;
  std::shared_ptr<TQLineChartPlot> plot_;
};
