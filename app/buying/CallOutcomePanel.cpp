/*
 * Lays out the call-outcome sheet and does the arithmetic of its price stepper. The build runs
 * from top to bottom, placing each row from the frame of an earlier one, so a change in one height
 * moves what follows. The sheet holds the controls, while taps reach the owner through copied
 * callbacks. The plus and minus buttons pass the field's text through stepPrice, which works on
 * strings of digits instead of floating point, so no rounding can creep into a price.
 */
#include "app/buying/CallOutcomePanel.h"

#include <cctype>
#include <memory>

#include "app/buying/BuyingViews.h"
#include "app/uikit/BUIControl.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

namespace {

using namespace buying_views;

const ui::Color kOutcomeRed = ui::Color::fromRGB(255, 74, 74);
constexpr double kNoteInset = 10;

std::shared_ptr<ui::Label> outcomeLabel(ui::View& sheet, const std::string& text, double size,
                                        const ui::Color& colour, double x, double y) {
  auto label = sizedLabel(text, size, colour, {x, y});
  sheet.addSubview(label);
  return label;
}

void outcomeLine(ui::View& sheet, double x, double y, double width) {
  sheet.addSubview(ViewUtil::initLineWithFrame<ui::View>({x, y, width, hairline()}, kLine));
}

std::shared_ptr<ui::Button> borderedButton(const ui::Rect& frame, const std::string& title,
                                           double fontSize, const ui::Color& colour) {
  auto button = ui::Button::create(frame);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(colour, ui::ControlState::Normal);
  button->titleLabel()->setFont(ui::Font::systemFont(fontSize));
  button->layer()->setBorderWidth(hairline());
  button->layer()->setBorderColor(colour);
  button->layer()->setCornerRadius(5);
  return button;
}

// The decimal digits of a text that starts with a number (leading blanks allowed); none when
// no digit starts it.
struct Decimal {
  std::string whole;
  std::string fraction;
};

// Stops at the first character that does not fit, so "1.2x" gives whole "1" and fraction "2", and
// "abc" leaves both empty.
Decimal leadingDecimal(const std::string& text) {
  Decimal number;
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) number.whole += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      number.fraction += text[i++];
  }
  return number;
}

// `digits` ± 1 in place; false (digits untouched) when it would go below 0.
bool addOne(std::string& digits, bool up) {
  // Works on a copy so that a failed step down leaves the caller's digits as they were.
  std::string result = digits;
  int i = int(result.size()) - 1;
  // Carries or borrows from the last digit leftwards: "199" up becomes "200", and "100" down
  // becomes "099", keeping its length.
  for (; i >= 0; --i) {
    if (up) {
      if (result[i] == '9') {
        result[i] = '0';
        continue;
      }
      ++result[i];
      break;
    }
    if (result[i] == '0') {
      result[i] = '9';
      continue;
    }
    --result[i];
    break;
  }
  // Running off the left end means every digit carried or borrowed. Going up, "999" has become
  // "000" and gains a leading 1; going down, the number was all zeros and has nothing to borrow
  // from.
  if (i < 0) {
    if (!up) return false;
    result.insert(result.begin(), '1');
  }
  digits = std::move(result);
  return true;
}

// Keeps one zero when there is nothing else, so "09" becomes "9" and "00" becomes "0".
std::string withoutLeadingZeros(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

}  // namespace

// Joins the whole part and the decimals into one run of digits, steps that by one and puts the
// point back. For example "8.50" up goes through "850" and "851" to "8.51".
std::string CallOutcomePanel::stepPrice(const std::string& text, bool up) {
  const std::size_t point = text.find('.');
  const Decimal number = leadingDecimal(text);
  if (point == std::string::npos) {
    std::string digits = number.whole.empty() ? "0" : number.whole;
    if (!addOne(digits, up)) return text;
    return withoutLeadingZeros(digits);
  }
  // The step is one unit of the last decimal the text shows (up to a second point, if any).
  const std::size_t end = text.find('.', point + 1);
  // Counts the characters after the point, digits or not; "1.2.3" has one decimal here and steps
  // up to "1.3".
  const std::size_t decimals = (end == std::string::npos ? text.size() : end) - point - 1;
  std::string fraction = number.fraction.substr(0, decimals);
  // Pads with zeros where the decimals held something other than digits, so "1.2x" is taken as
  // "1.20" and steps up to "1.21".
  fraction.resize(decimals, '0');
  std::string digits = (number.whole.empty() ? "0" : number.whole) + fraction;
  if (!addOne(digits, up)) return text;
  // Splits from the right because a carry can lengthen the digits: "9.9" up is "100", cut into
  // "10" and "0". Stepping "10.0" down gives "099", whose leading zero is dropped to make "9.9".
  const std::string whole = withoutLeadingZeros(digits.substr(0, digits.size() - decimals));
  return whole + "." + digits.substr(digits.size() - decimals);
}

std::vector<std::string> CallOutcomePanel::tagTexts(bool dealerSeller) {
  return {"该车已售出", dealerSeller ? "车主是贩子" : "不卖给同行", "卖家一口价", "决定去看车"};
}

double CallOutcomePanel::build(ui::View& sheet, double width, const Content& content,
                               Actions actions) {
  const double w = width;
  auto seller = outcomeLabel(sheet, content.seller, 15, kDark, 15, 15);
  auto phone = outcomeLabel(sheet, content.phone, 13, kGrey, 15, seller->frame().maxY() + 5);
  outcomeLine(sheet, 15, phone->frame().maxY() + 5, w - 30);
  auto heading = outcomeLabel(sheet, "卖家报价", 15, kDark, 15, phone->frame().maxY() + 25);
  // Centres the stepper's 30-point row on the heading's line.
  const double rowY = heading->center().y - 15;

  auto plus = borderedButton({w - 45, rowY, 30, 30}, "+", 20, kBlue);
  // The row is laid out from the right edge with gaps of 10. At a width of 320, plus starts at
  // 275, the box at 165 and minus at 125.
  auto box = ui::View::create({plus->frame().minX() - 10 - 100, rowY, 100, 30});
  box->layer()->setBorderWidth(hairline());
  box->layer()->setBorderColor(kGrey);
  box->layer()->setCornerRadius(5);
  auto unit = ui::Label::create();
  unit->setFont(ui::Font::systemFont(15));
  unit->setTextColor(kOrange);
  unit->setText("万");
  unit->setTag(kUnitTag);
  unit->sizeToFit();
  unit->setFrame({box->frame().width() - 5 - unit->frame().width(), 0, unit->frame().width(), box->frame().height()});
  box->addSubview(unit);
  // The width leaves 5 points before the field, 5 between it and the unit and 5 after the unit.
  auto price = ui::TextField::create(
      {5, 5, box->frame().width() - 15 - unit->frame().width(), box->frame().height() - 10});
  price->setTextAlignment(ui::TextAlignment::Right);
  price->setFont(ui::Font::systemFont(15));
  price->setTextColor(kOrange);
  price->setKeyboardType(ui::KeyboardType::DecimalPad);
  price->setTag(kPriceTag);
  price->setText(content.price);
  box->addSubview(price);
  auto minus = borderedButton({box->frame().minX() - 40, rowY, 30, 30}, "-", 20, kGrey);
  std::weak_ptr<ui::TextField> weakPrice = price;
  // Both buttons share one handler that differs only in direction. It reads the field's current
  // text on each tap, so typed changes are stepped too, and does nothing once the field is gone.
  for (const auto& [button, up] : {std::pair{plus, true}, std::pair{minus, false}}) {
    BUIControl::handleControlEvent(*button, ui::ControlEvent::TouchUpInside,
                                   [weakPrice, up = up](ui::Control&) {
                                     if (auto field = weakPrice.lock())
                                       field->setText(stepPrice(field->text(), up));
                                   });
  }
  for (const auto& part : {std::shared_ptr<ui::View>(plus), box, std::shared_ptr<ui::View>(minus)})
    sheet.addSubview(part);
  outcomeLine(sheet, 15, heading->frame().maxY() + 15, w - 30);

  const auto tags = tagTexts(content.dealerSeller);
  double lastTagBottom = 0;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    // Fills by column, two tags in each: the integer i / 2 picks the column and i % 2 the row. At
    // a width of 320 the columns start at 15 and 165, and the second ends at 305, leaving the same
    // 15 margin.
    auto tag = ui::Button::create({15 + double(i / 2) * (w - 170),
                                   heading->frame().maxY() + 35 + (i % 2 ? 35 : 0), 140, 22});
    tag->setTitle("  " + tags[i], ui::ControlState::Normal);
    tag->setTitleColor(kDark, ui::ControlState::Normal);
    tag->titleLabel()->setFont(ui::Font::systemFont(15));
    tag->setImage(ui::Image::named("multiplechoice_checked"), ui::ControlState::Normal);
    tag->setImage(ui::Image::named("multiplechoice_checked_h"), ui::ControlState::Selected);
    tag->setAdjustsImageWhenHighlighted(false);
    BUIControl::handleControlEvent(*tag, ui::ControlEvent::TouchUpInside,
                                   [text = tags[i], toggled = actions.tagToggled](ui::Control& c) {
                                     // Flips the tick first, so the owner is told the new state.
                                     // The text is copied into the block because the list of tags
                                     // ends with this call.
                                     c.setSelected(!c.isSelected());
                                     if (toggled) toggled(text, c.isSelected());
                                   });
    sheet.addSubview(tag);
    // The note goes below the lowest tag, not the last one added, so an odd number of tags would
    // still leave it clear.
    lastTagBottom = std::max(lastTagBottom, tag->frame().maxY());
  }

  auto note = ui::TextField::create({15, lastTagBottom + 25, w - 30, 35});
  note->setTag(kNoteTag);
  note->setPlaceholder(kNotePlaceholder);
  // The text keeps clear of the rounded border.
  note->setLeftView(ui::View::create({0, 0, kNoteInset, note->frame().height()}));
  note->setLeftViewMode(ui::TextFieldViewMode::Always);
  note->layer()->setBorderWidth(hairline());
  note->layer()->setBorderColor(kGrey);
  note->layer()->setCornerRadius(5);
  sheet.addSubview(note);
  outcomeLine(sheet, 15, note->frame().maxY() + 15, w - 30);

  // The two buttons share the width less three gaps of 15, split two to one: at 320 wide, about
  // 183 and 92 points.
  auto toContact = borderedButton({15, note->frame().maxY() + 30, (w - 45) * 2 / 3, 44},
                                  kToContactTitle, 15, kBlue);
  toContact->setTag(kToContactTag);
  auto noMore = borderedButton({toContact->frame().maxX() + 15, toContact->frame().minY(),
                                (w - 45) / 3, 44},
                               kNoMoreContactTitle, 15, kOutcomeRed);
  noMore->setTag(kNoMoreContactTag);
  for (const auto& button : {toContact, noMore}) {
    BUIControl::handleControlEvent(*button, ui::ControlEvent::TouchUpInside,
                                   [file = actions.file](ui::Control& c) {
                                     // Both buttons call the same action, which can tell them
                                     // apart by the tag of the control it is given.
                                     if (file) file(c);
                                   });
    sheet.addSubview(button);
  }
  return noMore->frame().maxY();
}
