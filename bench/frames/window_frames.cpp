#include "bench/frames/window_frames.h"

#include <dlfcn.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "platform/ui/display_link.h"

namespace {

// The frames' watcher, while there is one.
std::atomic<benchsupport::WindowFrames*> watcher{nullptr};
// The main thread's time outside poll(): since the later of its last poll's return and the last
// frame, summed until the next frame takes it. Only while the frames are watched.
double lastPollExit = 0, lastFrameEnd = 0, busy = 0;
// The part of the window the frame being drawn covers.
GdkRectangle drawing{};

bool onMainThread() { return syscall(SYS_gettid) == getpid(); }

double sinceLastOfBoth(double time) {
  return std::max(0.0, time - std::max(lastPollExit, lastFrameEnd));
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Every poll() of the program comes here first (the libraries' too: the program's own definition
// comes before the C library's) and goes on to the C library's.
extern "C" int poll(struct pollfd* fds, nfds_t count, int timeout) {
  static const auto real = next<int (*)(struct pollfd*, nfds_t, int)>("poll");
  if (!watcher.load(std::memory_order_relaxed) || !onMainThread()) return real(fds, count, timeout);
  if (lastPollExit > 0) busy += sinceLastOfBoth(benchsupport::WindowFrames::now());
  const int result = real(fds, count, timeout);
  lastPollExit = benchsupport::WindowFrames::now();
  return result;
}

// A frame is on the display once GDK has copied the window's picture to it, as the measure's shim
// takes it; the frame clock's after-paint comes milliseconds later.
extern "C" GdkDrawingContext* gdk_window_begin_draw_frame(GdkWindow* window,
                                                          const cairo_region_t* region) {
  static const auto real = next<GdkDrawingContext* (*)(GdkWindow*, const cairo_region_t*)>(
      "gdk_window_begin_draw_frame");
  drawing = {};
  if (region) cairo_region_get_extents(region, &drawing);
  return real(window, region);
}

extern "C" void gdk_window_end_draw_frame(GdkWindow* window, GdkDrawingContext* context) {
  static const auto real =
      next<void (*)(GdkWindow*, GdkDrawingContext*)>("gdk_window_end_draw_frame");
  real(window, context);
  if (auto* frames = watcher.load()) frames->shown(drawing);
}

namespace benchsupport {

WindowFrames::WindowFrames() {
  lastPollExit = lastFrameEnd = busy = 0;
  watcher = this;
  GList* windows = gtk_window_list_toplevels();
  for (GList* window = windows; window; window = window->next) {
    auto* widget = GTK_WIDGET(window->data);
    if (!gtk_widget_get_visible(widget)) continue;
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(widget)) {
      g_signal_connect(clock, "update", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                         static_cast<WindowFrames*>(self)->ticked();
                       }),
                       this);
    }
  }
  g_list_free(windows);
}

WindowFrames::~WindowFrames() { watcher = nullptr; }

double WindowFrames::now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

std::vector<WindowFrames::Frame> WindowFrames::between(double since, double until) const {
  std::vector<Frame> found;
  for (const Frame& frame : frames_)
    if (frame.end > since && frame.end <= until) found.push_back(frame);
  return found;
}

void WindowFrames::forgetBefore(double time) {
  std::erase_if(frames_, [&](const Frame& frame) { return frame.end < time; });
}

void WindowFrames::shown(const GdkRectangle& drawn) {
  Frame frame;
  frame.end = now();
  frame.workMs = 1000 * (busy + sinceLastOfBoth(frame.end));
  frame.drawn = drawn;
  frame.tick = ticks_;
  frame.moving = ui::displayLinksActive();
  busy = 0;
  lastFrameEnd = frame.end;
  frames_.push_back(frame);
}

}  // namespace benchsupport
