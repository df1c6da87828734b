// A node of the filter option tree as a record: what it reads of a dictionary, how its type
// number follows the type text, its dictionary form, and copies that share children.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/TQFilterItemModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// Lists the children by title in their order, with an empty text for a child that has none.
std::vector<std::string> childTitles(const TQFilterItemModel& node) {
  std::vector<std::string> titles;
  for (const auto& child : node.items) titles.push_back(child->title.value_or(""));
  return titles;
}

TEST(TQFilterItemModel, ReadsOnlyDictionariesAndTruncatesSelected) {
  // selected 1.9 is cut to 1, not rounded to 2, and the type text "3abc" counts as 3 by its
  // leading digit. A null value reads as absent, and only the two dictionaries among the five
  // items become children.
  auto node = TQFilterItemModel::modelObjectWithDictionary(
      {{"title", "价格"},
       {"selected", 1.9},
       {"type", "3abc"},
       {"value", nullptr},
       {"items", Json::array({{{"title", "a"}}, 5, "x", Json::array(), {{"title", "b"}}})}});
  EXPECT_EQ(node->selected, 1);
  EXPECT_EQ(node->itemType(), 3);
  EXPECT_EQ(node->value, std::nullopt);
  EXPECT_EQ(childTitles(*node), (std::vector<std::string>{"a", "b"}));

  for (const Json& other : {Json::array({1}), Json("x"), Json()}) {
    auto empty = TQFilterItemModel::modelObjectWithDictionary(other);
    // Anything but a dictionary gives a usable node, whose selected and items are present even
    // when nothing was read.
    EXPECT_EQ(empty->dictionary(), (Json{{"selected", 0}, {"items", Json::array()}})) << other;
  }
}

TEST(TQFilterItemModel, TheTypeNumberFollowsTypeOnlyWithinZeroToSeven) {
  TQFilterItemModel node;
  struct Step {
    std::optional<std::string> type;
    long long itemType;
  };
  // One node runs through the steps, so each result depends on the one before. After "2", the
  // texts "12" and "-1" are out of range, and an empty or missing text says nothing, so the 2
  // stays. "abc" reads as 0, which is in range and is taken.
  const Step steps[] = {{"2", 2},  {"12", 2},   {"", 2},  {std::nullopt, 2},
                        {"-1", 2}, {"3abc", 3}, {"7", 7}, {"abc", 0}};
  for (const auto& step : steps) {
    node.setType(step.type);
    EXPECT_EQ(node.itemType(), step.itemType) << step.type.value_or("<none>");
  }
  // The number can also be set directly, without a type text; a later write to type takes over
  // again.
  node.setItemType(5);
  EXPECT_EQ(node.itemType(), 5);
  node.type = "4";  // a plain write is noticed too
  EXPECT_EQ(node.itemType(), 4);
}

TEST(TQFilterItemModel, TheDictionaryFormHasTheDefinitionsKeys) {
  // The child spells out selected 0 and an empty items list because the dictionary form writes
  // both for each node. Without them the comparison would fail.
  const Json dictionary = {
      {"subtitle", "常用"},
      {"title", "价格"},
      {"selected", 1},
      {"value", "3-5"},
      {"key", "priceregion"},
      {"type", "1"},
      {"items", Json::array({{{"title", "不限"}, {"selected", 0}, {"items", Json::array()}}})}};
  auto node = TQFilterItemModel::modelObjectWithDictionary(dictionary);
  EXPECT_EQ(node->dictionary(), dictionary);
  EXPECT_EQ(base::parseJson(node->description()), dictionary);
}

TEST(TQFilterItemModel, ACopySharesChildrenAndAnArchiveDoesNot) {
  auto node = TQFilterItemModel::modelObjectWithDictionary(
      {{"title", "级别"},
       {"type", "2"},
       {"selected", 1},
       {"items", Json::array({{{"title", "SUV"}, {"value", "8"}}})}});
  auto copy = node->copyWithZone();
  ASSERT_NE(copy, node);
  EXPECT_EQ(copy->dictionary(), node->dictionary());
  EXPECT_EQ(copy->itemType(), 2);
  // The children are the same objects, so a selection made below the copied node is not private to
  // the copy. Only the node's own fields, such as title, are separate.
  EXPECT_EQ(copy->items, node->items);
  copy->items[0]->selected = 1;
  EXPECT_EQ(node->items[0]->selected, 1) << "choosing in the copy chooses in the source";
  copy->title = "车型";
  EXPECT_EQ(node->title, "级别");

  auto restored = base::unarchive<std::shared_ptr<TQFilterItemModel>>(base::archivedData(node));
  ASSERT_TRUE(restored && *restored);
  EXPECT_EQ((*restored)->dictionary(), node->dictionary());
  EXPECT_EQ((*restored)->itemType(), 2);
  // Decoding builds new children, so an archive round trip is the way to a fully separate tree.
  EXPECT_NE((*restored)->items[0], node->items[0]);
}

}  // namespace
