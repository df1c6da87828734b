// The slots the shell fills at launch, seen from the core code that calls them.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/account/TQRegisterDealerView.h"
#include "app/core/network/APIHelper.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/CoreSlots.h"
#include "app/core/util/TQConfigHelper.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/shell/LowerLayerSlots.h"
#include "app/shell/TQConfigProvider.h"
#include "app/uikit/ShellSlots.h"
#include "platform/base/user_defaults.h"
#include "platform/ui/image.h"
#include "platform/web/user_agent.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"

namespace {

class LowerLayerSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override { fillLowerLayerSlots(); }
  // The slots are reached through static accessors and outlive a test, so what SetUp filled is
  // emptied here; otherwise a later test in the same process would still call into the shell.
  void TearDown() override {
    CoreSlots::showMessage() = nullptr;
    CoreSlots::drawTag() = nullptr;
    CoreSlots::baseUserAgent() = nullptr;
    ConfigValues::slots() = {};
    ShellSlots::slots() = {};
  }
};

TEST_F(LowerLayerSlotsTest, EveryLaterWebViewTakesTheRegisteredUserAgent) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "web views need a display: run under xvfb-run";
  TQConfigHelper::setTQUserAgent();
  auto registered =
      base::UserDefaults::standardUserDefaults().stringForKey(TQConfigHelper::kUserAgentKey);
  ASSERT_TRUE(registered);
  // Built on what a fresh web view reported.
  EXPECT_EQ(*registered, TQConfigHelper::userAgentWithBase(web::kBaseUserAgent));
  // Two further views are made after the registration: one is asked directly, the next through
  // script, so what a page reads is checked as well as what the view reports.
  EXPECT_EQ(web::WebView::create()->userAgent(), *registered);
  EXPECT_EQ(web::WebView::create()->stringByEvaluatingJavaScriptFromString("navigator.userAgent"),
            *registered);
}

TEST_F(LowerLayerSlotsTest, CoreDrawsTagsAndShowsMessagesThroughTheUIKit) {
  EXPECT_TRUE(CoreSlots::showMessage());
  // The message slot is only checked for being filled, while this one is called, and the image it
  // returns must have exactly the size asked for.
  auto tag = CoreSlots::drawTag()("认证", {30, 18}, ui::Color{1, 0.4, 0.2, 1});
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->size(), (ui::Size{30, 18}));
}

TEST_F(LowerLayerSlotsTest, TheLaterTabsReachTheShell) {
  const auto& slots = ShellSlots::slots();
  EXPECT_TRUE(slots.monitorCall && slots.setTabBarHidden && slots.setTabBadge &&
              slots.uploadCallRecords && slots.checkUpdateWithToast);
  // Without an application delegate a call is not watched.
  EXPECT_EQ(ShellSlots::monitorCall("13800000000"), 0);
}

TEST_F(LowerLayerSlotsTest, BelowTheShellTheConfigurationIsTheProviders) {
  auto provider = TQConfigProvider::sharedProvider();
  EXPECT_EQ(ConfigValues::filterValues(), provider->dicFilterValues());
  EXPECT_EQ(ConfigValues::filterDefinition(), provider->filterBaseModel());
  // The separate definition must be another object than the shared one, with the same number of
  // filter entries; only the counts are compared, not the entries.
  auto separate = ConfigValues::separateFilterDefinition();
  EXPECT_NE(separate, provider->filterBaseModel());
  EXPECT_EQ(separate->filter.size(), provider->filter().size());
  EXPECT_EQ(ConfigValues::separateAttentionDefinition()->filter.size(),
            provider->separateFilterAttentionArray().size());
  EXPECT_EQ(ConfigValues::webDomains(), provider->domainModel());
  EXPECT_EQ(ConfigValues::hotBrands(), provider->currentHotBrand());
  // Taken before the reload, so that the check after it shows a new definition in place of the old
  // one rather than the same object filled again.
  auto shared = provider->filterBaseModel();
  EXPECT_TRUE(ConfigValues::reloadFilterDefinition());
  EXPECT_NE(provider->filterBaseModel(), shared);
  // This has to come before the counts are set: until then the slot answers with no value, not
  // with an empty object.
  EXPECT_EQ(ConfigValues::searchRecommendCounts(), std::nullopt);
  ASSERT_TRUE(TQConfigProvider::setCurrentRecommendCount({{"奥迪", 12}}));
  EXPECT_EQ(ConfigValues::searchRecommendCounts(), (base::Json{{"奥迪", 12}}));
  // The result is not checked, so a request still running when the wait gives up does not fail the
  // test here.
  qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5);
}

TEST_F(LowerLayerSlotsTest, RegistrationOffersTheConfigurationsCompanyTypes) {
  std::vector<std::string> names;
  for (const auto& entry : TQConfigProvider::sharedProvider()->dicFilterValues()["CompanyType"])
    names.push_back(entry["Name"].get<std::string>());
  // Without this, a missing or empty list would let the comparison below pass for a view that
  // offers nothing.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(TQRegisterDealerView::create()->companyTypeNames(), names);
  // The provider's creation started its refreshes.
  qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5);
}

}  // namespace
