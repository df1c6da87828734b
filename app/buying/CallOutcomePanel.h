#pragma once
// The call-outcome panel that the car detail and the purchase list slide up after a call to a
// seller connected: the seller, the quoted price with its stepper, four outcome tags, a free note
// and the two filing buttons. The owner keeps the ticked tags (told of each toggle) and files
// when a filing button is tapped; the controls are found again by tag.
//
//   const double bottom = CallOutcomePanel::build(*sheet, width, content, actions);

#include <functional>
#include <string>
#include <vector>

namespace ui {
class Control;
class View;
}  // namespace ui

struct CallOutcomePanel {
  static constexpr int kUnitTag = 10001;
  static constexpr int kPriceTag = 10002;
  static constexpr int kNoteTag = 10003;
  static constexpr int kToContactTag = 10004;
  static constexpr int kNoMoreContactTag = 10005;
  static constexpr const char* kToContactTitle = "标记为待联系";
  static constexpr const char* kNoMoreContactTitle = "不再联系";
  static constexpr const char* kNotePlaceholder = "自定义添加备注";

  struct Content {
    std::string seller;      // first line
    std::string phone;       // second line
    bool dealerSeller = false;
    std::string price;       // the quote the field starts with, in 10,000 yuan
  };
  struct Actions {
    std::function<void(const std::string& tag, bool ticked)> tagToggled;
    std::function<void(ui::Control& button)> file;  // "标记为待联系" or "不再联系"
  };

  // The outcome tags, in their order: the second one names a dealer seller a trader.
  static std::vector<std::string> tagTexts(bool dealerSeller);
  // Builds the panel into the emptied `sheet`, `width` wide; answers the bottom of "不再联系".
  static double build(ui::View& sheet, double width, const Content& content, Actions actions);
  // One step of the price stepper on the field's text: ±1 for a whole number, ± one unit of its
  // last decimal otherwise, keeping its decimals and its digits exact whatever their length;
  // a text that is no number counts as 0. A step below 0 leaves the text as it was.
  static std::string stepPrice(const std::string& text, bool up);
};
