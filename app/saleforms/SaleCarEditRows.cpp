/*
 * Builds the parts of a form row and the small helpers around it. A row starts with field(), which
 * makes the text field, and is finished by dress(), which attaches a title and a right-hand view
 * and draws the line between title and value. The right-hand views are built for a given row
 * height, so that their icons sit in the middle. The other functions turn stored values and wheel
 * selections into text, and supply a button and notifications for handling the keyboard.
 */
#include "app/saleforms/SaleCarEditRows.h"

#include <cstdio>

#include "app/uikit/WheelColumns.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

namespace sale_edit_rows {

double hairlineWidth() { return ui::Screen::main().hairline(); }

std::shared_ptr<ui::View> addLine(ui::View& parent, const ui::Rect& frame) {
  auto line = ui::View::create(frame);
  line->setBackgroundColor(kLineColour);
  parent.addSubview(line);
  return line;
}

std::shared_ptr<ui::View> addLineAbove(ui::View& parent, double bottom) {
  const double thickness = hairlineWidth();
  // The top is raised by the line's own thickness, so the line lies inside the parent instead of
  // below its edge. The width is read once here, so the parent needs its width before the call.
  return addLine(parent, {0, bottom - thickness, parent.bounds().width(), thickness});
}

std::shared_ptr<ui::Label> title(const std::string& text, const ui::Rect& frame) {
  auto label = ui::Label::create(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(kTitleColour);
  label->setText(text);
  return label;
}

std::shared_ptr<ui::TextField> field(const ui::Rect& frame,
                                     const std::shared_ptr<ui::TextFieldDelegate>& delegate,
                                     int tag) {
  auto field = ui::TextField::create(frame);
  field->setTag(tag);
  field->setTextAlignment(ui::TextAlignment::Right);
  field->setFont(ui::Font::systemFont(14));
  field->setTextColor(kValueColour);
  field->setKeyboardType(ui::KeyboardType::DecimalPad);
  field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  field->setDelegate(delegate);
  return field;
}

std::shared_ptr<ui::View> dress(ui::TextField& field, std::shared_ptr<ui::View> left,
                                std::shared_ptr<ui::View> right, double lineX) {
  field.setLeftView(std::move(left));
  field.setLeftViewMode(ui::TextFieldViewMode::Always);
  field.setRightView(std::move(right));
  field.setRightViewMode(ui::TextFieldViewMode::Always);
  constexpr double kLineHeight = 24;
  // In a field 51 high the line starts at (51 - 24) / 2 = 13.5. The height is read now, so the
  // field must have its frame before it is dressed.
  return addLine(
      field, {lineX, (field.bounds().height() - kLineHeight) / 2, hairlineWidth(), kLineHeight});
}

namespace {

std::shared_ptr<ui::ImageView> centredIcon(std::shared_ptr<ui::Image> picture, double x,
                                           double height) {
  auto image = ui::ImageView::create(std::move(picture));
  // The size comes from the image view made for the picture, and only the position is computed: an
  // icon 20 high in a row of 51 stands at y 15.5.
  const ui::Size size = image->frame().size;
  image->setFrame({x, (height - size.height) / 2, size.width, size.height});
  return image;
}

std::shared_ptr<ui::ImageView> arrow(double x, double height) {
  return centredIcon(ui::Image::named("sellcar_information_butten"), x, height);
}

}  // namespace

std::shared_ptr<ui::ImageView> pencil(double x, double height) {
  return centredIcon(ui::Image::named("sellcar_publish_butten"), x, height);
}

std::shared_ptr<ui::View> pencilView(double height) {
  auto icon = pencil(8, height);
  // The 23 points are 8 before the pencil and 15 after it.
  auto view = ui::View::create({0, 0, icon->frame().width() + 23, height});
  view->addSubview(icon);
  return view;
}

std::shared_ptr<ui::View> arrowView(double height) {
  auto icon = arrow(0, height);
  const double width = icon->frame().width() + 26;
  // The arrow is built at x 0 because its width is needed first. The 26 extra points then split
  // into 12 before it and 14 after it.
  icon->setFrame(icon->frame().offsetBy(width - 14 - icon->frame().width(), 0));
  auto view = ui::View::create({0, 0, width, height});
  view->addSubview(icon);
  return view;
}

std::shared_ptr<ui::View> unitView(const std::string& unit, double height) {
  auto label = title(unit, {});
  label->setTextAlignment(ui::TextAlignment::Right);
  // The label starts with an empty frame and takes the size of its text here; the frame, the
  // pencil's place and the total width below all build on that size.
  label->sizeToFit();
  const ui::Size size = label->frame().size;
  label->setFrame({10, (height - size.height) / 2, size.width, size.height});
  auto icon = pencil(label->frame().maxX() + 8, height);
  // The 31 points are 10 before the unit, 8 between unit and pencil and 13 after the pencil.
  auto view = ui::View::create({0, 0, icon->frame().width() + size.width + 31, height});
  view->addSubview(label);
  view->addSubview(icon);
  return view;
}

std::optional<std::string> positiveTwoDecimals(const base::Json& value) {
  if (base::isAbsentOrNull(value) || base::doubleValue(value) <= 0) return std::nullopt;
  // "%.2f" writes no exponent, so the largest double takes 309 digits, the point, two decimals and
  // the terminator, 313 bytes in all.
  char text[400];  // room for the largest double's digits
  std::snprintf(text, sizeof text, "%.2f", base::doubleValue(value));
  return text;
}

std::vector<std::string> components(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  // The rest after the last separator is added even when it is empty, so "2015-" gives "2015" and
  // "". There start equals the text's length, which substr accepts.
  parts.push_back(text.substr(start));
  return parts;
}

std::string selectedText(const wheel::Wheel& selector, int component) {
  const auto& columns = selector.dataSource();
  const auto& selected = selector.selectedIndexPaths();
  // The columns and the selection are separate lists that may differ in length, so component is
  // checked against both before either is indexed.
  if (!columns || component >= (int)columns->size() || component >= (int)selected.size()) {
    return {};
  }
  const auto& column = (*columns)[component];
  const int row = selected[component].row;
  // A row outside the column, such as a negative one or one beyond a shorter column, reads as
  // empty text.
  return row >= 0 && row < (int)column.size() ? column[row] : std::string();
}

std::shared_ptr<ui::Button> addKeyboardOffButton(ui::View& form) {
  auto image = ui::Image::named("keboard_off_btn");
  // A picture that cannot be found counts as 0 by 0, which still leaves a button of 10 by 10.
  const ui::Size size = image ? image->size() : ui::Size{};
  auto button = ui::Button::create(ui::ButtonType::Custom,
                                   {form.bounds().width() - size.width, form.bounds().height(),
                                    size.width + 10, size.height + 10});
  button->setImage(image, ui::ControlState::Normal);
  button->setAlpha(0);
  form.addSubview(button);
  return button;
}

std::vector<base::ObserverToken> observeKeyboard(
    const void* owner, std::function<void(const base::Notification&, bool show)> onKeyboard) {
  auto& center = base::NotificationCenter::defaultCenter();
  std::vector<base::ObserverToken> tokens;
  // Two of the three names report show as true, so onKeyboard may be called with true several
  // times before a false and must bear the repetition.
  for (const auto& [name, show] : {std::pair{ui::kKeyboardWillShowNotification, true},
                                   std::pair{ui::kKeyboardWillChangeFrameNotification, true},
                                   std::pair{ui::kKeyboardWillHideNotification, false}}) {
    // Each observer holds its own copy of onKeyboard, so the function outlives this call. Whatever
    // it captures by reference or raw pointer must live as long as the tokens.
    tokens.push_back(center.observe(
        owner, name, nullptr,
        // Copied by name: clang 14 cannot capture a structured binding.
        [onKeyboard, shows = show](const base::Notification& note) { onKeyboard(note, shows); }));
  }
  return tokens;
}

}  // namespace sale_edit_rows
