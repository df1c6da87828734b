#pragma once
// The edit menu: a dark bar of commands (拷贝, 粘贴, 全选 …) above the text it concerns, in a
// window of its own above everything. A command's tap runs it and hides the menu; a touch anywhere
// else hides it and goes on to whatever lies below.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/text_input.h"

namespace ui {

class OverlayWindow;
class View;

struct MenuItem {
  std::string title;
  std::function<void()> action;
};

// The command's title in the menu: "剪切", "拷贝", "粘贴", "选择", "全选".
std::string editActionTitle(EditAction action);

class MenuController {
 public:
  static MenuController& shared();

  bool isMenuVisible() const;
  const std::vector<MenuItem>& menuItems() const { return items_; }
  // Shows the items above `targetRect` (in `view`'s coordinates), below it when there is no room
  // above. No items: nothing shows.
  void showMenu(std::vector<MenuItem> items, const Rect& targetRect, View& view);
  // The commands the input can perform now, in the phone's order; nothing shows when it can
  // perform none (an application switches its edit menu off that way).
  void showEditMenu(TextInput& input);
  void hideMenu();
  // A view that goes away takes its menu with it.
  void viewWillGoAway(const View* view);
  // The bar while it shows.
  std::shared_ptr<View> menuView() const;

 private:
  MenuController() = default;
  std::vector<MenuItem> items_;
  const View* owner_ = nullptr;
  std::shared_ptr<OverlayWindow> window_;
  std::shared_ptr<View> bar_;
};

}  // namespace ui
