/*
 * Builds a bar of buttons in its own overlay window and keeps at most one menu at a time.
 * showEditMenu() turns the commands an input allows into items and hands them to showMenu(), which
 * replaces any earlier menu, lays out the buttons and then places the bar near the target. Taps,
 * outside touches and a departing owner view all end in hideMenu(), which clears the shared state.
 */
#include "platform/ui/menu_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/overlay_window.h"

namespace ui {
namespace {

constexpr double kBarHeight = 36;
constexpr double kItemPadding = 12;
constexpr WindowLevel kMenuLevel = kWindowLevelAlert + 200;

}  // namespace

std::string editActionTitle(EditAction action) {
  switch (action) {
    case EditAction::Cut:
      return "剪切";
    case EditAction::Copy:
      return "拷贝";
    case EditAction::Paste:
      return "粘贴";
    case EditAction::Select:
      return "选择";
    case EditAction::SelectAll:
      return "全选";
  }
  return {};
}

MenuController& MenuController::shared() {
  // Allocated once and not deleted, so no destructor runs at exit while other code might still use
  // it.
  static auto* controller = new MenuController();
  return *controller;
}

bool MenuController::isMenuVisible() const {
  return window_ && !window_->isHidden() && !window_->isStale();
}

std::shared_ptr<View> MenuController::menuView() const { return isMenuVisible() ? bar_ : nullptr; }

void MenuController::showMenu(std::vector<MenuItem> items, const Rect& targetRect, View& view) {
  // Comes before the new items are stored, because hiding clears items_ and owner_. An empty list
  // thus still removes the old menu.
  hideMenu();
  if (items.empty()) return;
  items_ = std::move(items);
  owner_ = &view;
  window_ = OverlayWindow::create(kMenuLevel);
  window_->setTouchOutsideHandler([this] { hideMenu(); });
  bar_ = View::create();
  bar_->setBackgroundColor(Color::fromWhite(0.1, 0.9));
  bar_->layer()->setCornerRadius(6);
  bar_->setClipsToBounds(true);
  double x = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    auto button = Button::create();
    button->setTitle(items_[i].title, ControlState::Normal);
    button->setTitleColor(Color::white(), ControlState::Normal);
    button->titleLabel()->setFont(Font::systemFont(14));
    // Rounded up so the title is not cut short: a title 28.3 wide gives a button of 29 + 24 = 53.
    double width = std::ceil(button->sizeThatFits({}).width) + 2 * kItemPadding;
    button->setFrame({x, 0, width, kBarHeight});
    x += width;
    // Copied for the handler, which hides the menu first and so empties items_ before the action
    // runs.
    auto action = items_[i].action;
    button->addTarget(
        this,
        [this, action](Control&, const Event*) {
          hideMenu();
          if (action) action();
        },
        ControlEvent::TouchUpInside);
    bar_->addSubview(button);
  }
  // Converted to window coordinates here, then moved by the window's origin to reach screen
  // coordinates.
  Rect target = view.convertRectToView(targetRect, nullptr);
  if (auto owner = view.window())
    target = target.offsetBy(owner->frame().origin.x, owner->frame().origin.y);
  Rect screen = window_->bounds();
  // Centred on the target but kept 4 from the sides: a bar 200 wide on a 320 screen, with its
  // target's middle at 300, lands at 116, not 200. The inner max keeps the clamp's limits in order
  // when the bar is wider than the screen.
  double left = std::clamp(target.midX() - x / 2, 4.0, std::max(4.0, screen.maxX() - 4 - x));
  double top = target.minY() - kBarHeight - 8;
  // A target starting at 50 would put the bar at 6, so it goes below instead.
  if (top < 20) top = target.maxY() + 8;
  bar_->setFrame({left, top, x, kBarHeight});
  window_->addSubview(bar_);
  window_->setHidden(false);
}

void MenuController::showEditMenu(TextInput& input) {
  std::vector<MenuItem> items;
  for (EditAction action : {EditAction::Cut, EditAction::Copy, EditAction::Paste,
                            EditAction::Select, EditAction::SelectAll}) {
    if (!input.canPerformAction(action)) continue;
    // The input is held as a plain pointer and used only if its editing view still exists, so it
    // must live as long as that view.
    std::weak_ptr<base::Object> weak = input.editingView().shared_from_this();
    TextInput* target = &input;
    items.push_back({editActionTitle(action), [weak, target, action] {
                       if (weak.lock()) target->performAction(action);
                     }});
  }
  View& view = input.editingView();
  showMenu(std::move(items), view.bounds(), view);
}

void MenuController::viewWillGoAway(const View* view) {
  // The null test matters because owner_ is null while no menu shows. The pointers are only
  // compared, not followed.
  if (view && view == owner_) hideMenu();
}

void MenuController::hideMenu() {
  owner_ = nullptr;
  if (!window_) return;
  // The window may be the one handling the touch that hides it: let it go after this turn.
  auto window = std::move(window_);
  // window_ is already null by now, so a nested hideMenu() returns early.
  window->setHidden(true);
  items_.clear();
  bar_.reset();
}

}  // namespace ui
