#pragma once
// The navigator: the view stack that carries the whole application, one per sandbox. Every
// subsystem opens and closes its screens on it; at the bottom lies the main tab screen. It also
// opens the login screen, registers the device and the push token with the dealer API and keeps
// the leads badge current.

#include <functional>
#include <memory>
#include <string>

#include "app/uikit/TQViewController.h"
#include "platform/base/json_fwd.h"
#include "platform/device/application.h"

class APIHelper;
class TQMainView;
class UserLogInOutHelper;
struct UserInfoModel;

class MainViewController : public TQViewController {
  QV_CLASS(MainViewController, TQViewController)

 public:
  using LoginBlock = std::function<void(bool success, std::shared_ptr<UserInfoModel> model)>;
  using LogoutBlock = std::function<void(bool success, const std::string& message)>;
  static constexpr const char* kLogoutFailedText = "商家退出失败，请稍后重试…";

  // Makes the navigator (the shared one from now on) and hands `options` to the launch handler.
  static std::shared_ptr<MainViewController> initWithLaunchOptions(
      const device::LaunchOptions& options);
  // The navigator of this sandbox; none before the first is made.
  static std::shared_ptr<MainViewController> sharedVCMain();
  ~MainViewController() override;
  void init(const device::LaunchOptions& options);

  const std::shared_ptr<TQMainView>& ucMain() const { return ucMain_; }
  base::Json& wxsessionContent();

  // Opens the shared login screen from the bottom unless it shows already; `block` hears its
  // success (the last caller's block wins).
  void userLogin(LoginBlock block);
  // Registers the device at the dealer API and keeps the device id it answers.
  void registDevice();
  // As registDevice, then registers for pushes once the server agreed.
  void registerDevicePushWithToken();
  void registPush();
  // The count of new leads onto the leads badge.
  void refreshSaleLeadsCount();
  void userLogout(LogoutBlock block);
  void userLogout();

 protected:
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

 private:
  void startDeviceRegistration(bool thenPush);

  std::shared_ptr<TQMainView> ucMain_;
  LoginBlock blockLogin_;
  LogoutBlock block_;
  std::shared_ptr<APIHelper> apiRegistDevice_;
  std::shared_ptr<APIHelper> apiRegistPush_;
  std::shared_ptr<UserLogInOutHelper> logHelper_;
  std::unique_ptr<base::Json> wxsessionContent_;
};
