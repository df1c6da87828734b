#pragma once
// The application's screen in a desktop window of the device's size: the renderer's picture of
// every window level and the status bar, the mouse as one finger (press, drag and release are a
// touch's began, moved and ended), the wheel scrolling the scroll view under the pointer, keys
// typing into the first responder (an input method's composition as marked text, then committed),
// and the Device menu. A frame is drawn only when something on the screen changed. Made before the
// application launches, it holds back what the launch leaves for after the first frame
// (ui::afterFirstFrame) until the window has shown it. Closing the window ends GTK's main loop. One
// host at a time.

#include <cstdint>
#include <memory>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkIMContext GtkIMContext;

namespace ui {
class FrameRenderer;
class GraphicsContext;
class Image;
}  // namespace ui

namespace sim {

class WindowHost {
 public:
  // `scale`: pixels per point of the picture the renderer draws.
  explicit WindowHost(double scale);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  void show();
  // Frames drawn since the window opened.
  std::uint64_t frameCount() const { return frameCount_; }
  // Runs the main loop until the window shows the screen as it stands: nothing changed is left to
  // draw or to put on the display. False when that took longer than `timeoutSeconds`.
  bool awaitShown(double timeoutSeconds);
  // Runs the main loop until the window has shown a frame holding the screen as it stands now,
  // however it changes after (a countdown, a page loading): when a person first sees it. False
  // when that took longer than `timeoutSeconds`.
  bool awaitCurrentShown(double timeoutSeconds);
  // A copy of the picture the window shows (at the window's pixel scale); none before the first
  // frame.
  std::shared_ptr<ui::Image> shownPicture() const;

  // ---- For GTK's signal handlers ----
  void draw(void* cairo);
  void pressed(double x, double y);
  void moved(double x, double y);
  void released(double x, double y);
  void scrolled(double x, double y, double dx, double dy);
  bool keyPressed(void* event);
  void committed(const char* text);
  void preeditChanged();
  void focusChanged(bool in);

 private:
  double zoom() const;
  double pictureScale() const;
  void scheduleRedraws();
  // Draws what changed into the kept picture and has the window show that part again.
  void renderFrame();

  double scale_;
  GtkWidget* window_ = nullptr;
  GtkWidget* area_ = nullptr;
  GtkIMContext* input_ = nullptr;
  bool composing_ = false;
  // A change waits for its frame; the display's frame clock calls back while `ticking_`.
  bool frameRequested_ = false;
  bool ticking_ = false;
  // A frame drawn into the kept picture that the window has not put on the display yet.
  bool frameUnshown_ = false;
  std::uint64_t frameCount_ = 0;
  // Looks the renderer took at the screen, whether they found anything to draw or not.
  std::uint64_t renders_ = 0;
  // The screen's picture, kept from frame to frame, and what draws into it.
  std::unique_ptr<ui::GraphicsContext> surface_;
  std::unique_ptr<ui::FrameRenderer> frames_;
};

}  // namespace sim
