// A purchase-list row: where its texts go at two widths, and that its height function agrees
// with the card it lays out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/buying/TQCollectionListCell.h"
#include "app/core/util/StringUtil.h"
#include "app/records/TQFavoritesModel.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Builds the entry the tests share. Name, mileage, date and price are fixed, so expected texts
// such as "4.31万公里/2012年" and "￥ 5.45万" can be written out. Quote and tips are parameters because
// they decide whether the card has a tags line.
std::shared_ptr<TQFavoritesModel> listEntry(const char* quote, const char* tips) {
  auto entry = std::make_shared<TQFavoritesModel>();
  entry->name = "标致508 2012款 2.0L 自动豪华版";
  entry->mileage = "4.31";
  entry->registrationDate = "2012-05";
  entry->price = "5.45";
  entry->isDealer = 1;
  entry->bookPrice = quote;
  entry->tips = tips;
  return entry;
}

// Looks at direct subviews only and returns the first label whose whole text matches, or null. An
// empty text matches a label left blank, so a result found that way says nothing about a tags
// line.
std::shared_ptr<ui::Label> rowLabel(ui::View& card, const std::string& text) {
  for (const auto& view : card.subviews())
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == text)
      return label;
  return nullptr;
}

// The card: the content view's first view.
ui::View& cardOf(TQCollectionListCell& cell) { return *cell.contentView()->subviews().front(); }

TEST(TQCollectionListCell, LaysOutTheCardAndItsHeightAgreesAtEveryWidth) {
  struct Case {
    const char* quote;
    const char* tips;
    const char* tagsLine;  // empty: no line
  };
  // Quote and tips are each present or absent. The line starts with the quote as "卖家报价…万", then
  // the comma-separated tips, with four spaces between parts: "5.2" and "A,B" give "卖家报价5.2万    A
  // B".
  const Case cases[] = {
      {"5.2", "A,B", "卖家报价5.2万    A    B"},
      {"5.2", "", "卖家报价5.2万"},
      {"", "该车已售出,卖家一口价", "该车已售出    卖家一口价"},
      {"", "", ""},
  };
  qvtest::ScreenHarness harness;
  for (const double w : {320.0, 375.0}) {
    for (const auto& c : cases) {
      // Row 0 sits flush with the top and has no view tagged 100. A later row starts 10 lower and
      // has one.
      for (const long index : {0L, 3L}) {
        SCOPED_TRACE(std::to_string(w) + " " + c.quote + "|" + c.tips + " row " +
                     std::to_string(index));
        auto cell = TQCollectionListCell::create("cell", w);
        auto entry = listEntry(c.quote, c.tips);
        cell->setFavoriteModel(entry, index);
        auto& card = cardOf(*cell);
        const double gap = index == 0 ? 0 : 10;
        EXPECT_EQ(card.frame().minY(), gap);
        EXPECT_EQ(card.viewWithTag(100) != nullptr, index != 0);

        auto title = rowLabel(card, *entry->name);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->frame().origin, (ui::Point{15, 13}));
        // A long name has to stay inside the right margin of 15, so at width 320 it may reach 305
        // at most.
        EXPECT_LE(title->frame().maxX(), w - 15);
        auto subtitle = rowLabel(card, "4.31万公里/2012年");
        ASSERT_TRUE(subtitle);
        EXPECT_EQ(subtitle->frame().minY(), title->frame().maxY() + 15);
        auto kind = rowLabel(card, "个人车");
        ASSERT_TRUE(kind);
        EXPECT_DOUBLE_EQ(kind->frame().midX(), w / 2);
        EXPECT_DOUBLE_EQ(kind->frame().midY(), subtitle->frame().midY());
        auto price = rowLabel(card, "￥ 5.45万");
        ASSERT_TRUE(price);
        EXPECT_DOUBLE_EQ(price->frame().maxX(), w - 15);

        auto tags = rowLabel(card, c.tagsLine);
        const bool hasTags = *c.tagsLine != 0;
        if (hasTags) {
          ASSERT_TRUE(tags && !tags->isHidden());
          EXPECT_EQ(tags->frame().minY(), price->frame().maxY() + 25);
          // The bottom margin depends on the tags line: 14 below the tags when shown, otherwise 11
          // below the price.
          EXPECT_EQ(card.frame().height(), tags->frame().maxY() + 14);
        } else {
          EXPECT_DOUBLE_EQ(card.frame().height(), price->frame().maxY() + 11);
        }
        // The height function is compared with the card's bottom edge, not its height, because the
        // row also includes the gap: row 3 is 10 higher than row 0 for the same entry.
        EXPECT_DOUBLE_EQ(TQCollectionListCell::GetCollectionListCell(*entry, index, w),
                         card.frame().maxY());
      }
    }
  }
}

TEST(TQCollectionListCell, ShowsTheYearAndTheSellersKind) {
  struct Case {
    const char* registration;
    long isDealer;
    const char* subtitle;
    const char* kind;
  };
  // The year is the part before the first dash, or the whole text when there is none, so "12"
  // gives "12年". An isDealer of 1 shows "个人车"; both 0 and 2 show "商家车".
  const Case cases[] = {
      {"2012-05", 1, "4.31万公里/2012年", "个人车"},
      {"2012", 0, "4.31万公里/2012年", "商家车"},
      {"12", 2, "4.31万公里/12年", "商家车"},
  };
  qvtest::ScreenHarness harness;
  for (const auto& c : cases) {
    auto entry = listEntry("", "");
    entry->registrationDate = c.registration;
    entry->isDealer = c.isDealer;
    auto cell = TQCollectionListCell::create("cell", 375);
    cell->setFavoriteModel(entry, 0);
    EXPECT_TRUE(rowLabel(cardOf(*cell), c.subtitle)) << c.registration;
    EXPECT_TRUE(rowLabel(cardOf(*cell), c.kind)) << c.isDealer;
  }
}

TEST(TQCollectionListCell, AReusedRowKeepsNoEarlierLineOrTags) {
  qvtest::ScreenHarness harness;
  auto cell = TQCollectionListCell::create("cell", 320);
  // The first fill uses row 2 with a quote and a tip, so the cell holds a top gap view and a tags
  // line that the second fill must clear.
  cell->setFavoriteModel(listEntry("5.2", "A"), 2);
  auto entry = listEntry("", "");
  entry->name = "宝马5系 2014款 525Li 领先型 宝马5系 2014款 525Li 领先型 宝马5系 2014款 525Li 领先型";
  cell->setFavoriteModel(entry, 0);
  auto& card = cardOf(*cell);
  EXPECT_FALSE(card.viewWithTag(100));
  int bottomLines = 0;
  // Counts the views tagged 101 because viewWithTag would find one and not reveal a second left by
  // the earlier fill.
  for (const auto& view : card.subviews()) bottomLines += view->tag() == 101;
  EXPECT_EQ(bottomLines, 1);
  EXPECT_FALSE(rowLabel(card, "卖家报价5.2万    A"));
  // The long name wraps and the row grows with it.
  EXPECT_GT(TQCollectionListCell::GetCollectionListCell(*entry, 0, 320),
            TQCollectionListCell::GetCollectionListCell(*listEntry("", ""), 0, 320));
}

}  // namespace
