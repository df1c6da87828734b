/*
 * Checks the lookup of a city by IP address against a local test server: one request that succeeds
 * and is mapped to a model, and one that fails. The fixture points the public site's address at
 * its own server before each test, so the model's ordinary request path runs unchanged. Replies
 * arrive asynchronously, so each test registers its reply, starts the request and then runs the
 * loop until a block has written to a captured local.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/catalogue/TQAreaByIpModel.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace {

class TQAreaByIpModelTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    APIServers::setAddress(APIServers::kPublicSite, server.baseUrl());
  }
  void TearDown() override {
    // Waits up to five seconds for requests to drain before the address is reset and the base
    // class tears down. It is an expectation and not an assertion, so the clean-up below still
    // runs after a timeout.
    EXPECT_TRUE(qvtest::runUntil(
        [] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
    APIServers::reset();
    qvtest::NetTest::TearDown();
  }

  qvtest::TestServer server;
};

TEST_F(TQAreaByIpModelTest, AsksWithTheCommonParametersAndMapsTheResult) {
  // The reply mixes types on purpose: CityId is a string and ProvinceId a number. The model gives
  // both as strings, so 440000 becomes "440000".
  server.on(
      "GET", "/Phone/V54/GetAreaByIp.ashx",
      qvtest::Reply::json(R"({"returncode":0,"result":{"CityId":"440100","CityName":"广州",)"
                          R"("ProvinceId":440000,"Pinyin":"guangzhou","FirstCharacter":"G"}})"));
  std::shared_ptr<TQAreaByIpModel> area;
  TQAreaByIpModel::getAreaByIp(
      "10.1.2.3",
      [&](const auto&, const TQResponseModel&, const TQRequestResult& result) {
        area = result.object<TQAreaByIpModel>();
      },
      [](const auto&, const base::Error& error) { ADD_FAILURE() << error.domain; });
  // A result that could not be mapped would leave the pointer null and show up here as a timeout,
  // before the fields are read.
  ASSERT_TRUE(qvtest::runUntil([&] { return area != nullptr; }));
  EXPECT_EQ(area->CityId, "440100");
  EXPECT_EQ(area->CityName, "广州");
  EXPECT_EQ(area->ProvinceId, "440000");

  auto request = server.lastRequest();
  std::vector<std::string> names;
  for (const auto& [name, value] : request.queryItems) names.push_back(name);
  // Only the presence of the common parameters is checked, not their values.
  for (const char* common : {"_appid", "appversion", "channelid"})
    EXPECT_NE(std::find(names.begin(), names.end(), common), names.end()) << common;
  // The address handed to the call does not appear in the query string.
  EXPECT_EQ(request.query.find("10.1.2.3"), std::string::npos);
}

TEST_F(TQAreaByIpModelTest, AFailedRequestReachesTheFailureBlock) {
  server.on("GET", "/Phone/V54/GetAreaByIp.ashx", qvtest::Reply::withStatus(500));
  bool failed = false;
  // The success block fails the test if it is called, so a 500 must reach the failure block alone.
  TQAreaByIpModel::getAreaByIp(
      "", [](const auto&, const TQResponseModel&, const TQRequestResult&) { ADD_FAILURE(); },
      [&](const auto&, const base::Error&) { failed = true; });
  EXPECT_TRUE(qvtest::runUntil([&] { return failed; }));
}

}  // namespace
