/*
 * Follows a log record from the agent's entry to the server. The manager either posts it at once
 * or appends it to a file of its kind, and a timer later hands that file to the upload queue. Time
 * moves only through qvtest::advance, while the two queues work on their own and must be waited
 * for before a test looks at files or requests. Most tests therefore set addresses and delay, log
 * records, wait, advance the clock and wait again. They check both ends: what lies in the kind's
 * folder and what the server received.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/stats/log/KZCollectAgent.h"
#include "app/stats/log/KZLogEventModel.h"
#include "app/stats/log/KZLogFile.h"
#include "app/stats/log/KZLogFileHandle.h"
#include "app/stats/log/KZLogManager.h"
#include "app/stats/tests/log/LogSupport.h"
#include "platform/base/files.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "platform/security/gzip.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/test_server.h"

namespace {

namespace files = base::files;
using qvtest::Reply;

constexpr const char* kLogEventPath = "/App/event_log.ashx";

// The manager with the agent as its body builder and the test server's addresses, but without
// the agent's start (no start record, no strategy request).
class LogManagerTest : public logtest::LogTest {
 protected:
  // The event path answers "1", meaning taken, until a test registers another reply. Addresses are
  // left unset here, because setting them already starts the upload of files found on disk, and
  // some tests need to place such files first.
  void SetUp() override {
    LogTest::SetUp();
    server.on("POST", kLogEventPath, Reply::text("1"));
    manager = KZLogManager::shareManage();
    manager->setDelegate(KZCollectAgent::shareCollect());
  }

  void giveAddresses() {
    manager->setDicLogUrl({{"log_start", server.url("/App/start_log.ashx")},
                           {"log_flow", server.url("/App/flow_log.ashx")},
                           {"log_event", server.url(kLogEventPath)},
                           {"log_error", server.url("/App/error_log.ashx")}});
  }

  // An event record through the agent's entry; answers its text.
  std::string event(const std::string& id) {
    // The agent's call gives no text back, so an equal record is built from the same arguments.
    // Both texts agree only while nothing that a record contains, such as the clock's time,
    // changes between the two lines.
    KZCollectAgent::event(id, 1, "TQHomeView");
    KZLogEventModel record(id, 1, "TQHomeView", base::Json());
    record.setItemType(1);
    return record.stringDescription();
  }

  // The ASSERT macros need a void function and leave only this helper, so a calling test runs on
  // after a failure here.
  void writeLogFile(const std::string& name, const std::vector<std::string>& records) {
    ASSERT_TRUE(files::createDirectories(kindFolder("log_event")));
    KZLogFile file;
    std::vector<security::Bytes> logs;
    for (const auto& record : records) logs.emplace_back(record.begin(), record.end());
    file.setLogs(std::move(logs));
    ASSERT_TRUE(file.writeToFile(kindFolder("log_event") + "/" + name));
  }

  bool awaitRequests(std::size_t count) {
    // The count covers the whole test, not just the requests since the last call, so callers pass
    // a running total.
    bool arrived =
        qvtest::runUntil([&] { return server.requestsFor(kLogEventPath).size() >= count; });
    // A request seen by the server is not yet settled on the client. The file is kept or removed
    // once the answer has been handled, so the folder may be read only after the queues are idle.
    waitForQueues();
    return arrived;
  }

  // As a fixture member it outlives TearDown, so uploads still running while TearDown waits for
  // the queues find a server to answer them.
  qvtest::TestServer server;
  std::shared_ptr<KZLogManager> manager;
};

TEST_F(LogManagerTest, WithoutDelayEachRecordIsPostedAtOnceAsAGzippedArrayOfOne) {
  giveAddresses();
  manager->afterDelay(0);
  std::string text = event("c_app_qvn_home_search");
  ASSERT_TRUE(awaitRequests(1));

  auto request = server.requestsFor(kLogEventPath)[0];
  EXPECT_EQ(request.method, "POST");
  // The body is gzip although no header says so, which is why the test unpacks it itself.
  EXPECT_FALSE(request.hasHeader("Content-Encoding"));
  auto plain = security::gzipDecompress(security::ByteView(request.body));
  ASSERT_TRUE(plain);
  // A record's text ends in a comma. Dropping that last character and adding brackets turns
  // "{...}," into "[{...}]".
  EXPECT_EQ(security::toString(*plain), "[" + text.substr(0, text.size() - 1) + "]");
  EXPECT_TRUE(fileNames("log_event").empty());
}

TEST_F(LogManagerTest, RecordsGatherInOneFileThatTheTimerHandsOverAndRemovesWhenTaken) {
  giveAddresses();
  // The answer waits, so the handed-over file can be seen however quickly the upload goes.
  Reply held = Reply::text("1");
  held.gate = "taken";
  server.on("POST", kLogEventPath, held);
  manager->afterDelay(15);
  std::vector<std::string> texts = {event("a"), event("b"), event("c")};
  waitForQueues();
  // The name holds the manual clock's start with six decimals. The suffix is "_write" while
  // records are still appended and becomes "_post" once the file is handed over.
  ASSERT_EQ(fileNames("log_event"), std::vector<std::string>{"1700000000.000000_write.mlog"});
  EXPECT_EQ(recordsIn("log_event"), texts);

  // Stops just short of the 15 s delay to show that nothing leaves early; the next 0.1 s completes
  // it.
  qvtest::advance(14.9);
  EXPECT_EQ(server.requestCount(), 0u);
  qvtest::advance(0.1);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("taken") == 1; }));
  EXPECT_EQ(fileNames("log_event"), std::vector<std::string>{"1700000000.000000_post.mlog"});
  server.openGate("taken");
  ASSERT_TRUE(awaitRequests(1));
  waitForQueues();
  EXPECT_EQ(logtest::recordsOfBody(server.requestsFor(kLogEventPath)[0].body), texts);
  EXPECT_TRUE(fileNames("log_event").empty());
}

TEST_F(LogManagerTest, OnlyStatus200WithAnAnswerReadingAsOneCountsAsTaken) {
  giveAddresses();
  manager->afterDelay(15);
  event("kept");
  waitForQueues();
  struct Case {
    Reply reply;
    bool taken;
  };
  // The one accepted reply comes last because it removes the file that every earlier round offers
  // again. The 500 reply carries a good body and the 204 is a success status, so neither half of
  // the rule is enough alone. " +01 done" counts because its leading number, after the blank, sign
  // and zero, is 1.
  const Case cases[] = {
      {Reply::text("0"), false},        {Reply::withStatus(500, "1"), false},
      {Reply::text(""), false},         {Reply::text("ok"), false},
      {Reply::text("2"), false},        {Reply::withStatus(204), false},
      {Reply::text(" +01 done"), true},
  };
  std::size_t sent = 0;
  for (const auto& c : cases) {
    server.on("POST", kLogEventPath, c.reply);
    qvtest::advance(15);
    ASSERT_TRUE(awaitRequests(++sent)) << c.reply.body;
    EXPECT_EQ(fileNames("log_event").size(), c.taken ? 0u : 1u)
        << c.reply.status << " " << c.reply.body;
  }
}

TEST_F(LogManagerTest, ARecordThatCannotBePostedWaitsInItsKindsFile) {
  manager->afterDelay(0);
  // No addresses yet: the record must not be lost.
  std::string early = event("before_addresses");
  waitForQueues();
  EXPECT_EQ(recordsIn("log_event"), std::vector<std::string>{early});

  server.on("POST", kLogEventPath, Reply::withStatus(503));
  // No clock step follows: setting the addresses is enough to send the file that was waiting.
  manager->setDicLogUrl({{"log_event", server.url(kLogEventPath)}});
  ASSERT_TRUE(awaitRequests(1));  // the file left behind
  // With delay 0 this record is posted directly, and the 503 sends it to a file instead. The
  // earlier file has already been handed over, so a new write file is opened and two files remain.
  std::string refused = event("refused");
  ASSERT_TRUE(awaitRequests(2));
  waitForQueues();
  EXPECT_EQ(recordsIn("log_event"), (std::vector<std::string>{early, refused}));
  auto names = fileNames("log_event");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[1].ends_with("_write.mlog"));
}

TEST_F(LogManagerTest, AFileBeingUploadedIsNotQueuedAgain) {
  giveAddresses();
  Reply held = Reply::text("1");
  held.gate = "hold";
  server.on("POST", kLogEventPath, held);
  manager->afterDelay(15);
  event("slow");
  waitForQueues();

  qvtest::advance(15);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
  // Two more timer rounds meet the same file, still on disk because its answer is held at the
  // gate. The queue must stay at one operation, and the server must see one request in total.
  qvtest::advance(15);
  qvtest::advance(15);
  EXPECT_EQ(manager->postQueue().operationCount(), 1u);

  server.openGate("hold");
  waitForQueues();
  EXPECT_EQ(server.requestsFor(kLogEventPath).size(), 1u);
  EXPECT_TRUE(fileNames("log_event").empty());
}

TEST_F(LogManagerTest, TheStopSwitchDropsRecordsAndHoldsFilesUntilItIsOff) {
  giveAddresses();
  manager->afterDelay(15);
  std::string before = event("before");
  waitForQueues();

  base::UserDefaults::standardUserDefaults().setBool(true, KZLogManager::kStopSwitchKey);
  event("dropped");
  waitForQueues();
  EXPECT_EQ(recordsIn("log_event"), std::vector<std::string>{before});
  // The timer still runs while the switch is on: the file is renamed to "_post", but no request
  // goes out. The first round after the switch is off picks up that same file.
  qvtest::advance(15);
  waitForQueues();
  EXPECT_EQ(fileNames("log_event"), std::vector<std::string>{"1700000000.000000_post.mlog"});
  EXPECT_EQ(server.requestCount(), 0u);

  base::UserDefaults::standardUserDefaults().setBool(false, KZLogManager::kStopSwitchKey);
  qvtest::advance(15);
  ASSERT_TRUE(awaitRequests(1));
  EXPECT_EQ(logtest::recordsOfBody(server.requestsFor(kLogEventPath)[0].body),
            std::vector<std::string>{before});
}

TEST_F(LogManagerTest, OnlyAPositiveDelayRunsTheTimer) {
  giveAddresses();
  EXPECT_EQ(manager->afterDelay(), -1);
  EXPECT_FALSE(manager->hasTimer());
  // The loop ends on -1, and the rest of the test depends on it. After -1 the record waits in its
  // file, whereas after 0 it would be posted at once.
  for (std::int64_t stop : {0, -1}) {
    manager->afterDelay(15);
    EXPECT_TRUE(manager->hasTimer());
    manager->afterDelay(stop);
    EXPECT_FALSE(manager->hasTimer());
  }
  event("waits");
  waitForQueues();
  qvtest::advance(60);
  waitForQueues();
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(fileNames("log_event").size(), 1u);
}

TEST_F(LogManagerTest, FilesThatCanNeverBeSentAreRemovedAndBrokenRecordsLeftOut) {
  const std::string good = "{\"0\":\"a\"},";
  writeLogFile("1690000000.000000_post.mlog", {});
  // The bytes ff and fe never occur in valid UTF-8, so this record cannot become part of a JSON
  // text, while its neighbour in the same file can.
  writeLogFile("1690000001.000000_post.mlog", {"\xff\xfe broken,", good});
  giveAddresses();
  ASSERT_TRUE(awaitRequests(1));
  waitForQueues();
  // The first request already carries the good record, so the file without records did not cause
  // one before it.
  EXPECT_EQ(logtest::recordsOfBody(server.requestsFor(kLogEventPath)[0].body),
            std::vector<std::string>{good});
  EXPECT_TRUE(fileNames("log_event").empty());
}

TEST_F(LogManagerTest, ATruncatedLastRecordIsNotUploaded) {
  const std::string good = "{\"0\":\"a\"},";
  writeLogFile("1690000000.000000_write.mlog", {good, "{\"0\":\"cut short\"},"});
  const std::string path = kindFolder("log_event") + "/1690000000.000000_write.mlog";
  auto size = files::fileSize(path);
  ASSERT_TRUE(size);
  // Cuts into the end of the last record only. The first record stays whole and must still be
  // sent, even though the file never got past its "_write" name.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(*size - 3)), 0);

  giveAddresses();
  ASSERT_TRUE(awaitRequests(1));
  EXPECT_EQ(logtest::recordsOfBody(server.requestsFor(kLogEventPath)[0].body),
            std::vector<std::string>{good});
}

// A burst is written by few appends: every record arrives, each kind's in the order given, and
// the size limit still splits them into files that overshoot it by little.
TEST_F(LogManagerTest, ABurstReachesItsFilesCompleteInOrderAndSplitAtTheSizeLimit) {
  // The unit is 1024 bytes, small enough for 80 records to need several files.
  manager->setMaxFileCache(1);
  manager->afterDelay(15);
  std::vector<std::string> events, errors;
  for (int i = 0; i < 80; ++i) {
    events.push_back(event("burst_" + std::to_string(i)));
    // Slips an error record in after every fourth event, from 0 to 76, so 20 of them mix with the
    // 80 events and each kind has to keep its own order.
    if (i % 4 == 0) {
      errors.push_back("{\"error\":" + std::to_string(i) + "}");
      manager->writelog(security::Bytes(errors.back().begin(), errors.back().end()), "log_error");
    }
  }
  waitForQueues();
  // recordsIn joins the files in listing order, so this also requires that order to match the
  // order in which the files were begun.
  EXPECT_EQ(recordsIn("log_event"), events);
  EXPECT_EQ(recordsIn("log_error"), errors);
  const auto names = fileNames("log_event");
  EXPECT_GT(names.size(), 4u);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    // The bound is 1024 + 64 + 200 = 1288 bytes, since the limit may be overshot a little but not
    // by a whole batch.
    EXPECT_LE(*files::fileSize(kindFolder("log_event") + "/" + name), 1024u + 1024u / 16 + 200u);
  }
}

TEST_F(LogManagerTest, SizeAndRootFollowTheirSettings) {
  manager->setMaxFileCache(1);
  EXPECT_EQ(manager->fileHandle()->singleLogFileMaxSize(), 1024u);
  manager->setRootkey("other_root");
  EXPECT_EQ(manager->fileHandle()->rootPath(), KZLogManager::rootPachWithComponent("other_root"));
  event("elsewhere");
  waitForQueues();
  // Reads the folder directly, because kindFolder is tied to the default root "log_root".
  EXPECT_EQ(
      files::contentsOfDirectory(KZLogManager::rootPachWithComponent("other_root") + "/log_event")
          .size(),
      1u);
}

}  // namespace
