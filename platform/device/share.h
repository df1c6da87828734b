#pragma once
// The social-share package, which performs shares to messenger chat, messenger timeline, microblog
// and text message behind the application's own share panel, and the messenger package's
// "is the messenger installed". The package knows the platforms by name ("wxsession",
// "wxtimeline", "sina", "sms") and reports the one chosen by its type number (15, 16, 11, 19).

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace device {

// Kinds of the share data's image resource.
inline constexpr int kShareImageNone = 0;
inline constexpr int kShareImageURL = 1;

// Response codes of a finished share.
inline constexpr int kShareResponseSuccess = 200;
inline constexpr int kShareResponseRepeated = 5016;
inline constexpr int kShareResponseNetworkFailed = 5050;
inline constexpr int kShareResponseCancelled = 5052;

// The package's shared share data, filled by the application before and while sharing.
struct ShareData {
  int messengerMessageType = 0;
  int imageKind = kShareImageNone;
  std::string imageURL;
  // An image object of the application's (its image type), or empty.
  std::any shareImage;
  std::string link;
  struct {
    std::string url, text;
  } microblog;
  struct {
    std::string url, title, text;
  } messengerChat;
  struct {
    std::string url, title;
  } messengerTimeline;
  struct {
    std::string text;
  } textMessage;
};

struct SharePlatform {
  std::string name;
  std::string displayName;  // shown under the platform's icon
  int type = 0;
};

// The application's side of a share, told of its course on the main loop.
class ShareCallbacks {
 public:
  virtual ~ShareCallbacks() = default;
  // The user chose `platformName`; the data about to be sent may still be changed.
  virtual void didSelectSocialPlatform(const std::string& /*platformName*/, ShareData& /*data*/) {}
  virtual void didFinishShare(int /*responseCode*/) {}
  // The package's own screen closed.
  virtual void didCloseShareScreen() {}
};

// What a share action takes from the application: text, image and whom to tell.
struct ShareRequest {
  std::string shareText;
  std::any shareImage;
  std::weak_ptr<ShareCallbacks> callbacks;
};

class SocialShare {
 public:
  virtual ~SocialShare() = default;
  virtual void setAppKey(const std::string& appKey) = 0;
  virtual void setMessengerAppId(const std::string& appId, const std::string& appSecret,
                                 const std::string& url) = 0;
  virtual void openMicroblogSSO(const std::string& redirectURL) = 0;
  virtual void setCompletionToastHidden(bool hidden) = 0;
  virtual ShareData& shareData() = 0;
  // The platform of this name; absent for names the package does not know.
  virtual std::optional<SharePlatform> platform(const std::string& name) const = 0;
  // Runs the platform's share action: the selection callback at once, the rest when the outside
  // service answers.
  virtual void share(const std::string& platformName, const ShareRequest& request) = 0;
  // A URL that the messenger or microblog opened in this application; answers whether the package
  // took it.
  virtual bool handleOpenURL(const std::string& url) = 0;
  virtual void applicationDidBecomeActive() = 0;
  // The messenger package: whether the messenger application is installed.
  virtual bool isMessengerInstalled() const = 0;
};

}  // namespace device
