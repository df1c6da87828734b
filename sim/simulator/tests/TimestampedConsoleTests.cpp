/*
 * Checks that text sent to standard error while a TimestampedConsole lives comes out as whole
 * lines, each with a time stamp. Each test points the process's standard error at a file, creates
 * the console on top of it, writes, and reads the file once both objects are gone.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/base/sandbox.h"
#include "sim/simulator/TimestampedConsole.h"

namespace {

// Standard error into a file for the test's length.
class StandardErrorToFile {
 public:
  // Flushes first so that text already buffered goes to the old target, then keeps a duplicate of
  // that descriptor for the destructor to put back.
  explicit StandardErrorToFile(const std::string& path) : path_(path) {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
  }
  ~StandardErrorToFile() {
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  std::string path_;
  int saved_;
};

// Every line, also one written in pieces and an unfinished last one, goes out whole and stamped.
TEST(TimestampedConsole, StampsEveryLineWrittenToStandardError) {
  const std::string path = base::Sandbox::tmp() + "/console.txt";
  {
    // Declared before the console, so it is destroyed after it: the unfinished last line, written
    // out by the time the console is gone, still lands in the file.
    StandardErrorToFile redirect(path);
    sim::TimestampedConsole console;
    std::fprintf(stderr, "server: GET / 200 1 ms\n");
    // The raw writes below bypass stdio's buffer; flushing keeps this line ahead of them.
    std::fflush(stderr);
    ::write(STDERR_FILENO, "request POST /a", 15);
    ::write(STDERR_FILENO, " 200 3 ms\nNOTE: two\nlines\n", 26);
    ::write(STDERR_FILENO, "unfinished", 10);
  }
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  // The match covers the whole text, so a stamp in the middle of the request line, which arrives
  // in two writes, would fail.
  const std::regex stamped(
      "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d server: GET / 200 1 ms\n"
      "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d request POST /a 200 3 ms\n"
      "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d NOTE: two\n"
      "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d lines\n"
      "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d unfinished\n");
  EXPECT_TRUE(std::regex_match(text.str(), stamped)) << text.str();
}

// Lines of two threads writing at once come out whole, each with its own stamp.
TEST(TimestampedConsole, LinesOfSeveralThreadsDoNotMix) {
  const std::string path = base::Sandbox::tmp() + "/threads.txt";
  constexpr int kLines = 500;
  {
    StandardErrorToFile redirect(path);
    sim::TimestampedConsole console;
    auto writer = [](const std::string& name) {
      for (int i = 0; i < kLines; ++i)
        sim::writeConsoleLine("request GET /" + name + "/" + std::to_string(i) + " 200 1 ms");
    };
    std::thread first(writer, "first"), second(writer, "second");
    first.join();
    second.join();
  }
  std::ifstream file(path);
  const std::regex whole(
      "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d request GET /(first|second)/\\d+ 200 1 ms");
  int lines = 0;
  for (std::string line; std::getline(file, line); ++lines)
    ASSERT_TRUE(std::regex_match(line, whole)) << "line " << lines << ": " << line;
  // Two writers of 500 lines make 1000; the pattern alone would not notice a lost line.
  EXPECT_EQ(lines, 2 * kLines);
}

}  // namespace
