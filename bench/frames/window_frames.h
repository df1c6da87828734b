#pragma once
// The frames of the simulator's window as the window measure (scripts/perf) counts them, taken in
// this process: each frame put on the display (the end of the window's copy of its picture) with
// the part of the window it drew, the main thread's work since the frame before, and whether the
// frame clock's tick before it asked for another frame (an animation or a glide in flight). The
// work is the main thread's time outside poll(), every poll() of the thread, as the measure's shim
// takes it: a wait on a socket or on the display is no work. One at a time; it watches the GTK
// windows open when it is made.

#include <gdk/gdk.h>

#include <cstdint>
#include <vector>

namespace benchsupport {

class WindowFrames {
 public:
  struct Frame {
    double end = 0;     // seconds, CLOCK_MONOTONIC, once on the display
    double workMs = 0;  // the main thread's work since the frame before
    GdkRectangle drawn{};
    std::uint64_t tick = 0;  // the frame clock's tick it belongs to
    bool moving = false;     // its tick asked for another frame
  };

  WindowFrames();
  ~WindowFrames();
  WindowFrames(const WindowFrames&) = delete;
  WindowFrames& operator=(const WindowFrames&) = delete;

  static double now();
  // Frames on the display after `since` up to `until`.
  std::vector<Frame> between(double since, double until) const;
  void forgetBefore(double time);

  // For the frame clock's signals and the window's drawing.
  void ticked() { ++ticks_; }
  void shown(const GdkRectangle& drawn);

 private:
  std::vector<Frame> frames_;
  std::uint64_t ticks_ = 0;
};

}  // namespace benchsupport
