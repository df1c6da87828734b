/*
 * Records the screen's usage event, leaves the page setup to WebPageScreen, then sets the
 * background and supplies the help address through loadPage.
 */
#include "app/services/TQSaleHelpView.h"

#include "app/core/api/PageAddresses.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/web/TQWebViewController.h"

QV_REGISTER_CLASS(TQSaleHelpView)

void TQSaleHelpView::initWithFrame(const ui::Rect& frame) {
  AnalyticsStatistics::event("mineHelpView");
  WebPageScreen::initWithFrame(frame);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
}

void TQSaleHelpView::loadPage() { vWebView()->loadWebPage(api::getSaleHelp()); }
