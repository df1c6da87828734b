/*
 * Shares the frame's width evenly among the titles, puts each in a centred label of its own
 * column, and adds a half-point line last, above the labels on the bottom edge.
 */
#include "app/services/StatisticsHeader.h"

#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace {

constexpr double kHeaderLineHeight = 0.5;
const ui::Color kHeaderTitleColor = ui::Color::fromRGB(141, 142, 144);

}  // namespace

std::shared_ptr<ui::View> makeStatisticsHeader(const ui::Rect& frame,
                                               const std::vector<std::string>& titles,
                                               const StatisticsHeader& style) {
  auto header = ui::View::create(frame);
  header->setBackgroundColor(style.background);
  // A width of 320 with four titles gives columns of 80 at 0, 80, 160 and 240. With no titles the
  // loop never runs, so the quotient goes unused.
  const double column = frame.width() / double(titles.size());
  for (std::size_t i = 0; i < titles.size(); ++i) {
    auto label = ui::Label::create({double(i) * column, 0, column, frame.height()});
    label->setFont(ui::Font::systemFont(style.fontSize));
    label->setTextColor(kHeaderTitleColor);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(titles[i]);
    header->addSubview(label);
  }
  auto line = ui::View::create(
      {0, frame.height() - kHeaderLineHeight, frame.width(), kHeaderLineHeight});
  line->setBackgroundColor(style.lineColor);
  header->addSubview(line);
  return header;
}
