/*
 * Supplies handlers that write into one struct, which a test reads after pumping the main loop
 * until the exchange has finished or failed. The handlers capture the struct's address, so a log
 * must stay in place and outlive the events of its exchange.
 */
#pragma once
// Records what a connection reports, as an event log, and checks that every event arrives on the
// main thread.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/run_loop.h"
#include "platform/net/connection.h"
#include "tests/support/base/test_environment.h"

namespace nettest {

struct ConnectionLog {
  std::vector<std::string> events;
  std::optional<net::Response> response;
  std::string body;
  std::optional<base::Error> error;
  std::int64_t uploaded = 0;
  bool ended = false;

  net::ConnectionHandlers handlers() {
    net::ConnectionHandlers handlers;
    handlers.response = [this](const net::Response& received) {
      onMain();
      response = received;
      events.push_back("response " + std::to_string(received.statusCode));
    };
    handlers.data = [this](std::string_view chunk) {
      onMain();
      body.append(chunk);
      // Chunks in a row share one entry, so the list does not depend on how the network splits the
      // body.
      if (events.empty() || events.back() != "data") events.push_back("data");
    };
    handlers.uploadProgress = [this](std::int64_t step, std::int64_t total, std::int64_t expected) {
      onMain();
      if (step == total) uploaded = 0;  // a redirect hop sends the body again
      // Steps must join up without gaps: after a total of 1000, a step of 500 has to come with
      // 1500.
      EXPECT_EQ(uploaded + step, total);
      uploaded = total;
      std::string event = "upload of " + std::to_string(expected);
      if (events.empty() || events.back() != event) events.push_back(event);
    };
    handlers.finish = [this] {
      onMain();
      ended = true;
      events.push_back("finish");
    };
    handlers.failure = [this](const base::Error& failure) {
      onMain();
      ended = true;
      error = failure;
      events.push_back("failure " + std::to_string(failure.code));
    };
    return handlers;
  }

  // A failure ends the wait as well, so callers still have to look at the events or the error.
  bool waitForEnd(double seconds = 10) {
    return qvtest::runUntil([this] { return ended; }, seconds);
  }

  static void onMain() { EXPECT_TRUE(base::RunLoop::main().isMainThread()); }
};

}  // namespace nettest
