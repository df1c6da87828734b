#pragma once
// What screens recorded through the in-house log agent, read back from its event files once its
// write queue is idle: one "event page {parameters}" line per record, in the order written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/stats/log/KZCollectAgent.h"
#include "app/stats/log/KZLogFile.h"
#include "app/stats/log/KZLogManager.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"
#include "tests/support/base/test_environment.h"

namespace statstest {

inline std::vector<std::string> inHouseEvents() {
  auto manager = KZLogManager::shareManage();
  EXPECT_TRUE(qvtest::runUntil([&] { return manager->writeQueue().operationCount() == 0; }));
  const std::string folder = base::Sandbox::caches() + "/log_root/" + KZCollectAgent::kLogEvent;
  std::vector<std::string> events;
  for (const auto& name : base::files::contentsOfDirectory(folder)) {
    auto file = KZLogFile::logFileWithPath(folder + "/" + name);
    for (const auto& bytes : file->logs()) {
      const std::string record(bytes.begin(), bytes.end());  // "{...},"
      auto fields = base::parseJson(std::string_view(record).substr(0, record.size() - 1));
      if (!fields) continue;
      auto params = base::parseJson(base::stringValue(base::member(*fields, "9")));
      events.push_back(base::stringValue(base::member(*fields, "3")) + " " +
                       base::stringValue(base::member(*fields, "5")) + " " +
                       (params ? base::dumpJson(*params) : ""));
    }
  }
  return events;
}

}  // namespace statstest
