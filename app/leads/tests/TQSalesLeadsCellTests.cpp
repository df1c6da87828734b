/*
 * Fills a 375-wide lead row from JSON records and checks its frames, texts, colours, height and
 * contact button. A record goes into makeView together with an ignored flag, and the result is
 * read back through the cell's views. Several tests fill the same cell more than once, so their
 * checks also show that nothing of the previous record stays behind.
 */
#include <gtest/gtest.h>

#include "app/leads/TQSalesLeadsCell.h"
#include "app/leads/TQSalesLeadsModel.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "tests/support/ui/screen_harness.h"

namespace leadstest {
namespace {

using Json = base::Json;

std::shared_ptr<TQSalesLeadsModel> lead(long long offerType, const char* message = "",
                                        const char* remark = "") {
  const Json json = {{"name", "王先生"},      {"mobile", "13800138000"},
                     {"carname", "宝马3系 2012款 320i"}, {"mileage", "6.5"},
                     {"registdate", "2012-05-01"}, {"price", "12.8"},
                     {"OfferType", offerType},   {"appointmenttime", "2016-05-04 14:00"},
                     {"leavemessage", message},  {"remark", remark}};
  return TQSalesLeadsModel::initWithJson(&json);
}

// An absent text reads as "" here, so an expected "" accepts a label with no text as well as one
// set to the empty string.
std::string text(const std::shared_ptr<ui::Label>& label) { return label->text().value_or(""); }

// Joins both arguments into one string per call, so a single comparison covers the number, the
// record's name and the count of calls. The record must not be null, since its name is read.
struct CallRecorder : TQSalesLeadsCellDelegate {
  std::vector<std::string> calls;
  void onClickCallBtnWithMobile(const std::string& mobile,
                                const std::shared_ptr<TQSalesLeadsModel>& lead) override {
    calls.push_back(mobile + " " + lead->name.value_or(""));
  }
};

class SalesLeadRowTest : public ::testing::Test {
 protected:
  qvtest::ScreenHarness harness{qvtest::Phone::Standard};
  std::shared_ptr<TQSalesLeadsCell> cell = TQSalesLeadsCell::create("cell", 375);
};

TEST_F(SalesLeadRowTest, LaysOutTheStripAndTheCard) {
  cell->makeView(lead(0), false);
  // The strip covers 15 to 59, where the card begins. The button ends at 315 + 50 = 365, as the
  // price does, which leaves 10 free at the right.
  EXPECT_EQ(cell->vStrip()->frame(), ui::Rect(0, 15, 375, 44));
  EXPECT_EQ(cell->labName()->frame(), ui::Rect(10, 0, 80, 44));
  EXPECT_EQ(cell->labPhone()->frame(), ui::Rect(100, 0, 120, 44));
  EXPECT_EQ(cell->btnConnect()->frame(), ui::Rect(315, 10, 50, 24));
  EXPECT_EQ(cell->btnConnect()->layer()->cornerRadius(), 5);
  EXPECT_EQ(cell->btnConnect()->titleForState(ui::ControlState::Normal), "联系");
  EXPECT_DOUBLE_EQ(cell->carInfoBgView()->frame().minY(), 59);
  EXPECT_EQ(cell->carInfoBgView()->backgroundColor(), ui::Color::fromRGB(250, 250, 250));
  EXPECT_EQ(cell->labStatus()->frame().size, ui::Size(160, 25));
  EXPECT_DOUBLE_EQ(cell->labPrice()->frame().minX(), 175);
  EXPECT_DOUBLE_EQ(cell->labPrice()->frame().maxX(), 365);
  EXPECT_EQ(text(cell->labStatus()), "6.5万公里/2012年");
  EXPECT_EQ(text(cell->labPrice()), "￥12.8万");
}

TEST_F(SalesLeadRowTest, KindAndAppointmentLinesFollowTheOfferType) {
  // Type 5 alone has a date line, and its message line needs a message as well. The order matters
  // because the cell is shared: the empty message follows a filled one, and type 10 must clear the
  // date that type 5 left.
  const struct {
    long long offerType;
    const char* message;
    const char* kind;
    const char* date;
    const char* shownMessage;
  } cases[] = {
      {0, "下午到", "询价", "", ""},
      {5, "下午到", "预约", "预约时间：2016-05-04 14:00", "预约留言：下午到"},
      {5, "", "预约", "预约时间：2016-05-04 14:00", ""},
      {10, "下午到", "举报", "", ""},
      {3, "下午到", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offerType) + " " + c.message);
    cell->makeView(lead(c.offerType, c.message), false);
    EXPECT_EQ(text(cell->labOfferType()), c.kind);
    EXPECT_EQ(text(cell->labPrecontractDate()), c.date);
    EXPECT_EQ(text(cell->labPrecontractMsg()), c.shownMessage);
  }
}

TEST_F(SalesLeadRowTest, HeightAddsOnlyTheLinesThatHaveText) {
  cell->makeView(lead(0), false);
  // The title height is taken from the laid-out label, so the sum holds whatever the font gives.
  // The fixed parts come to 109.5.
  const double title = cell->labCarName()->frame().height();
  const double plain = cell->cellHeight();
  EXPECT_DOUBLE_EQ(plain, 15 + 44 + 10 + title + 5 + 25 + 0.5 + 10);

  cell->makeView(lead(5, "下午到"), false);
  const double date = cell->labPrecontractDate()->frame().height();
  const double message = cell->labPrecontractMsg()->frame().height();
  EXPECT_GT(date, 0);
  EXPECT_DOUBLE_EQ(cell->cellHeight(), plain + 8 + date + 5 + message);
  cell->makeView(lead(5), false);
  EXPECT_DOUBLE_EQ(cell->cellHeight(), plain + 8 + date) << "no gap for an empty message";

  cell->makeView(lead(0, "", "周末看车"), false);
  EXPECT_EQ(text(cell->labMark()), "备注：周末看车");
  EXPECT_FALSE(cell->markHeaderLine()->isHidden());
  const double remark = cell->labMark()->frame().height();
  EXPECT_DOUBLE_EQ(cell->cellHeight(), plain + 15 + remark);
  cell->makeView(lead(0), false);
  EXPECT_TRUE(cell->markHeaderLine()->isHidden()) << "a reused row closes the remark up again";
  EXPECT_DOUBLE_EQ(cell->cellHeight(), plain);
}

TEST_F(SalesLeadRowTest, MissingCarValuesShowADash) {
  // Mileage, price and appointment are absent and each gives a dash, while the short date "12" is
  // shown whole where "2012-05-01" gives 2012.
  const Json json = {{"name", "李女士"}, {"mobile", "139"}, {"registdate", "12"},
                     {"OfferType", 5}};
  cell->makeView(TQSalesLeadsModel::initWithJson(&json), false);
  EXPECT_EQ(text(cell->labStatus()), "-万公里/12年");
  EXPECT_EQ(text(cell->labPrice()), "￥-万");
  EXPECT_EQ(text(cell->labPrecontractDate()), "预约时间：-");
}

TEST_F(SalesLeadRowTest, IgnoredRowsAreGreyUntilReused) {
  const ui::Color grey = ui::Color::fromRGB(141, 142, 144);
  cell->makeView(lead(0, "", "备注"), true);
  for (const auto& label : {cell->labName(), cell->labPhone(), cell->labMark()})
    EXPECT_EQ(label->textColor(), grey);
  cell->makeView(lead(0, "", "备注"), false);
  for (const auto& label : {cell->labName(), cell->labPhone(), cell->labMark()})
    EXPECT_EQ(label->textColor(), ui::Color::black());
}

TEST_F(SalesLeadRowTest, ContactHandsTheShownNumberAndAbsentRecordKeepsTheRow) {
  cell->makeView(lead(0), false);
  cell->btnConnect()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // no delegate
  auto recorder = std::make_shared<CallRecorder>();
  cell->setDelegate(recorder);
  // A null record must leave the name and colour as they were, even with the ignored flag set, and
  // the button must still hand over the earlier record.
  cell->makeView(nullptr, true);
  EXPECT_EQ(text(cell->labName()), "王先生");
  EXPECT_EQ(cell->labName()->textColor(), ui::Color::black());
  cell->btnConnect()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  // A single entry: the press made before a delegate was set is not delivered later.
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"13800138000 王先生"});
}

}  // namespace
}  // namespace leadstest
