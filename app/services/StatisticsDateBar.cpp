/*
 * Builds a bar with a start button, a divider picture and an end button, placed along the bottom
 * edge of a given frame. create() returns the views together in one value and gives the buttons
 * pictures, colours and tags but no titles or actions, so these are left to the caller; title()
 * makes the text for a date.
 */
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

struct DatePictures {
  const char* start;
  const char* startSelected;
  const char* end;
  const char* endSelected;
  const char* division;
};
// By StatisticsDateBar::Pictures.
constexpr DatePictures kPictures[] = {
    {"date_start", "date_start_std", "date_end", "date_end_std", "date_division"},
    {"date_start@3x", "date_start_std@3x", "date_end@3x", "date_end_std@3x", "date_division@3x"},
};

// The picture and the title colour are both tied to the selected state, so switching that state
// changes them together.
std::shared_ptr<ui::Button> dateButton(const ui::Rect& frame, const char* normal,
                                       const char* selected, int tag) {
  auto button = ui::Button::create(frame);
  button->setTag(tag);
  button->titleLabel()->setFont(ui::Font::systemFont(14));
  button->setImage(ui::Image::named(normal), ui::ControlState::Normal);
  button->setImage(ui::Image::named(selected), ui::ControlState::Selected);
  button->setTitleColor(kTitleColor, ui::ControlState::Normal);
  button->setTitleColor(kSelectedTitleColor, ui::ControlState::Selected);
  return button;
}

}  // namespace

StatisticsDateBar StatisticsDateBar::create(const ui::Rect& frame, Pictures pictures) {
  // The enum value is used directly as an index, so the rows of kPictures must keep the order of
  // Pictures.
  const DatePictures& names = kPictures[pictures];
  StatisticsDateBar bar;
  const double width = frame.width();
  // Only the frame's left edge, width and bottom count; the bar is kHeight tall whatever the
  // frame's height.
  bar.view = ui::View::create({frame.minX(), frame.maxY() - kHeight, width, kHeight});
  bar.view->setBackgroundColor(ui::Color::white());
  auto line = ui::View::create({0, 0, width, kTopLineHeight});
  line->setBackgroundColor(kTopLineColor);
  bar.view->addSubview(line);
  // The buttons share what the divider leaves: a width of 320 gives 150 for each, with the divider
  // from 150 to 170 and the end button from 170 to 320.
  const double buttonWidth = width / 2 - kDividerWidth / 2;
  bar.start = dateButton({0, 0, buttonWidth, kHeight}, names.start, names.startSelected, kStartTag);
  bar.view->addSubview(bar.start);
  auto divider = ui::ImageView::create({buttonWidth, 0, kDividerWidth, kHeight});
  divider->setImage(ui::Image::named(names.division));
  divider->setContentMode(ui::ContentMode::Center);
  bar.view->addSubview(divider);
  bar.end = dateButton({buttonWidth + kDividerWidth, 0, buttonWidth, kHeight}, names.end,
                       names.endSelected, kEndTag);
  bar.view->addSubview(bar.end);
  return bar;
}

// Numbers are not padded with zeros, and four spaces come first: title(3, 5) gives "3月5日" after
// those spaces.
std::string StatisticsDateBar::title(int month, int day) {
  return "    " + std::to_string(month) + "月" + std::to_string(day) + "日";
}
