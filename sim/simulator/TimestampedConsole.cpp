#include "sim/simulator/TimestampedConsole.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace sim {
namespace {

void writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::string TimestampedConsole::stamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<int>(millis));
  return text;
}

TimestampedConsole::TimestampedConsole() {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0) return;
  std::fflush(stderr);
  original_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  ::dup2(pipe[1], STDERR_FILENO);
  ::close(pipe[1]);
  reading_ = pipe[0];
  thread_ = std::thread([this] { passOn(); });
}

TimestampedConsole::~TimestampedConsole() {
  if (!thread_.joinable()) return;
  std::cerr.flush();
  std::fflush(stderr);
  // Helper processes (the web engine's) may hold the pipe open for ever: the thread is told to
  // stop rather than waiting for the end of the stream.
  ::dup2(original_, STDERR_FILENO);
  writeAll(stop_[1], "x");
  thread_.join();
  for (int fd : {original_, reading_, stop_[0], stop_[1]}) ::close(fd);
}

void TimestampedConsole::passOn() {
  std::string pending;
  char buffer[4096];
  pollfd fds[2] = {{reading_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
  bool stopping = false;
  for (;;) {
    // Once told to stop, only what is already written is read.
    if (::poll(fds, 2, stopping ? 0 : -1) < 0 && errno == EINTR) continue;
    if (fds[1].revents & POLLIN) stopping = true;
    if (!(fds[0].revents & (POLLIN | POLLHUP))) {
      if (stopping) break;
      continue;
    }
    ssize_t n = ::read(reading_, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    std::string out;
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
      out += stamp() + pending.substr(0, end + 1);
    writeAll(original_, out);
  }
  if (!pending.empty()) writeAll(original_, stamp() + pending + "\n");
}

}  // namespace sim
