/*
 * Builds the record query screen and starts its page at once, working out the address from the
 * configured main site.
 */
#include "app/web/TQMaintenanceRecordViewController.h"

#include "app/core/network/APIServers.h"
#include "platform/net/url.h"

QV_REGISTER_CLASS(TQMaintenanceRecordViewController)

std::shared_ptr<TQMaintenanceRecordViewController> TQMaintenanceRecordViewController::create(
    const ui::Rect& frame, const std::shared_ptr<ui::View>& target) {
  auto screen = ui::makeView<TQMaintenanceRecordViewController>(frame);
  screen->setTarget(target);
  screen->setLeftTitle("返回", kTitle, "");
  screen->loadWebPage(pageUrl());
  return screen;
}

std::string TQMaintenanceRecordViewController::pageUrl() {
  // An unreadable site address gives an empty text, which loadWebPage ignores. Port 80 or 0 is
  // left out; 8080 becomes ":8080".
  auto parts = net::parseUrl(APIServers::address(APIServers::kMainSite));
  if (!parts) return {};
  const bool defaultPort = parts->port == 80 || parts->port == 0;
  return "http://" + parts->host + (defaultPort ? "" : ":" + std::to_string(parts->port)) +
         kPagePath;
}
