/*
 * Tests the file helpers and the sandbox on a real file system: atomic replacement, permissions,
 * moves, listings, removal, and a watch that tells whether a file changed since the last check. A
 * hook called before the rename stands in for a crash in the middle of a write; it outlives a
 * single call, so the fixture clears it after each test. Some tests compare the whole listing of
 * the documents folder, which therefore has to be empty when they start. In the watch tests the
 * order of steps matters, as each check uses up the changes it reports.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/base/file_changes.h"
#include "platform/base/files.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "tests/support/base/file_modes.h"
#include "tests/support/base/test_environment.h"

namespace {

namespace files = base::files;

class Files : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a hook that refuses renames cannot spoil the writes of
  // the next test.
  void TearDown() override { files::setBeforeRenameHookForTesting(nullptr); }
  // Asks the sandbox for its folder at each call, so the same name leads into another folder once
  // a different sandbox has been opened.
  std::string path(const std::string& name) const {
    return base::Sandbox::documents() + "/" + name;
  }
};

TEST_F(Files, WriteReplacesTheWholeFileWithTheGivenPermissions) {
  ASSERT_TRUE(
      files::writeAtomically(path("a.txt"), std::string_view("a much longer first content")));
  // Shorter than the first content, so any bytes left over from it would show after the new text.
  ASSERT_TRUE(files::writeAtomically(path("a.txt"), std::string_view("short"), nullptr, 0600));
  EXPECT_EQ(files::readTextFile(path("a.txt")), "short");
  struct stat info {};
  ASSERT_EQ(::stat(path("a.txt").c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // No temporary file is left beside it.
  EXPECT_EQ(files::contentsOfDirectory(base::Sandbox::documents()),
            std::vector<std::string>{"a.txt"});
}

TEST_F(Files, InterruptedWriteKeepsTheOldContentReadable) {
  for (const auto durability : {files::Durability::Durable, files::Durability::Cached}) {
    SCOPED_TRACE(durability == files::Durability::Durable ? "durable" : "cached");
    // Each round starts from the old content again, because the round before ended with the new
    // one in place.
    ASSERT_TRUE(files::writeAtomically(path("prefs"), std::string_view("old")));
    std::string interrupted;
    // Returning false stops the write just before its rename. The hook receives the final path,
    // not that of the temporary file, which the check on the recorded name confirms.
    files::setBeforeRenameHookForTesting([&](const std::string& target) {
      interrupted = target;
      return false;
    });
    base::Error error;
    EXPECT_FALSE(
        files::writeAtomically(path("prefs"), std::string_view("new"), &error, 0600, durability));
    EXPECT_EQ(interrupted, path("prefs"));
    EXPECT_EQ(error.code, files::kWriteError);
    EXPECT_EQ(files::readTextFile(path("prefs")), "old");

    files::setBeforeRenameHookForTesting(nullptr);
    EXPECT_TRUE(
        files::writeAtomically(path("prefs"), std::string_view("new"), nullptr, 0600, durability));
    EXPECT_EQ(files::readTextFile(path("prefs")), "new");
  }
}

// A write cut short before its rename (a crash, a kill) leaves its temporary file; opening the
// sandbox again, as the next start does, removes such files and nothing else.
TEST_F(Files, StartUpRemovesTemporaryFilesOfInterruptedWrites) {
  // A nested folder, so the clean-up has to descend below the top level of the caches.
  ASSERT_TRUE(files::createDirectories(base::Sandbox::caches() + "/deep/er"));
  const std::vector<std::string> targets = {path("prefs"),
                                            base::Sandbox::preferences() + "/a.plist",
                                            base::Sandbox::caches() + "/deep/er/x.data"};
  files::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  for (const auto& target : targets) EXPECT_FALSE(files::writeAtomically(target, "cut"));
  files::setBeforeRenameHookForTesting(nullptr);
  // This single entry is the temporary file left for prefs, as the target itself was never
  // created. It shows that there is something for the clean-up to remove.
  ASSERT_EQ(files::contentsOfDirectory(base::Sandbox::documents()).size(), 1u);

  // Names that merely look alike are somebody's files.
  const std::vector<std::string> kept = {".notes.tmp-12", "report.tmp-ABCDEF", ".x.tmp-ABCDEFG",
                                         ".a.tmp-ABC?EF", "prefs"};
  // Each of the first four names is odd in one way: a suffix of two characters, no leading dot, a
  // suffix of seven, and a question mark in the suffix. The last is the target of an interrupted
  // write, now written in full.
  for (const auto& name : kept) ASSERT_TRUE(files::writeAtomically(path(name), "mine"));

  base::Sandbox::open(base::Sandbox::root());
  auto remaining = files::contentsOfDirectory(base::Sandbox::documents());
  std::sort(remaining.begin(), remaining.end());
  auto expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(remaining, expected);
  EXPECT_TRUE(files::contentsOfDirectory(base::Sandbox::preferences()).empty());
  EXPECT_TRUE(files::contentsOfDirectory(base::Sandbox::caches() + "/deep/er").empty());
}

TEST_F(Files, TheSandboxAndWhatItHoldsAreTheOwnersAlone) {
  namespace fs = std::filesystem;
  const std::string ours = base::Sandbox::root();
  // An older run's sandbox, open to everyone, with a link to a file outside it.
  const std::string older = ours + "/older";
  const std::string outside = ours + "/outside.txt";
  fs::create_directories(older + "/Documents/data");
  std::ofstream(older + "/Documents/data/user") << "key";
  std::ofstream(outside) << "not ours";
  // The modes are set explicitly because the umask affects what the creating calls above give, and
  // the test needs entries that really are open to others.
  for (const auto& [path, mode] :
       std::vector<std::pair<std::string, mode_t>>{{older, 0755},
                                                   {older + "/Documents", 0755},
                                                   {older + "/Documents/data", 0775},
                                                   {older + "/Documents/data/user", 0644},
                                                   {outside, 0644}}) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  // A chmod that follows this link would change outside.txt, which lies beside the older sandbox
  // and not in it.
  fs::create_symlink(outside, older + "/Documents/outside");

  base::Sandbox::open(older);
  // Written in the opened sandbox: new folders, atomic writes.
  ASSERT_TRUE(files::createDirectories(base::Sandbox::caches() + "/new/deeper"));
  // The path now leads into the older sandbox's documents, since that one is open.
  ASSERT_TRUE(files::writeAtomically(path("written"), std::string_view("x")));
  EXPECT_EQ(qvtest::entriesOpenToOthers(older), std::vector<std::string>{});
  struct stat info {};
  ASSERT_EQ(::stat(outside.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u) << "a link's target is not the sandbox's to change";
  // The open sandbox is state of the whole process, so the one found at the start is put back.
  base::Sandbox::open(ours);
}

TEST_F(Files, WriteIntoAMissingFolderFailsWithoutCreatingIt) {
  base::Error error;
  // The parent folder has to exist beforehand: a write reports its absence and does not make it.
  EXPECT_FALSE(files::writeAtomically(path("missing/a.txt"), std::string_view("x"), &error));
  EXPECT_EQ(error.code, files::kNoSuchFileError);
  EXPECT_FALSE(files::exists(path("missing")));
}

TEST_F(Files, MoveRefusesAnExistingTarget) {
  ASSERT_TRUE(files::writeAtomically(path("from"), std::string_view("from")));
  ASSERT_TRUE(files::writeAtomically(path("to"), std::string_view("to")));
  base::Error error;
  EXPECT_FALSE(files::moveItem(path("from"), path("to"), &error));
  EXPECT_EQ(error.code, files::kFileExistsError);
  EXPECT_EQ(files::readTextFile(path("to")), "to");
  EXPECT_TRUE(files::exists(path("from")));

  EXPECT_TRUE(files::moveItem(path("from"), path("moved")));
  EXPECT_FALSE(files::exists(path("from")));
  EXPECT_EQ(files::readTextFile(path("moved")), "from");
  // The source is gone after the successful move, so the same call now fails for another reason.
  // The error object still holds the code of the first failure, which the new one has to replace.
  EXPECT_FALSE(files::moveItem(path("from"), path("again"), &error));
  EXPECT_EQ(error.code, files::kNoSuchFileError);
}

TEST_F(Files, FoldersSizesListingsAndRemoval) {
  ASSERT_TRUE(files::createDirectories(path("a/b/c")));
  ASSERT_TRUE(files::writeAtomically(path("a/b/one.bin"), base::Bytes(1234, 7)));
  ASSERT_TRUE(files::writeAtomically(path("a/two.txt"), std::string_view("")));

  EXPECT_TRUE(files::isDirectory(path("a/b")));
  EXPECT_FALSE(files::isDirectory(path("a/two.txt")));
  EXPECT_EQ(files::fileSize(path("a/b/one.bin")), 1234u);
  EXPECT_EQ(files::fileSize(path("a/two.txt")), 0u);
  // A folder has no size at all, which callers can tell from the 0 of an empty file.
  EXPECT_EQ(files::fileSize(path("a/b")), std::nullopt);
  EXPECT_EQ(files::readFile(path("a/b/one.bin"))->size(), 1234u);
  EXPECT_EQ(files::readFile(path("a/b")), std::nullopt);
  // Paths are relative to the folder asked about, and b comes before what it holds. The listing
  // after it goes only one level deep.
  EXPECT_EQ(files::subpathsOfDirectory(path("a")),
            (std::vector<std::string>{"b", "b/c", "b/one.bin", "two.txt"}));
  EXPECT_EQ(files::contentsOfDirectory(path("a")), (std::vector<std::string>{"b", "two.txt"}));
  const auto entries = files::entriesOfDirectory(path("a/b"));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "c");
  EXPECT_TRUE(entries[0].isDirectory);
  EXPECT_FALSE(entries[0].isRegularFile);
  EXPECT_EQ(entries[1].name, "one.bin");
  EXPECT_TRUE(entries[1].isRegularFile);
  EXPECT_EQ(entries[1].size, 1234u);

  // The folder still holds files and subfolders, so removal has to take the whole tree.
  EXPECT_TRUE(files::removeItem(path("a")));
  EXPECT_FALSE(files::exists(path("a")));
  base::Error error;
  EXPECT_FALSE(files::removeItem(path("a"), &error));
  EXPECT_EQ(error.code, files::kNoSuchFileError);
  // Listing a missing folder gives an empty result, the same as for an empty folder. Only a
  // separate check for existence tells the two apart.
  EXPECT_TRUE(files::subpathsOfDirectory(path("a")).empty());
  EXPECT_TRUE(files::entriesOfDirectory(path("a")).empty());
}

TEST_F(Files, WatchSeesEveryKindOfChangeToItsFileAndNothingElse) {
  const std::string folder = path("watched");
  const std::string file = folder + "/user";
  ASSERT_TRUE(files::createDirectories(folder));
  ASSERT_TRUE(files::writeAtomically(file, std::string_view("one")));
  files::FileWatch watch(file);
  EXPECT_TRUE(watch.changedSinceLastCheck()) << "nothing is known before the first check";
  EXPECT_FALSE(watch.changedSinceLastCheck());

  // The cases run in order and each starts from what the one before left: moving back needs the
  // file at its other name, and making the folder again needs it removed. Reordering them would
  // break the later ones.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool folderGone = false;  // nothing can be watched, so every check reports a change
  };
  const Case cases[] = {
      {"replaced", [&] { files::writeAtomically(file, std::string_view("two")); }},
      // Same size within the same clock tick: what a stat could miss.
      {"rewritten in place by a plain stream",
       [&] { std::ofstream(file, std::ios::trunc) << "owt"; }},
      {"removed", [&] { files::removeItem(file); }},
      {"created", [&] { std::ofstream(file) << "three"; }},
      {"moved away", [&] { files::moveItem(file, folder + "/elsewhere"); }},
      {"moved back", [&] { files::moveItem(folder + "/elsewhere", file); }},
      {"folder removed", [&] { files::removeItem(folder); }, true},
      {"folder made again with the file",
       [&] {
         // The watch is still the one made before the folder was removed, so it has to take up the
         // new folder at the same path.
         files::createDirectories(folder);
         files::writeAtomically(file, std::string_view("four"));
       }},
  };
  for (const auto& [what, change, folderGone] : cases) {
    SCOPED_TRACE(what);
    change();
    EXPECT_TRUE(watch.changedSinceLastCheck());
    if (folderGone) {
      EXPECT_TRUE(watch.changedSinceLastCheck());
      continue;
    }
    // One change can raise several events, for example a removal followed by a new file, and a
    // single check has to use up all of them.
    EXPECT_FALSE(watch.changedSinceLastCheck());
  }

  // Both files appear in the watched file's own folder, the second through a rename, so the watch
  // has to tell changes apart by name.
  std::ofstream(folder + "/neighbour") << "not ours";
  files::writeAtomically(folder + "/other", std::string_view("not ours either"));
  EXPECT_FALSE(watch.changedSinceLastCheck());
}

// A handler checks before each statement, all within one turn of the main loop: the events are not
// read again within the turn, yet no change may be lost.
TEST_F(Files, WithinATurnOfTheMainLoopEveryChangeIsStillNoticed) {
  const std::string folder = path("turns");
  const std::string file = folder + "/user";
  ASSERT_TRUE(files::createDirectories(folder));
  ASSERT_TRUE(files::writeAtomically(file, std::string_view("one")));
  files::FileWatch watch(file);
  // Runs a step as one task on the main loop and drives the loop until the step has finished.
  // Everything inside one call thus shares a turn, and the next call gets a later one.
  auto inATurn = [](const std::function<void()>& step) {
    bool ran = false;
    base::RunLoop::main().post([&] {
      step();
      ran = true;
    });
    ASSERT_TRUE(qvtest::runUntil([&] { return ran; }));
  };
  // Uses up the report that a new watch makes at its first check, so the turns below start quiet.
  inATurn([&] {
    EXPECT_TRUE(watch.changedSinceLastCheck()) << "nothing is known before the first check";
    EXPECT_FALSE(watch.changedSinceLastCheck());
  });

  // This process's own changes through the helpers show at the next check of the same turn.
  const std::pair<const char*, std::function<void()>> ownChanges[] = {
      {"replaced", [&] { files::writeAtomically(file, std::string_view("two")); }},
      {"moved away", [&] { files::moveItem(file, folder + "/elsewhere"); }},
      {"moved back", [&] { files::moveItem(folder + "/elsewhere", file); }},
      {"removed", [&] { files::removeItem(file); }},
      {"written again", [&] { files::writeAtomically(file, std::string_view("three")); }},
  };
  inATurn([&] {
    for (const auto& [what, change] : ownChanges) {
      SCOPED_TRACE(what);
      // Quiet before each change, which also shows that the change of the previous round was
      // reported only once.
      EXPECT_FALSE(watch.changedSinceLastCheck());
      change();
      EXPECT_TRUE(watch.changedSinceLastCheck());
    }
    EXPECT_FALSE(watch.changedSinceLastCheck());
  });

  // Changes the helpers do not see (another process): at the first check of a later turn, even
  // when the turn of the change had checked already; and once.
  const std::pair<const char*, std::function<void()>> otherChanges[] = {
      {"replaced by a rename",
       [&] {
         // The stream is a temporary, closed at the end of this statement, so the content is
         // complete before the rename. The plain system call keeps the helpers from learning of
         // the change.
         std::ofstream(folder + "/incoming") << "four";
         ASSERT_EQ(::rename((folder + "/incoming").c_str(), file.c_str()), 0);
       }},
      {"rewritten in place by a plain stream",
       [&] { std::ofstream(file, std::ios::trunc) << "ruof"; }},
      {"removed", [&] { ASSERT_EQ(::unlink(file.c_str()), 0); }},
      {"created", [&] { std::ofstream(file) << "five"; }},
  };
  for (const auto& [what, change] : otherChanges) {
    SCOPED_TRACE(what);
    bool seen = false;
    inATurn([&] {
      // This check makes the case a hard one: the turn has already looked at the events when the
      // change comes.
      EXPECT_FALSE(watch.changedSinceLastCheck());
      change();
      // The answer may be either here, so it is only kept. What counts is that this check or the
      // first one of the next turn reports the change.
      seen = watch.changedSinceLastCheck();
    });
    inATurn([&] {
      // The check stands on the left so that it runs even when the change was seen already. With
      // the operands swapped, a true value would skip it, and the quiet check below would become
      // the first of this turn.
      seen = watch.changedSinceLastCheck() || seen;
      EXPECT_TRUE(seen);
      EXPECT_FALSE(watch.changedSinceLastCheck());
    });
  }
  // Outside the loop a check reads the events every time.
  std::ofstream(file, std::ios::trunc) << "evif";
  EXPECT_TRUE(watch.changedSinceLastCheck());
}

TEST_F(Files, WatchOfAMissingFolderReportsAChangeAtEveryCheck) {
  // A watch can be made before its folder exists; it tries again at each check.
  files::FileWatch watch(path("missing/user"));
  EXPECT_TRUE(watch.changedSinceLastCheck());
  EXPECT_TRUE(watch.changedSinceLastCheck());
  ASSERT_TRUE(files::createDirectories(path("missing")));
  EXPECT_TRUE(watch.changedSinceLastCheck()) << "the first check with a folder starts watching";
  // The file itself still does not exist. Its absence from an existing folder is a steady state
  // and not a change.
  EXPECT_FALSE(watch.changedSinceLastCheck());
}

}  // namespace
