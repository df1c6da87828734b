// A subscription row: its three lines, where they sit, and its dot by the marks kept for the
// signed-in user; the marks as the list's answers change them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/buying/AttentionMarks.h"
#include "app/buying/TQAttentionListCell.h"
#include "app/core/session/UserInfoModel.h"
#include "app/market/TQCarListView.h"
#include "app/records/TQCarAttenModel.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/screen.h"

namespace {

using Json = base::Json;

// Checks a subscription row and the marks behind its dot without a screen or a server. The row
// tests build models from JSON records and compare the cell's frames and assembled strings with
// expected values. The marks tests pass stored entries and a list's models through
// attention_marks::afterList, and the last one saves the result and lets the cell read it back.
// Marks belong to the signed-in user, so a user has to be signed in before they are loaded or
// saved.
void signInUser(long long userid) {
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-" + std::to_string(userid);
  user->userid = userid;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
}

TQCarAttenModel subscription(const Json& record) { return TQCarAttenModel::initWithJson(record); }

// The row's 84 is four gaps of 5 plus 64 shared by three lines. The dot is centred in it, (84 -
// 10) / 2 = 37, and a corner radius of 5 makes its 10 by 10 a circle.
TEST(TQAttentionListCell, LaysOutThreeLinesADotAndAHairlineAtTheRowsWidth) {
  auto cell = TQAttentionListCell::create("cell", 320);
  EXPECT_EQ(cell->areaLab()->frame(), ui::Rect(15, 5, 290, 64.0 / 3));
  EXPECT_DOUBLE_EQ(cell->brandLab()->frame().minY(), 5 + 64.0 / 3 + 5);
  EXPECT_DOUBLE_EQ(cell->recordLab()->frame().minY(), cell->brandLab()->frame().maxY() + 5);
  EXPECT_EQ(cell->markView()->frame(), ui::Rect(300, 37, 10, 10));
  EXPECT_DOUBLE_EQ(cell->markView()->layer()->cornerRadius(), 5);
  EXPECT_TRUE(cell->markView()->isHidden());
  // One device pixel in points, so the hairline ends exactly at the row's bottom edge at any
  // scale.
  const double pixel = 1 / ui::Screen::main().scale();
  EXPECT_EQ(cell->line()->frame(), ui::Rect(0, 84 - pixel, 320, pixel));
  EXPECT_EQ(cell->recordLab()->lineBreakMode(), ui::LineBreakMode::TruncateTail);
  // The height depends neither on the conditions nor on the width, here 414 instead of 320.
  for (const Json& record : {Json::object(), Json({{"priceregion", "5-10"}, {"Name", "奥迪"}})})
    EXPECT_EQ(TQAttentionListCell::GetHeightWithAttenModel(subscription(record), 414), 84);
}

// City goes before province and province before areaname. A pid alone is still turned into a name,
// and an empty Name counts as none.
TEST(TQAttentionListCell, NamesTheAreaAndTheBrandFromWhatTheSubscriptionHas) {
  const struct {
    Json record;
    const char* area;
    const char* brand;
  } cases[] = {
      {Json::object(), "全国", "全部品牌"},
      {{{"city", "深圳"}, {"province", "广东"}, {"Name", ""}}, "深圳", "全部品牌"},
      {{{"province", "广东"}, {"areaname", "华南"}}, "广东", "全部品牌"},
      {{{"areaname", "京津冀"}, {"Name", "奥迪A4L"}}, "京津冀", "奥迪A4L"},
      {{{"pid", 110000}}, "北京", "全部品牌"},
  };
  for (const auto& c : cases) {
    const auto model = subscription(c.record);
    EXPECT_EQ(TQAttentionListCell::assembleAreaStringWithModel(model), c.area) << c.record.dump();
    EXPECT_EQ(TQAttentionListCell::assembleBrandStringWithModel(model), c.brand);
  }
}

// Two blanks separate conditions, but the displacement follows with "、", and gets no separator
// when it stands first. The age gains the prefix 车龄 and the seller kind the suffix 车源. The photo
// text goes last even when it is set first.
TEST(TQAttentionListCell, JoinsTheConditionsWithBlanksAndTheDisplacementWithAComma) {
  const struct {
    std::vector<std::pair<const char*, const char*>> texts;
    const char* line;
  } cases[] = {
      {{}, ""},
      {{{"priceregionText", "5-10万元"}, {"registeageregionText", "3年以内"}}, "5-10万元  车龄3年以内"},
      {{{"priceregionText", "5-10万元"}, {"displacementText", "1.6L"}}, "5-10万元、1.6L"},
      {{{"displacementText", "1.6L"}}, "1.6L"},
      {{{"sourceidText", "个人"}}, "个人车源"},
      {{{"ispicText", "只看有图"}, {"gearboxidText", "自动挡"}, {"colorText", "白色"}},
       "自动挡  白色  只看有图"},
  };
  for (const auto& c : cases) {
    TQCarAttenModel model;
    for (const auto& [field, text] : c.texts) model.setValueForKey(field, text);
    EXPECT_EQ(TQAttentionListCell::assembleRecordStringWithModel(model), c.line);
  }
}

class AttentionMarksTest : public ::testing::Test {
 protected:
  void SetUp() override { signInUser(77); }
  static Json entry(long long id, long long count, bool shown) {
    return {{"id", id}, {"count", count}, {"isShow", shown}};
  }
};

// A changed count marks the row in either direction, while an equal count keeps the stored flag.
// Text "5" and "3" match the numbers and come back as numbers.
TEST_F(AttentionMarksTest, MarkANewOrChangedSubscriptionAndKeepTheRestAsTheyWere) {
  const struct {
    const char* what;
    Json stored;
    long long count;
    bool shown;
  } cases[] = {
      {"new, even at 0", Json::array(), 0, true},
      {"same count, cleared", Json::array({entry(5, 3, false)}), 3, false},
      {"same count, marked", Json::array({entry(5, 3, true)}), 3, true},
      {"count up", Json::array({entry(5, 3, false)}), 4, true},
      {"count down", Json::array({entry(5, 3, false)}), 1, true},
      {"count as text", Json::array({{{"id", "5"}, {"count", "3"}, {"isShow", false}}}), 3, false},
  };
  for (const auto& c : cases) {
    const Json after =
        attention_marks::afterList(c.stored, {subscription({{"id", 5}, {"count", c.count}})});
    // A known subscription is updated in its own entry, not added a second time.
    ASSERT_EQ(after.size(), 1u) << c.what;
    EXPECT_EQ(after[0], entry(5, c.count, c.shown)) << c.what;
  }
}

// Stored entries keep their places and new ones are appended: 4 and 5 stay, then 6 follows. Entry
// 4 survives although the list no longer names it.
TEST_F(AttentionMarksTest, CarryTheCarListsTimeAndKeepEntriesOfSubscriptionsGoneElsewhere) {
  Json stored = Json::array({entry(4, 1, false), entry(5, 2, false)});
  stored[1][TQCarListView::kLastUpdateKey] = "2026-12-13 09:00:00";
  const Json after = attention_marks::afterList(
      stored, {subscription({{"id", 5}, {"count", 2}}), subscription({{"id", 6}, {"count", 0}})});
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], entry(4, 1, false));
  EXPECT_EQ(base::member(after[1], TQCarListView::kLastUpdateKey), "2026-12-13 09:00:00");
  EXPECT_EQ(after[2], entry(6, 0, true));
}

// The cell looks the mark up when setModel runs, so each change to the store needs another
// setModel before the dot is read.
TEST_F(AttentionMarksTest, ShowTheDotByTheStoredMarkForEachUser) {
  auto cell = TQAttentionListCell::create("cell", 320);
  const auto five = subscription({{"id", 5}, {"count", 2}});
  cell->setModel(five, 0);
  EXPECT_TRUE(cell->markView()->isHidden()) << "nothing stored";
  attention_marks::save(attention_marks::afterList(attention_marks::load(), {five}));
  cell->setModel(five, 0);
  EXPECT_FALSE(cell->markView()->isHidden());
  // clear tells whether it found an entry: 5 is stored, 99 is not.
  EXPECT_TRUE(attention_marks::clear(five.attenID));
  EXPECT_FALSE(attention_marks::clear(Json(99)));
  cell->setModel(five, 0);
  EXPECT_TRUE(cell->markView()->isHidden());

  signInUser(78);
  EXPECT_EQ(attention_marks::load(), Json::array()) << "another user starts with no marks";
  signInUser(77);
  attention_marks::remove(five.attenID);
  EXPECT_EQ(attention_marks::load(), Json::array());
}

}  // namespace
