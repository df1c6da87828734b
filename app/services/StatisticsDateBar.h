#pragma once
// The 44-point bar of a start and an end day at the bottom of the statistics screens: two buttons
// with a calendar picture, titled in dark grey and in blue when selected, a divider between them.
// The day-by-day detail asks for its pictures under "@3x" names.

#include <memory>
#include <string>

#include "platform/ui/geometry.h"

namespace ui {
class Button;
class View;
}  // namespace ui

struct StatisticsDateBar {
  static constexpr double kHeight = 44;
  static constexpr int kStartTag = 100;
  static constexpr int kEndTag = 200;

  enum Pictures { kPlainPictures = 0, k3xPictures = 1 };

  // A bar of the frame's width along its bottom edge.
  static StatisticsDateBar create(const ui::Rect& frame, Pictures pictures = kPlainPictures);
  // "    10月7日": the four spaces keep the title clear of the picture.
  static std::string title(int month, int day);

  std::shared_ptr<ui::View> view;
  std::shared_ptr<ui::Button> start;
  std::shared_ptr<ui::Button> end;
};
