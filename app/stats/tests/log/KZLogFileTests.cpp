/*
 * These tests check how log records are framed in files, how a handle spreads them over files by
 * kind, and what a reader accepts from damaged contents. Expected files are built by fileOf and
 * compared byte for byte with what addLog and addLogs leave on disk. Records are appended to a
 * kind's write file until it reaches the size limit; postLogs then renames write files to post
 * files and returns their paths by kind. File names come from the test clock, so the tests move it
 * when they need particular names.
 */
#include <gtest/gtest.h>

#include <random>

#include "app/stats/log/KZLogFile.h"
#include "app/stats/log/KZLogFileHandle.h"
#include "platform/base/files.h"
#include "tests/support/base/test_environment.h"

namespace {

namespace files = base::files;
using security::Bytes;

Bytes logBytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Four letters are followed by a two-byte version, low byte first, and two reserved bytes. With
// version 0 all four trailing bytes are zero.
Bytes header() { return {'K', 'M', 'L', '0', 0, 0, 0, 0}; }

// A whole file: the header and each record framed by its little-endian length.
Bytes fileOf(const std::vector<std::string>& records) {
  // The record "one" adds seven bytes, 3 0 0 0 and its three letters, so a file holding it alone
  // has 8 + 4 + 3 = 15 bytes. The length comes from the tested class itself; its byte order is
  // pinned separately with literal bytes.
  Bytes file = header();
  for (const auto& record : records) {
    Bytes length = KZLogFile::intToData(static_cast<std::uint32_t>(record.size()));
    file.insert(file.end(), length.begin(), length.end());
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

std::vector<std::string> textsOf(const KZLogFile& file) {
  std::vector<std::string> texts;
  for (const auto& record : file.logs()) texts.emplace_back(record.begin(), record.end());
  return texts;
}

// ASSERT_TRUE returns from the function it stands in, which must therefore return void. A failed
// write is reported, but the calling test goes on.
void writeFile(const std::string& path, const Bytes& contents) {
  ASSERT_TRUE(files::writeAtomically(path, contents));
}

// Each test gets a fresh handle on a root inside the sandbox. The fixture makes no folders, so a
// test that plants files has to create the kind's folder first.
class LogFileHandleTest : public ::testing::Test {
 protected:
  std::string root() const { return qvtest::sandboxRoot() + "/Library/Caches/log_root"; }
  std::string folder(const std::string& kind) const { return root() + "/" + kind; }
  std::vector<std::string> namesIn(const std::string& kind) const {
    return files::contentsOfDirectory(folder(kind));
  }
  // A function with a return value cannot use the ASSERT macros, so a wrong count is only
  // reported, and an empty path is returned when there is no file to name.
  std::string onlyFileIn(const std::string& kind) const {
    auto names = namesIn(kind);
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? std::string() : folder(kind) + "/" + names[0];
  }

  KZLogFileHandle handle{root()};
};

// The name is the clock's time in seconds with six decimals. The record is 10 bytes long, so the
// file is 8 + 4 + 10 = 22 bytes.
TEST_F(LogFileHandleTest, FirstRecordMakesTheKindsFolderAndAFramedFile) {
  ASSERT_TRUE(handle.addLog(logBytesOf("{\"0\":\"a\"},"), "log_event"));

  auto names = namesIn("log_event");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "1700000000.000000_write.mlog");
  EXPECT_EQ(files::readFile(folder("log_event") + "/" + names[0]), fileOf({"{\"0\":\"a\"},"}));
}

// Both calls must land in the same file, with the header written once, before the first record.
TEST_F(LogFileHandleTest, AppendsEveryRecordOnceInOrderBehindEarlierOnes) {
  ASSERT_TRUE(handle.addLog(logBytesOf("first"), "log_flow"));
  ASSERT_TRUE(handle.addLogs({logBytesOf("second"), logBytesOf("third")}, "log_flow"));
  EXPECT_EQ(files::readFile(onlyFileIn("log_flow")), fileOf({"first", "second", "third"}));
}

// A kind becomes one folder name below the root, so the empty name, dots and anything with a slash
// are turned down. The last check shows that a refusal leaves nothing on disk, not even the root.
TEST_F(LogFileHandleTest, RefusesEmptyRecordsAndRootsAndKindsThatAreNoFolderName) {
  for (const char* kind : {"", ".", "..", "../escape", "log_event/sub"}) {
    EXPECT_FALSE(handle.addLog(logBytesOf("x"), kind)) << kind;
  }
  EXPECT_FALSE(handle.addLogs({}, "log_event"));
  KZLogFileHandle rootless{""};
  EXPECT_FALSE(rootless.addLog(logBytesOf("x"), "log_event"));
  EXPECT_FALSE(rootless.postLogs());
  EXPECT_FALSE(files::exists(root()));
}

// A burst's records reach the handle in one call: they fill file after file as single records
// would, in order, each file written once.
TEST_F(LogFileHandleTest, ABatchFillsEachFileToTheLimitAndGoesOnInNewFiles) {
  // The limit is 26 bytes. Three records fill a file to exactly 26, which counts as full, so seven
  // records give files of 26, 26 and 14 bytes.
  handle.setSingleLogFileMaxSize(8 + 3 * 6);  // three framed records "rN" a file
  std::vector<Bytes> records;
  for (int i = 0; i < 7; ++i) records.push_back(logBytesOf("r" + std::to_string(i)));
  ASSERT_TRUE(handle.addLogs(records, "log_event"));

  auto names = namesIn("log_event");
  ASSERT_EQ(names.size(), 3u);
  const Bytes expected[] = {fileOf({"r0", "r1", "r2"}), fileOf({"r3", "r4", "r5"}), fileOf({"r6"})};
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(files::readFile(folder("log_event") + "/" + names[i]), expected[i]) << names[i];
  }
}

TEST_F(LogFileHandleTest, TheRecordThatCrossesTheLimitStillGoesInAndTheNextBeginsANewFile) {
  const std::string path = folder("log_event") + "/1700000000.000000_write.mlog";
  ASSERT_TRUE(files::createDirectories(folder("log_event")));
  // The filler makes the file one byte shorter than the default limit of 102400: 8 + 4 + 102387 =
  // 102399. Fullness is judged by the size before the append, so "crossing" still goes in and
  // takes it to 102411.
  writeFile(path, fileOf({std::string(102400 - 1 - 8 - 4, 'x')}));
  ASSERT_EQ(files::fileSize(path), 102399u);

  ASSERT_TRUE(handle.addLog(logBytesOf("crossing"), "log_event"));
  EXPECT_EQ(files::fileSize(path), 102399u + 4 + 8);
  // The clock has not moved, yet the new file must not take the name of an existing one.
  ASSERT_TRUE(handle.addLog(logBytesOf("next"), "log_event"));
  ASSERT_TRUE(handle.addLog(logBytesOf("after"), "log_event"));

  auto names = namesIn("log_event");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "1700000000.000000_write.mlog");
  // The name of the existing file is avoided by adding one millionth of a second. The record
  // "after" joins this file because it is far below the limit.
  EXPECT_EQ(names[1], "1700000000.000001_write.mlog");
  EXPECT_EQ(files::readFile(folder("log_event") + "/" + names[1]), fileOf({"next", "after"}));
}

// The file's name is much older than the clock, yet it is still the one written to. Without the
// added header the reader would reject the whole file.
TEST_F(LogFileHandleTest, AnEmptyFileIsGivenAHeaderBeforeTheRecord) {
  ASSERT_TRUE(files::createDirectories(folder("log_start")));
  const std::string path = folder("log_start") + "/1690000000.000000_write.mlog";
  writeFile(path, {});
  ASSERT_TRUE(handle.addLog(logBytesOf("r"), "log_start"));
  EXPECT_EQ(files::readFile(path), fileOf({"r"}));
}

// The name fits the pattern but the first bytes do not match the header. Appending to it would
// lose the records, since the reader stops at a wrong header; so it is left alone while logging
// and deleted when files are handed over, and only the other file is listed.
TEST_F(LogFileHandleTest, AForeignFileIsNeitherWrittenNorChosenAndIsRemovedAtHandOver) {
  ASSERT_TRUE(files::createDirectories(folder("log_event")));
  const std::string foreign = folder("log_event") + "/1690000000.000000_write.mlog";
  const Bytes foreignBytes = logBytesOf("PNG\x0d\x0a junk that is not a log file");
  writeFile(foreign, foreignBytes);

  KZLogFile record;
  record.setLogs({logBytesOf("r")});
  EXPECT_FALSE(record.writeToFile(foreign));
  EXPECT_EQ(files::readFile(foreign), foreignBytes);

  // Records of the kind still find a home.
  ASSERT_TRUE(handle.addLog(logBytesOf("kept"), "log_event"));
  EXPECT_EQ(files::readFile(foreign), foreignBytes);
  EXPECT_EQ(namesIn("log_event").size(), 2u);

  auto ready = handle.postLogs();
  ASSERT_TRUE(ready);
  ASSERT_EQ(ready->at("log_event").size(), 1u);
  EXPECT_EQ(textsOf(*handle.logFileWithPath(ready->at("log_event")[0])),
            std::vector<std::string>{"kept"});
  EXPECT_FALSE(files::exists(foreign));
}

// The header is checked again before each append, not just when the handle first picks a file. The
// clock moves on so that the replacement file gets a name of its own.
TEST_F(LogFileHandleTest, AFileSpoiledBetweenAppendsCostsNoRecord) {
  ASSERT_TRUE(handle.addLog(logBytesOf("one"), "log_event"));
  const std::string first = onlyFileIn("log_event");
  writeFile(first, logBytesOf("overwritten by something else"));
  qvtest::clock().advance(1);
  ASSERT_TRUE(handle.addLog(logBytesOf("two"), "log_event"));
  EXPECT_EQ(files::readFile(folder("log_event") + "/1700000001.000000_write.mlog"),
            fileOf({"two"}));
}

// A post file left from an earlier hand-over is listed again next to the renamed one, oldest
// first. The empty log_flow folder gives no entry, which is why the result has size 1.
TEST_F(LogFileHandleTest, HandOverRenamesWriteFilesAndListsEveryReadyFileByKind) {
  ASSERT_TRUE(files::createDirectories(folder("log_event")));
  ASSERT_TRUE(files::createDirectories(folder("log_flow")));
  writeFile(folder("log_event") + "/1690000000.000000_write.mlog", fileOf({"a"}));
  writeFile(folder("log_event") + "/1680000000.000000_post.mlog", fileOf({"b"}));
  writeFile(folder("log_event") + "/notes.txt", logBytesOf("ignored"));
  writeFile(root() + "/1690000000.000000_write.mlog", fileOf({"c"}));  // not in a kind's folder

  auto ready = handle.postLogs();
  ASSERT_TRUE(ready);
  ASSERT_EQ(ready->size(), 1u);
  EXPECT_EQ(ready->at("log_event"),
            (std::vector<std::string>{folder("log_event") + "/1680000000.000000_post.mlog",
                                      folder("log_event") + "/1690000000.000000_post.mlog"}));
  EXPECT_TRUE(files::exists(root() + "/1690000000.000000_write.mlog"));

  // The kind's next record begins a new file.
  ASSERT_TRUE(handle.addLog(logBytesOf("d"), "log_event"));
  EXPECT_TRUE(files::exists(folder("log_event") + "/1700000000.000000_write.mlog"));
}

// Both files hold the same bytes, so the name alone decides. The number in it need not have six
// decimals. Removing reports true only when a file was there to remove.
TEST_F(LogFileHandleTest, OnlyLogFileNamesAreRead) {
  ASSERT_TRUE(files::createDirectories(folder("log_event")));
  writeFile(folder("log_event") + "/a.txt", fileOf({"a"}));
  writeFile(folder("log_event") + "/1_post.mlog", fileOf({"a"}));
  EXPECT_EQ(handle.logFileWithPath(folder("log_event") + "/a.txt"), nullptr);
  ASSERT_NE(handle.logFileWithPath(folder("log_event") + "/1_post.mlog"), nullptr);
  EXPECT_TRUE(handle.removeLogWithPath(folder("log_event") + "/1_post.mlog"));
  EXPECT_FALSE(handle.removeLogWithPath(folder("log_event") + "/1_post.mlog"));
  EXPECT_FALSE(handle.removeLogWithPath(""));
}

TEST_F(LogFileHandleTest, PendingFilesAreCappedOldestFirst) {
  handle.setMaxPendingFiles(3);
  // A record "rN" fills a file of header, length and two bytes: each begins a new file.
  handle.setSingleLogFileMaxSize(14);
  // Files begin at seconds 1 to 5, alternating between the two kinds. The fourth pushes out the
  // one from second 1 and the fifth the one from second 2, so 3, 4 and 5 remain although they lie
  // in different folders.
  for (int i = 0; i < 5; ++i) {
    qvtest::clock().advance(1);
    ASSERT_TRUE(
        handle.addLog(logBytesOf("r" + std::to_string(i)), i % 2 ? "log_flow" : "log_event"));
  }
  // Beginning a file makes room for it; the cap holds across kinds.
  EXPECT_EQ(namesIn("log_event"), (std::vector<std::string>{"1700000003.000000_write.mlog",
                                                            "1700000005.000000_write.mlog"}));
  EXPECT_EQ(namesIn("log_flow"), (std::vector<std::string>{"1700000004.000000_write.mlog"}));
  EXPECT_EQ(namesIn("log_start").size(), 0u);

  // A lowered cap takes effect at the hand-over: only the newest file, from second 5, survives,
  // and log_flow loses its last one.
  handle.setMaxPendingFiles(1);
  auto ready = handle.postLogs();
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->size(), 1u);
  EXPECT_EQ(ready->at("log_event"),
            std::vector<std::string>{folder("log_event") + "/1700000005.000000_post.mlog"});
  EXPECT_TRUE(namesIn("log_flow").empty());
}

// The caps are on bytes: a record larger than a whole file is refused (and counted), and pending
// files are trimmed oldest first by their total size as well as their count.
TEST_F(LogFileHandleTest, ARecordLargerThanAFileIsRefusedAndCounted) {
  handle.setSingleLogFileMaxSize(1024);
  // Header and length take 12 bytes, so 1012 is the longest record that fits a file of 1024. One
  // more byte is refused, and no file is begun for it.
  const std::string fits(1024 - 8 - 4, 'f');
  EXPECT_FALSE(handle.addLog(Bytes(5 * 1024 * 1024, 'x'), "log_event"));
  EXPECT_FALSE(handle.addLog(logBytesOf(fits + "!"), "log_event"));
  EXPECT_EQ(handle.refusedRecordCount(), 2u);
  EXPECT_TRUE(namesIn("log_event").empty());

  // In a batch, the others still go in, in order.
  EXPECT_FALSE(handle.addLogs({logBytesOf("a"), Bytes(2000, 'y'), logBytesOf("b")}, "log_event"));
  EXPECT_EQ(handle.refusedRecordCount(), 3u);
  EXPECT_EQ(files::readFile(onlyFileIn("log_event")), fileOf({"a", "b"}));

  qvtest::clock().advance(1);
  EXPECT_TRUE(handle.addLog(logBytesOf(fits), "log_flow"));
  EXPECT_EQ(files::fileSize(onlyFileIn("log_flow")), 1024u);
  EXPECT_EQ(handle.refusedRecordCount(), 3u);
}

// The cap of 42 bytes holds exactly three files of 14, and reaching it exactly is allowed. The
// files from seconds 1 and 2 go as later ones begin.
TEST_F(LogFileHandleTest, PendingFilesAreCappedByTheirBytesOldestFirst) {
  handle.setSingleLogFileMaxSize(14);  // one record "rN" a file, 14 bytes each
  handle.setMaxPendingBytes(3 * 14);
  for (int i = 0; i < 5; ++i) {
    qvtest::clock().advance(1);
    ASSERT_TRUE(handle.addLog(logBytesOf("r" + std::to_string(i)), "log_event"));
  }
  EXPECT_EQ(namesIn("log_event"), (std::vector<std::string>{"1700000003.000000_write.mlog",
                                                            "1700000004.000000_write.mlog",
                                                            "1700000005.000000_write.mlog"}));

  // At 41 bytes three files are one byte too many, so the oldest is dropped whole and 28 bytes
  // remain.
  handle.setMaxPendingBytes(2 * 14 + 13);
  auto ready = handle.postLogs();
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->at("log_event"),
            (std::vector<std::string>{folder("log_event") + "/1700000004.000000_post.mlog",
                                      folder("log_event") + "/1700000005.000000_post.mlog"}));
}

// Input of any length other than four reads as 0, the same value the reader takes as the end of a
// file.
TEST(LogFile, LengthsAreLittleEndianAndOnlyFourBytesMakeOne) {
  EXPECT_EQ(KZLogFile::intToData(0x01020304), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(KZLogFile::dataToInt(Bytes{4, 3, 2, 1}), 0x01020304u);
  EXPECT_EQ(KZLogFile::dataToInt(Bytes{4, 3, 2}), 0u);
  EXPECT_EQ(KZLogFile::dataToInt(Bytes{4, 3, 2, 1, 0}), 0u);
}

// Only the first six bytes are compared, so six are enough and five are not. Version 0x0102 is
// expected as the bytes 2 and 1, and a file with version 0 then no longer matches.
TEST(LogFile, VersionGoesIntoTheCheckedHeader) {
  KZLogFile file;
  EXPECT_TRUE(file.isValid(header()));
  EXPECT_TRUE(
      file.isValid(Bytes{'K', 'M', 'L', '0', 0, 0, 9, 9}));  // reserved bytes are not compared
  EXPECT_FALSE(file.isValid(Bytes{'K', 'M', 'L', '0', 0}));
  file.setVersion(0x0102);
  EXPECT_FALSE(file.isValid(header()));
  EXPECT_TRUE(file.isValid(Bytes{'K', 'M', 'L', '0', 2, 1}));
}

// Reading keeps the records before the first bad frame and drops everything from there on, since a
// wrong length leaves no way to find the next one. That is why "two" is lost behind the zero
// length.
TEST(LogFile, ReadingStopsAtWhatCannotBeTrusted) {
  const Bytes two = fileOf({"one", "two"});
  struct Case {
    const char* name;
    Bytes contents;
    std::vector<std::string> records;
  };
  Bytes cutRecord(two.begin(), two.end() - 1);
  Bytes cutPrefix = fileOf({"one"});
  cutPrefix.insert(cutPrefix.end(), {3, 0});
  Bytes zeroLength = fileOf({"one", "", "two"});
  Bytes hugeLength = fileOf({"one"});
  // The length reads as 0x7fffffff with only two bytes left, so it has to be checked against the
  // remaining size before it is used.
  hugeLength.insert(hugeLength.end(), {0xff, 0xff, 0xff, 0x7f, 'x', 'y'});
  const Case cases[] = {
      {"whole", two, {"one", "two"}},
      {"last record cut short", cutRecord, {"one"}},
      {"length prefix cut short", cutPrefix, {"one"}},
      {"zero length ends the file", zeroLength, {"one"}},
      {"length beyond the file", hugeLength, {"one"}},
      {"header only", header(), {}},
      {"short header", Bytes{'K', 'M', 'L', '0', 0, 0}, {}},
      {"foreign", Bytes{'K', 'M', 'L', '1', 0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}, {}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) {
    KZLogFile file;
    file.readFromContents(c.contents);
    EXPECT_EQ(textsOf(file), c.records) << c.name;
  }
}

TEST(LogFile, ReadsBackWhatItWrote) {
  const std::string path = qvtest::sandboxRoot() + "/tmp/a_write.mlog";
  KZLogFile file;
  file.setLogs({logBytesOf("{\"0\":\"甲\"},"), logBytesOf("{}")});
  ASSERT_TRUE(file.writeToFile(path));
  // Writing a second time appends the same records behind the first ones and adds no second
  // header, so four records come back. The missing folder further down fails because writeToFile
  // does not create it.
  ASSERT_TRUE(file.writeToFile(path));
  EXPECT_EQ(textsOf(*KZLogFile::logFileWithPath(path)),
            (std::vector<std::string>{"{\"0\":\"甲\"},", "{}", "{\"0\":\"甲\"},", "{}"}));
  EXPECT_EQ(KZLogFile::logFileWithPath(""), nullptr);
  EXPECT_FALSE(file.writeToFile(""));
  EXPECT_FALSE(file.writeToFile(qvtest::sandboxRoot() + "/missing/folder/a_write.mlog"));
}

// Random and cut files never make the reader crash, allocate beyond the file or invent records:
// a cut file reads as exactly the records that lie wholly before the cut.
TEST(LogFile, FuzzedAndTruncatedFilesReadSafely) {
  // The fixed seed gives the same files on each run, so a failing round can be repeated.
  std::mt19937 random(20240501);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> records;
    int count = 1 + round % 7;
    for (int i = 0; i < count; ++i)
      records.push_back(std::string(1 + random() % 300, static_cast<char>('a' + i)));
    const Bytes whole = fileOf(records);

    // The cut ranges from 0 to the full size, so empty and whole files occur too. With records of
    // 3 and 5 bytes the frames end at 15 and 24; a cut at 20 must return the first record only.
    std::size_t cut = random() % (whole.size() + 1);
    Bytes truncated(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    std::vector<std::string> expected;
    std::size_t end = 8;
    for (const auto& record : records) {
      end += 4 + record.size();
      if (end <= cut) expected.push_back(record);
    }
    KZLogFile file;
    file.readFromContents(truncated);
    EXPECT_EQ(textsOf(file), cut >= 6 ? expected : std::vector<std::string>{}) << "round " << round;

    // Damage bytes behind the header: whatever is read lies within the file.
    Bytes damaged = whole;
    // Damage starts behind the header, so the reader gets as far as the lengths. There is at least
    // one record, so the remainder is taken by 5 or more, never by zero.
    for (int flips = 0; flips < 4; ++flips)
      damaged[8 + random() % (damaged.size() - 8)] = static_cast<std::uint8_t>(byte(random));
    // The same object is read into again, so the records of the previous read have to be replaced
    // for the sum to stay within the new contents.
    file.readFromContents(damaged);
    std::size_t framed = 8;
    for (const auto& record : file.logs()) framed += 4 + record.size();
    EXPECT_LE(framed, damaged.size());

    Bytes noise(random() % 64);
    for (auto& b : noise) b = static_cast<std::uint8_t>(byte(random));
    // Odd rounds get a valid header in front, so the noise is read as lengths and records; in even
    // rounds it has to pass the header check itself.
    if (round % 2) noise.insert(noise.begin(), {'K', 'M', 'L', '0', 0, 0, 0, 0});
    file.readFromContents(noise);
    framed = 8;
    for (const auto& record : file.logs()) framed += 4 + record.size();
    // The sum starts at 8 even when nothing was read, while the noise may be shorter than a
    // header, hence the lower bound of 8.
    EXPECT_LE(framed, std::max<std::size_t>(noise.size(), 8));
  }
}

}  // namespace
