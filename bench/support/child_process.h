#pragma once
// Timing a fresh process of a program: from its start to a marker it writes on standard error,
// so what it does after (its teardown) is not counted.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace benchsupport {

struct ChildRun {
  // Wall time in ms from the start to the first line of standard error that holds the marker;
  // negative when the program failed (or never wrote the marker).
  double markedMs = -1;
  std::string output;  // all of its standard error
};

// Runs the program to its end.
inline ChildRun runChild(std::vector<std::string> arguments, const std::string& marker) {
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
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t got; spawned == 0 && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    // Only the tail can complete a marker that the text before did not hold.
    const size_t from = run.output.size() > marker.size() ? run.output.size() - marker.size() : 0;
    run.output.append(buffer, static_cast<size_t>(got));
    if (run.markedMs < 0 && run.output.find(marker, from) != std::string::npos)
      run.markedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

}  // namespace benchsupport
