/*
 * Builds the log's lines and hands them over or prints them for a failed comparison.
 */
#include "tests/support/base/event_log.h"

#include <utility>

namespace qvtest {

void EventLog::add(std::string_view name, std::string_view call) {
  std::string line;
  // The 2 is for ": ".
  line.reserve(name.size() + 2 + call.size());
  line.append(name).append(": ").append(call);
  lines_.push_back(std::move(line));
}

// The exchange guarantees an empty log, which a plain move would not.
EventLog::Lines EventLog::take() { return std::exchange(lines_, {}); }

void PrintTo(const EventLog& log, std::ostream* out) {
  *out << "EventLog {";
  for (const auto& line : log.lines()) *out << "\n  " << line;
  *out << (log.lines().empty() ? "}" : "\n}");
}

}  // namespace qvtest
