/*
 * Prepares the surroundings that log records depend on and reads back what the log manager stored
 * or sent. SetUp fixes time zone, network and device identifier on top of the network fixture, and
 * TearDown undoes the process-wide settings once the queues are idle. Files are read through
 * KZLogFile and request bodies through gzip and JSON, and both end up as lists of record texts
 * that tests can compare directly.
 */
#include "app/stats/tests/log/LogSupport.h"

#include "app/stats/KZLogHalvid.h"
#include "app/stats/KZLogKeychain.h"
#include "app/stats/log/KZLogFile.h"
#include "app/stats/log/KZLogManager.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"
#include "platform/base/time_zone.h"
#include "platform/base/value.h"
#include "platform/security/gzip.h"
#include "tests/support/base/test_environment.h"

namespace logtest {

void LogTest::SetUp() {
  qvtest::NetTest::SetUp();
  base::TimeZone::setSystem(base::TimeZone::named("Asia/Shanghai"));
  setNetwork(net::NetworkStatus::ReachableViaWiFi);
  KZLogKeychain(KZLogHalvid::kKeychainIdentifier).save(kDeviceId);
}

void LogTest::TearDown() {
  // Must come first: a write or upload still running would otherwise carry on while the settings
  // below it change and the base fixture is taken down.
  waitForQueues();
  base::TimeZone::setSystem(std::nullopt);
  net::Reachability::setCellularGeneration(net::CellularGeneration::G4);
  qvtest::NetTest::TearDown();
}

void LogTest::setNetwork(net::NetworkStatus status, net::CellularGeneration generation) {
  // The generation goes first, so whatever reacts to the status change already reads the new one.
  net::Reachability::setCellularGeneration(generation);
  net::Reachability::forceStatus(status);
}

std::string LogTest::logRoot() { return base::Sandbox::caches() + "/log_root"; }

std::string LogTest::kindFolder(const std::string& kind) { return logRoot() + "/" + kind; }

std::vector<std::string> LogTest::fileNames(const std::string& kind) {
  return base::files::contentsOfDirectory(kindFolder(kind));
}

std::vector<std::string> LogTest::recordsIn(const std::string& kind) {
  std::vector<std::string> texts;
  for (const auto& name : fileNames(kind)) {
    auto file = KZLogFile::logFileWithPath(kindFolder(kind) + "/" + name);
    for (const auto& record : file->logs()) texts.emplace_back(record.begin(), record.end());
  }
  return texts;
}

void LogTest::waitForQueues() {
  auto manager = KZLogManager::shareManage();
  // Both queues must be empty in the same check. A timeout is recorded as a failure, but the test
  // continues.
  EXPECT_TRUE(qvtest::runUntil([&] {
    return manager->writeQueue().operationCount() == 0 &&
           manager->postQueue().operationCount() == 0;
  }));
}

std::vector<std::string> recordsOfBody(const std::string& body) {
  auto plain = security::gzipDecompress(security::ByteView(body));
  // Failures come back as a marker text, so a comparison in a test fails with the reason in its
  // message.
  if (!plain) return {"<not gzip>"};
  auto array = base::parseJson(*plain);
  if (!array || !array->is_array())
    return {"<not a JSON array: " + security::toString(*plain) + ">"};
  // Record texts are written by hand, so compare them as texts: split the array's text at the
  // record boundaries its parsed form tells.
  std::string text = security::toString(*plain);
  std::vector<std::string> records;
  // Starts behind the opening bracket, and the loop below stops before the closing one.
  std::size_t start = 1;
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string. Braces inside strings are
      // never counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '{') ++depth;
    // Depth 0 closes a top-level record. In [{"a":1},{"b":2}] the first ends at index 7, giving
    // seven characters from index 1, and the next start is 9, past the comma.
    if (c == '}' && --depth == 0) {
      records.push_back(text.substr(start, i + 1 - start) + ",");
      start = i + 2;
    }
  }
  // Checks the hand-made split against the parser's own count.
  EXPECT_EQ(records.size(), array->size());
  return records;
}

std::string field(const std::string& record, const std::string& key) {
  auto parsed = base::parseJson(std::string_view(record).substr(0, record.size() - 1));
  if (!parsed) return "<invalid record>";
  const auto& value = base::member(*parsed, key);
  // Strings come back bare, other values as JSON text, so the number 1 reads "1".
  return value.is_string() ? value.get<std::string>() : base::dumpJson(value);
}

}  // namespace logtest
