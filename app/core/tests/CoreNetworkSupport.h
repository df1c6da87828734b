#pragma once
// Tests of the request road: a loopback server per test and a clean network layer around it.

#include <gtest/gtest.h>

#include "app/core/network/KZNetworkManager.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace coretest {

class CoreNetworkTest : public qvtest::NetTest {
 protected:
  void TearDown() override {
    // A request left running would hold a slot of the shared queue for the next test.
    EXPECT_TRUE(
        qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5))
        << "a test left requests on the shared queue";
    qvtest::NetTest::TearDown();
  }

  qvtest::TestServer server;
};

}  // namespace coretest
