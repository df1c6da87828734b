/*
 * Opens the assistant page by its registered name over a small stack of plain screens and presses
 * its back button. The page gets its car and the screen the flow started from as named arguments
 * before it is shown. Back then either removes that starting screen with all above it or, when the
 * screen is not on the stack, just the page.
 */
#include <gtest/gtest.h>

#include "app/distribution/TQAssistantPage.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/records/ScreenArguments.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/button.h"

namespace {

using publishingtest::PublishingPhone;
using Names = std::vector<std::string>;

// Made by name as the publishing screens make it, over [bottom, preView, form].
std::shared_ptr<TQAssistantPage> openAssistant(PublishingPhone& phone, const char* name,
                                               const std::shared_ptr<TQView>& preView) {
  // An unknown name or a class of another type gives null here, which the tests catch with their
  // assertion.
  auto page = std::dynamic_pointer_cast<TQAssistantPage>(base::ClassRegistry::create(name));
  if (!page) return nullptr;
  page->setFrame(phone.bounds());
  // `carid` goes in as a number, and the page hands it out as the text "8123".
  screen_arguments::set(*page, {{"status", 1}, {"carid", 8123}, {"salesphone", "13800000000"}});
  if (preView) screen_arguments::setDelegate(*page, "preView", preView);
  phone.open(page, 1, 0);
  return page;
}

// Back leaves the flow: the screen it started from goes with every screen above it.
TEST(TQAssistantPageTest, ReadsTheCarAndBackClosesTheScreenTheFlowStartedFrom) {
  PublishingPhone phone;
  auto preView = TQView::create(phone.bounds());
  phone.open(preView, 1, 0);
  phone.open(TQView::create(phone.bounds()), 1, 0);
  auto page = openAssistant(phone, "TQSaleCarHelperView", preView);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->carid(), "8123");
  EXPECT_EQ(page->salesphone(), "13800000000");
  EXPECT_EQ(page->preView(), preView);
  EXPECT_EQ(page->topBar()->frame().width(), 375);
  ASSERT_TRUE(phone.driver().tap(phone.driver().findOne<ui::Button>("返回")));
  phone.settle();
  EXPECT_EQ(phone.stack(), (Names{"TQView"}));
  // Names alone cannot tell one plain TQView from another, so this makes sure that the survivor is
  // the bottom screen and not `preView`.
  EXPECT_NE(phone.navigator->vMain()->subviews().back(), preView);
}

TEST(TQAssistantPageTest, WithoutItsScreenBackClosesThePageAlone) {
  PublishingPhone phone;
  phone.open(TQView::create(phone.bounds()), 1, 0);
  auto gone = TQView::create(phone.bounds());  // never on the stack
  ASSERT_NE(openAssistant(phone, "TQSaleCarHelperView", gone), nullptr);
  // The test gives up its own hold before back is pressed. Two screens remain afterwards, the
  // bottom one and the one opened first.
  gone.reset();
  ASSERT_TRUE(phone.driver().tap(phone.driver().findOne<ui::Button>("返回")));
  phone.settle();
  EXPECT_EQ(phone.stack(), (Names{"TQView", "TQView"}));
}

}  // namespace
