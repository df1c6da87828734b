#include "app/account/TQLoginViewController.h"

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/CoreHelpers.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/notification_center.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQLoginViewController)

namespace {

// It leaves the way it came: downwards.
constexpr int kCloseDownwards = 4;

}  // namespace

std::shared_ptr<TQLoginViewController> TQLoginViewController::sharedLogin(SuccessBlock block) {
  static auto* shared = new core_helpers::PerSandbox<std::shared_ptr<TQLoginViewController>>();
  auto& screen = shared->get();
  if (!screen) screen = ui::makeView<TQLoginViewController>(ui::Screen::main().bounds());
  screen->successBlock_ = std::move(block);
  return screen;
}

void TQLoginViewController::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
  isShowing_ = true;
}

void TQLoginViewController::viewWillHide(bool animated) {
  TQView::viewWillHide(animated);
  endEditing(true);
  isShowing_ = false;
}

void TQLoginViewController::loginDidSucceed(const std::shared_ptr<UserInfoModel>& model) {
  if (successBlock_) successBlock_(true, model);
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(self(), kCloseDownwards);
  base::NotificationCenter::defaultCenter().postAfterCurrentTask(kLoginSuccessNotification);
}
