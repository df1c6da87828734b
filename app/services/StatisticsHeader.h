#pragma once
// The header over a statistics list: equal centred columns on light grey, a hairline below.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {
class View;
}

struct StatisticsHeader {
  double fontSize;
  ui::Color background;
  ui::Color lineColor;
};

std::shared_ptr<ui::View> makeStatisticsHeader(const ui::Rect& frame,
                                               const std::vector<std::string>& titles,
                                               const StatisticsHeader& style);
