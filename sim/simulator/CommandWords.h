#pragma once
// One line of a script (or of the window's device menu) split into words: blanks separate words,
// double quotes keep blanks inside one word ("销售线索", "a \"quoted\" word"), a word that starts
// with { or [ runs to its matching bracket and is kept as written (JSON: {"title": "在售 车源"}),
// and a line that starts with # is a comment.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct CommandWords {
  std::vector<std::string> words;  // empty for a blank or comment line
  std::string error;               // why the line could not be split; empty when it could
};

CommandWords splitCommandWords(std::string_view line);

// The number a word spells, whole (no trailing characters); nullopt otherwise.
std::optional<double> numberWord(const std::string& word);

}  // namespace sim
