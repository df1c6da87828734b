#pragma once
// Screens as the application shows them, for benchmarks that time what a person waits for: the
// view stack in a key window with a first screen in it (an opener with content, which blurred
// backdrops picture and shadows fall on), drawn at scale 2 into a screen-sized picture kept from
// frame to frame, as the simulator's window draws it. A sandbox and a manual clock come with it.
//
//   benchsupport::ScreenStack stack;
//   stack.navigator()->openView(screen, 0, 0);
//   stack.advance(1);
//   stack.frame();                                  // the first drawn frame of the screen

#include <memory>
#include <string>

#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "bench/support/bench_sandbox.h"
#include "platform/ui/color.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace benchsupport {

class ScreenStack : public BenchSandbox {
 public:
  ScreenStack() {
    TQViewController::setSharedNavigator(navigator_);
    window_->setRootViewController(navigator_);
    window_->makeKeyAndVisible();
    auto opener = TQView::create(navigator_->vMain()->bounds());
    opener->setBackgroundColor(ui::Color::fromRGB(242, 242, 242));
    for (int row = 0; row < 12; ++row) {
      auto label = ui::Label::create({15, 70.0 + row * 44, 345, 21});
      label->setText("宝马3系 2016款 320Li 时尚型 · 北京 " + std::to_string(row + 1));
      opener->addSubview(label);
    }
    navigator_->openView(opener, 0, 0);
    advance(1);
    frame();
  }
  ~ScreenStack() { TQViewController::setSharedNavigator(nullptr); }
  ScreenStack(const ScreenStack&) = delete;
  ScreenStack& operator=(const ScreenStack&) = delete;

  const std::shared_ptr<TQViewController>& navigator() const { return navigator_; }
  const std::shared_ptr<ui::Window>& window() const { return window_; }
  // Lays the window out and draws what changed since the last frame; answers the area redrawn.
  ui::Rect frame() {
    window_->layoutIfNeeded();
    return frames_.renderScreen();
  }

 private:
  std::shared_ptr<TQViewController> navigator_ = TQViewController::create();
  std::shared_ptr<ui::Window> window_ = ui::Window::create();
  ui::GraphicsContext surface_{ui::Screen::main().bounds().size, true, 2};
  ui::FrameRenderer frames_{surface_};
};

}  // namespace benchsupport
