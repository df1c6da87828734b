// The extra-information page as the sale-car forms' publish outcome makes it by name, with the
// real pages linked: what it reads, where back returns, and the skip to the publish-succeeded page.

#include <gtest/gtest.h>

#include "app/distribution/TQAdditionalView.h"
#include "app/publishing/TQReleaseSucceedView.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/TQPublishOutcome.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"

namespace {

using publishingtest::PublishingPhone;
using Names = std::vector<std::string>;

// The nameless account sits between two named ones, so the expected list of two with 车行B at index
// 1 shows that it is dropped and the order kept.
const char* const kAccounts = R"([{"name": "粤A车行_qv", "carSiteId": 3},
  {"name": null, "carSiteId": 5}, {"name": "车行B", "carSiteId": 8}])";

// [bottom, form, page]: the page the outcome made for `answer`, opened from the right over the
// form with the form as the screen that ends the flow.
struct OutcomePhone : PublishingPhone {
  // The order matters: the form must be on the stack before the page goes over it, the car needs
  // its sales person before nextPage reads the phone from it, and `preView` is set before the page
  // opens. When no page is made, the form stays on top and `page` is null.
  explicit OutcomePhone(const char* answer) {
    open(form, 1, 0);
    car->salesPerson = std::make_shared<SalesPersonModel>();
    car->salesPerson->salesphone = "13800000000";
    page = publish_outcome::nextPage(*base::parseJson(answer), bounds(), car, "3100999", false);
    if (!page) return;
    screen_arguments::setDelegate(*page, "preView", form);
    open(page, 1, 0);
  }
  void tap(const char* title) {
    driver().tap(driver().findOne<ui::Button>(title));
    settle();
  }
  // Initialized after the PublishingPhone base, so bounds() is ready, and before the constructor
  // body that opens it.
  std::shared_ptr<TQView> form = TQView::create(bounds());
  std::shared_ptr<TQCarInfoEditModel> car = TQCarInfoEditModel::create();
  std::shared_ptr<TQView> page;
};

TEST(TQAdditionalViewTest, NamedAccountsOpenItOverTheFormAndBackEndsTheFlow) {
  OutcomePhone phone(kAccounts);
  auto additional = std::dynamic_pointer_cast<TQAdditionalView>(phone.page);
  ASSERT_NE(additional, nullptr);
  EXPECT_EQ(phone.stack(), (Names{"TQView", "TQView", "TQAdditionalView"}));
  EXPECT_EQ(additional->frame(), phone.bounds());
  EXPECT_EQ(additional->infoId(), "3100999");
  ASSERT_EQ(additional->helperList().size(), 2u);
  EXPECT_EQ(additional->helperList()[1]["name"], "车行B");
  EXPECT_EQ(additional->strSalesPhone(), "13800000000");
  EXPECT_EQ(additional->preView(), phone.form);
  EXPECT_NE(phone.driver().findByText(TQAdditionalView::kTitle), nullptr);
  std::weak_ptr<TQView> closed = additional;
  // Both strong holds of the test go before the tap; with either left, the weak pointer could not
  // expire and the check that the page is freed would fail.
  additional.reset();
  phone.page.reset();
  // Back closes the form and everything above it.
  phone.tap("返回");
  EXPECT_EQ(phone.stack(), (Names{"TQView"}));
  EXPECT_TRUE(closed.expired());
}

TEST(TQAdditionalViewTest, NoNamedAccountOpensThePublishSucceededPage) {
  // A list with only a nameless account counts the same as an empty one.
  for (const char* answer : {R"([{"name": null, "carSiteId": 5}])", "[]"}) {
    SCOPED_TRACE(answer);
    OutcomePhone phone(answer);
    EXPECT_EQ(phone.stack(), (Names{"TQView", "TQView", "TQReleaseSucceedView"}));
  }
}

TEST(TQAdditionalViewTest, SkipAsksThenOpensThePublishSucceededPageInItsPlace) {
  OutcomePhone phone(kAccounts);
  // Kept weakly, with the fixture's own hold dropped next, so the end of the test can tell whether
  // the replaced page was freed.
  std::weak_ptr<TQView> closed = phone.page;
  phone.page.reset();
  phone.tap("跳过");
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(), TQAdditionalView::kSkipMessage);
  // Cancelling must take away the alert alone; the page stays and can be skipped again.
  phone.tap("取消");
  phone.settle();
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  EXPECT_EQ(phone.stack(), (Names{"TQView", "TQView", "TQAdditionalView"}));

  phone.tap("跳过");
  phone.tap("确定");
  phone.settle();
  // Still three screens: the new page takes the place of the old one instead of lying on it.
  EXPECT_EQ(phone.stack(), (Names{"TQView", "TQView", "TQReleaseSucceedView"}));
  auto done =
      std::dynamic_pointer_cast<TQReleaseSucceedView>(phone.navigator->vMain()->subviews().back());
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(done->isBusiness());
  EXPECT_EQ(done->mCarInfoEdit(), nullptr);
  // The form is handed on as the screen that ends the flow, while no car record goes along.
  EXPECT_EQ(done->preView(), phone.form);
  EXPECT_TRUE(closed.expired());
}

}  // namespace
