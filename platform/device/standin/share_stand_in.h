#pragma once
// The Linux social-share package. A share records what would have been sent and answers with the
// response the hook set for the platform (success by default) on the main loop; a platform set to
// wait keeps its share open until the hook finishes or closes it. The messenger counts as
// installed when the application object has the "weixin" scheme installed.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/share.h"

namespace device {

class ShareStandIn final : public SocialShare {
 public:
  struct SentShare {
    std::string platform;
    std::string shareText;
    ShareData data;  // after the selection callback changed it
  };

  ShareStandIn();
  ~ShareStandIn() override;

  // SocialShare
  void setAppKey(const std::string& appKey) override { appKey_ = appKey; }
  void setMessengerAppId(const std::string& appId, const std::string& appSecret,
                         const std::string& url) override;
  void openMicroblogSSO(const std::string& redirectURL) override { redirectURL_ = redirectURL; }
  void setCompletionToastHidden(bool hidden) override { toastHidden_ = hidden; }
  ShareData& shareData() override { return data_; }
  std::optional<SharePlatform> platform(const std::string& name) const override;
  void share(const std::string& platformName, const ShareRequest& request) override;
  bool handleOpenURL(const std::string& url) override;
  void applicationDidBecomeActive() override { ++activations_; }
  bool isMessengerInstalled() const override;

  // ---- Hooks ----
  // The response the outside service gives shares to `platformName`; absent: the share waits for
  // finishShare or closeShareScreen.
  void setResponse(const std::string& platformName, std::optional<int> responseCode);
  void finishShare(int responseCode);
  void closeShareScreen();
  // The user's outcome of the share that waits, or else of the next share (to any platform, ahead
  // of its platform's response): a response code, or none for the package's screen closed.
  void answerShare(std::optional<int> responseCode);
  // Whether the package takes URLs handed to it (by default: URLs of the registered messenger
  // application id's scheme and of microblog schemes beginning with "wb").
  void setURLAnswer(std::optional<bool> answer) { urlAnswer_ = answer; }

  const std::vector<SentShare>& shares() const { return shares_; }
  const std::vector<std::string>& handledURLs() const { return urls_; }
  std::string appKey() const { return appKey_; }
  std::string messengerAppId() const { return messengerAppId_; }
  std::string messengerURL() const { return messengerURL_; }
  std::string redirectURL() const { return redirectURL_; }
  bool completionToastHidden() const { return toastHidden_; }
  int activationCount() const { return activations_; }

 private:
  std::string appKey_;
  std::string messengerAppId_;
  std::string messengerURL_;
  std::string redirectURL_;
  bool toastHidden_ = false;
  ShareData data_;
  std::map<std::string, std::optional<int>> responses_;
  std::weak_ptr<ShareCallbacks> open_;
  // The open share waits for an answer (it has no response of its own).
  bool waiting_ = false;
  // The next share's outcome, once; an inner none closes its screen.
  std::optional<std::optional<int>> nextAnswer_;
  std::vector<SentShare> shares_;
  std::optional<bool> urlAnswer_;
  std::vector<std::string> urls_;
  int activations_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace device
