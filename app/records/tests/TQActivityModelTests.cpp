// The activity answer of the market's banner zone and its entries.

#include <gtest/gtest.h>

#include <string>

#include "app/records/AdlistItemModel.h"
#include "app/records/TQActivityModel.h"
#include "platform/base/keyed_archive.h"

namespace {

using Json = base::Json;

// Serves as both input and expected output: a read entry's dictionary form must equal these nine
// fields exactly, with position a number and the others texts.
const Json kEntry = Json::parse(R"({
  "title": "http://x/banner.png", "position": 1, "url": "http://x/spring.html", "pid": "110000",
  "cid": "110100", "articletitle": "春季车展", "content": "到店有礼", "shorturl": "http://x/s",
  "icon": "http://x/icon.png"})");

// A list element takes one of two forms: item for a dictionary, other for the text. Nothing is
// filtered out, so the text keeps index 1 and the second entry stays at index 2.
TEST(TQActivityModel, KeepsEveryElementOfTheListInOrderEntriesForDictionaries) {
  // A changed copy, so that the third element can be told from the first by its title.
  Json second = kEntry;
  second["title"] = "http://x/second.png";
  const auto activity = TQActivityModel::initWithJson(
      {{"activityvss", "v3"}, {"adlist", Json::array({kEntry, "text", second})}});
  EXPECT_EQ(activity->activityvss, "v3");
  // Stops here if the size is wrong, before the elements are indexed.
  ASSERT_EQ(activity->adlist.size(), 3u);
  ASSERT_TRUE(activity->adlist[0].item);
  EXPECT_EQ(activity->adlist[0].item->dictionary(), kEntry);
  EXPECT_FALSE(activity->adlist[1].item);
  EXPECT_EQ(activity->adlist[1].other, "text");
  ASSERT_TRUE(activity->adlist[2].item);
  EXPECT_EQ(activity->adlist[2].item->title, "http://x/second.png");

  // The whole list, the text among the entries, survives an archive and a copy.
  const auto decoded =
      base::unarchive<std::shared_ptr<TQActivityModel>>(base::archivedData(activity));
  ASSERT_TRUE(decoded && *decoded);
  EXPECT_TRUE((*decoded)->isEqualToModel(*activity)) << (*decoded)->dictionary().dump();
  const auto copy = base::copyModel(*activity);
  EXPECT_TRUE(copy->isEqualToModel(*activity));
  // Equal content behind different pointers: changing an entry of the copy leaves the original's
  // entry alone.
  EXPECT_NE(copy->adlist[0].item, activity->adlist[0].item) << "entries are copied, not shared";
}

// Covers a null answer, a plain text, a null version and a list that is a text. Each still gives a
// record, with no version and an empty list.
TEST(TQActivityModel, WithoutAListOrADictionaryHoldsNothing) {
  for (const Json& answer :
       {Json(nullptr), Json("x"), Json{{"activityvss", nullptr}}, Json{{"adlist", "not a list"}}}) {
    const auto activity = TQActivityModel::initWithJson(answer);
    EXPECT_FALSE(activity->activityvss) << answer;
    EXPECT_TRUE(activity->adlist.empty()) << answer;
  }
}

TEST(AdlistItemModel, AnEntryKeepsItsNineFieldsThroughAnArchive) {
  const auto entry = AdlistItemModel::initWithJson(kEntry);
  EXPECT_EQ(entry->dictionary(), kEntry);
  const auto decoded = base::unarchive<std::shared_ptr<AdlistItemModel>>(base::archivedData(entry));
  ASSERT_TRUE(decoded && *decoded);
  EXPECT_EQ((*decoded)->dictionary(), kEntry);
  // A null answer gives a record without fields, whose dictionary form is an empty object and not
  // null.
  EXPECT_EQ(AdlistItemModel::initWithJson(nullptr)->dictionary(), Json::object());
  // Fields without a value keep their line, so the text has nine lines even when only the title is
  // known.
  EXPECT_EQ(AdlistItemModel::initWithJson({{"title", "t"}})->description(),
            "title : t\nposition : (null)\nurl : (null)\npid : (null)\ncid : (null)\n"
            "articletitle : (null)\ncontent : (null)\nshorturl : (null)\nicon : (null)\n");
}

}  // namespace
