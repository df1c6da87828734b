#pragma once
// The order of calls a test observes, as "name: call" lines: delegates, completions and observers
// append to one log and the test compares the whole sequence, so a missing, extra or reordered
// call fails with both sequences printed.
//
// clang-format off
//   qvtest::EventLog log;
//   table->setDelegate(spy);                  // the spy appends "table: didSelectRow 0.2"
//   ...
//   EXPECT_EQ(log.take(), (qvtest::EventLog::Lines{"table: didSelectRow 0.2", "nav: push"}));
// clang-format on

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qvtest {

class EventLog {
 public:
  using Lines = std::vector<std::string>;

  // Appends "name: call".
  void add(std::string_view name, std::string_view call);
  const Lines& lines() const { return lines_; }
  // What was logged so far, leaving the log empty for the next step of a test.
  Lines take();
  void clear() { lines_.clear(); }

  bool operator==(const Lines& expected) const { return lines_ == expected; }
  bool operator==(const EventLog& other) const = default;

 private:
  Lines lines_;
};

// One line a call, so that a failed comparison shows where the sequences part.
void PrintTo(const EventLog& log, std::ostream* out);

}  // namespace qvtest
