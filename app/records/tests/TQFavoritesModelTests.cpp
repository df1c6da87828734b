// The purchase-list entry and the server's favourites: what they read, archive and dump.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/records/TQFavoritesCloudModel.h"
#include "app/records/TQFavoritesModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// Returns the top-level keys in the order they were written. Bytes that cannot be opened give an
// empty list, so the caller's comparison fails with a readable difference instead of a crash.
std::vector<std::string> favouriteArchiveKeys(const base::Bytes& bytes) {
  auto reader = base::archive::Reader::open(bytes);
  std::vector<std::string> keys;
  if (reader)
    reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  return keys;
}

// The text is compared to the letter, including the last four labels, which have no blank before
// the colon. A change in label, order or spacing shows up here.
TEST(TQFavoritesModel, DumpsNineteenLabelsEvenWithoutValues) {
  EXPECT_EQ(TQFavoritesModel().description(),
            "Hid : (null)\nID : (null)\nName : (null)\nPrice : (null)\nImage : (null)\n"
            "Mileage : (null)\nRegistrationDate : (null)\nPublishDate : (null)\n"
            "IsDealer : (null)\nHasCard : (null)\nSeriesId : (null)\nCompleteSale : (null)\n"
            "LevelId : (null)\nIsNewCar : (null)\nInvoice : (null)\nSeriesName: (null)\n"
            "CollectionDate: (null)\nCollectionType: (null)\nTips: (null)\n");
  TQFavoritesModel entry;
  entry.quoteID = "3100527";
  entry.isDealer = "1";  // as a table row gives it
  entry.tips = "该车已售出,周六看车";
  // These two are filled so that their absence from the dump means something: the dump covers
  // nineteen of the twenty-five fields.
  entry.bookPrice = "5.2";
  entry.userPhone = "13800000000";
  const std::string text = entry.description();
  EXPECT_NE(text.find("ID : 3100527\n"), std::string::npos);
  EXPECT_NE(text.find("IsDealer : 1\n"), std::string::npos);
  EXPECT_NE(text.find("Tips: 该车已售出,周六看车\n"), std::string::npos);
  // Searches for the values as well as the labels, so a phone number printed under some other
  // label would be found too.
  for (const char* left : {"5.2", "13800000000", "UserPhone", "BookPrice"})
    EXPECT_EQ(text.find(left), std::string::npos) << left;
}

TEST(TQFavoritesModel, KeepsAllTwentyFiveFieldsThroughAnArchiveInColumnOrder) {
  TQFavoritesModel entry;
  // The row gives 23 columns; the two flags set after it make up the 25.
  const Json row = {{"Hid", "7"},          {"ID", "3100527"},       {"Name", "标致508"},
                    {"Price", "5.45"},     {"Image", "http://x/1.jpg"}, {"Mileage", "4.31"},
                    {"RegistrationDate", "2011-05"}, {"PublishDate", "2026-11-03"},
                    {"IsDealer", "1"},     {"HasCard", "0"},        {"SeriesId", "145"},
                    {"CompleteSale", "0"}, {"LevelId", "3"},        {"CollectionDate", "2026年12月14日"},
                    {"Tips", "卖家一口价"},  {"CollectionType", "0"}, {"SeriesName", "508"},
                    {"UserType", "（个人）"}, {"UserPhone", "139"},    {"UserLocation", "广州"},
                    {"Userid", "88"},      {"UserName", "王五"},     {"BookPrice", "5.2"}};
  entry.mapJson(row);
  // Set by hand because reading a row does not take these two, as the next test shows.
  entry.isnewcar = 1;
  entry.invoice = 2;
  const auto bytes = base::archivedData(std::make_shared<TQFavoritesModel>(entry));
  // The flags stand between LevelId and CollectionDate, not at the end where they were set, so the
  // order comes from the record and not from the order of assignment.
  EXPECT_EQ(favouriteArchiveKeys(bytes),
            (std::vector<std::string>{"Hid", "ID", "Name", "Price", "Image", "Mileage",
                                      "RegistrationDate", "PublishDate", "IsDealer", "HasCard",
                                      "SeriesId", "CompleteSale", "LevelId", "IsNewCar", "Invoice",
                                      "CollectionDate", "Tips", "CollectionType", "SeriesName",
                                      "UserType", "UserPhone", "UserLocation", "Userid",
                                      "UserName", "BookPrice"}));
  auto decoded = base::unarchive<std::shared_ptr<TQFavoritesModel>>(bytes);
  // The outer check is for bytes that could not be decoded, the inner one for a decoded null
  // pointer.
  ASSERT_TRUE(decoded && *decoded);
  EXPECT_TRUE((*decoded)->isEqualToModel(entry));
  EXPECT_EQ((*decoded)->dictionary().size(), 25u);
  EXPECT_EQ((*decoded)->bookPrice, "5.2");
}

TEST(TQFavoritesModel, ARowReadsBackWithoutItsTwoLaterFlags) {
  const auto entry = TQFavoritesModel::initWithJson(
      {{"ID", "9"}, {"IsNewCar", "1"}, {"Invoice", "1"}, {"CollectionType", "2"}});
  // The row says "1" for both, yet they read as 0. That differs from a newly made entry, whose
  // flags are absent and dump as (null).
  EXPECT_EQ(entry.isnewcar, 0);
  EXPECT_EQ(entry.invoice, 0);
  EXPECT_EQ(entry.collectionType, "2");
  // A null row yields an entry without an id.
  EXPECT_FALSE(TQFavoritesModel::initWithJson(Json()).quoteID);
}

TEST(TQFavoritesCloudModel, DumpsAndArchivesItsFieldsInTheirOrder) {
  // The keys are given out of order and with one the record does not know. The dump follows the
  // record's own order, and the unknown key leaves no trace.
  auto car = TQFavoritesCloudModel::initWithJson(
      {{"state", 2}, {"carid", 9}, {"levelid", 3}, {"extendedrepair", 1}, {"pdate", "2026-11-04"},
       {"carname", "奥迪A4L"}, {"unknown", "x"}});
  EXPECT_EQ(car->description(),
            "state : 2\npublishdate : (null)\ncarid : 9\nmileage : (null)\nlevelid : 3\n"
            "isnewcar : (null)\nregistrationdate : (null)\nprice : (null)\nimage : (null)\n"
            "extendedrepair : 1\ncarname : 奥迪A4L\nsourceid : (null)\nspecid : (null)\n"
            "pdate : 2026-11-04\n");
  const auto bytes = base::archivedData(car);
  auto decoded = base::unarchive<std::shared_ptr<TQFavoritesCloudModel>>(bytes);
  ASSERT_TRUE(decoded && *decoded);
  EXPECT_TRUE((*decoded)->isEqualToModel(*car));
}

// Each element of the list holds either a car or, in other, the raw value that was no dictionary.
// Nothing is dropped, unlike the market item's list reader, so indexes still match the answer:
// five entries in, five out, with cars at 0 and 4.
TEST(TQFavoritesCloudListModel, KeepsOtherValuesInPlaceBetweenTheCars) {
  auto page = TQFavoritesCloudListModel::initWithJson(
      {{"carlist", Json::array({{{"carid", 1}}, "gap", nullptr, 7, {{"carid", 2}}})},
       {"pagecount", 3},
       {"rowcount", 41},
       {"pageindex", 1},
       {"pagesize", 20}});
  ASSERT_TRUE(page->carlist);
  const auto& list = *page->carlist;
  ASSERT_EQ(list.size(), 5u);
  ASSERT_TRUE(list[0].car && list[4].car);
  EXPECT_EQ(list[0].car->carid, 1);
  EXPECT_EQ(list[4].car->carid, 2);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(list[i].car) << i;
  EXPECT_EQ(list[1].other, "gap");
  // The null entry keeps its place as an element with neither a car nor a value.
  EXPECT_TRUE(list[2].other.is_null());
  EXPECT_EQ(list[3].other, 7);
  EXPECT_EQ(page->rowcount, 41);

  const auto bytes = base::archivedData(page);
  auto decoded = base::unarchive<std::shared_ptr<TQFavoritesCloudListModel>>(bytes);
  ASSERT_TRUE(decoded && *decoded);
  // The mixed list must survive the archive as well, so cars and raw values have to be told apart
  // again when decoding. The checks below look at one element of each sort.
  EXPECT_TRUE((*decoded)->isEqualToModel(*page));
  ASSERT_TRUE((*decoded)->carlist);
  EXPECT_TRUE((*decoded)->carlist->at(0).car);
  EXPECT_EQ((*decoded)->carlist->at(1).other, "gap");

  const std::string text = page->description();
  // Only the start of the list's dump is pinned, not its contents; the four counters after it are
  // compared in full.
  EXPECT_EQ(text.rfind("carlist : ", 0), 0u);
  EXPECT_NE(text.find("\npagecount : 3\nrowcount : 41\npageindex : 1\npagesize : 20\n"),
            std::string::npos);
}

// Two cases a caller has to tell apart: a page without the carlist key has a list with no entries,
// while a null answer leaves the list itself absent. Reading carlist without checking it first is
// therefore only valid for a real page.
TEST(TQFavoritesCloudListModel, APageWithoutCarsHasAnEmptyListAndNoPageHasNone) {
  auto page = TQFavoritesCloudListModel::initWithJson({{"pagecount", 0}});
  ASSERT_TRUE(page->carlist);
  EXPECT_TRUE(page->carlist->empty());
  EXPECT_FALSE(TQFavoritesCloudListModel::initWithJson(Json())->carlist);
}

}  // namespace
