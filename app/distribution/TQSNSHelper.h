#pragma once
// The share helper: the one-time set-up of the social-share package, and one share of a link with
// its texts and picture. The helper shows its own panel of platforms over a blurred picture of
// the application, hands the chosen platform's texts to the package when it asks for them,
// toasts the outcome and tells the delegate. The owner keeps the helper until the share ends.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/distribution/TQSNSHelperDelegate.h"
#include "app/distribution/TQSharePlatformModel.h"
#include "platform/base/object.h"
#include "platform/base/value.h"
#include "platform/device/share.h"

class TQBlurView;
namespace ui {
class Control;
class Image;
class View;
}  // namespace ui

class TQSNSHelper : public base::Object, public device::ShareCallbacks {
  QV_CLASS(TQSNSHelper, base::Object)

 public:
  // The package's application key (the analytics package starts with the same one) and the
  // messenger's application id and secret.
  static constexpr const char* kShareAppKey = "a3e07f1b9c62d4e8f05b71ca";
  static constexpr const char* kMessengerAppId = "mk5e03b7d14c8a26f9";
  static constexpr const char* kMessengerAppSecret = "e91c4d07b2a6f38e5d0c7a194be2f6d3";
  static constexpr const char* kMicroblogRedirectPath = "/sina2/callback";
  static constexpr double kPanelHeight = 112;
  static constexpr double kButtonHeight = 70;
  static constexpr double kIconSide = 50;
  static constexpr double kSlide = 0.3;
  static constexpr const char* kDefaultImageName = "share_default";

  // Gives the package its keys once per process and sandbox; later calls do nothing.
  static void setupSocialShare();

  // From a web page's share data: "default" and per-platform entries ("weichatfriend",
  // "weichattimeline", "weibo", "sms"), each an object with "title", "content", "imageurl" and
  // "url"; the default's texts become the helper's. Other entries are skipped.
  static std::shared_ptr<TQSNSHelper> initWithJson(const base::Json& share);

  // Shows the panel over the key window. May be called again for a later share.
  void openShareViewForAllPlatform();
  // A platform's button, by its index in the panel.
  void shareButtonClick(int tag);
  // The backdrop's tap: closes the panel over 0.3 s.
  void handleTap();
  void hideContactView(bool animated);

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::string& titleWeChat() const { return titleWeChat_; }
  void setTitleWeChat(std::string title) { titleWeChat_ = std::move(title); }
  const std::string& titleWeChatTimeline() const { return titleWeChatTimeline_; }
  void setTitleWeChatTimeline(std::string title) { titleWeChatTimeline_ = std::move(title); }
  const std::string& content() const { return content_; }
  void setContent(std::string content) { content_ = std::move(content); }
  // Messenger chat's text; a chat without one carries none, not the default text.
  const std::string& contentWeChat() const { return contentWeChat_; }
  void setContentWeChat(std::string text) { contentWeChat_ = std::move(text); }
  // Microblog's and text message's texts; the default text when empty.
  const std::string& contentSina() const { return contentSina_; }
  void setContentSina(std::string text) { contentSina_ = std::move(text); }
  const std::string& contentSms() const { return contentSms_; }
  void setContentSms(std::string text) { contentSms_ = std::move(text); }
  const std::string& shareURL() const { return shareURL_; }
  void setShareURL(std::string url) { shareURL_ = std::move(url); }
  const std::string& imageURL() const { return imageURL_; }
  void setImageURL(std::string url) { imageURL_ = std::move(url); }
  // The picture shared when there is no image address.
  const std::shared_ptr<ui::Image>& imageShareIcon() const { return imageShareIcon_; }
  void setImageShareIcon(std::shared_ptr<ui::Image> image) { imageShareIcon_ = std::move(image); }
  // Messenger timeline takes messenger chat's title.
  bool useTitleForWechatTimeLine() const { return useTitleForWechatTimeLine_; }
  void setUseTitleForWechatTimeLine(bool use) { useTitleForWechatTimeLine_ = use; }
  std::shared_ptr<TQSNSHelperDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQSNSHelperDelegate>& delegate);
  // The channel of the platform last chosen; 0 before any.
  unsigned channelType() const { return channelType_; }

  const std::map<std::string, std::shared_ptr<TQSharePlatformModel>>& dicMain() const {
    return dicMain_;
  }
  const std::shared_ptr<TQSharePlatformModel>& defautModel() const { return defautModel_; }
  const std::vector<std::string>& arrNames() const { return arrNames_; }
  const std::shared_ptr<TQBlurView>& blurView() const { return blurView_; }
  const std::shared_ptr<ui::View>& vMainView() const { return vMainView_; }
  bool isShareViewOpen() const;

  // device::ShareCallbacks
  void didSelectSocialPlatform(const std::string& platformName, device::ShareData& data) override;
  void didFinishShare(int responseCode) override;
  void didCloseShareScreen() override;

 private:
  // The dictionary's model for `key` (the default's when missing), its gaps filled from the
  // default's; none when the helper was not made from a dictionary.
  std::shared_ptr<TQSharePlatformModel> dictionaryModel(const std::string& key);
  void buildPanel();
  void onShareButton(ui::Control& button);

  std::string title_;
  std::string titleWeChat_;
  std::string titleWeChatTimeline_;
  std::string content_;
  std::string contentWeChat_;
  std::string contentSina_;
  std::string contentSms_;
  std::string shareURL_;
  std::string imageURL_;
  std::shared_ptr<ui::Image> imageShareIcon_;
  bool useTitleForWechatTimeLine_ = false;
  std::weak_ptr<TQSNSHelperDelegate> delegate_;
  unsigned channelType_ = 0;

  std::map<std::string, std::shared_ptr<TQSharePlatformModel>> dicMain_;
  std::shared_ptr<TQSharePlatformModel> defautModel_;
  // Messenger chat's title and text as the panel opened.
  std::string wxsessionTitle_;
  std::string wxsessionShareText_;
  std::vector<std::string> arrNames_;
  std::shared_ptr<TQBlurView> blurView_;
  std::shared_ptr<ui::View> vMainView_;
};
