/*
 * Reads a command line from left to right in one pass, the first character of a word deciding how
 * far it runs: a bracket, a quote or anything else. An unclosed bracket or quote drops the words
 * already found, so a caller gets either the words or an error. A separate helper reads one word
 * as a finite number.
 */
#include "sim/simulator/CommandWords.h"

#include <cmath>
#include <cstdlib>

namespace sim {
namespace {

// The end of the bracketed JSON text that starts at `start` (just past its closing bracket), its
// strings skipped so that brackets inside them do not count; npos when it is not closed.
size_t endOfBracketed(std::string_view line, size_t start) {
  int depth = 0;
  bool inString = false;
  for (size_t i = start; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      // Skips the escaped character too, so the quote in \" does not end the string and expose the
      // brackets after it.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

CommandWords splitCommandWords(std::string_view line) {
  CommandWords result;
  size_t i = 0;
  auto blank = [&line](size_t at) {
    return line[at] == ' ' || line[at] == '\t' || line[at] == '\r';
  };
  while (i < line.size()) {
    if (blank(i)) {
      ++i;
      continue;
    }
    // Only a # that starts the first word makes a comment; in a later word it is ordinary text.
    if (result.words.empty() && line[i] == '#') break;
    std::string word;
    if (line[i] == '{' || line[i] == '[') {
      size_t end = endOfBracketed(line, i);
      if (end == std::string_view::npos) {
        result.words.clear();
        result.error = std::string("unclosed ") + line[i] + " at column " + std::to_string(i + 1);
        return result;
      }
      word = line.substr(i, end - i);
      i = end;
    } else if (line[i] == '"') {
      size_t start = i++;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash keeps the next character as it is: \" gives a quote and \n gives a plain n.
        if (c == '\\' && i < line.size()) c = line[i++];
        word += c;
      }
      if (!closed) {
        result.words.clear();
        result.error = "unclosed quote at column " + std::to_string(start + 1);
        return result;
      }
    } else {
      while (i < line.size() && !blank(i)) word += line[i++];
    }
    result.words.push_back(std::move(word));
  }
  return result;
}

std::optional<double> numberWord(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(word.c_str(), &end);
  // "12px" stops at p and is refused; "inf", "nan" and an overflowing "1e999" parse but are not
  // finite.
  if (end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace sim
