/*
 * Adds two things to the web page screen: the back gesture is switched off at each show, and a
 * notification goes out after the base class has handled the hide.
 */
#include "app/shell/TQPreLaunchDetailViewController.h"

#include "app/shell/LaunchViewController.h"
#include "platform/base/notification_center.h"

QV_REGISTER_CLASS(TQPreLaunchDetailViewController)

void TQPreLaunchDetailViewController::viewWillShow(bool animated) {
  TQWebViewController::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
}

void TQPreLaunchDetailViewController::viewDidHide(bool animated) {
  TQWebViewController::viewDidHide(animated);
  base::NotificationCenter::defaultCenter().post(LaunchViewController::kPreLaunchDetailDidClose);
}
