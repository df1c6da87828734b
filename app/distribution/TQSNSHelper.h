#pragma once
// The share helper. Here: the one-time set-up of the social-share package.

#include "platform/base/object.h"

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
};
