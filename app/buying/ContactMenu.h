#pragma once
// The contact menu that the car detail and the purchase list slide up for a seller: the seller's
// two lines, "拨打电话" and "发送短信", a heading and one filing button. The purchase list also
// makes the seller lines a way to the car (an arrow at the right).
//
//   const double bottom = ContactMenu::build(*sheet, width, content, actions);

#include <functional>
#include <string>

namespace ui {
class Control;
class View;
}  // namespace ui

struct ContactMenu {
  static constexpr int kFileTag = 10000;
  static constexpr const char* kCallTitle = "拨打电话";
  static constexpr const char* kMessageTitle = "发送短信";

  struct Content {
    std::string seller;      // first line
    std::string phone;       // second line
    std::string heading;     // above the filing button
    std::string fileTitle;
    int messageTag = 0;
  };
  struct Actions {
    std::function<void()> call;
    std::function<void(ui::Control& button)> message;
    std::function<void(ui::Control& button)> file;
    // When set: the seller lines open the car.
    std::function<void()> detail;
  };

  // Builds the menu into the emptied `sheet`, `width` wide; answers the filing button's bottom.
  static double build(ui::View& sheet, double width, const Content& content, Actions actions);
};
