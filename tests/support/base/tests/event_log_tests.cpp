/*
 * Checks the log that tests use to compare sequences of calls. Two logs are equal when they hold
 * the same lines in the same order, and both taking and clearing leave the log empty and ready for
 * new calls. The printed form is pinned exactly, for a filled log and for an empty one.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/base/event_log.h"

namespace qvtest {
namespace {

EventLog logOf(const EventLog::Lines& calls) {
  EventLog log;
  for (const auto& call : calls) {
    auto colon = call.find(':');
    // Steps over the colon and the space after it, so "nav: push" is logged as "nav" and "push";
    // each line given must hold that separator.
    log.add(call.substr(0, colon), call.substr(colon + 2));
  }
  return log;
}

TEST(EventLogTest, OnlyTheWholeSequenceInOrderMatches) {
  const EventLog::Lines expected{"table: didSelectRow 0.2", "nav: push", "table: reload"};
  struct Case {
    const char* name;
    EventLog::Lines logged;
    bool matches;
  };
  const Case cases[] = {
      {"the same", expected, true},
      {"one missing", {"table: didSelectRow 0.2", "nav: push"}, false},
      {"one extra", {"table: didSelectRow 0.2", "nav: push", "table: reload", "nav: pop"}, false},
      {"reordered", {"nav: push", "table: didSelectRow 0.2", "table: reload"}, false},
      {"another call", {"table: didSelectRow 0.3", "nav: push", "table: reload"}, false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(logOf(c.logged) == expected, c.matches) << c.name;
}

TEST(EventLogTest, TakeHandsOverWhatWasLoggedAndStartsAfresh) {
  EventLog log;
  log.add("field", "didBegin");
  log.add("field", "change 0+0 \"1\"");
  EXPECT_EQ(log.take(), (EventLog::Lines{"field: didBegin", "field: change 0+0 \"1\""}));
  EXPECT_TRUE(log.lines().empty());
  log.add("field", "didEnd");
  EXPECT_EQ(log, EventLog::Lines{"field: didEnd"});
  log.clear();
  EXPECT_EQ(log, EventLog::Lines{});
}

TEST(EventLogTest, PrintsOneCallALine) {
  std::ostringstream out;
  PrintTo(logOf({"a: one", "b: two"}), &out);
  EXPECT_EQ(out.str(), "EventLog {\n  a: one\n  b: two\n}");
  // Empties the stream, so the next comparison sees the second print alone.
  out.str("");
  PrintTo(EventLog(), &out);
  EXPECT_EQ(out.str(), "EventLog {}");
}

}  // namespace
}  // namespace qvtest
