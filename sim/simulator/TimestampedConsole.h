#pragma once
// While one lives, every line written to standard error (by the application, the platform, GLib,
// the sanitizers or the simulator) goes out with the wall-clock time before it, "15:42:07.318 ",
// so that the console reads as a timeline. A helper process passes the lines on whole and in
// order, so that even the last words of a crash reach the console.

#include <sys/types.h>

#include <string>

namespace sim {

// Writes `line` and its line break to standard error in one piece, so that lines written by
// several threads at once (the script, the server's threads, the network's) do not mix.
void writeConsoleLine(const std::string& line);

class TimestampedConsole {
 public:
  // Call while the process has one thread: it forks.
  TimestampedConsole();
  // Gives standard error back and lets the helper pass on what was written so far.
  ~TimestampedConsole();
  TimestampedConsole(const TimestampedConsole&) = delete;
  TimestampedConsole& operator=(const TimestampedConsole&) = delete;

 private:
  int original_ = -1;  // the real standard error
  pid_t helper_ = -1;
};

}  // namespace sim
