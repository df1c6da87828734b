// The application's own request code against the sandbox server's independent checks: a signing
// fault on either side shows as a refusal here.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/core/api/AccountEndpoints.h"
#include "app/core/api/DeviceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "platform/base/value.h"
#include "sim/server/SandboxServer.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"

namespace {

namespace fs = std::filesystem;

class ApplicationAgainstSandboxTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    server = std::make_unique<sandbox::SandboxServer>(sandbox::ServerOptions{
        .fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
        .dataFolder = fs::temp_directory_path() / "qv-sandbox-application-test"});
    server->start();
    for (int role = APIServers::kApi; role <= APIServers::kForumSite; ++role)
      APIServers::setAddress(static_cast<APIServers::Role>(role), server->address());
  }
  void TearDown() override {
    APIServers::reset();
    server.reset();
    NetTest::TearDown();
  }

  BaseModel call(const std::function<void(APIHelper&)>& endpoint) {
    auto helper = APIHelper::create();
    std::optional<BaseModel> answer;
    helper->setFinishBlock(
        [&answer](const APIHelper::Ptr& done, const std::optional<base::Error>& error) {
          EXPECT_FALSE(error);
          answer = BaseModel::initWithData(done->data());
        });
    endpoint(*helper);
    EXPECT_TRUE(qvtest::runUntil([&] { return answer.has_value(); }));
    return answer.value_or(BaseModel());
  }

  std::unique_ptr<sandbox::SandboxServer> server;
};

TEST_F(ApplicationAgainstSandboxTest, TheDemoDealerSignsInAndNoRequestIsRefused) {
  // Signing in (code 7) first registers the device, whose udid then carries the issued id.
  BaseModel login = call([](APIHelper& helper) { api::userLogin(helper, "qvdemo", "qv2026"); });
  ASSERT_EQ(login.returncode, 0) << login.message.value_or("");
  auto user = std::make_shared<UserInfoModel>();
  user->mapJson(login.result);
  ASSERT_TRUE(UserInfoModel::saveModel(user));

  // Code 2 with a user key, then code 4 with a udid.
  BaseModel info = call([](APIHelper& helper) { api::getUserInfo(helper); });
  EXPECT_EQ(info.returncode, 0) << info.message.value_or("");
  EXPECT_EQ(base::integerValue(base::member(info.result, "carsaleing")), 23);
  BaseModel registered = call(
      [](APIHelper& helper) { api::registDeviceWithPid(helper, base::absent(), base::absent()); });
  EXPECT_EQ(registered.returncode, 0);

  EXPECT_EQ(server->refusedCount(), 0);
  const auto requests = server->requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].path, "/wdx/v1/Push/regUser.ashx");
  EXPECT_EQ(requests[1].path, "/wdx/v1/dealer/userlogin.ashx");
  for (const auto& request : requests) EXPECT_EQ(request.status, 200) << request.path;
}

}  // namespace
