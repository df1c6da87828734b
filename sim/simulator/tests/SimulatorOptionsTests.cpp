/*
 * Checks how the simulator's command line turns into options and which folders a fresh start
 * agrees to empty. The option tests pass argument lists to the parser and compare the resulting
 * fields or the exact refusal text. The folder tests build real directory trees under the test's
 * sandbox root, call emptySandboxFolder with a home folder of their own and then look at the disk.
 * An empty string from that call means success, and any change in a message's wording fails a
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "sim/simulator/SimulatorOptions.h"
#include "tests/support/base/test_environment.h"

namespace {

// Puts a program name in front, as main's argv has one. The list is taken by value, so the
// insertion leaves the caller's arguments alone. Only the count marks the end: no null pointer
// follows the last argument.
std::optional<sim::SimulatorOptions> parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "qv-sim");
  return sim::parseSimulatorOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(SimulatorOptions, ReadsEveryOption) {
  std::string error;
  auto options = parse({"--fresh", "--scale", "1", "--script", "tour.txt", "--output", "shots",
                        "--server", "http://10.0.0.2:8080", "--verbose", "--window"},
                       error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->fresh);
  EXPECT_EQ(options->scale, 1);
  EXPECT_EQ(options->script, "tour.txt");
  EXPECT_EQ(options->output, "shots");
  EXPECT_EQ(options->server, "http://10.0.0.2:8080");
  EXPECT_TRUE(options->verbose);
  EXPECT_TRUE(options->window);

  // Parsed apart from the options above because --variant together with --server is refused, as
  // the table in the next test checks.
  options = parse({"--variant", "no-advert"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->variant, "no-advert");

  options = parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->scale, 2);
  EXPECT_EQ(options->output, ".");
  EXPECT_TRUE(options->sandbox.empty() && !options->fresh) << "the persistent sandbox";

  options = parse({"--fresh", "--sandbox", "/tmp/qv-a"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->fresh);
  EXPECT_EQ(options->sandbox, "/tmp/qv-a");
}

TEST(SimulatorOptions, RefusesWhatItCannotFollowWithTheReason) {
  // A missing value and an empty one count as the same mistake: both give "needs a value".
  const struct {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--scale", "3"}, "--scale is 1 or 2"},
      {{"--scale"}, "--scale needs a value"},
      {{"--script", ""}, "--script needs a value"},
      {{"--script", "a.txt", "--screenshot", "a.png"},
       "--script and --screenshot exclude each other (a script takes its own screenshots)"},
      {{"--window"},
       "--window runs a --script in the window (without one the window is the default)"},
      {{"--server", "http://10.0.0.2:8080", "--variant", "no-advert"},
       "--variant picks routes of the sandbox server, which --server leaves out"},
      {{"--tour"}, "unknown option --tour"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // New for each case, so a message left by the case before cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(parse(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

namespace fs = std::filesystem;

// Folders under the test's own sandbox: a home, a sandbox of an earlier run, a folder of the
// user's.
class FreshSandboxFolder : public ::testing::Test {
 protected:
  // The home folder gets Documents and Library on purpose: it has the shape of a sandbox, so only
  // the comparison with the home path can protect it.
  void SetUp() override {
    root = fs::path(qvtest::sandboxRoot()) / "fresh";
    home = root / "home" / "dealer";
    fs::create_directories(home / "Documents");
    fs::create_directories(home / "Library");
    write(home / "notes.txt");
  }
  static void write(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "kept";
  }
  // Paths relative to the folder, at every depth. They are sorted because directory iteration has
  // no fixed order, and two listings are compared with ==. File contents are not part of the
  // listing.
  static std::vector<std::string> contents(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path root, home;
};

TEST_F(FreshSandboxFolder, EmptiesAnEarlierSandboxAndKeepsTheFolder) {
  const fs::path sandbox = root / "run";
  for (const char* file :
       {"Documents/cars.db", "Library/Preferences/defaults.plist", "Library/Caches/a/b.jpg",
        "tmp/upload.part", ".keychain/item", "sandbox-server/state.json"})
    write(sandbox / file);
  // Appending "" gives the path a trailing slash, which must not change the outcome.
  EXPECT_EQ(sim::emptySandboxFolder(sandbox / "", home), "");
  ASSERT_TRUE(fs::is_directory(sandbox));
  EXPECT_TRUE(fs::is_empty(sandbox));

  // The folder now lacks Documents and Library, so being empty has to be enough without the
  // sandbox shape.
  EXPECT_EQ(sim::emptySandboxFolder(sandbox, home), "") << "an empty folder stays";
  EXPECT_TRUE(fs::is_directory(sandbox));
  EXPECT_EQ(sim::emptySandboxFolder(root / "new", home), "") << "a missing one is made later";
  EXPECT_FALSE(fs::exists(root / "new"));
}

TEST_F(FreshSandboxFolder, RefusesFoldersThatAreNoSandboxAndTouchesNothing) {
  const fs::path photos = root / "photos";
  write(photos / "holiday.jpg");
  const fs::path file = root / "list.txt";
  write(file);
  const fs::path sandbox = root / "run";
  write(sandbox / "Documents/cars.db");
  fs::create_directories(sandbox / "Library");
  // The target is a proper sandbox, so the refusal can only come from the link itself.
  fs::create_directory_symlink(sandbox, root / "link");
  const fs::path lookalike = root / "home";  // above the home folder, shaped like a sandbox
  fs::create_directories(lookalike / "Documents");
  fs::create_directories(lookalike / "Library");
  const auto before = contents(root);

  // The third case spells the home folder with a detour through ".." and a trailing slash, which a
  // plain text comparison would miss; the message still repeats the path as given.
  const struct {
    fs::path folder;
    std::string error;
  } cases[] = {
      {"/", "--sandbox / is the root folder; it is not emptied"},
      {home, "--sandbox " + home.string() + " is the home folder or holds it; it is not emptied"},
      {home / ".." / "dealer" / "", "--sandbox " + (home / ".." / "dealer" / "").string() +
                                        " is the home folder or holds it; it is not emptied"},
      {lookalike,
       "--sandbox " + lookalike.string() + " is the home folder or holds it; it is not emptied"},
      {photos, "--sandbox " + photos.string() +
                   " holds files but no sandbox (no Documents/ and Library/); empty it yourself "
                   "or pick another folder"},
      {file, "--sandbox " + file.string() + " is not a folder"},
      {root / "link", "--sandbox " + (root / "link").string() +
                          " is a link; give the folder itself to start it "
                          "fresh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.string());
    EXPECT_EQ(sim::emptySandboxFolder(c.folder, home), c.error);
  }
  EXPECT_EQ(contents(root), before);
}

}  // namespace
