/*
 * Loads the points page when the view is set up and opens the explanation as a separate web page
 * on a tap; both addresses join the same server address with a fixed path.
 */
#include "app/services/TQPointsViewController.h"

#include "app/core/network/APIServers.h"
#include "app/uikit/TQViewController.h"

QV_REGISTER_CLASS(TQPointsViewController)

namespace {

std::string webPagesServerPage(const char* path) {
  return APIServers::address(APIServers::kWebPages) + path;
}

}  // namespace

void TQPointsViewController::initWithFrame(const ui::Rect& frame) {
  TQWebViewController::initWithFrame(frame);
  setLeftTitle("返回", "店铺积分", "积分说明");
  topButton(kTopButtonRight, this,
            [weak = weakSelf()](ui::Control& sender, const ui::Event*) {
              // The handler holds the screen weakly, so a tap that arrives after its release does
              // nothing.
              if (auto self = std::static_pointer_cast<TQPointsViewController>(weak.lock()))
                self->onClickBtnRight(sender);
            });
  loadWebPage(webPagesServerPage(kPointsPath));
}

void TQPointsViewController::onClickBtnRight(ui::Control&) {
  auto explanation = TQWebViewController::create(bounds());
  explanation->loadWebPage(webPagesServerPage(kExplanationPath));
  explanation->setMidTitle("积分说明");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(explanation, 1, 0);
}
