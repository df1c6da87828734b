// The sale-car model: a new car, its three outside forms (server JSON, JSON text, keyed archive),
// its copy and the questions the forms ask of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/archive_format.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"
#include "tests/support/base/test_environment.h"

namespace {

using Json = base::Json;

// clang-format off
const std::vector<std::string> kTwins = {
    "purposeidText", "seriesnameText", "productnameText", "verifytimeText", "veticaltaxtimeText",
    "usercommentText", "errortextText", "drivemileageText", "viewsText", "bookpriceText",
    "insurancedateText", "imgurlsText", "provinceidText", "cityidText", "coloridText",
    "firstregtimeText", "thumbimgurlsText", "carnameText", "brandnameText", "displacementText",
    "gearboxText", "isincludetransferfeeText", "drivingpermitText", "registrationText",
    "invoiceText"};
// clang-format on

// The keyed archive's keys in the order they are written.
// clang-format off
const std::vector<std::string> kArchiveKeys = {
    "isrecommend", "vincode", "purposeid", "seriesname", "brandid", "productname", "verifytime",
    "veticaltaxtime", "usercomment", "errortext", "drivemileage", "views", "bookprice",
    "selldealerprice", "seriesid", "insurancedate", "imgurls", "state", "provinceid", "cityid",
    "colorid", "productid", "firstregtime", "thumbimgurls", "carid", "carname", "brandname",
    "displacement", "gearbox", "isincludetransferfee", "isfixprice", "isselldealer",
    "drivingpermit", "registration", "invoice", "isnewcar", "extendedrepair", "qualityassdate",
    "qualityassmile", "dctionimg", "dctionthumbimg", "salesPerson", "certificatetype",
    "isTextReport", "isExtendedrepair", "driverlicenseimage", "purposeidText", "seriesnameText",
    "productnameText", "verifytimeText", "veticaltaxtimeText", "usercommentText", "errortextText",
    "drivemileageText", "viewsText", "bookpriceText", "insurancedateText", "imgurlsText",
    "provinceidText", "cityidText", "coloridText", "firstregtimeText", "thumbimgurlsText",
    "carnameText", "brandnameText", "displacementText", "gearboxText", "isincludetransferfeeText",
    "drivingpermitText", "registrationText", "invoiceText", "isbailcar", "sharetimes", "levelid",
    "bailmoney", "carsourceid", "fromtype", "validdateText", "haswarranty", "creditid",
    "transfercount"};
// clang-format on

// One car of a list answer with every key the reader knows, and some it must not read.
Json listCar() {
  // Two of the unread keys carry values that would give a mix-up away: selldealerprice is 9 where
  // saledealerprice is 5.5, and validdateText is "x" where validdate holds a time.
  return Json{{"configs", "1,2,3"},
              {"vincode", "LSVAA4182E2123456"},
              {"purposeid", 1},
              {"seriesname", "3系"},
              {"brandid", 15},
              {"productname", "2015款 320Li"},
              {"verifytime", "2017-06"},
              {"veticaltaxtime", "2016"},
              {"usercomment", "车况好"},
              {"errortext", "照片不清"},
              {"drivemileage", 3.5},
              {"views", 12},
              {"bookprice", 21.8},
              {"seriesid", 66},
              {"insurancedate", "2017-01"},
              {"imgurls", "http://a/1.jpg,http://a/2.jpg"},
              {"state", 1},
              {"provinceid", 440000},
              {"cityid", 440100},
              {"colorid", 5},
              {"productid", 19950},
              {"firstregtime", "2015-06"},
              {"thumbimgurls", "http://a/1s.jpg"},
              {"carid", 9001},
              {"carname", ""},
              {"brandname", "宝马"},
              {"displacement", "2.0"},
              {"gearbox", "自动"},
              {"isincludetransferfee", 1},
              {"isfixprice", 0},
              {"drivingpermit", 1},
              {"registration", 2},
              {"invoice", 3},
              {"isnewcar", 0},
              {"extendedrepair", 1},
              {"qualityassdate", 12},
              {"qualityassmile", 2.5},
              {"dctionimg", "http://a/d.jpg"},
              {"dctionthumbimg", "http://a/ds.jpg"},
              {"certificatetype", 10},
              {"isTextReport", 1},
              {"isExtendedrepair", 1},
              {"driverlicenseimage", "http://a/l.jpg"},
              {"salesperson",
               {{"salesid", 7},
                {"salesname", "李"},
                {"salesphone", "13800000000"},
                {"salesqq", "12345"},
                {"salestype", 1},
                {"description", "老销售"}}},
              {"isrecommend", 10},
              {"isbailcar", 1},
              {"sharetimes", 4},
              {"levelid", 3},
              {"bailmoney", 2000},
              {"carsourceid", 55},
              {"fromtype", 2},
              {"validdate", "2016-07-01 10:00:00"},
              {"haswarranty", 1},
              {"creditid", 8},
              {"saledealerprice", 5.5},
              {"issaledealer", 1},
              {"transfercount", 2},
              // Not read: the twins, the local photos, the year, the web form's list, the
              // archive's and the text's names.
              {"carnameText", "x"},
              {"localImgurls", "local1"},
              {"carYear", 2015},
              {"extension", Json::array()},
              {"selldealerprice", 9},
              {"validdateText", "x"}};
}

// Lists the keys of the root record in stored order. An archive that cannot be opened gives an
// empty list, so the caller's comparison fails instead of the reader being used unopened.
std::vector<std::string> recordKeys(const base::Bytes& bytes) {
  auto reader = base::archive::Reader::open(bytes);
  std::vector<std::string> keys;
  if (!reader) return keys;
  reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  return keys;
}

TEST(TQCarInfoEditModelTest, ANewCarIsUnpublishedEmptyAndNull) {
  // The fraction .25 is exact in binary, so the id can be compared for equality below.
  qvtest::clock().set(1'700'000'000.25);
  auto car = TQCarInfoEditModel::create();
  // An unpublished car takes the negated clock reading as its id, which keeps it apart from the
  // positive ids of the server.
  EXPECT_EQ(car->carid, Json(-1'700'000'000.25));
  ASSERT_TRUE(car->salesPerson);
  EXPECT_EQ(car->salesPerson->dictionary(), Json::object());
  // The dictionary form leaves out unset fields. With the id and the empty salesperson removed,
  // anything still there would be a value a new car should not have.
  Json rest = car->dictionary();
  rest.erase("carid");
  rest.erase("salesPerson");
  EXPECT_EQ(rest, Json::object());
  // The temporary id and the empty salesperson do not count as something entered.
  EXPECT_TRUE(car->isNull());
  EXPECT_FALSE(car->getCarDisplayName());
  // With no photos there is nothing left to upload, so the answer is yes.
  EXPECT_TRUE(car->isImagesUploadDone());
  // A car made in the same second later still differs.
  qvtest::advance(0.5);
  // The id becomes -1700000000.75. Cut to whole seconds, the two ids would be equal.
  EXPECT_NE(TQCarInfoEditModel::create()->carid, car->carid);
}

TEST(TQCarInfoEditModelTest, EveryPropertyIsReachableAndObservableByItsName) {
  TQCarInfoEditModel car;
  const auto names = car.ownFieldNames();
  // The 85 names are the 57 fields read from the server, the 25 display twins, and localImgurls,
  // carYear and extension. A field added to the model has to be added to this count too.
  ASSERT_EQ(names.size(), 85u);
  for (const auto& twin : kTwins)
    EXPECT_NE(std::find(names.begin(), names.end(), twin), names.end()) << twin;
  std::vector<std::string> heard;
  Json lastOld;
  for (const auto& name : names) {
    // One observer is registered per name. If a change were reported twice, or under another name,
    // the list of heard keys would no longer equal the list of names.
    car.addObserver(name, [&](base::Model&, const base::Model::Change& change) {
      heard.emplace_back(change.key);
      lastOld = change.oldValue;
    });
  }
  for (const auto& name : names) {
    // Two fields cannot hold a plain text: the salesperson is built from an object, and the web
    // form's list is an array of key and value pairs.
    const Json value = name == "salesPerson" ? Json{{"salesname", "李"}}
                       : name == "extension" ? Json{{{"key", "vincode"}, {"value", "V"}}}
                                             : Json("7");
    ASSERT_TRUE(car.setValueForKey(name, value)) << name;
    // The salesperson becomes a model of its own, so what comes back need not equal the JSON that
    // was set. One of its fields is checked after the loop instead.
    if (name != "salesPerson") {
      EXPECT_EQ(car.valueForKey(name), value) << name;
    }
  }
  EXPECT_EQ(heard, names);
  EXPECT_EQ(car.salesPerson->salesname, "李");
  // The observers are still registered, and the loop left "7" in this field, so that is the old
  // value to be reported.
  car.setValueForKey("bookprice", 9);
  EXPECT_EQ(lastOld, "7");
  // Setting through a member pointer must notify as setting by name does, under the same key and
  // with the old value.
  car.set(&TQCarInfoEditModel::bookpriceText, std::string("9.00"));
  EXPECT_EQ(heard.back(), "bookpriceText");
  EXPECT_EQ(lastOld, "7");
}

TEST(TQCarInfoEditModelTest, TheReaderTakesTheServerKeysAsTheyCame) {
  const Json json = listCar();
  auto car = TQCarInfoEditModel::initWithJson(json);
  const Json form = car->dictionary();
  // Renamed on the way in.
  EXPECT_EQ(car->pifaprice, 5.5);
  EXPECT_EQ(car->isSellDealer, 1);
  EXPECT_EQ(car->validdateText, "2016-07-01 10:00:00");
  // An exception to keeping kinds: the number 10 is turned into a text.
  EXPECT_EQ(car->isrecommend, "10");
  EXPECT_EQ(car->salesPerson->salesid, 7);
  EXPECT_EQ(car->salesPerson->salesdescription, "老销售");
  // This text is not in the answer. It is derived from salestype 1.
  EXPECT_EQ(car->salesPerson->txtsalestype, "个人");
  // Kinds kept: a number stays a number, a text a text.
  EXPECT_EQ(car->carid, 9001);
  // An empty name stays an empty text and does not turn into an unset one.
  EXPECT_EQ(car->carname, "");
  EXPECT_EQ(car->configs, "1,2,3");
  // 57 fields read, nothing else.
  EXPECT_EQ(form.size(), 57u);
  // The answer holds a carnameText, so this also shows that a twin is not taken even when it is
  // sent.
  for (const auto& twin : kTwins) EXPECT_FALSE(form.contains(twin)) << twin;
  EXPECT_FALSE(car->localImgurls);
  EXPECT_TRUE(base::isAbsentOrNull(car->carYear));
  EXPECT_TRUE(base::isAbsentOrNull(car->extension));

  // A salesperson is always read, through its own reader: texts for its display twins even when
  // the answer holds none.
  const Json emptyTwins = {{"txtsaleslinktime", ""}, {"txtsalesdescription", ""},
                           {"txtsalesname", ""},     {"txtsalesphone", ""},
                           {"txtsalesqq", ""},       {"txtsalestype", ""},
                           {"txtsalesimgurl", ""}};
  // The type's text is assigned after the update, which would otherwise overwrite it with the
  // empty one.
  Json individual = {{"salestype", 1}};
  individual.update(emptyTwins);
  individual["txtsalestype"] = "个人";
  struct Case {
    const char* name;
    Json json;
    Json carid;
    std::optional<std::string> isrecommend;
    Json salesperson;  // its dictionary form; null for none
  };
  // A missing id reads as null and not as the negative id that a new car gets. A salesperson that
  // is a text still gives an object with empty twins, but when the whole answer is an array or
  // null there is no salesperson at all.
  const Case cases[] = {
      {"no id", Json{{"vincode", "V"}}, Json(), std::nullopt, emptyTwins},
      {"a positive id", Json{{"carid", 42}, {"isrecommend", 0}}, Json(42), "0", emptyTwins},
      {"a text recommend", Json{{"isrecommend", "10"}}, Json(), "10", emptyTwins},
      {"a salesperson not an object", Json{{"salesperson", "李"}}, Json(), std::nullopt,
       emptyTwins},
      {"an individual salesperson", Json{{"salesperson", {{"salestype", 1}}}}, Json(), std::nullopt,
       individual},
      {"no object at all", Json::array({1, 2}), Json(), std::nullopt, Json()},
      {"null", Json(), Json(), std::nullopt, Json()},
  };
  for (const auto& c : cases) {
    auto read = TQCarInfoEditModel::initWithJson(c.json);
    EXPECT_EQ(read->carid, c.carid) << c.name;
    EXPECT_EQ(read->isrecommend, c.isrecommend) << c.name;
    // A missing salesperson is mapped to null, so the same comparison serves the rows that expect
    // none.
    EXPECT_EQ(read->salesPerson ? read->salesPerson->dictionary() : Json(), c.salesperson)
        << c.name;
  }
}

TEST(TQCarInfoEditModelTest, TheJsonTextCarriesTheServerKeysOnly) {
  auto car = TQCarInfoEditModel::initWithJson(listCar());
  // These four fields get values so that their absence from the key list below means they are left
  // out, not merely unset.
  car->localImgurls = "local1";
  car->carYear = 2015;
  car->extension = Json::array();
  car->bookpriceText = "21.80";
  const std::string text = car->json();
  auto parsed = base::parseJson(text);
  ASSERT_TRUE(parsed);
  // Parsing and dumping again gives the same text only if there is no extra white space and the
  // parser keeps the key order. The ordered key comparison below needs the latter too.
  EXPECT_EQ(base::dumpJson(*parsed), text);  // compact
                                             // clang-format off
  const std::vector<std::string> expected = {
      "vincode", "carid", "isrecommend", "validdateText", "creditid", "haswarranty", "carname",
      "brandid", "seriesid", "productid", "displacement", "gearbox", "isincludetransferfee",
      "bookprice", "selldealerprice", "isfixprice", "isselldealer", "provinceid", "cityid",
      "drivemileage", "purposeid", "colorid", "firstregtime", "verifytime", "veticaltaxtime",
      "insurancedate", "usercomment", "imgurls", "drivingpermit", "registration", "invoice",
      "qualityassdate", "qualityassmile", "dctionimg", "certificatetype", "driverlicenseimage",
      "isbailcar", "sharetimes", "levelid", "bailmoney", "carsourceid", "fromtype", "salesperson"};
                                             // clang-format on
  std::vector<std::string> keys;
  for (auto it = parsed->begin(); it != parsed->end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, expected);
  // The price and the flag leave under other names than they came in with: saledealerprice goes
  // out as selldealerprice, and issaledealer as isselldealer.
  EXPECT_EQ((*parsed)["selldealerprice"], 5.5);
  EXPECT_EQ((*parsed)["isselldealer"], 1);
  EXPECT_EQ((*parsed)["validdateText"], "2016-07-01 10:00:00");
  EXPECT_EQ((*parsed)["usercomment"], "车况好");
  EXPECT_EQ((*parsed)["carid"], 9001);
  // Of the six values read for the salesperson, four go out. The type and the description stay
  // behind, as do the display twins.
  EXPECT_EQ((*parsed)["salesperson"], (Json{{"salesid", 7},
                                            {"salesname", "李"},
                                            {"salesphone", "13800000000"},
                                            {"salesqq", "12345"}}));

  struct Case {
    const char* name;
    std::shared_ptr<TQCarInfoEditModel> car;
    Json carid;
    Json salesperson;
  };
  // A boolean and a single salesperson field are set here, to see what form each takes in the
  // text.
  auto flagged = TQCarInfoEditModel::create();
  flagged->isfixprice = true;
  flagged->salesPerson->salesname = "王";
  // An unpublished car's negative id is written as 0, a missing id is not written, and a positive
  // one passes unchanged. The salesperson key is written even when the car has none, as an empty
  // object.
  const Case cases[] = {
      {"unpublished", flagged, Json(0), Json{{"salesname", "王"}}},
      {"no salesperson", TQCarInfoEditModel::initWithJson(Json()), Json(), Json::object()},
      {"a list car without one", TQCarInfoEditModel::initWithJson(Json{{"carid", 3}}), Json(3),
       Json::object()},
  };
  for (const auto& c : cases) {
    const Json written = *base::parseJson(c.car->json());
    // The presence check comes first because operator[] on a constant object must not be given a
    // missing key.
    EXPECT_EQ(written.contains("carid") ? written["carid"] : Json(), c.carid) << c.name;
    EXPECT_EQ(written["salesperson"], c.salesperson) << c.name;
  }
  // A boolean stays a boolean. JSON comparison tells true from 1, so a flag written as a number
  // would fail here.
  EXPECT_EQ(base::member(*base::parseJson(flagged->json()), "isfixprice"), true);
}

TEST(TQCarInfoEditModelTest, TheArchiveKeepsItsKeysThenTheConfigurationAndLocalPhotos) {
  qvtest::clock().set(1'700'000'000.25);
  auto car = TQCarInfoEditModel::create();
  car->configs = "1,2";
  car->localImgurls = "local1";
  // The year and the web form's list are set although the archive does not keep them. The checks
  // after reading expect both to be gone.
  car->carYear = 2015;
  car->extension = Json::array({Json{{"key", "vincode"}, {"value", "V"}}});
  car->bookprice = 12.5;
  car->pifaprice = 5.5;
  car->isSellDealer = 1;
  car->carnameText = "宝马";
  car->salesPerson->salesname = "李";
  const base::Bytes bytes = base::archivedData(car);

  // The comparison is ordered, so the two extra keys must be the last ones written, with configs
  // before localImgurls.
  auto keys = kArchiveKeys;
  keys.push_back("configs");
  keys.push_back("localImgurls");
  EXPECT_EQ(recordKeys(bytes), keys);
  auto reader = base::archive::Reader::open(bytes);
  // The key is still present for an unset value, which is why the key list is the same length
  // however much of the car is filled in.
  EXPECT_TRUE(reader->root().find("vincode")->isNull());  // an absent value: an empty reference

  auto read = base::unarchive<std::shared_ptr<TQCarInfoEditModel>>(bytes);
  ASSERT_TRUE(read && *read);
  const TQCarInfoEditModel& back = **read;
  // The id is read as a double because its fraction is part of it.
  EXPECT_EQ(base::doubleValue(back.carid), -1'700'000'000.25);
  EXPECT_EQ(back.configs, "1,2");
  EXPECT_EQ(back.pifaprice, 5.5);
  EXPECT_EQ(back.isSellDealer, 1);
  EXPECT_EQ(back.carnameText, "宝马");
  EXPECT_EQ(back.salesPerson->salesname, "李");
  EXPECT_EQ(back.localImgurls, "local1");
  EXPECT_TRUE(base::isAbsentOrNull(back.carYear));
  EXPECT_TRUE(base::isAbsentOrNull(back.extension));
  // Equality holds although the year and the list were lost, so those two take no part in the
  // comparison.
  EXPECT_TRUE(back.isEqualModel(*car));
  EXPECT_TRUE(back.copyWithZone()->isEqualModel(back));

  // An archive without a salesperson reads back without one.
  TQCarInfoEditModel bare;
  // The car is archived by reference here and read back through a shared pointer, so both ways of
  // writing must give the same root record.
  auto noSales = base::unarchive<std::shared_ptr<TQCarInfoEditModel>>(base::archivedData(bare));
  ASSERT_TRUE(noSales && *noSales);
  EXPECT_FALSE((*noSales)->salesPerson);

  // An archive written before the local photos were kept reads back without them.
  base::archive::Writer writer;
  // The record is put together by hand to control exactly which keys it holds. Each key is written
  // just before its value, and the container is closed with the number of pairs, here 2.
  const std::size_t record = writer.beginRecord("TQCarInfoEditModel");
  writer.writeKey("carid");
  writer.writeDouble(-7);
  writer.writeKey("imgurls");
  writer.writeText("local1,local2");
  writer.endContainer(record, 2);
  auto old = base::unarchive<std::shared_ptr<TQCarInfoEditModel>>(writer.finish());
  ASSERT_TRUE(old && *old);
  // The photo list comes back untouched: local names inside it are not moved to localImgurls.
  EXPECT_EQ((*old)->imgurls, "local1,local2");
  EXPECT_FALSE((*old)->localImgurls);
}

TEST(TQCarInfoEditModelTest, ACopyHoldsEveryValueAndTheWholeSalesperson) {
  auto car = TQCarInfoEditModel::initWithJson(listCar());
  car->localImgurls = "local1,local2";
  car->carYear = 2015;
  car->extension = Json::array({Json{{"key", "vincode"}, {"value", "V"}}});
  // The picture is not in the list answer, so it is set here to check that the copy takes the
  // whole salesperson and not just the fields the server sent.
  car->salesPerson->salesimgurl = "http://a/s.jpg";
  car->salesPerson->txtsalesname = "李";
  // Every twin gets a text, so a twin carried into the copy would show up in the comparison below.
  for (const auto& twin : kTwins) car->setValueForKey(twin, "shown");

  auto copy = car->copyWithZone();
  // The expected form is the original without its twins: the copy drops them but keeps the local
  // photos, the year and the web form's list.
  Json values = car->dictionary();
  for (const auto& twin : kTwins) values.erase(twin);
  EXPECT_EQ(copy->dictionary(), values);
  // The pointers must differ. With a shared salesperson, renaming the one in the copy would rename
  // the original's too.
  EXPECT_NE(copy->salesPerson, car->salesPerson);
  EXPECT_TRUE(copy->isEqualModel(*car));

  // Edits of the copy stay in the copy.
  copy->bookprice = 30;
  copy->salesPerson->salesname = "王";
  EXPECT_EQ(car->bookprice, 21.8);
  EXPECT_EQ(car->salesPerson->salesname, "李");

  // A car without a salesperson gives a copy with an empty one.
  auto bare = TQCarInfoEditModel::initWithJson(Json());
  auto bareCopy = bare->copyWithZone();
  ASSERT_TRUE(bareCopy->salesPerson);
  // The original has no salesperson and the copy an empty one, yet they compare equal, and the
  // copy still counts as having nothing entered.
  EXPECT_TRUE(bareCopy->isEqualModel(*bare));
  EXPECT_TRUE(bareCopy->isNull());
}

TEST(TQCarInfoEditModelTest, EqualityComparesTheFormsValues) {
  using Edit = void (*)(TQCarInfoEditModel&);
  struct Case {
    const char* name;
    Edit edit;
    bool equal;
  };
  // Numbers compare by value, so 5 equals 5.0, but the text "5" is something else. An empty VIN
  // differs from an unset one. The mileage is compared in single precision, where 2.5000000001
  // rounds to 2.5 while 2.6 stays apart. Rows that expect true after an edit name fields the
  // comparison ignores.
  const Case cases[] = {
      {"nothing", [](TQCarInfoEditModel&) {}, true},
      {"5 as 5.0", [](TQCarInfoEditModel& c) { c.bookprice = 5.0; }, true},
      {"6", [](TQCarInfoEditModel& c) { c.bookprice = 6; }, false},
      {"5 as text", [](TQCarInfoEditModel& c) { c.bookprice = "5"; }, false},
      {"no price", [](TQCarInfoEditModel& c) { c.bookprice = nullptr; }, false},
      {"transfers", [](TQCarInfoEditModel& c) { c.transfercount = 3; }, true},
      {"configuration", [](TQCarInfoEditModel& c) { c.configs = "9"; }, true},
      {"a twin", [](TQCarInfoEditModel& c) { c.bookpriceText = "9"; }, true},
      {"server-only", [](TQCarInfoEditModel& c) { c.sharetimes = 9; }, true},
      {"an empty VIN", [](TQCarInfoEditModel& c) { c.vincode = ""; }, false},
      {"the id", [](TQCarInfoEditModel& c) { c.carid = -2.5; }, false},
      {"mileage in single precision",
       [](TQCarInfoEditModel& c) { c.qualityassmile = 2.5000000001; }, true},
      {"mileage changed", [](TQCarInfoEditModel& c) { c.qualityassmile = 2.6; }, false},
      {"salesperson's name", [](TQCarInfoEditModel& c) { c.salesPerson->salesname = "王"; }, false},
      {"salesperson's picture", [](TQCarInfoEditModel& c) { c.salesPerson->salesimgurl = "x"; },
       true},
      {"salesperson gone, had an id", [](TQCarInfoEditModel& c) { c.salesPerson = nullptr; },
       false},
  };
  for (const auto& c : cases) {
    auto car = TQCarInfoEditModel::create();
    // A fixed id replaces the one taken from the clock, and the other values give the edits below
    // something to differ from.
    car->carid = -1.5;
    car->bookprice = 5;
    car->qualityassmile = 2.5;
    car->salesPerson->salesid = 7;
    auto other = car->copyWithZone();
    c.edit(*other);
    // Both directions are checked, because a comparison that looked only at the fields set on one
    // side could answer differently when turned round.
    EXPECT_EQ(car->isEqualModel(*other), c.equal) << c.name;
    EXPECT_EQ(other->isEqualModel(*car), c.equal) << c.name;
  }
  // No mileage and a zero one are the same to the forms.
  TQCarInfoEditModel none;
  TQCarInfoEditModel zero;
  zero.qualityassmile = 0;
  // An unset mileage is taken as 0 in this comparison, unlike the price above, where unset and 5
  // differ as values.
  EXPECT_TRUE(none.isEqualModel(zero));
  // Without a salesperson a car equals one with an empty salesperson.
  EXPECT_TRUE(none.isEqualModel(*none.copyWithZone()));
}

TEST(TQCarInfoEditModelTest, NullUntilSomethingIsEntered) {
  using Edit = void (*)(TQCarInfoEditModel&);
  struct Case {
    const char* name;
    Edit edit;
    bool null;
  };
  // What counts as entered depends on the field. For the VIN, the configuration, the views and the
  // salesperson's QQ, being set is enough, even to an empty text or 0. The salesperson's name and
  // phone must not be empty. The mileage, the prices and the flags must not be zero or false, and
  // a price of "0" as text counts as zero.
  const Case cases[] = {
      {"an empty VIN", [](TQCarInfoEditModel& c) { c.vincode = ""; }, false},
      {"an empty salesperson name", [](TQCarInfoEditModel& c) { c.salesPerson->salesname = ""; },
       true},
      {"an empty salesperson phone", [](TQCarInfoEditModel& c) { c.salesPerson->salesphone = ""; },
       true},
      {"an empty salesperson QQ", [](TQCarInfoEditModel& c) { c.salesPerson->salesqq = ""; },
       false},
      {"a salesperson's name", [](TQCarInfoEditModel& c) { c.salesPerson->salesname = "李"; },
       false},
      {"no salesperson", [](TQCarInfoEditModel& c) { c.salesPerson = nullptr; }, true},
      {"a zero mileage", [](TQCarInfoEditModel& c) { c.drivemileage = 0; }, true},
      {"a mileage", [](TQCarInfoEditModel& c) { c.drivemileage = 0.5; }, false},
      {"a zero price", [](TQCarInfoEditModel& c) { c.bookprice = "0"; }, true},
      {"a fixed price off", [](TQCarInfoEditModel& c) { c.isfixprice = false; }, true},
      {"a fixed price", [](TQCarInfoEditModel& c) { c.isfixprice = 1; }, false},
      {"views 0", [](TQCarInfoEditModel& c) { c.views = 0; }, false},
      {"empty configuration", [](TQCarInfoEditModel& c) { c.configs = ""; }, false},
      {"a dealer price 0", [](TQCarInfoEditModel& c) { c.pifaprice = 0; }, true},
      {"sold to dealers", [](TQCarInfoEditModel& c) { c.isSellDealer = true; }, false},
      {"not looked at",
       [](TQCarInfoEditModel& c) {
         // These six fields are filled in together, and the car must still count as null, so none
         // of them can be what makes it count as entered.
         c.isnewcar = 1;
         c.qualityassdate = 12;
         c.localImgurls = "l";
         c.carYear = 2015;
         c.extension = Json::array();
         c.carnameText = "x";
       },
       true},
  };
  for (const auto& c : cases) {
    auto car = TQCarInfoEditModel::create();
    c.edit(*car);
    EXPECT_EQ(car->isNull(), c.null) << c.name;
  }
}

TEST(TQCarInfoEditModelTest, NamesAndUploadedPhotos) {
  struct Name {
    std::optional<std::string> carname, series, spec, expected;
  };
  // A car name that is not empty wins. Otherwise the series and the spec are joined with a space,
  // as in "3系 320Li", and both must be present and not empty, or there is no name at all.
  const Name names[] = {
      {"宝马320", "3系", "320Li", "宝马320"},
      {"", "3系", "320Li", "3系 320Li"},
      {std::nullopt, "3系", "", std::nullopt},
      {std::nullopt, std::nullopt, "320Li", std::nullopt},
  };
  for (const auto& n : names) {
    TQCarInfoEditModel car;
    car.carname = n.carname;
    car.seriesname = n.series;
    car.productname = n.spec;
    EXPECT_EQ(car.getCarDisplayName(), n.expected);
  }

  struct Photos {
    std::optional<std::string> imgurls;
    bool uploaded;
  };
  // An unset or empty list counts as done, but within a list each part between commas must be an
  // uploaded photo's address. A comma at the start or the end leaves an empty part, and that
  // counts as not uploaded.
  const Photos photos[] = {
      {std::nullopt, true},
      {"", true},
      {"http://a/1.jpg", true},
      {"http://a/1.jpg,https://a/2.jpg", true},
      {"http://a/1.jpg,local_2.jpg", false},
      {"local_1.jpg", false},
      {"http://a/1.jpg,", false},
      {",http://a/1.jpg", false},
  };
  for (const auto& p : photos) {
    TQCarInfoEditModel car;
    car.imgurls = p.imgurls;
    EXPECT_EQ(car.isImagesUploadDone(), p.uploaded) << p.imgurls.value_or("(none)");
  }
}

TEST(TQCarInfoEditModelTest, ValuesOfUnexpectedKindsFailNothing) {
  // The kinds cover text, null, object, array, boolean and a number. -1e300 fits a double but lies
  // far outside the range of integers and of single precision, so it tries the numeric
  // conversions.
  const Json kinds[] = {Json("x"),        Json(),     Json{{"a", 1}},
                        Json::array({1}), Json(true), Json(-1e300)};
  for (const Json& kind : kinds) {
    // A fresh answer is taken for each kind, since the loop below overwrites its values in place.
    Json car = listCar();
    // The nested salesperson is replaced as a whole too, so its reader is given something other
    // than an object in most rounds.
    for (auto& value : car) value = kind;
    auto model = TQCarInfoEditModel::initWithJson(car);
    // The answer itself is still an object, so a salesperson exists whatever kind its value has.
    // The calls below rely on the model being complete.
    ASSERT_TRUE(model->salesPerson);
    EXPECT_TRUE(base::parseJson(model->json())) << kind;
    auto copy = model->copyWithZone();
    EXPECT_TRUE(copy->isEqualModel(*model)) << kind;
    // The results of these four calls are dropped on purpose. What counts is that they return at
    // all for values of the wrong kind.
    model->isNull();
    model->isImagesUploadDone();
    model->getCarDisplayName();
    model->description();
    auto back = base::unarchive<std::shared_ptr<TQCarInfoEditModel>>(base::archivedData(model));
    ASSERT_TRUE(back && *back) << kind;
    // The archive has to bring back each odd value in a form that still compares equal, not just
    // one that can be read.
    EXPECT_TRUE((*back)->isEqualModel(*model)) << kind;
  }
}

}  // namespace
