#include "bench/frames/window_frames.h"

#include <dlfcn.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/ui/display_link.h"

namespace {

// The main thread's time outside poll(): since the later of its last poll's return and the last
// frame, summed until the next frame takes it. Only the frames' watcher turns it on.
std::atomic<bool> watching{false};
double lastPollExit = 0, lastFrameEnd = 0, busy = 0;

bool onMainThread() { return syscall(SYS_gettid) == getpid(); }

double sinceLastOfBoth(double time) { return std::max(0.0, time - std::max(lastPollExit, lastFrameEnd)); }

}  // namespace

// Every poll() of the program comes here first (the libraries' too: the program's own definition
// comes before the C library's) and goes on to the C library's.
extern "C" int poll(struct pollfd* fds, nfds_t count, int timeout) {
  using Poll = int (*)(struct pollfd*, nfds_t, int);
  static const auto real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
  if (!watching.load(std::memory_order_relaxed) || !onMainThread()) return real(fds, count, timeout);
  if (lastPollExit > 0) busy += sinceLastOfBoth(benchsupport::WindowFrames::now());
  const int result = real(fds, count, timeout);
  lastPollExit = benchsupport::WindowFrames::now();
  return result;
}

namespace benchsupport {

WindowFrames::WindowFrames() {
  lastPollExit = lastFrameEnd = busy = 0;
  watching = true;
  GList* windows = gtk_window_list_toplevels();
  for (GList* window = windows; window; window = window->next) {
    auto* widget = GTK_WIDGET(window->data);
    if (!gtk_widget_get_visible(widget)) continue;
    g_signal_connect_after(widget, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cairo, gpointer self) {
                             GdkRectangle part{};
                             gdk_cairo_get_clip_rectangle(cairo, &part);
                             static_cast<WindowFrames*>(self)->drawn(part);
                             return FALSE;
                           }),
                           this);
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(widget)) {
      g_signal_connect(clock, "update", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                         static_cast<WindowFrames*>(self)->ticked();
                       }),
                       this);
      g_signal_connect_after(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                               static_cast<WindowFrames*>(self)->painted();
                             }),
                             this);
    }
  }
  g_list_free(windows);
}

WindowFrames::~WindowFrames() { watching = false; }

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

void WindowFrames::drawn(const GdkRectangle& part) {
  pending_ = true;
  drawn_ = part;
}

void WindowFrames::painted() {
  if (!std::exchange(pending_, false)) return;
  Frame frame;
  frame.end = now();
  frame.workMs = 1000 * (busy + sinceLastOfBoth(frame.end));
  frame.drawn = drawn_;
  frame.tick = ticks_;
  frame.moving = ui::displayLinksActive();
  busy = 0;
  lastFrameEnd = frame.end;
  frames_.push_back(frame);
}

}  // namespace benchsupport
