#pragma once
// The share helper: the one-time set-up of the social-share package, and a page's share content
// (a default and per-platform contents) handed to the package when the share panel opens.

#include <map>
#include <memory>
#include <string>

#include "platform/base/object.h"
#include "platform/base/value.h"

class TQSNSHelper : public base::Object {
  QV_CLASS(TQSNSHelper, base::Object)

 public:
  // The package's application key and the messenger's application id and secret (deployment
  // configuration).
  static constexpr const char* kShareAppKey = "5b2c8e1f9a3d4c7e6f0a1b2c";
  static constexpr const char* kMessengerAppId = "wx5e2a9c4b7d1f3a60";
  static constexpr const char* kMessengerAppSecret = "3c9f1e7a5b2d4c8e6f0a1b3c5d7e9f12";
  static constexpr const char* kReturnAddress = "https://m.quorvane.example/app";

  // Gives the package its keys once per process and sandbox; later calls do nothing.
  static void setupSocialShare();

  // What one share shows: title, text, the shared page and its picture.
  struct Content {
    std::string title;
    std::string content;
    std::string url;
    std::string imageUrl;
  };

  // The default content from "default" ("title", "content", "url", "imageurl"), and a content per
  // platform from every other entry that is an object; nothing for an empty dictionary.
  static std::shared_ptr<TQSNSHelper> initWithJson(const base::Json& share);
  // Opens the share panel for every platform: the package's share data takes the default content.
  // The owner keeps the helper while the panel is in use.
  void openShareViewForAllPlatform();

  const Content& defaultContent() const { return defaultContent_; }
  const std::map<std::string, Content>& platformContents() const { return platformContents_; }
  bool isShareViewOpen() const { return shareViewOpen_; }

  // A caller's texts, instead of a page's: the default title, text, link and picture, and the
  // texts of single platforms (an empty one falls back as the panel says).
  const std::string& title() const { return defaultContent_.title; }
  void setTitle(std::string title) { defaultContent_.title = std::move(title); }
  const std::string& content() const { return defaultContent_.content; }
  void setContent(std::string content) { defaultContent_.content = std::move(content); }
  const std::string& shareURL() const { return defaultContent_.url; }
  void setShareURL(std::string url) { defaultContent_.url = std::move(url); }
  const std::string& imageURL() const { return defaultContent_.imageUrl; }
  void setImageURL(std::string url) { defaultContent_.imageUrl = std::move(url); }
  // Messenger chat's title; the default title when empty.
  const std::string& titleWeChat() const { return titleWeChat_; }
  void setTitleWeChat(std::string title) { titleWeChat_ = std::move(title); }
  const std::string& titleWeChatTimeline() const { return titleWeChatTimeline_; }
  void setTitleWeChatTimeline(std::string title) { titleWeChatTimeline_ = std::move(title); }
  // Messenger chat's text; a chat without one carries none, not the default text.
  const std::string& contentWeChat() const { return contentWeChat_; }
  void setContentWeChat(std::string text) { contentWeChat_ = std::move(text); }
  // Microblog's and text message's texts; the default text when empty.
  const std::string& contentSina() const { return contentSina_; }
  void setContentSina(std::string text) { contentSina_ = std::move(text); }
  const std::string& contentSms() const { return contentSms_; }
  void setContentSms(std::string text) { contentSms_ = std::move(text); }

 private:
  Content defaultContent_;
  std::string titleWeChat_;
  std::string titleWeChatTimeline_;
  std::string contentWeChat_;
  std::string contentSina_;
  std::string contentSms_;
  // Made from a page's share data, which has no texts of single platforms.
  bool fromPage_ = false;
  std::map<std::string, Content> platformContents_;
  bool shareViewOpen_ = false;
};
