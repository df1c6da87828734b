#include "app/services/StatisticsDateBar.h"

#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view.h"

namespace {

constexpr double kDividerWidth = 20;
constexpr double kTopLineHeight = 1;
const ui::Color kTopLineColor = ui::Color::fromRGB(220, 220, 220);
const ui::Color kTitleColor = ui::Color::fromRGB(51, 51, 51);
const ui::Color kSelectedTitleColor = ui::Color::fromRGB(11, 149, 255);

std::shared_ptr<ui::Button> dateButton(const ui::Rect& frame, const std::string& picture,
                                       const std::string& suffix, int tag) {
  auto button = ui::Button::create(frame);
  button->setTag(tag);
  button->titleLabel()->setFont(ui::Font::systemFont(14));
  button->setImage(ui::Image::named(picture + suffix), ui::ControlState::Normal);
  button->setImage(ui::Image::named(picture + "_std" + suffix), ui::ControlState::Selected);
  button->setTitleColor(kTitleColor, ui::ControlState::Normal);
  button->setTitleColor(kSelectedTitleColor, ui::ControlState::Selected);
  return button;
}

}  // namespace

StatisticsDateBar StatisticsDateBar::create(const ui::Rect& frame, const std::string& imageSuffix) {
  StatisticsDateBar bar;
  const double width = frame.width();
  bar.view = ui::View::create({frame.minX(), frame.maxY() - kHeight, width, kHeight});
  bar.view->setBackgroundColor(ui::Color::white());
  auto line = ui::View::create({0, 0, width, kTopLineHeight});
  line->setBackgroundColor(kTopLineColor);
  bar.view->addSubview(line);
  const double buttonWidth = width / 2 - kDividerWidth / 2;
  bar.start = dateButton({0, 0, buttonWidth, kHeight}, "date_start", imageSuffix, kStartTag);
  bar.view->addSubview(bar.start);
  auto divider = ui::ImageView::create({buttonWidth, 0, kDividerWidth, kHeight});
  divider->setImage(ui::Image::named("date_division" + imageSuffix));
  divider->setContentMode(ui::ContentMode::Center);
  bar.view->addSubview(divider);
  bar.end = dateButton({buttonWidth + kDividerWidth, 0, buttonWidth, kHeight}, "date_end",
                       imageSuffix, kEndTag);
  bar.view->addSubview(bar.end);
  return bar;
}

std::string StatisticsDateBar::title(int month, int day) {
  return "    " + std::to_string(month) + "月" + std::to_string(day) + "日";
}
