#pragma once
// Several folders' tests share one program; CTest runs it once per folder, on that folder's tests.

#include <string>
#include <string_view>

namespace qvtest {

// Takes "--tests_in=FOLDER" out of the arguments; the folder, or empty when none was given.
std::string takeTestsInArgument(int& argc, char** argv);

// Narrows the test filter to the tests, among those it already selects, whose source lies in
// `folder`/tests/ (a path from the repository's root). Empty when done; otherwise why not: no test
// lies there, or one of them shares its full name with a test elsewhere, which the filter could
// not tell apart.
std::string selectTestsIn(std::string_view folder);

}  // namespace qvtest
