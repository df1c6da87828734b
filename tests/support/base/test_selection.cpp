/*
 * Turns a folder argument into a GoogleTest filter. The argument is first taken out of argv; then
 * the registered tests are walked, those whose source file lies in the folder and which the
 * current filter selects are collected, and their full names become the new filter. An empty
 * string means success, other text is the problem to print.
 */
#include "tests/support/base/test_selection.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace qvtest {
namespace {

constexpr std::string_view kTestsIn = "--tests_in=";

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty parts are dropped, so "a::b" gives "a" and "b"; a last part ends at the text's size, and
  // the next start, one past it, ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool matchesAny(const std::vector<std::string>& patterns, const std::string& name) {
  for (const auto& pattern : patterns) {
    if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
  }
  return false;
}

// GoogleTest's filter: positive patterns, then after a '-' negative ones; '*' and '?' as in file
// names.
bool filterSelects(std::string_view filter, const std::string& name) {
  // "A.*:B.*-A.Slow" selects A.Fast but not A.Slow. "-A.*" has no positive part, which counts as
  // matching every name.
  size_t dash = filter.find('-');
  auto positive = split(filter.substr(0, dash), ':');
  auto negative = dash == std::string_view::npos ? std::vector<std::string>()
                                                 : split(filter.substr(dash + 1), ':');
  return (positive.empty() || matchesAny(positive, name)) && !matchesAny(negative, name);
}

bool liesIn(std::string_view file, const std::string& folderTests) {
  // The leading slash makes the folder match whole path components: "app/tests/" is found in
  // "/src/app/tests/x.cpp" but not in "/src/myapp/tests/x.cpp".
  return file.starts_with(folderTests) || file.find("/" + folderTests) != std::string_view::npos;
}

}  // namespace

std::string takeTestsInArgument(int& argc, char** argv) {
  std::string folder;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument.starts_with(kTestsIn)) {
      folder = argument.substr(kTestsIn.size());
    } else {
      // Kept arguments move down over the removed ones in their old order; argv[0] stays. If the
      // option is repeated, the last one counts.
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return folder;
}

std::string selectTestsIn(std::string_view folder) {
  const std::string folderTests = std::string(folder) + "/tests/";
  const std::string filter = GTEST_FLAG_GET(filter);
  auto* unitTest = ::testing::UnitTest::GetInstance();
  std::map<std::string, std::string> fileOfName;
  std::vector<std::string> selected;
  std::string clash;
  for (int i = 0; i < unitTest->total_test_suite_count(); ++i) {
    const auto* suite = unitTest->GetTestSuite(i);
    for (int j = 0; j < suite->total_test_count(); ++j) {
      const auto* test = suite->GetTestInfo(j);
      std::string name = std::string(suite->name()) + "." + test->name();
      // When the name is already known, emplace keeps the first file and `other` points to it.
      auto [other, fresh] = fileOfName.emplace(name, test->file());
      bool here = liesIn(test->file(), folderTests);
      // A filter knows tests only by name, so it would also run a namesake from another file. The
      // clash counts if either file is in the folder, even when the filter leaves the name out.
      if (!fresh && (here || liesIn(other->second, folderTests))) {
        clash = name + " is defined both in " + other->second + " and in " + test->file();
      }
      if (here && filterSelects(filter, name)) selected.push_back(name);
    }
  }
  if (!clash.empty()) return clash;
  if (selected.empty()) return "no test selected by \"" + filter + "\" lies in " + folderTests;
  std::string narrowed;
  // Full names joined by ':', as in "A.One:B.Two".
  for (const auto& name : selected) narrowed += (narrowed.empty() ? "" : ":") + name;
  GTEST_FLAG_SET(filter, narrowed);
  return {};
}

}  // namespace qvtest
