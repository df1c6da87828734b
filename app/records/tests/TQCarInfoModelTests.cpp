// The market car item: what it reads from a search answer, what the other records hand it, and
// what its archive and dictionary forms hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQCarInfoModel.h"
#include "app/records/TQFavoritesCloudModel.h"
#include "app/records/TQFavoritesModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// One listing as the search answers it, every key of the item's table filled.
Json fullListing() {
  // Holds 40 keys, and later tests count on that number: the 37 dictionary entries and the 39
  // archived fields both follow from it. The two warranty keys disagree on purpose of the reading
  // rule, extrepair being 1 and extendedrepair 0, and it is invoice 1 that lets the extrepair
  // value stand. Adding, dropping or nulling a key here moves those counts.
  return Json::parse(R"({
    "carid": 5200046, "carname": "  标致408 2016款 1.6THP\n", "SeriesName": "标致408",
    "SpecName": "2016款 1.6THP 自动豪华版", "cid": 110100, "cname": "北京", "pid": 110000,
    "pname": "北京", "specid": 12020, "pdate": "11-03", "publishdate": "2026-11-03 08:58:00",
    "price": "12.5", "image": "http://x/thumb.png", "registrationdate": "2016", "mileage": "3",
    "sourceid": 2, "isnewcar": 0, "invoice": 1, "extrepair": 1, "extendedrepair": 0,
    "haswarranty": 1, "haswarrantydate": 12, "creditid": 3, "state": 1, "dealertype": 1,
    "goodcarofpic": 1, "isoutsite": 0, "isnew": 1, "sharetimes": 4, "fromtype": 55,
    "bailmoney": 2000, "saledealerprice": "11.90", "Environmental": "国V", "countrytype": 1,
    "isbailcar": 1, "Seriesid": 3030, "Brandid": 13, "BrandName": "标致", "offerid": 0,
    "tips": "急售"})");
}

// A value is read as its leading number and written again with two decimals. Empty text and null
// pass through as they are, so an empty price stays empty, while a text without a number in it
// becomes 0.00.
TEST(TQCarInfoModel, ReadsPricesAndMileagesAsTextsOfTwoDecimals) {
  struct Case {
    Json given;
    Json expected;  // null: no value
  };
  // "12abc" gives its leading 12, and the blank before 7.255 is skipped. The double nearest to
  // 7.255 lies just below it, so two decimals give 7.25 and not 7.26. Numbers and texts end up in
  // the same text form.
  const Case cases[] = {
      {"12.5", "12.50"},  {"3", "3.00"},   {"abc", "0.00"}, {"", ""},           {" 7.255", "7.25"},
      {"12abc", "12.00"}, {12.5, "12.50"}, {3, "3.00"},     {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // The same value goes into both fields in one listing, so the two must follow one formatting
    // rule.
    const auto car = TQCarInfoModel::initWithJson({{"price", c.given}, {"mileage", c.given}});
    EXPECT_EQ(car->price, c.expected) << c.given;
    EXPECT_EQ(car->mileage, c.expected) << c.given;
  }
  // A listing without the key must not gain a formatted 0.00 for it.
  EXPECT_TRUE(base::isAbsentOrNull(TQCarInfoModel::initWithJson(Json::object())->price));
  // Every digit of the largest numbers, none cut off.
  const Json huge = TQCarInfoModel::initWithJson({{"price", 1e300}})->price;
  // 1e300 takes 301 digits before the point; the point and two decimals make it 304. A formatter
  // with a short fixed buffer would fail here.
  EXPECT_EQ(huge.get<std::string>().size(), 304u);
  EXPECT_TRUE(huge.get<std::string>().ends_with(".00"));
}

// Blanks, tabs and line ends are cut from both ends, while the two blanks inside the name stay
// two.
TEST(TQCarInfoModel, TrimsTheNameAtItsEndsOnly) {
  const auto car = TQCarInfoModel::initWithJson({{"carname", " \t奥迪A4L 2019款  40 TFSI\r\n "}});
  EXPECT_EQ(car->carname, "奥迪A4L 2019款  40 TFSI");
  // A name of nothing but whitespace becomes an empty text, not a null.
  EXPECT_EQ(TQCarInfoModel::initWithJson({{"carname", " \n"}})->carname, "");
}

// Without an invoice, extrepair is overwritten by whatever extendedrepair holds, even when that is
// nothing. With an invoice the listing's own extrepair stays.
TEST(TQCarInfoModel, TakesTheExtendedWarrantyFromExtendedrepairWithoutAnInvoice) {
  struct Case {
    const char* name;
    Json listing;
    Json extrepair, invoice;
  };
  // The second row is the easy one to break: extrepair 1 goes in and null comes out, because the
  // missing extendedrepair replaces it all the same. In the third row extendedrepair 0 is passed
  // over, as invoice is 1.
  const Case cases[] = {
      {"no invoice: extendedrepair wins", {{"extrepair", 1}, {"extendedrepair", 0}}, 0, nullptr},
      {"no invoice, no extendedrepair", {{"extrepair", 1}}, nullptr, nullptr},
      {"an invoice keeps extrepair",
       {{"extrepair", 1}, {"extendedrepair", 0}, {"invoice", 1}},
       1,
       1},
  };
  for (const Case& c : cases) {
    const auto car = TQCarInfoModel::initWithJson(c.listing);
    EXPECT_EQ(car->extrepair, c.extrepair) << c.name;
    EXPECT_EQ(car->invoice, c.invoice) << c.name;
  }
}

TEST(TQCarInfoModel, ReadsEveryKeyOfAListingAsItCame) {
  const auto car = TQCarInfoModel::initWithJson(fullListing());
  EXPECT_EQ(car->carid, 5200046);
  // The field is spelled isNew while the answer's key is isnew, so a lookup by the JSON spelling
  // finds nothing in the dictionary form, as checked further down.
  EXPECT_EQ(car->isNew, 1) << "the answer's isnew";
  EXPECT_EQ(car->saledealerprice, "11.90") << "only price and mileage are reformatted";
  EXPECT_EQ(car->registrationdate, "2016");
  EXPECT_EQ(car->state, 1);
  EXPECT_EQ(car->sharetimes, 4);
  EXPECT_EQ(car->tips, "急售");
  // Only the stock car fills these two.
  EXPECT_FALSE(car->imageLargeURLs);
  EXPECT_TRUE(base::isAbsentOrNull(car->hasDeposit));
  // The 40 keys fill 39 fields, extendedrepair having served only to decide extrepair. The
  // dictionary form then leaves out state and sharetimes, which gives 37; the other two fields it
  // omits are not set by a listing.
  const Json dictionary = car->dictionaryRepresentation();
  EXPECT_EQ(dictionary["isNew"], 1);
  EXPECT_FALSE(dictionary.contains("isnew"));
  // Every field set by the listing but the four the dictionary never holds.
  EXPECT_EQ(dictionary.size(), 37u) << dictionary.dump();
}

// Reading something that is no dictionary still returns an item, so callers can use the pointer,
// but that item holds no field. In a list such entries are dropped instead of becoming empty
// items.
TEST(TQCarInfoModel, NoDictionaryMakesAnEmptyItemAndNoItemInAList) {
  EXPECT_EQ(TQCarInfoModel::initWithJson(nullptr)->dictionary(), Json::object());
  EXPECT_EQ(TQCarInfoModel::initWithJson("text")->dictionary(), Json::object());
  // Six entries go in and two cars come out, in their order; the text, the null, the number and
  // the nested array leave no gap behind. Positions in the result therefore need not match
  // positions in the answer.
  const auto cars = TQCarInfoModel::itemsWithList(
      Json::array({{{"carid", 1}}, "text", nullptr, 7, Json::array(), {{"carid", 2}}}));
  ASSERT_EQ(cars.size(), 2u);
  EXPECT_EQ(cars[0]->carid, 1);
  EXPECT_EQ(cars[1]->carid, 2);
  EXPECT_TRUE(TQCarInfoModel::itemsWithList(Json::object()).empty());
}

TEST(TQCarInfoModel, ArchivesThirtyNineFieldsAndKeepsThemWhole) {
  auto car = TQCarInfoModel::initWithJson(fullListing());
  // Both stock-only fields are filled before archiving, so their keys missing from the archive
  // shows that they are left out, not that they were empty.
  car->imageLargeURLs = "http://x/1.png,http://x/2.png";
  car->hasDeposit = 1;
  const auto bytes = base::archivedData(car);
  auto reader = base::archive::Reader::open(bytes);
  ASSERT_TRUE(reader.has_value());
  std::vector<std::string> keys;
  // Keys are collected in the order they were written, which lets the first and last one be
  // checked.
  reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  ASSERT_EQ(keys.size(), 39u);
  EXPECT_EQ(keys.front(), "carid");
  EXPECT_EQ(keys.back(), "tips");
  // Archive keys are the field names, so it is isNew here and not the answer's isnew.
  EXPECT_NE(std::ranges::find(keys, "isNew"), keys.end());
  for (const char* left : {"imageLargeURLs", "hasDeposit", "isnew"})
    EXPECT_EQ(std::ranges::find(keys, left), keys.end()) << left;

  const auto decoded = base::unarchive<std::shared_ptr<TQCarInfoModel>>(bytes);
  ASSERT_TRUE(decoded && *decoded);
  // The archive cannot bring these two back, so they are cleared in the original before the
  // comparison; otherwise the items would differ.
  car->imageLargeURLs.reset();
  car->hasDeposit = nullptr;
  EXPECT_TRUE((*decoded)->isEqualToModel(*car)) << (*decoded)->dictionary().dump();
}

TEST(TQCarInfoModel, AnItemGivenOnlyItsIdTravelsAsThatAlone) {
  TQCarInfoModel car;
  car.setValueForKey("carid", 5200046);
  // Setting values by key skips the reformatting that reading a listing does: price stays the
  // number 16.8 and does not become the text 16.80.
  car.setValuesForKeys({{"carname", "宝马3系"}, {"price", 16.8}});
  // Here the item itself is archived and read back, not a shared pointer to one as in the test
  // above.
  const auto decoded = base::unarchive<TQCarInfoModel>(base::archivedData(car));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->dictionaryRepresentation(),
            (Json{{"carid", 5200046}, {"carname", "宝马3系"}, {"price", 16.8}}));
  // No null entries for the empty fields, and never the state, shares or stock-only fields.
  car.state = 2;
  car.sharetimes = 3;
  car.hasDeposit = 1;
  car.imageLargeURLs = "a";
  // Seven fields are set by now, yet the count stays at three: the four set last are the ones the
  // dictionary form omits.
  EXPECT_EQ(car.dictionaryRepresentation().size(), 3u);
}

TEST(TQCarInfoModel, DescribesEveryArchivedFieldOnALine) {
  const auto car = TQCarInfoModel::initWithJson({{"carid", 7}, {"carname", "奥迪A4L"}});
  const std::string text = car->description();
  // An absent value still gets its line and reads (null), so the number of lines does not depend
  // on what is filled.
  EXPECT_TRUE(text.starts_with("carid : 7\ncarname : 奥迪A4L\nSeriesName : (null)\n")) << text;
  EXPECT_EQ(std::ranges::count(text, '\n'), 39);
  // The line breaks on both sides pin the whole line, so a label that merely ends in isNew would
  // not match.
  EXPECT_NE(text.find("\nisNew : (null)\n"), std::string::npos);
}

// The id, isDealer and invoice are texts in the entry and become numbers here: "123" gives carid
// 123 and "2" gives sourceid 2. Name and price are taken over untouched, the name with its outer
// blanks and the price without a second decimal, unlike a search listing.
TEST(TQCarInfoModel, TakesThePurchaseListEntrysFieldsWithTheIdAsANumber) {
  TQFavoritesModel favorite;
  favorite.quoteID = "123";
  favorite.name = " 奥迪A4L ";
  favorite.price = "12.5";
  favorite.mileage = "3";
  favorite.image = "http://x/a.png";
  favorite.registrationDate = "2015-06";
  favorite.publishDate = "2026-11-03";
  favorite.isDealer = "2";
  favorite.isnewcar = 0;
  favorite.invoice = "1";
  // Set on the entry but absent from the expected dictionary: the series name is not carried over.
  favorite.seriesName = "奥迪A4L";
  const auto car = TQCarInfoModel::initWithFavoriteModel(favorite);
  EXPECT_EQ(car->dictionary(), (Json{{"carid", 123},
                                     {"carname", " 奥迪A4L "},
                                     {"publishdate", "2026-11-03"},
                                     {"price", "12.5"},
                                     {"image", "http://x/a.png"},
                                     {"registrationdate", "2015-06"},
                                     {"mileage", "3"},
                                     {"sourceid", 2},
                                     {"isnewcar", 0},
                                     {"invoice", 1}}));
  // An empty entry gives no fields at all, so an absent id must not be converted to carid 0.
  EXPECT_EQ(TQCarInfoModel::initWithFavoriteModel(TQFavoritesModel())->dictionary(),
            Json::object());
}

TEST(TQCarInfoModel, CopiesTheServerFavouritesElevenFields) {
  TQFavoritesCloudModel favorite;
  favorite.setValuesForKeys({{"publishdate", "2026-11-03"},
                             {"price", "12.5"},
                             {"image", "http://x/a.png"},
                             {"registrationdate", "2015"},
                             {"carname", "奥迪A4L"},
                             {"mileage", "3"},
                             {"carid", 9},
                             {"sourceid", 1},
                             {"isnewcar", 0},
                             {"state", 2},
                             {"specid", 12020}});
  const auto car = TQCarInfoModel::initWithFavoriteCloudModel(favorite);
  // The count catches fields added on the way, and the loop below catches lost or altered ones.
  // The loop can look values up by the same key because both records use the same names for these
  // eleven.
  EXPECT_EQ(car->dictionary().size(), 11u) << car->dictionary().dump();
  const Json fields = favorite.dictionary();
  for (const auto& [key, value] : fields.items()) EXPECT_EQ(car->valueForKey(key), value) << key;
}

TEST(TQCarInfoModel, TakesAStockCarsFieldsUnderItsOwnNames) {
  TQCarInfoEditModel stock;
  // brandname, seriesname, productname and fromtype are given as well, and none of them reaches
  // the item.
  stock.setValuesForKeys({{"carid", 3100005},
                          {"carname", "奥迪A4L 2019款 40 TFSI 时尚型"},
                          {"cityid", 110100},
                          {"provinceid", 110000},
                          {"productid", 12020},
                          {"bookprice", 12.5},
                          {"thumbimgurls", "a,b"},
                          {"imgurls", "A,B"},
                          {"firstregtime", "2015-06"},
                          {"drivemileage", 3},
                          {"carsourceid", 2},
                          {"isnewcar", 0},
                          {"extendedrepair", 1},
                          {"state", 2},
                          {"isbailcar", 1},
                          {"sharetimes", 6},
                          {"brandname", "奥迪"},
                          {"seriesname", "奥迪A4L"},
                          {"productname", "2019款 40 TFSI 时尚型"},
                          {"fromtype", 55}});
  const auto car = TQCarInfoModel::initWithCarInfoEditModelModel(stock);
  // dictionary() also holds state, sharetimes, hasDeposit and imageLargeURLs, which
  // dictionaryRepresentation() omits. The numbers 12.5 and 3 become plain texts, not two-decimal
  // ones. Only the first thumbnail is used as the image, while the large pictures stay one
  // comma-joined text.
  EXPECT_EQ(car->dictionary(), (Json{{"carid", 3100005},
                                     {"carname", "奥迪A4L 2019款 40 TFSI 时尚型"},
                                     {"cid", 110100},
                                     {"pid", 110000},
                                     {"specid", 12020},
                                     {"price", "12.5"},
                                     {"image", "a"},
                                     {"imageLargeURLs", "A,B"},
                                     {"registrationdate", "2015"},
                                     {"mileage", "3"},
                                     {"sourceid", 2},
                                     {"isnewcar", 0},
                                     {"invoice", 1},
                                     {"state", 2},
                                     {"dealertype", 2},
                                     {"hasDeposit", 1},
                                     {"sharetimes", 6}}));

  struct Case {
    const char* thumbs;
    const char* registered;
    const char* image;
    const char* year;
  };
  // The image is the part before the first comma, so ",b" gives an empty text. The year is the
  // first four characters, and a shorter text such as "20" is kept whole.
  const Case cases[] = {{"a", "2015", "a", "2015"},
                        {",b", "20", "", "20"},
                        {"", "", "", ""},
                        {"a,b,c", "2015年6月", "a", "2015"}};
  for (const Case& c : cases) {
    stock.thumbimgurls = c.thumbs;
    stock.firstregtime = c.registered;
    const auto made = TQCarInfoModel::initWithCarInfoEditModelModel(stock);
    EXPECT_EQ(made->image, c.image) << c.thumbs;
    EXPECT_EQ(made->registrationdate, c.year) << c.registered;
  }
  // Absent inputs stay absent: no empty image, no empty year and no dealertype appear.
  const auto bare = TQCarInfoModel::initWithCarInfoEditModelModel(TQCarInfoEditModel());
  EXPECT_EQ(bare->dictionary(), Json::object());
}

}  // namespace
