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

 private:
  Content defaultContent_;
  std::map<std::string, Content> platformContents_;
  bool shareViewOpen_ = false;
};
