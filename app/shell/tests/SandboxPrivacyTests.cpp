// What a session leaves in the sandbox is readable by the application's own user alone: the
// saved user (it holds the user key), the preferences, the caches and the statistics' logs.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/tests/ShellTest.h"
#include "app/stats/log/KZLogManager.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"
#include "platform/base/user_defaults.h"
#include "tests/support/base/file_modes.h"
#include "tests/support/base/test_environment.h"

namespace {

class SandboxPrivacyTest : public shelltest::ShellTest {};

TEST_F(SandboxPrivacyTest, ASessionsFilesAndFoldersAreTheOwnersAlone) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setBool(true, "privacyCheck");
  ASSERT_TRUE(defaults.synchronize());
  auto logs = KZLogManager::shareManage();
  logs->writelog(security::Bytes{'r', 'e', 'c'}, "log_error");
  logs->flush();

  ASSERT_TRUE(UserInfoModel::loadModel());
  ASSERT_FALSE(base::files::subpathsOfDirectory(base::Sandbox::caches() + "/" + KZLogManager::kDefaultRootKey).empty());
  EXPECT_EQ(qvtest::entriesOpenToOthers(qvtest::sandboxRoot()), std::vector<std::string>{});
}

}  // namespace
