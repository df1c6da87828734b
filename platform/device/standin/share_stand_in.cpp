/*
 * Plays social shares without an outside service. An accepted share becomes the open one, held as
 * a weak pointer to its callbacks, until finishShare or closeShareScreen takes that pointer out
 * and reports the outcome. An outcome queued by answerShare goes ahead of the platform's own
 * response, and both are posted to the main loop, so share() returns before either is reported.
 */
#include "platform/device/standin/share_stand_in.h"

#include "platform/base/run_loop.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/url_scheme.h"

namespace device {
namespace {

const SharePlatform kPlatforms[] = {
    {"wxsession", "微信好友", 15},
    {"wxtimeline", "微信朋友圈", 16},
    {"sina", "新浪", 11},
    {"sms", "短信", 19},
};

}  // namespace

ShareStandIn::ShareStandIn() = default;

// Tasks already posted hold a copy of this flag's pointer, so they can see that the object is gone
// before they touch it.
ShareStandIn::~ShareStandIn() { *alive_ = false; }

void ShareStandIn::setMessengerAppId(const std::string& appId, const std::string& /*appSecret*/,
                                     const std::string& url) {
  messengerAppId_ = appId;
  messengerURL_ = url;
}

std::optional<SharePlatform> ShareStandIn::platform(const std::string& name) const {
  for (const auto& platform : kPlatforms) {
    if (platform.name == name) return platform;
  }
  return std::nullopt;
}

void ShareStandIn::share(const std::string& platformName, const ShareRequest& request) {
  if (!platform(platformName)) return;
  if (auto callbacks = request.callbacks.lock())
    callbacks->didSelectSocialPlatform(platformName, data_);
  // Recorded after the selection callback, so the entry holds the data as that callback left it.
  shares_.push_back({platformName, request.shareText, data_});
  open_ = request.callbacks;
  waiting_ = false;
  // The exchange uses the queued outcome up, so it applies to one share.
  if (auto answer = std::exchange(nextAnswer_, std::nullopt)) {
    base::RunLoop::main().post([this, alive = alive_, code = *answer] {
      if (!*alive) return;
      if (code)
        finishShare(*code);
      else
        closeShareScreen();
    });
    return;
  }
  auto response = responses_.count(platformName) ? responses_[platformName]
                                                 : std::optional<int>(kShareResponseSuccess);
  if (!response) {
    waiting_ = true;
    return;
  }
  base::RunLoop::main().post([this, alive = alive_, code = *response] {
    if (*alive) finishShare(code);
  });
}

void ShareStandIn::finishShare(int responseCode) {
  waiting_ = false;
  // Emptying open_ before the call makes a second finish do nothing and lets the callback start a
  // new share without losing it.
  auto callbacks = std::exchange(open_, {}).lock();
  if (callbacks) callbacks->didFinishShare(responseCode);
}

void ShareStandIn::closeShareScreen() {
  waiting_ = false;
  auto callbacks = std::exchange(open_, {}).lock();
  if (callbacks) callbacks->didCloseShareScreen();
}

void ShareStandIn::answerShare(std::optional<int> responseCode) {
  if (!waiting_) {
    // An empty responseCode still fills the outer optional, which is how "close the screen"
    // differs from "nothing queued".
    nextAnswer_ = responseCode;
  } else if (responseCode) {
    finishShare(*responseCode);
  } else {
    closeShareScreen();
  }
}

void ShareStandIn::setResponse(const std::string& platformName, std::optional<int> responseCode) {
  responses_[platformName] = responseCode;
}

bool ShareStandIn::handleOpenURL(const std::string& url) {
  std::string scheme = urlScheme(url);
  // An answer set by the hook overrides both scheme tests. The added ":" gives the id the form of
  // a URL, so both sides are read by urlScheme.
  bool taken = urlAnswer_.value_or(
      (!messengerAppId_.empty() && scheme == urlScheme(messengerAppId_ + ":")) ||
      scheme.rfind("wb", 0) == 0);
  if (taken) urls_.push_back(url);
  return taken;
}

bool ShareStandIn::isMessengerInstalled() const {
  return StandIns::application().canOpenURL("weixin://");
}

}  // namespace device
