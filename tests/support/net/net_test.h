#pragma once
// A fixture for tests that use the network layer: the layer's process-wide state (running
// connections, cookies, forced reachability, host mappings, certificate rules, the image cache's
// memory, hooks and failed addresses) is reset before and after each test, so no test sees
// another's.

#include <gtest/gtest.h>

#include <string>

namespace qvtest {

void resetNetworkState();
// The exchanges still running ("GET http://…/a.ashx, POST …"; "none"), for the message of a wait
// for the network that ended too soon.
std::string runningExchanges();

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override { resetNetworkState(); }
  void TearDown() override { resetNetworkState(); }
};

}  // namespace qvtest
