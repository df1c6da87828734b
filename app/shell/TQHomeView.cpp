#include "app/shell/TQHomeView.h"

#include "app/shell/TQMainView.h"

QV_REGISTER_CLASS(TQHomeView)

void TQHomeView::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  if (auto main = TQMainView::sharedMainView()) main->setTabBarHidden(false, false);
}
