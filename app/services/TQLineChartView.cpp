/*
 * Draws a chart in two layers: the y labels sit on the chart view itself, while the grid, the
 * lines and the x labels sit on a plot view inside a scroll view. strokeChart turns the stored
 * settings into these views, and the plot then draws itself by reading the chart's settings
 * through gridY and pointAt, so labels and lines share the same formulas. A setting changed later
 * reaches the labels and the plot's width only through another strokeChart.
 */
#include "app/services/TQLineChartView.h"

#include <algorithm>

#include "platform/ui/font.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace {

const ui::Color kGridColor = ui::Color::fromRGB(230, 230, 230);
constexpr double kGridLineWidth = 0.5;
constexpr double kLabelGap = 5;

}  // namespace

// The grid and the lines, as wide as the points need; the x labels lie on it as labels.
class TQLineChartPlot : public ui::View {
  QV_CLASS(TQLineChartPlot, ui::View)

 public:
  static std::shared_ptr<TQLineChartPlot> create(const ui::Rect& frame,
                                                 const std::shared_ptr<TQLineChartView>& chart) {
    auto plot = ui::makeView<TQLineChartPlot>(frame);
    // The chart owns the plot through plot_, so the way back is weak; a shared pointer here would
    // keep both alive for good.
    plot->chart_ = chart;
    return plot;
  }

 protected:
  void drawRect(const ui::Rect&) override {
    auto* context = ui::GraphicsContext::current();
    auto chart = chart_.lock();
    if (!context || !chart) return;
    const double width = bounds().width();
    context->setStrokeColor(kGridColor);
    context->setLineWidth(kGridLineWidth);
    context->beginPath();
    // Rows are the gaps between grid lines, hence the <=: 12 rows draw 13 lines.
    for (int row = 0; row <= chart->scale_.rows; ++row) {
      context->moveTo({0, chart->gridY(row)});
      context->lineTo({width, chart->gridY(row)});
    }
    context->strokePath();
    if (chart->axisLineWidth_ > 0) {
      context->setLineWidth(chart->axisLineWidth_);
      context->beginPath();
      context->moveTo({0, chart->gridY(chart->scale_.rows)});
      context->lineTo({0, chart->gridY(0)});
      context->strokePath();
    }
    for (const auto& line : chart->lines_) {
      // An empty line has no first point to move to, and values[0] below would read out of range.
      if (line.values.empty()) continue;
      context->setStrokeColor(line.color);
      context->setLineWidth(line.width);
      context->beginPath();
      context->moveTo(chart->pointAt(0, line.values[0]));
      for (std::size_t i = 1; i < line.values.size(); ++i)
        context->lineTo(chart->pointAt(i, line.values[i]));
      context->strokePath();
    }
  }

 private:
  std::weak_ptr<TQLineChartView> chart_;
};

void TQLineChartView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  plotScroll_ = ui::ScrollView::create();
  plotScroll_->setShowsHorizontalScrollIndicator(false);
  plotScroll_->setBounces(false);
  addSubview(plotScroll_);
}

double TQLineChartView::gridY(int row) const {
  // y grows downwards, so higher rows get smaller values. With a height of 376 and a spacing of
  // 27, row 0 lies at 351 and row 12 at 27.
  return bounds().height() - kXLabelHeight - row * gridSpacing_;
}

ui::Point TQLineChartView::pointAt(std::size_t index, double value) const {
  // A step of zero or less puts the value on the lowest grid line instead of dividing by it. With
  // bottom 0, step 1 and the spacing above, value 3 lies 81 above that line.
  const double steps = scale_.step > 0 ? (value - scale_.bottom) / scale_.step : 0;
  return {kPlotInset + double(index) * pointSpacing_, gridY(0) - steps * gridSpacing_};
}

void TQLineChartView::strokeChart() {
  for (const auto& label : yLabelViews_) label->removeFromSuperview();
  yLabelViews_.clear();
  // The x labels are subviews of the plot and leave the screen with it below, so clearing the list
  // is enough here.
  xLabelViews_.clear();
  if (plot_) plot_->removeFromSuperview();

  const ui::Font font = ui::Font::systemFont(labelFontSize_);
  const double labelHeight = labelFontSize_ + 4;
  for (std::size_t row = 0; row < scale_.labels.size(); ++row) {
    auto label = ui::Label::create(
        {0, gridY(int(row)) - labelHeight / 2, yLabelWidth_ - kLabelGap, labelHeight});
    label->setFont(font);
    label->setTextColor(labelColor_);
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setText(scale_.labels[row]);
    addSubview(label);
    yLabelViews_.push_back(label);
  }

  const ui::Rect area{yLabelWidth_, 0, std::max(0.0, bounds().width() - yLabelWidth_),
                      bounds().height()};
  std::size_t points = xLabels_.size();
  for (const auto& line : lines_) points = std::max(points, line.values.size());
  // The plot at least fills the area. At the default spacing 30 points need 20 + 29 * 20 = 600.
  // The test for zero points keeps the unsigned points - 1 from wrapping round.
  const double plotWidth =
      std::max(area.width(), 2 * kPlotInset + double(points ? points - 1 : 0) * pointSpacing_);
  plotScroll_->setFrame(area);
  plot_ = TQLineChartPlot::create({0, 0, plotWidth, area.height()},
                                  std::static_pointer_cast<TQLineChartView>(self()));
  plot_->setBackgroundColor(ui::Color::clear());
  for (std::size_t i = 0; i < xLabels_.size(); ++i) {
    const double x = pointAt(i, scale_.bottom).x;
    auto label = ui::Label::create({x - pointSpacing_ / 2, gridY(0) + kLabelGap, pointSpacing_,
                                    labelHeight});
    label->setFont(font);
    label->setTextColor(labelColor_);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(xLabels_[i]);
    plot_->addSubview(label);
    xLabelViews_.push_back(label);
  }
  plotScroll_->addSubview(plot_);
  plotScroll_->setContentSize({plotWidth, area.height()});
  // A plot of 600 in an area of 336 opens at offset 264; one that just fills the area opens at 0.
  plotScroll_->setContentOffset({plotWidth - area.width(), 0});
  plot_->setNeedsDisplay();
}
