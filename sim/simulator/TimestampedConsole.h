#pragma once
// While one lives, every line written to standard error (by the application, the platform, GLib or
// the simulator) goes out with the wall-clock time before it, "15:42:07.318 ", so that the console
// reads as a timeline. Lines are passed on whole, in order, by a thread of its own.

#include <string>
#include <thread>

namespace sim {

class TimestampedConsole {
 public:
  TimestampedConsole();
  // Passes on what was written so far, then gives standard error back.
  ~TimestampedConsole();
  TimestampedConsole(const TimestampedConsole&) = delete;
  TimestampedConsole& operator=(const TimestampedConsole&) = delete;

  // "15:42:07.318 ", local time.
  static std::string stamp();

 private:
  void passOn();

  int original_ = -1;  // the real standard error
  int reading_ = -1;   // the pipe that standard error now writes into
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace sim
