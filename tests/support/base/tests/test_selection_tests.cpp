/*
 * Tests how GoogleTest's filter is narrowed to one folder's tests and how the folder argument is
 * taken out of argv. The filter is process-wide, so the fixture saves it before each of its tests
 * and puts it back afterwards. A pair of tests with one full name, registered under two made-up
 * paths, supplies the case in which a filter cannot tell tests apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/base/test_selection.h"

namespace {

// Two tests of one full name from two folders, as two folders' files could define them in a
// shared program.
class Trivial : public ::testing::Test {
  void TestBody() override {}
};
// Initializing this constant registers the pair before the tests run. The path handed to
// RegisterTest counts as the test's source file, so neither path has to exist.
[[maybe_unused]] const bool kClashRegistered = [] {
  for (const char* file : {"clash/one/tests/a.cpp", "clash/two/tests/b.cpp"}) {
    ::testing::RegisterTest("SelectionClash", "Twice", nullptr, nullptr, file, 1,
                            []() -> ::testing::Test* { return new Trivial; });
  }
  return true;
}();

class TestSelectionTest : public ::testing::Test {
 protected:
  void TearDown() override { GTEST_FLAG_SET(filter, saved_); }

  // Read while the fixture is constructed, before a test body sets the flag.
  const std::string saved_ = GTEST_FLAG_GET(filter);
};

TEST_F(TestSelectionTest, NarrowsTheFilterToTheFolderWithinWhatItSelected) {
  struct Case {
    const char* filter;
    bool selectsThis;
    bool selectsOtherSelectionTests;
  };
  const std::string self = "TestSelectionTest.NarrowsTheFilterToTheFolderWithinWhatItSelected";
  for (const Case& c : std::vector<Case>{{"*", true, true},
                                         {"TestSelection*", true, true},
                                         {"*Narrows*", true, false},
                                         {"*-*Narrows*", false, true},
                                         {"Event*:*Narrows*", true, false}}) {
    GTEST_FLAG_SET(filter, c.filter);
    // A refusal leaves the filter unchanged, so the checks below would say nothing about
    // narrowing; hence the assertion.
    ASSERT_EQ(qvtest::selectTestsIn("tests/support/base"), "") << c.filter;
    std::string filter = GTEST_FLAG_GET(filter);
    EXPECT_EQ(filter.find(self) != std::string::npos, c.selectsThis) << c.filter;
    // Stands for the rest of this folder's tests: "*-*Narrows*" leaves out the running test but
    // keeps this one, and "Event*:*Narrows*" does the reverse.
    EXPECT_EQ(filter.find("TestSelectionTest.NamesWhy") != std::string::npos,
              c.selectsOtherSelectionTests)
        << c.filter;
    EXPECT_EQ(filter.find("SelectionClash"), std::string::npos) << c.filter;
    // The narrowed filter spells out full names, so no wildcard may be left.
    EXPECT_EQ(filter.find('*'), std::string::npos) << c.filter;
  }
}

TEST_F(TestSelectionTest, NamesWhyNothingCanBeSelected) {
  GTEST_FLAG_SET(filter, "*");
  EXPECT_EQ(qvtest::selectTestsIn("nowhere"), "no test selected by \"*\" lies in nowhere/tests/");
  GTEST_FLAG_SET(filter, "Nothing*");
  EXPECT_EQ(qvtest::selectTestsIn("tests/support/base"),
            "no test selected by \"Nothing*\" lies in tests/support/base/tests/");
  GTEST_FLAG_SET(filter, "*");
  EXPECT_EQ(qvtest::selectTestsIn("clash/one"),
            "SelectionClash.Twice is defined both in clash/one/tests/a.cpp and in "
            "clash/two/tests/b.cpp");
  EXPECT_EQ(GTEST_FLAG_GET(filter), "*") << "a refused selection leaves the filter as it was";
}

TEST(TestsInArgumentTest, IsTakenOutOfTheArgumentsAndTheRestKeepTheirOrder) {
  std::string program = "tests", first = "--gtest_brief=1", folder = "--tests_in=app/shop",
              last = "--x";
  // Ends in a null pointer like main's argv. argc does not count it, and it has to move down with
  // the rest, to argv[3].
  std::vector<char*> argv{program.data(), first.data(), folder.data(), last.data(), nullptr};
  int argc = 4;
  EXPECT_EQ(qvtest::takeTestsInArgument(argc, argv.data()), "app/shop");
  ASSERT_EQ(argc, 3);
  EXPECT_STREQ(argv[1], "--gtest_brief=1");
  EXPECT_STREQ(argv[2], "--x");
  EXPECT_EQ(argv[3], nullptr);

  // The argument is gone by now, so a second call finds nothing and leaves the count alone.
  argc = 3;
  EXPECT_EQ(qvtest::takeTestsInArgument(argc, argv.data()), "");
  EXPECT_EQ(argc, 3);
}

}  // namespace
