#include "app/shell/TQPreLaunchViewController.h"

#include "app/shell/LaunchViewController.h"
#include "platform/base/notification_center.h"
#include "platform/base/timer.h"

QV_REGISTER_CLASS(TQPreLaunchViewController)

TQPreLaunchViewController::~TQPreLaunchViewController() {
  base::cancelPreviousPerformRequests(this);
}

void TQPreLaunchViewController::viewdidLoad() {
  TQView::viewdidLoad();
  std::weak_ptr<TQPreLaunchViewController> weak = weakSelf();
  base::performAfterDelay(this, kShowTime, [weak] {
    auto screen = weak.lock();
    if (!screen) return;
    if (auto host = LaunchViewController::sharedVCMain()) host->closeView(screen, 0);
    base::NotificationCenter::defaultCenter().post(LaunchViewController::kPreLaunchDidClose);
  });
}
