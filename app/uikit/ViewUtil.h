#pragma once
// The application's view extension: one edge or part of a frame read and moved, positions on the
// screen, hairlines and clear containers in one call, searches of a view tree, a background view
// behind everything, and text dumps of a tree for debugging. Main thread, like every view.
//
//   ViewUtil::setMaxX(*button, bar->width() - 15);
//   auto line = ViewUtil::initLineWithFrame<ui::View>({0, 43.5, 375, 0.5}, grey);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/notification_center.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/view.h"

namespace ui {
class Image;
class ScrollView;
}  // namespace ui

class ViewUtil {
 public:
  // Background views carry this tag; a new one replaces the view found by it.
  static constexpr int kBackgroundViewTag = 108290706;

  // ---- Geometry: each setter reads the frame (or centre) once and writes it back once ----
  static double minX(const ui::View& view) { return view.frame().minX(); }
  static double minY(const ui::View& view) { return view.frame().minY(); }
  static double maxX(const ui::View& view) { return view.frame().maxX(); }
  static double maxY(const ui::View& view) { return view.frame().maxY(); }
  static double width(const ui::View& view) { return view.frame().width(); }
  static double height(const ui::View& view) { return view.frame().height(); }
  static double kz_centerX(const ui::View& view) { return view.center().x; }
  static double kz_centerY(const ui::View& view) { return view.center().y; }
  static ui::Point origin(const ui::View& view) { return view.frame().origin; }
  static ui::Size size(const ui::View& view) { return view.frame().size; }
  static void setMinX(ui::View& view, double x);
  static void setMinY(ui::View& view, double y);
  // Move the view so that its right (bottom) edge lies at the value; the size stays.
  static void setMaxX(ui::View& view, double x);
  static void setMaxY(ui::View& view, double y);
  static void setWidth(ui::View& view, double width);
  static void setHeight(ui::View& view, double height);
  static void setKz_centerX(ui::View& view, double x);
  static void setKz_centerY(ui::View& view, double y);
  static void setOrigin(ui::View& view, const ui::Point& origin);
  static void setSize(ui::View& view, const ui::Size& size);
  // Half the bounds' width and height.
  static ui::Point centerBounds(const ui::View& view);
  // Sums of the view's and every ancestor's minX (minY).
  static double ttScreenX(const ui::View& view);
  static double ttScreenY(const ui::View& view);
  // The same less the content offset of every scroll view on the way, the view itself included.
  static double screenViewX(const ui::View& view);
  static double screenViewY(const ui::View& view);
  static ui::Rect screenFrame(const ui::View& view);

  // ---- Constructors any view class has ----
  template <typename T>
  static std::shared_ptr<T> initWithClearFrame(const ui::Rect& frame) {
    auto view = T::create(frame);
    view->setBackgroundColor(ui::Color::clear());
    return view;
  }
  // Screens make hairlines with it, one pixel (1 / the screen's scale) thick.
  template <typename T>
  static std::shared_ptr<T> initLineWithFrame(const ui::Rect& frame, const ui::Color& color) {
    auto view = T::create(frame);
    view->setBackgroundColor(color);
    return view;
  }

  // ---- The tree ----
  // The application's root screen (the key window's root controller's view), which blurred
  // backdrops picture; the window without a root controller, null without a key window.
  static std::shared_ptr<ui::View> applicationView();
  // Depth first, pre-order, the view itself first.
  static std::shared_ptr<ui::View> subviewWithFirstResponder(ui::View& view);
  static std::shared_ptr<ui::View> subviewWithClass(ui::View& view, std::string_view className);

  // ---- Forms whose keyboard-closing button rides on top of the keyboard ----
  using KeyboardHandler = std::function<void(const ui::KeyboardInfo& keyboard)>;
  // Will-show and will-change-frame go to `show`, will-hide to `hide`, while the tokens are kept.
  static std::vector<base::ObserverToken> observeKeyboard(const void* owner, KeyboardHandler show,
                                                          KeyboardHandler hide);
  // The screen's keyboardWillShow and keyboardWillHide, skipped once the screen is gone.
  template <class Screen>
  static std::vector<base::ObserverToken> observeKeyboard(Screen& screen) {
    auto weak = screen.weakSelf();
    return observeKeyboard(
        &screen,
        [weak](const ui::KeyboardInfo& keyboard) {
          if (auto self = weak.lock()) self->keyboardWillShow(keyboard);
        },
        [weak](const ui::KeyboardInfo& keyboard) {
          if (auto self = weak.lock()) self->keyboardWillHide(keyboard);
        });
  }
  // The button's bottom 5 points into a keyboard `keyboardHeight` high at the bottom of a host
  // `hostHeight` high, and opaque.
  static void raiseAboveKeyboard(ui::View& button, double hostHeight, double keyboardHeight);
  // The bottom content and indicator insets.
  static void setBottomInset(ui::ScrollView& scroll, double inset);
  // The view itself or its nearest ancestor of the class.
  static std::shared_ptr<ui::View> superviewWithClass(ui::View& view, std::string_view className);
  static void removeAllSubviews(ui::View& view);

  // ---- Images and background ----
  // The view's layer at the screen's scale, not opaque; nullptr for a view without area.
  static std::shared_ptr<ui::Image> screenshot(ui::View& view);
  // Clears the view's background and puts `background` behind all subviews, stretched with it,
  // in place of an earlier one.
  static void setBackgroundView(ui::View& view, const std::shared_ptr<ui::View>& background);
  static void setBackgroundImage(ui::View& view, const std::shared_ptr<ui::Image>& image);
  // A grey section header with the title in the accent blue, 20 points in.
  static std::shared_ptr<ui::View> sectionViewWithFrame(const ui::Rect& frame,
                                                        const std::string& title);

  // ---- Debugging dumps ----
  // One line per view, "--" per level: "[level] ClassName {{x, y}, {w, h}}".
  static void dumpViewIntoString(std::string& out, const ui::View& view, int level);
  static std::string stringViewStruct(const ui::View& view);
  static void dumpViewIntoImages(std::vector<std::shared_ptr<ui::Image>>& out, ui::View& view);
  static std::vector<std::shared_ptr<ui::Image>> imageViewStruct(ui::View& view);
};
