#pragma once
// Shared set-up of the log agent's tests: a pinned time zone, a known device identifier in the
// keychain, Wi-Fi unless a test says otherwise, and helpers to read what reached the log files and
// the log server.

#include <string>
#include <vector>

#include "platform/net/reachability.h"
#include "tests/support/net/net_test.h"

namespace logtest {

inline constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef01234567";
// The manual clock's start, 1700000000 s, as records write it in Asia/Shanghai.
inline constexpr const char* kStartTime = "2023-11-15 06:13:20:000 GMT+8";

class LogTest : public qvtest::NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Forces the network the device facts and the reachability monitors report.
  static void setNetwork(net::NetworkStatus status,
                         net::CellularGeneration generation = net::CellularGeneration::G3);

  // The log root and a kind's folder in it.
  static std::string logRoot();
  static std::string kindFolder(const std::string& kind);
  // Names of the files in a kind's folder.
  static std::vector<std::string> fileNames(const std::string& kind);
  // The record texts of every file of a kind, in file order.
  static std::vector<std::string> recordsIn(const std::string& kind);
  // Waits until the log manager's write and post queues are idle.
  static void waitForQueues();
};

// The record texts of a gzip-compressed JSON array body, each with its comma back on.
std::vector<std::string> recordsOfBody(const std::string& body);
// "{...}," without its comma, parsed: for reading single fields of a record text.
std::string field(const std::string& record, const std::string& key);

}  // namespace logtest
