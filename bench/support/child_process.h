#pragma once
// Timing a fresh process of a program: from its start to a marker it writes on standard error,
// so what it does after (its teardown) is not counted.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace benchsupport {

struct ChildRun {
  // Wall time in ms from the start to the first line of standard error that holds the marker;
  // negative when the program failed (or never wrote the marker).
  double markedMs = -1;
  // The same for each of the steps asked for, in their order (negative for one never written).
  std::vector<double> stepMs;
  std::string output;  // all of its standard error
};

// Runs the program to its end; `steps` are texts on the way to the marker whose times are noted
// too.
inline ChildRun runChild(std::vector<std::string> arguments, const std::string& marker,
                         const std::vector<std::string>& steps = {}) {
  using Clock = std::chrono::steady_clock;
  ChildRun run;
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const auto start = Clock::now();
  run.stepMs.assign(steps.size(), -1);
  auto sinceStart = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t got; spawned == 0 && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    // Only the tail can complete a text that the output before did not hold.
    const size_t before = run.output.size();
    auto tailFor = [&](const std::string& text) {
      return before > text.size() ? before - text.size() : 0;
    };
    run.output.append(buffer, static_cast<size_t>(got));
    for (size_t i = 0; i < steps.size(); ++i) {
      if (run.stepMs[i] < 0 && run.output.find(steps[i], tailFor(steps[i])) != std::string::npos)
        run.stepMs[i] = sinceStart();
    }
    if (run.markedMs < 0 && run.output.find(marker, tailFor(marker)) != std::string::npos)
      run.markedMs = sinceStart();
  }
  ::close(pipeEnds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    run.markedMs = -1;
  return run;
}

// The marked time of runChild alone.
inline double timedRun(std::vector<std::string> arguments, const std::string& marker) {
  return runChild(std::move(arguments), marker).markedMs;
}

// A program left running beside the benchmark (a server), its standard error written to `log`
// (a pipe nobody reads would fill and stop it); stopped with SIGTERM and waited for when this goes.
class BackgroundChild {
 public:
  BackgroundChild(std::vector<std::string> arguments, const std::string& log) : log_(log) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~BackgroundChild() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  BackgroundChild(const BackgroundChild&) = delete;
  BackgroundChild& operator=(const BackgroundChild&) = delete;

  pid_t pid() const { return pid_; }

  // The rest of the first line of its log after `marker`, once written; empty when the program
  // ended or did not write it within `seconds`.
  std::string awaitLine(const std::string& marker, int seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
      std::ifstream in(log_);
      for (std::string line; std::getline(in, line) && !in.eof();) {
        const auto at = line.find(marker);
        if (at != std::string::npos) return line.substr(at + marker.size());
      }
      if (waitpid(pid_, nullptr, WNOHANG) != 0) {
        pid_ = 0;
        return {};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }

 private:
  std::string log_;
  mutable pid_t pid_ = 0;  // 0 once ended and waited for
};

}  // namespace benchsupport
