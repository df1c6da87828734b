#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/LaunchViewController.h"
#include "app/shell/MainViewController.h"
#include "app/shell/RootViewController.h"
#include "app/shell/TQPreLaunchViewController.h"
#include "app/shell/tests/ShellTest.h"
#include "platform/base/notification_center.h"
#include "platform/ui/view.h"
#include "tests/support/base/test_environment.h"

namespace {

class LaunchHostTest : public shelltest::ShellTest {};

// Either close notice lets the host go: it covers the navigator until then (which is not drawn
// meanwhile), fades for 0.3 s over it and leaves; a later notice changes nothing. On a first run
// the host still closes.
TEST_F(LaunchHostTest, EitherCloseNoticeFadesTheHostOutOnce) {
  for (const char* notice :
       {LaunchViewController::kPreLaunchDidClose, LaunchViewController::kPreLaunchDetailDidClose}) {
    SCOPED_TRACE(notice);
    freshSandbox(notice);
    ASSERT_FALSE(TQCacheManager::currentIsUsed());
    auto root = launchApplication()->vcRoot();
    std::weak_ptr<LaunchViewController> host = root->vcLaunch();
    ASSERT_TRUE(host.lock());
    EXPECT_EQ(root->view()->subviews(), (std::vector<std::shared_ptr<ui::View>>{
                                            root->vcMain()->view(), host.lock()->view()}));
    EXPECT_TRUE(TQCacheManager::currentIsUsed()) << "set by the first run";
    EXPECT_TRUE(root->vcMain()->view()->isHidden()) << "covered";

    base::NotificationCenter::defaultCenter().post(notice);
    EXPECT_EQ(host.lock()->view()->alpha(), 0);
    EXPECT_FALSE(root->vcMain()->view()->isHidden()) << "seen through the fading host";
    qvtest::advance(RootViewController::kLaunchFadeDuration - 0.01);
    EXPECT_EQ(root->vcLaunch(), host.lock()) << "still fading";
    base::NotificationCenter::defaultCenter().post(notice);
    qvtest::advance(0.01);
    EXPECT_EQ(root->vcLaunch(), nullptr);
    EXPECT_EQ(root->view()->subviews(),
              (std::vector<std::shared_ptr<ui::View>>{root->vcMain()->view()}));
    EXPECT_TRUE(root->childViewControllers().size() == 1);

    base::NotificationCenter::defaultCenter().post(notice);
    qvtest::advance(1);
    EXPECT_EQ(root->view()->subviews().size(), 1u);
    EXPECT_EQ(LaunchViewController::sharedVCMain(), host.lock()) << "it keeps itself";

    root->showLaunchViewController();
    EXPECT_TRUE(root->vcMain()->view()->isHidden()) << "covered again";
    // Its advert screen closes at its three seconds without an answer, and the host with it.
    qvtest::advance(TQPreLaunchViewController::kWaitTime);
    EXPECT_FALSE(root->vcMain()->view()->isHidden());
    qvtest::advance(RootViewController::kLaunchFadeDuration);
    EXPECT_EQ(root->vcLaunch(), nullptr);
  }
}

}  // namespace
