#pragma once
// The maintenance-record query page of the product's web site, in a web page screen.

#include <memory>

#include "app/web/TQWebViewController.h"

class TQMaintenanceRecordViewController : public TQWebViewController {
  QV_CLASS(TQMaintenanceRecordViewController, TQWebViewController)

 public:
  static constexpr const char* kTitle = "维修保养记录查询";
  static constexpr const char* kPagePath = "/quotereport/record.html";

  static std::shared_ptr<TQMaintenanceRecordViewController> create(
      const ui::Rect& frame, const std::shared_ptr<ui::View>& target = nullptr);
  // "http://" + the product's web host + kPagePath.
  static std::string pageUrl();
};
