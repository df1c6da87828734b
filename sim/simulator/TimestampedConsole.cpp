#include "sim/simulator/TimestampedConsole.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

namespace sim {
namespace {

// How long the end waits for the helper: helper processes of the web engine may hold the pipe
// open a little longer, and the console must not hang on them.
constexpr int kEndWaitSteps = 100;
constexpr useconds_t kEndWaitStep = 10000;

void writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// "15:42:07.318 " in local time, from the offset to UTC worked out before the fork (the time zone
// functions are not safe in a child of a process with threads).
std::string stamp(long offsetSeconds) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long local = static_cast<long long>(now.tv_sec) + offsetSeconds;
  const long long day = ((local % 86400) + 86400) % 86400;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03ld ", day / 3600, day / 60 % 60,
                day % 60, now.tv_nsec / 1000000);
  return text;
}

// The helper's life: every whole line stamped, until the last writer lets go.
void passOn(int from, int to, long offsetSeconds) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    std::string out;
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
      out += stamp(offsetSeconds) + pending.substr(0, end + 1);
    writeAll(to, out);
  }
  if (!pending.empty()) writeAll(to, stamp(offsetSeconds) + pending + "\n");
}

}  // namespace

void writeConsoleLine(const std::string& line) { writeAll(STDERR_FILENO, line + "\n"); }

TimestampedConsole::TimestampedConsole() {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::fflush(stderr);
  helper_ = ::fork();
  if (helper_ == 0) {
    // Ctrl+C in the terminal ends the simulator; the helper still passes on its last lines.
    std::signal(SIGINT, SIG_IGN);
    ::close(pipe[1]);
    passOn(pipe[0], STDERR_FILENO, local.tm_gmtoff);
    ::_exit(0);
  }
  ::close(pipe[0]);
  if (helper_ < 0) {
    ::close(pipe[1]);
    return;
  }
  original_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  ::dup2(pipe[1], STDERR_FILENO);
  ::close(pipe[1]);
}

TimestampedConsole::~TimestampedConsole() {
  if (helper_ <= 0) return;
  std::cerr.flush();
  std::fflush(stderr);
  ::dup2(original_, STDERR_FILENO);
  ::close(original_);
  for (int step = 0; step < kEndWaitSteps; ++step) {
    if (::waitpid(helper_, nullptr, WNOHANG) == helper_) return;
    ::usleep(kEndWaitStep);
  }
}

}  // namespace sim
