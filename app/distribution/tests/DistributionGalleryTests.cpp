// Pictures of the sync run's rows in each state and of the code screen in both styles, for people
// to look at.

#include <gtest/gtest.h>

#include "app/distribution/TQSyncModel.h"
#include "app/distribution/TQSyncVerCodeController.h"
#include "app/distribution/TQSyncView.h"
#include "app/distribution/TQSyncViewController.h"
#include "app/distribution/tests/SyncDriverTest.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/view.h"
#include "tests/support/ui/gallery.h"

namespace synctest {
namespace {

// Fills sync models by hand, with no sync run behind them, and captures what the views make of
// them. A row is drawn on its own view outside the navigator, while a code screen is opened
// through the navigator and captured once it has settled. Both go to one gallery under a class
// name and a state name, and the test body asserts nothing about the looks.
class DistributionGalleryTest : public SyncDriverTest {
 protected:
  qvtest::Gallery gallery{"distribution"};
};

TEST_F(DistributionGalleryTest, RowsAndCodeScreens) {
  struct Row {
    const char* state;
    std::uint64_t status;
    std::int64_t statuscode;
    std::optional<std::string> reason;
  };
  // The three failed rows share one status and differ only in code and reason: code 0 with the
  // maintenance reason, code 3 with a text too long for one line, and the demand for a
  // text-message code.
  const Row rows[] = {
      {"sending", TQSyncStatusSending, 0, std::nullopt},
      {"done", TQSyncStatusDone, 0, std::nullopt},
      {"review", TQSyncStatusReview, 0, std::nullopt},
      {"maintenance", TQSyncStatusFailed, 0, TQSyncViewController::kMaintenanceReason},
      {"failed-two-lines", TQSyncStatusFailed, 3,
       "车源信息不完整：请到网站补充车辆的配置、联系人和看车地址后再同步一次，或联系客服"},
      {"failed-retry", TQSyncStatusFailed, TQSyncModel::kTextCodeDemand, "该网站需要短信验证码"},
  };
  for (const Row& row : rows) {
    auto model = TQSyncModel::create();
    model->title = "58同城";
    model->image = "sync_icon_58";
    model->setStatus(row.status);
    model->statuscode = row.statuscode;
    model->failReason = row.reason;
    auto view = TQSyncView::create({0, 0, 375, TQSyncView::kRowHeight});
    view->makeSyncViewWithModel(model);
    gallery.add("TQSyncView", row.state, *view);
  }
  for (auto code : {TQSyncModel::kPictureCodeDemand, TQSyncModel::kTextCodeDemand}) {
    auto model = TQSyncModel::create();
    model->statuscode = code;
    model->strSalesPhone = "13812345678";
    auto screen = TQSyncVerCodeController::create(navigator->vMain()->bounds(), model);
    navigator->openView(screen, 0, 0);
    settle();
    gallery.addScreen("TQSyncVerCodeController",
                      code == TQSyncModel::kTextCodeDemand ? "text-message" : "picture");
    // Moving the pointer leaves no reference in the test that could keep the closed screen alive.
    closeAndCheckFreed(std::move(screen));
  }
}

}  // namespace
}  // namespace synctest
