#include <gtest/gtest.h>

#include "platform/device/services.h"
#include "platform/device/share.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/share_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

// Logs the events in order and rewrites the microblog text on selection, to show that the change
// reaches what is sent.
struct Callbacks : device::ShareCallbacks {
  std::vector<std::string> log;
  void didSelectSocialPlatform(const std::string& name, device::ShareData& data) override {
    log.push_back("select " + name);
    data.microblog.text = "changed before sending";
  }
  void didFinishShare(int code) override { log.push_back("finish " + std::to_string(code)); }
  void didCloseShareScreen() override { log.push_back("close"); }
};

TEST(SocialShare, KnowsThePlatformsByNameAndType) {
  auto share = device::Services::share();
  struct Case {
    const char* name;
    int type;
  };
  for (const Case& c :
       {Case{"wxsession", 15}, Case{"wxtimeline", 16}, Case{"sina", 11}, Case{"sms", 19}}) {
    auto platform = share->platform(c.name);
    ASSERT_TRUE(platform) << c.name;
    EXPECT_EQ(platform->type, c.type);
    EXPECT_FALSE(platform->displayName.empty());
  }
  EXPECT_FALSE(share->platform("qzone"));
}

TEST(SocialShare, ShareSelectsSendsAndAnswersLater) {
  auto share = device::Services::share();
  auto callbacks = std::make_shared<Callbacks>();
  share->share("sina", {"看看这辆车", {}, callbacks});
  // Selection is reported inside the share call itself; only the finish waits for the main loop.
  EXPECT_EQ(callbacks->log, std::vector<std::string>{"select sina"});
  qvtest::drainMainLoop();
  EXPECT_EQ(callbacks->log, (std::vector<std::string>{"select sina", "finish 200"}));
  auto& hook = device::StandIns::share();
  ASSERT_EQ(hook.shares().size(), 1u);
  EXPECT_EQ(hook.shares()[0].data.microblog.text, "changed before sending");
  // The rewrite touched the microblog data alone, so the share text is still what the caller
  // passed.
  EXPECT_EQ(hook.shares()[0].shareText, "看看这辆车");
}

TEST(SocialShare, HookDecidesEachPlatformsOutcome) {
  auto share = device::Services::share();
  auto& hook = device::StandIns::share();
  auto callbacks = std::make_shared<Callbacks>();
  hook.setResponse("wxsession", device::kShareResponseNetworkFailed);
  // With no response set, the share stays open until the hook ends it, so draining the loop logs
  // nothing after "select sms".
  hook.setResponse("sms", std::nullopt);
  share->share("wxsession", {"", {}, callbacks});
  qvtest::drainMainLoop();
  share->share("sms", {"", {}, callbacks});
  qvtest::drainMainLoop();
  hook.closeShareScreen();
  hook.finishShare(200);  // nothing open any more
  EXPECT_EQ(callbacks->log,
            (std::vector<std::string>{"select wxsession", "finish 5050", "select sms", "close"}));
}

TEST(SocialShare, AnAnswerGoesToTheWaitingShareOrElseOnceToTheNext) {
  auto share = device::Services::share();
  auto& hook = device::StandIns::share();
  auto callbacks = std::make_shared<Callbacks>();
  hook.setResponse("sms", std::nullopt);
  share->share("sms", {"", {}, callbacks});
  hook.answerShare(device::kShareResponseNetworkFailed);  // the waiting share, at once
  // No share waits: the next one closes its screen, ahead of its platform's response.
  hook.answerShare(std::nullopt);
  share->share("wxsession", {"", {}, callbacks});
  qvtest::drainMainLoop();
  // Kept for the next share and used up by it: sms, which would otherwise go on waiting, finishes
  // with 403, and sina after it gets its usual 200.
  hook.answerShare(403);
  share->share("sms", {"", {}, callbacks});
  qvtest::drainMainLoop();
  share->share("sina", {"", {}, callbacks});
  qvtest::drainMainLoop();
  EXPECT_EQ(callbacks->log,
            (std::vector<std::string>{"select sms", "finish 5050", "select wxsession", "close",
                                      "select sms", "finish 403", "select sina", "finish 200"}));
}

TEST(SocialShare, MessengerIsInstalledWithItsSchemeAndItsURLsGoToThePackage) {
  auto share = device::Services::share();
  share->setMessengerAppId("mk60493815d8765eb9", "secret", "https://www.example.com");
  // Setting the app id does not make the messenger count as installed; an application with its
  // scheme has to be there.
  EXPECT_FALSE(share->isMessengerInstalled());
  device::StandIns::application().installApplication("weixin");
  EXPECT_TRUE(share->isMessengerInstalled());

  EXPECT_TRUE(share->handleOpenURL("mk60493815d8765eb9://platformId=wechat"));
  EXPECT_TRUE(share->handleOpenURL("wb1234567://response"));
  EXPECT_FALSE(share->handleOpenURL("https://example.com"));
  device::StandIns::share().setURLAnswer(false);
  EXPECT_FALSE(share->handleOpenURL("wb1234567://response"));
  // Four URLs were offered and two are recorded, matching the two calls that returned true.
  EXPECT_EQ(device::StandIns::share().handledURLs().size(), 2u);
}

}  // namespace
