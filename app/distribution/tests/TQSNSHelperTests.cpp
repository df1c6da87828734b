// The share helper: the package's set-up, the panel's layout and closing, the texts each platform
// is handed with and without a page's share data, and the outcome's toast and delegate call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/distribution/TQSNSHelper.h"
#include "app/distribution/tests/ShareScreenTest.h"
#include "app/uikit/TQBlurView.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/share_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"

namespace sharetest {
namespace {

struct DelegateRecorder : TQSNSHelperDelegate {
  void TQSNSHelperShareSuccessWithChannelType(TQSNSHelper&, unsigned channel) override {
    calls.push_back("success " + std::to_string(channel));
  }
  void TQSNSHelperShareFailedWithChannelType(TQSNSHelper&, unsigned channel) override {
    calls.push_back("failed " + std::to_string(channel));
  }
  void TQSNSHelperShareCancelled() override { calls.emplace_back("cancelled"); }
  std::vector<std::string> calls;
};

class SNSHelperTest : public ShareScreenTest {
 protected:
  // Waits until the panel has finished rising, so that a following tap meets the buttons in their
  // final place. Returning the helper lets a caller create and open it in one expression.
  std::shared_ptr<TQSNSHelper> openHelper(std::shared_ptr<TQSNSHelper> helper) {
    helper->openShareViewForAllPlatform();
    settle(1);
    return helper;
  }
  // Keeps one entry per subview, null for anything that is not a button, so the positions still
  // match arrNames() and a stray view shows up as a null entry.
  std::vector<std::shared_ptr<ui::Button>> buttons(const TQSNSHelper& helper) {
    std::vector<std::shared_ptr<ui::Button>> found;
    for (const auto& view : helper.vMainView()->subviews())
      found.push_back(std::dynamic_pointer_cast<ui::Button>(view));
    return found;
  }
};

TEST_F(SNSHelperTest, TheSetUpGivesThePackageItsKeysOncePerProcess) {
  TQSNSHelper::setupSocialShare();
  auto& share = device::StandIns::share();
  EXPECT_EQ(share.appKey(), "a38e38d16bee3ed78c07db07");
  EXPECT_EQ(share.messengerAppId(), "mk5e03b7d14c8a26f9");
  EXPECT_TRUE(share.redirectURL().ends_with("/sina2/callback")) << share.redirectURL();
  EXPECT_TRUE(share.completionToastHidden());
  // The set-up registers a general address ending in a slash; opening a panel later replaces it
  // with the link being shared.
  const std::string root = share.messengerURL();
  EXPECT_TRUE(root.ends_with("/")) << root;
  // A changed key makes a repeated set-up visible: had the second call run in full, it would have
  // put the original key back.
  share.setAppKey("other");
  TQSNSHelper::setupSocialShare();
  EXPECT_EQ(share.appKey(), "other");

  // Every opening registers the messenger again with the shared link.
  auto helper = std::make_shared<TQSNSHelper>();
  // The link has to be set before opening, because that is when the messenger is registered with
  // it.
  helper->setShareURL("http://m.example/s/9");
  openHelper(helper);
  EXPECT_EQ(share.messengerURL(), "http://m.example/s/9");
  helper->handleTap();
  settle(1);
}

TEST_F(SNSHelperTest, ThePanelRisesOverTheWindowWithAButtonPerPlatform) {
  for (bool messenger : {true, false}) {
    SCOPED_TRACE(messenger);
    // The round with the messenger must come first, since the removed application is not put back
    // inside the loop. Without it the chat and the timeline both drop out of the panel.
    if (!messenger) device::StandIns::application().removeApplication("weixin");
    auto helper = std::make_shared<TQSNSHelper>();
    // Opened directly and not through openHelper(), to see that the backdrop covers the window at
    // once, before the animation has run.
    helper->openShareViewForAllPlatform();
    auto window = ui::Window::keyWindow();
    ASSERT_TRUE(helper->blurView());
    EXPECT_EQ(helper->blurView()->superview(), window);
    EXPECT_EQ(helper->blurView()->frame(), (ui::Rect{0, 0, 375, 667}));
    settle(0.35);
    EXPECT_EQ(helper->blurView()->alpha(), 1);
    // The panel rests on the bottom edge: 667 - 112 = 555.
    EXPECT_EQ(helper->vMainView()->frame(), (ui::Rect{0, 555, 375, 112}));

    const std::vector<std::string> names =
        messenger ? std::vector<std::string>{"wxsession", "wxtimeline", "sina", "sms"}
                  : std::vector<std::string>{"sina", "sms"};
    const std::vector<std::string> labels =
        messenger ? std::vector<std::string>{"微信好友", "微信朋友圈", "新浪", "短信"}
                  : std::vector<std::string>{"新浪", "短信"};
    EXPECT_EQ(helper->arrNames(), names);
    auto row = buttons(*helper);
    ASSERT_EQ(row.size(), names.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
      ASSERT_TRUE(row[i]);
      // A button is a quarter of the width, 375 / 4 = 93.75, even when there are only two. "sms"
      // then starts at 93.75 and the right half stays empty.
      EXPECT_EQ(row[i]->frame(), (ui::Rect{i * 93.75, 21, 93.75, 70}));
      auto icon = std::dynamic_pointer_cast<ui::ImageView>(row[i]->subviews().at(0));
      auto label = std::dynamic_pointer_cast<ui::Label>(row[i]->subviews().at(1));
      ASSERT_TRUE(icon && label);
      // The icon is centred in its button: (93.75 - 50) / 2 = 21.875.
      EXPECT_EQ(icon->frame(), (ui::Rect{21.875, 0, 50, 50}));
      EXPECT_TRUE(icon->image());
      EXPECT_EQ(label->frame(), (ui::Rect{0, 58, 93.75, 15}));
      EXPECT_EQ(label->text(), labels[i]);
      EXPECT_EQ(label->textColor(), ui::Color::fromRGB(144, 154, 171));
    }
    // A tap on the backdrop closes the panel over 0.3 s.
    std::weak_ptr<ui::View> blur = helper->blurView();
    // The point lies well above the panel's top edge at 555, so the tap lands on the backdrop.
    EXPECT_EQ(driver().tapAt({187, 100}), blur.lock());
    // Right after the tap the backdrop is still in the window, because the closing is animated.
    // The weak pointer keeps the test from holding it alive afterwards.
    EXPECT_TRUE(blur.lock() && blur.lock()->superview());
    settle(0.35);
    EXPECT_TRUE(blur.expired()) << "the closed backdrop is freed";
    EXPECT_FALSE(helper->isShareViewOpen());
    settle(1);
  }
}

TEST_F(SNSHelperTest, APlatformTapClosesThePanelAndASecondTapSoonAfterDoesNothing) {
  auto helper = openHelper(std::make_shared<TQSNSHelper>());
  auto row = buttons(*helper);
  auto panel = helper->vMainView();
  // Position 2 is "sina" when all four platforms are offered.
  driver().tap(row[2]);
  // The helper counts as closed within the tap itself, without waiting for the animation.
  EXPECT_FALSE(helper->isShareViewOpen());
  EXPECT_EQ(device::StandIns::share().shares().size(), 1u);
  // The same button again within the debounce: nothing is shared twice.
  helper->openShareViewForAllPlatform();
  // Calls the handler directly, so it is the helper's own debounce that has to stop the second
  // share and not a button that can't be reached.
  helper->shareButtonClick(3);
  EXPECT_EQ(device::StandIns::share().shares().size(), 1u);
  settle(1);
  helper->handleTap();
  settle(1);
}

TEST_F(SNSHelperTest, EachPlatformIsHandedItsOwnTextsWithAndWithoutPageData) {
  // Set by a caller: default texts, chat title and text, microblog and text-message overrides.
  auto caller = [] {
    // The caller sets no chat text and no link or picture for a single platform, so those cases
    // show what the defaults supply and what stays empty.
    auto helper = std::make_shared<TQSNSHelper>();
    helper->setTitle("标题");
    helper->setContent("默认内容");
    helper->setShareURL("http://s/c");
    helper->setImageURL("http://i/c.jpg");
    helper->setTitleWeChat("好友标题");
    helper->setTitleWeChatTimeline("朋友圈标题");
    helper->setContentSina("微博内容");
    return helper;
  };
  // A page's data: "weibo" with an empty content, "weichattimeline" with a title of its own.
  const base::Json page = {
      {"default",
       {{"title", "默认标题"}, {"content", "页面内容"}, {"url", "http://s/p"},
        {"imageurl", "http://i/p.jpg"}}},
      {"weibo", {{"content", ""}, {"url", "http://s/weibo"}}},
      {"weichattimeline", {{"title", "页面朋友圈"}}},
      {"sms", "not an object"},
  };
  struct Case {
    const char* name;
    // Builds a new helper for each case, so that an override set for one platform can't reach the
    // next.
    std::function<std::shared_ptr<TQSNSHelper>()> make;
    const char* platform;
    unsigned channel;
    std::vector<std::string> sent;  // url / title / text as the platform's data holds them
    std::string image;              // the image address, or "" for the default picture
  };
  const auto fromPage = [&] { return TQSNSHelper::initWithJson(page); };
  // Has neither title nor picture, which leads to empty titles and the default picture.
  const auto bare = [] {
    auto helper = std::make_shared<TQSNSHelper>();
    helper->setContent("只有内容");
    helper->setShareURL("http://s/b");
    return helper;
  };
  // The page brings a timeline title of its own, so the flag has something to override.
  const auto timelineTakesChatTitle = [&] {
    auto helper = fromPage();
    helper->setTitleWeChat("好友");
    helper->setUseTitleForWechatTimeLine(true);
    return helper;
  };
  // Page data falls back field by field. The "weibo" entry keeps its own link but takes the
  // default text for its empty one, and "weichattimeline" keeps its title but takes the default
  // link. An entry that is not an object, like "sms", counts as absent.
  const Case cases[] = {
      // The chat text is contentWeChat or nothing, never the default text.
      {"caller", caller, "wxsession", 4, {"http://s/c", "好友标题", ""}, "http://i/c.jpg"},
      {"caller", caller, "wxtimeline", 5, {"http://s/c", "朋友圈标题"}, "http://i/c.jpg"},
      {"caller", caller, "sina", 1, {"http://s/c", "微博内容"}, "http://i/c.jpg"},
      {"caller", caller, "sms", 8, {"标题默认内容"}, ""},
      {"page", fromPage, "wxsession", 4, {"http://s/p", "默认标题", "页面内容"}, "http://i/p.jpg"},
      {"page", fromPage, "wxtimeline", 5, {"http://s/p", "页面朋友圈"}, "http://i/p.jpg"},
      // An empty "content" takes the default's.
      {"page", fromPage, "sina", 1, {"http://s/weibo", "页面内容"}, "http://i/p.jpg"},
      {"page", fromPage, "sms", 8, {"页面内容"}, ""},
      {"bare", bare, "wxsession", 4, {"http://s/b", "", ""}, ""},
      {"bare", bare, "sina", 1, {"http://s/b", "只有内容"}, ""},
      // The chat title beats the page's timeline title.
      {"timeline", timelineTakesChatTitle, "wxtimeline", 5, {"http://s/p", "好友"},
       "http://i/p.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.platform);
    auto helper = c.make();
    // Only this case needs a text-message override; it is sent as given, with no link added.
    if (std::string(c.platform) == "sms" && std::string(c.name) == "caller")
      helper->setContentSms("标题默认内容");
    openHelper(helper);
    const device::ShareData data = shareTo(*helper, c.platform);
    // The channel belongs to the platform just tapped, so it can only be read after the share.
    EXPECT_EQ(helper->channelType(), c.channel);
    std::vector<std::string> sent;
    const std::string platform = c.platform;
    // The shared data has a separate slot for each platform. The values are collected in the order
    // used by the cases: link, title, text.
    if (platform == "wxsession")
      sent = {data.messengerChat.url, data.messengerChat.title, data.messengerChat.text};
    else if (platform == "wxtimeline")
      sent = {data.messengerTimeline.url, data.messengerTimeline.title};
    else if (platform == "sina")
      sent = {data.microblog.url, data.microblog.text};
    else
      sent = {data.textMessage.text};
    EXPECT_EQ(sent, c.sent);
    if (platform == "sms") {
      // A text message carries neither picture nor link.
      EXPECT_FALSE(data.shareImage.has_value());
      EXPECT_EQ(data.link, "");
    } else if (c.image.empty()) {
      EXPECT_EQ(data.imageKind, device::kShareImageNone);
      ASSERT_TRUE(data.shareImage.has_value());
      // The default picture travels as an image object inside a std::any, so the cast must name
      // exactly the stored type or it throws. Image kind "none" goes with it, as no address is
      // sent.
      EXPECT_EQ(std::any_cast<std::shared_ptr<ui::Image>>(data.shareImage),
                ui::Image::named("share_default"));
    } else {
      EXPECT_EQ(data.imageKind, device::kShareImageURL);
      EXPECT_EQ(data.imageURL, c.image);
    }
    // The toast of this share has to be gone before the next case opens its panel.
    settleToast();
  }
  // The chat's title falls back to the default title only when titleWeChat is empty.
  auto untitled = std::make_shared<TQSNSHelper>();
  untitled->setTitle("默认");
  openHelper(untitled);
  EXPECT_EQ(shareTo(*untitled, "wxsession").messengerChat.title, "默认");
}

TEST_F(SNSHelperTest, TheOutcomeIsToastedAndToldToTheDelegateWithTheChannel) {
  struct Case {
    std::optional<int> code;  // none: the package's screen closed
    std::optional<std::string> toast;
    const char* platform;
    std::string call;
  };
  // The toast and the delegate are independent: 5052 shows nothing yet is reported as failed. 4711
  // gets the general failure text. A closed package screen counts as cancelled, which names no
  // channel.
  const Case cases[] = {
      {200, "分享成功", "wxsession", "success 4"},
      {5050, "网络连接失败，请稍后重试", "wxtimeline", "failed 5"},
      {5016, "分享内容重复", "sina", "failed 1"},
      {5052, std::nullopt, "sms", "failed 8"},
      {4711, "分享失败", "sina", "failed 1"},
      {std::nullopt, std::nullopt, "sms", "cancelled"},
  };
  auto recorder = std::make_shared<DelegateRecorder>();
  auto helper = std::make_shared<TQSNSHelper>();
  helper->setDelegate(recorder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code.value_or(0));
    // One recorder serves all cases, and an earlier call would spoil the comparison with a single
    // expected one.
    recorder->calls.clear();
    openHelper(helper);
    // The outcome must be set before the tap, because the share starts with it.
    device::StandIns::share().answerShare(c.code);
    // Removes whatever is still displayed, so that the toast read below can only come from this
    // case.
    ui::ProgressHUD::dismiss();
    settle(0.2);
    const auto row = buttons(*helper);
    const auto& names = helper->arrNames();
    // Looks the position up by name, so it holds whichever platforms are offered. A missing one
    // gives an index past the end, which at() turns into an exception.
    const auto index = std::find(names.begin(), names.end(), c.platform) - names.begin();
    driver().tap(row.at(std::size_t(index)));
    settle(0.5);
    EXPECT_EQ(toast(), c.toast);
    // Comparing the whole vector also rules out a second call for the same share.
    EXPECT_EQ(recorder->calls, std::vector<std::string>{c.call});
    settleToast();
  }
  // Without a delegate the toast still shows.
  auto alone = std::make_shared<TQSNSHelper>();
  openHelper(alone);
  shareTo(*alone, "sina");
  EXPECT_EQ(toast(), "分享成功");
}

}  // namespace
}  // namespace sharetest
