// What a published new car leads to: the look-up of the dealer's outside-site accounts, unsigned
// on the dealer-tool host, and the page it opens by name from the right over the edit form. The
// two pages belong to later subsystems; stand-ins of the same names take their place here (the
// distribution tests open the real extra-information page through the same outcome).

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/records/ScreenArguments.h"
#include "app/saleforms/tests/SaleCarEditScreen.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/class_stand_in.h"
#include "tests/support/base/test_environment.h"

namespace outcometest {
class TQAdditionalView : public TQView {
  QV_CLASS(TQAdditionalView, TQView)
};
class TQReleaseSucceedView : public TQView {
  QV_CLASS(TQReleaseSucceedView, TQView)
};
}  // namespace outcometest

namespace {

using saleedittest::Account;
using Json = base::Json;

// The stand-ins are registered before the form is made and taken back after it is gone.
struct StandIns {
  qvtest::ClassStandIn additional = qvtest::ClassStandIn::of<outcometest::TQAdditionalView>();
  qvtest::ClassStandIn succeeded = qvtest::ClassStandIn::of<outcometest::TQReleaseSucceedView>();
};

struct StackScreen : StandIns, saleedittest::SaleCarEditScreen {
  StackScreen() : SaleCarEditScreen(Account::Dealer) {
    APIServers::setAddress(APIServers::kDealerTool, tool.baseUrl());
    TQViewController::setSharedNavigator(navigator);
    harness.show(navigator->view());
    form = TQSaleCarEditView::create(navigator->vMain()->bounds(), nullptr, true);
    navigator->openView(form, 0, 0);
    qvtest::advance(1);
  }
  ~StackScreen() {
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
    TQViewController::setSharedNavigator(nullptr);
    APIServers::reset();
  }
  std::shared_ptr<TQView> top() {
    return std::dynamic_pointer_cast<TQView>(navigator->vMain()->subviews().back());
  }
  qvtest::TestServer tool;
  std::shared_ptr<TQViewController> navigator = TQViewController::create();
};

TEST(TQSaleCarEditViewOutcome, NamedAccountsOpenTheExtraInformationFormOverTheEditForm) {
  StackScreen screen;
  screen.tool.on("GET", "/handler/client/WinAppGetData.ashx",
                 qvtest::Reply::json(R"([{"name": "粤A车行_qv", "carSiteId": 3},
                   {"name": null, "carSiteId": 5}, {"name": "车行B", "carSiteId": 8}])"));
  screen.form->setCarid("3100999");
  screen.form->helper();
  EXPECT_EQ(ui::ProgressHUD::status(), "加载中");
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return std::string_view(screen.top()->className()) == "TQAdditionalView"; }));
  const auto requests = screen.tool.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "dataType=dealerSiteAccount&dealerId=");
  const Json& arguments = screen_arguments::of(*screen.top());
  EXPECT_EQ(arguments["helperList"].size(), 2u);
  EXPECT_EQ(arguments["infoId"], "3100999");
  EXPECT_EQ(screen_arguments::liveDelegate(*screen.top(), "preView"), screen.form);
  // The edit form stays below.
  EXPECT_EQ(screen.form->superview(), screen.navigator->vMain());
}

TEST(TQSaleCarEditViewOutcome, NoNamedAccountOrAFailedLookUpOpensThePublishSucceededPage) {
  for (const char* answer : {R"([{"name": null, "carSiteId": 5}])", "not json"}) {
    SCOPED_TRACE(answer);
    StackScreen screen;
    screen.tool.on("GET", "/handler/client/WinAppGetData.ashx", qvtest::Reply::json(answer));
    screen.form->helper();
    ASSERT_TRUE(qvtest::runUntil(
        [&] { return std::string_view(screen.top()->className()) == "TQReleaseSucceedView"; }));
    EXPECT_EQ(screen_arguments::object<TQCarInfoEditModel>(*screen.top(), "mCarInfoEdit"),
              screen.form->mCarInfoEdit());
  }
}

}  // namespace
