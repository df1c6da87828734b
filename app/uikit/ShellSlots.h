#pragma once
// What the screens of the buying, leads, shop, distribution and services tabs ask of the shell:
// watching a call they start, the main tab bar, the leads tab's badge, the call records' upload
// and the version check. The shell fills the slots at launch (fillLowerLayerSlots); until then a
// call is not watched (token 0) and the rest does nothing. A test fills them in one line:
//
//   ShellSlots::slots() = {.monitorCall = [&](const std::string&) { return ++armed; }};

#include <functional>
#include <optional>
#include <string>

struct ShellSlots {
  // Posted once per dialled call when it ends, the outcome as the notice's user information:
  // "duration" (a bucket text), "status" (one of the three texts below), "time" (whole seconds,
  // connected calls only) and "token", the arming the call ended (only the first call after
  // an arming carries it). A screen acts only on the token of its own latest arming.
  static constexpr const char* kCallConnectedNotification = "kNotificationCallConnected";
  static constexpr const char* kCallConnectedText = "接通";
  static constexpr const char* kCallNotConnectedText = "未接通";
  static constexpr const char* kCallCancelledText = "取消拨打";
  static constexpr const char* kCallTokenKey = "token";

  // The main tab screen's tabs, by position.
  enum Tab { kHomeTab = 0, kBuyingTab = 1, kInventoryTab = 2, kLeadsTab = 3, kShopTab = 4 };

  // Arms the call monitor for `phone`; answers the arming's token, a number not answered before,
  // or 0 for an empty phone (the earlier arming then stays).
  using MonitorCall = std::function<long(const std::string& phone)>;
  // Moves the main tab bar out of view or back.
  using SetTabBarHidden = std::function<void(bool hidden, bool animated)>;
  // The badge of a main tab; none (or a text without a number above 0) hides it.
  using SetTabBadge = std::function<void(int tab, const std::optional<std::string>& text)>;
  // Sends the stored call records.
  using UploadCallRecords = std::function<void()>;
  // Asks whether a newer version is published; `showToast` also reports an up-to-date
  // application and a missing network.
  using CheckUpdate = std::function<void(bool showToast)>;

  struct Slots {
    MonitorCall monitorCall;
    SetTabBarHidden setTabBarHidden;
    SetTabBadge setTabBadge;
    UploadCallRecords uploadCallRecords;
    CheckUpdate checkUpdateWithToast;
  };
  static Slots& slots();

  // The slots called, or what an unfilled slot does.
  static long monitorCall(const std::string& phone);
  static void setTabBarHidden(bool hidden, bool animated);
  static void setTabBadge(int tab, const std::optional<std::string>& text);
  static void uploadCallRecords();
  static void checkUpdateWithToast(bool showToast);
};
