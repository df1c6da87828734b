#pragma once
// The row every card of the edit form is made of: a right-aligned text field whose left view is
// the title and whose right view is a pencil (typed), an arrow (picked), a unit and a pencil
// (number with a unit) or a control, with a short vertical hairline between title and value. The
// cards and their hairlines share the form's colours.
//
//   auto field = sale_edit_rows::field({17, y, width - 20, 51}, delegate,
//   TQSaleCarEditView::kTagMileage); sale_edit_rows::dress(*field,
//   sale_edit_rows::title("行驶里程", {0, 0, 95, 51}),
//                         sale_edit_rows::unitView("万公里", 51));

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/json_fwd.h"
#include "platform/base/notification_center.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
class TextFieldDelegate;
class View;
}  // namespace ui

namespace wheel {
class Wheel;
}

namespace sale_edit_rows {

inline const ui::Color kPageColour = ui::Color::fromRGB(236, 238, 240);
inline const ui::Color kTitleColour = ui::Color::fromRGB(141, 142, 144);
inline const ui::Color kValueColour = ui::Color::fromRGB(51, 51, 51);
inline const ui::Color kLineColour = ui::Color::fromRGB(209, 209, 209);
// Where the vertical hairline between title and value stands in most rows.
inline constexpr double kValueLineX = 78;

// One device pixel.
double hairlineWidth();
// A hairline view added to `parent`.
std::shared_ptr<ui::View> addLine(ui::View& parent, const ui::Rect& frame);
// A hairline across `parent` whose bottom is at `bottom`.
std::shared_ptr<ui::View> addLineAbove(ui::View& parent, double bottom);

// A title label in 14 points, title grey, on a clear background.
std::shared_ptr<ui::Label> title(const std::string& text, const ui::Rect& frame);
// A right-aligned value field: 14 points, value colour, centred vertically, the decimal keypad.
std::shared_ptr<ui::TextField> field(const ui::Rect& frame,
                                     const std::shared_ptr<ui::TextFieldDelegate>& delegate,
                                     int tag);
// Gives the field its left and right views, always shown, and the vertical hairline at `lineX`
// (24 high, centred). Returns the hairline.
std::shared_ptr<ui::View> dress(ui::TextField& field, std::shared_ptr<ui::View> left,
                                std::shared_ptr<ui::View> right, double lineX = kValueLineX);

// The pencil of a typed value at x, centred in `height`.
std::shared_ptr<ui::ImageView> pencil(double x, double height);
// Right views, as high as the field.
std::shared_ptr<ui::View> pencilView(double height);
std::shared_ptr<ui::View> arrowView(double height);
// The unit at x 10 sized to its text, the pencil 8 points after it.
std::shared_ptr<ui::View> unitView(const std::string& unit, double height);

// The document rows of other accounts: the group's title names the car's code field.
struct DocumentRow {
  const char* title;
  base::Json TQCarInfoEditModel::*code;
};
inline const std::array<DocumentRow, 3> kDocumentRows{{
    {"行  驶  证", &TQCarInfoEditModel::drivingpermit},
    {"登  记  证", &TQCarInfoEditModel::registration},
    {"购车发票", &TQCarInfoEditModel::invoice},
}};
// The state buttons in order, with the code each one stands for.
struct DocumentState {
  const char* title;
  long long code;
};
inline constexpr std::array<DocumentState, 3> kDocumentStates{
    {{"有", 1}, {"丢失", 3}, {"补办中", 2}}};

// The text of the row selected in `component` of a wheel; empty when none.
std::string selectedText(const wheel::Wheel& selector, int component);

// The button that hides the keyboard: "keboard_off_btn" with 10 points around it, hidden
// (alpha 0) just below `form`'s bottom at its right edge, added to `form`.
std::shared_ptr<ui::Button> addKeyboardOffButton(ui::View& form);
// Calls `onKeyboard` with YES for the keyboard's will-show and will-change-frame notifications
// and NO for will-hide, for as long as the tokens are kept.
std::vector<base::ObserverToken> observeKeyboard(
    const void* owner, std::function<void(const base::Notification&, bool show)> onKeyboard);

// `text` cut at every `separator`: "a,,b" gives "a", "", "b"; an empty text one empty part.
std::vector<std::string> components(const std::string& text, char separator);

// "%.2f" of a number above 0; none for nothing, zero or less.
std::optional<std::string> positiveTwoDecimals(const base::Json& value);

}  // namespace sale_edit_rows
