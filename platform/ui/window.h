#pragma once
// Windows: the roots of the view trees on the screen. The main window is key and visible; extra
// windows sit at levels above it (the status bar's level and above for overlays). Windows start
// hidden, as on the phone; the window list holds them weakly, so the application keeps its
// windows.

#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

using WindowLevel = double;
constexpr WindowLevel kWindowLevelNormal = 0;
constexpr WindowLevel kWindowLevelStatusBar = 1000;
constexpr WindowLevel kWindowLevelAlert = 2000;

class ViewController;

class Window : public View {
  QV_CLASS(Window, View)

 public:
  static std::shared_ptr<Window> create(const Rect& frame) { return makeView<Window>(frame); }
  // A window covering the main screen.
  static std::shared_ptr<Window> create();
  ~Window() override;
  void initWithFrame(const Rect& frame) override;

  WindowLevel windowLevel() const { return level_; }
  void setWindowLevel(WindowLevel level);

  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  static std::shared_ptr<Window> keyWindow();

  // Shows `view` filling the window (it follows the window's size), replacing the previous one.
  void setRootView(const std::shared_ptr<View>& view);
  std::shared_ptr<View> rootView() const { return rootView_.lock(); }
  // The window holds its root controller and shows its view as the root view; the controller
  // hears its view appear when the window is (or becomes) visible.
  void setRootViewController(const std::shared_ptr<ViewController>& controller);
  std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }

  // Windows that are alive, back to front: by level, then in the order they were made visible.
  static std::vector<std::shared_ptr<Window>> windows();
  // Visible windows, front to back: the order touches look for a view.
  static std::vector<std::shared_ptr<Window>> windowsFrontToBack();

 private:
  void bringToFrontOfLevel();
  WindowLevel level_ = kWindowLevelNormal;
  std::weak_ptr<View> rootView_;
  std::shared_ptr<ViewController> rootViewController_;
  unsigned long order_ = 0;
};

}  // namespace ui
