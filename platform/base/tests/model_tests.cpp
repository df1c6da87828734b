/*
 * Checks how models move between server JSON, dictionaries, copies and observers. mapJson reads by
 * JSON key and converts loosely, dictionary and modelFromDictionary use field names, and copyModel
 * and isEqualToModel work on whole records, each class adding its own fields to those it inherits.
 * Class names tie this together: they let a record be created by name and keep its real class
 * inside a list typed for its base. WideRecord tests the numbering of fields in a class with 130
 * of them.
 */
#include <gtest/gtest.h>

#include "platform/base/model.h"
#include "platform/base/tests/records_support.h"

namespace {

using base::Json;
using namespace testrecords;

// The text must be valid JSON, because the result is dereferenced without a check.
Json parse(const char* text) { return *base::parseJson(text); }

// Every value arrives in a kind or place that differs from its field or tests a limit. Numbers
// become text, numeric text becomes numbers, and two fields are reached by path: mobile inside
// responsibleperson, and the url of the first entry of imgs.
TEST(ModelMapping, ReadsServerJsonLeniently) {
  Car car;
  car.mapJson(parse(R"({
    "carid": 12, "carname": 2016, "saledealerprice": "5.5", "isnewcar": "1", "views": "  42 views",
    "seats": -3, "bookprice": 7, "state": "3",
    "responsibleperson": {"mobile": 13800138000}, "imgs": [{"url": "a.jpg"}, {"url": "b.jpg"}],
    "imgurls": ["x.jpg", 5, null, {"no": 1}],
    "salesperson": {"salesid": 9, "salesname": "王"}, "unknown": [1, 2]
  })"));
  EXPECT_EQ(car.carid, Json(12));  // kept as the JSON holds it
  EXPECT_EQ(car.carname, "2016");
  EXPECT_DOUBLE_EQ(car.pifaprice, 5.5);
  EXPECT_TRUE(car.isnewcar);
  // The source is "  42 views": leading blanks are skipped and reading stops after the digits.
  EXPECT_EQ(car.views, 42);
  EXPECT_EQ(car.seats, 0u);  // saturates at the unsigned range
  EXPECT_EQ(car.bookprice, 7.0);
  EXPECT_EQ(car.state, CarState::Sold);
  EXPECT_EQ(car.responsiblePersonMobile, "13800138000");
  EXPECT_EQ(car.firstImage, "a.jpg");
  // Of the four entries, the text stays, 5 becomes "5", and the null and the object are dropped
  // without leaving empty strings behind.
  EXPECT_EQ(car.imgurls, (std::vector<std::string>{"x.jpg", "5"}));
  EXPECT_EQ(car.salesPerson.salesid, "9");
  EXPECT_EQ(car.salesPerson.salesname, "王");
  // The nested JSON has no salestype, so the default of -1 stays in place.
  EXPECT_EQ(car.salesPerson.salestype, -1);
}

TEST(ModelMapping, MissingKeysNullsAndUnusableKindsLeaveDefaults) {
  Car car;
  // These two are set before mapping to show that a null leaves the current value alone and does
  // not reset the field to its default.
  car.carname = "kept";
  car.bookprice = 1.5;
  // Each entry has a kind its field cannot use, such as an array for a number or text for a nested
  // record. One bad entry does not stop the others from being handled, and none of them raises an
  // error.
  car.mapJson(parse(R"({"carname": null, "bookprice": null, "views": [1], "salesperson": "x",
                        "imgurls": {"a": 1}, "carid": null, "saledealerprice": {"v": 1}})"));
  EXPECT_EQ(car.carname, "kept");
  EXPECT_EQ(car.bookprice, 1.5);
  EXPECT_EQ(car.views, 0);
  EXPECT_EQ(car.seats, 5u);
  EXPECT_EQ(car.salesPerson.salesname, "");
  EXPECT_TRUE(car.imgurls.empty());
  EXPECT_TRUE(car.carid.is_null());
  EXPECT_EQ(car.pifaprice, 0.0);
  EXPECT_EQ(car.state, CarState::OnSale);

  car.mapJson(Json::array({1, 2}));  // not an object: nothing changes
  EXPECT_EQ(car.carname, "kept");
}

TEST(ModelMapping, MapsArraysOfRecordsIntoTheReceivingClass) {
  // Elements that are not objects are skipped and the rest move up: three entries give two cars,
  // and the 7 inside history puts "p2" at index 1.
  auto cars = base::modelsFromJson<DealerCar>(parse(R"([
    {"carname": "A", "dealerName": "east", "history": [{"salesname": "p1"}, 7, {"salesname": "p2"}],
     "owner": {"salesname": "o"}, "similar": [{"carname": "S1"}]},
    "not a car",
    {"carname": "B"}
  ])"));
  ASSERT_EQ(cars.size(), 2u);
  EXPECT_EQ(cars[0].carname, "A");
  EXPECT_EQ(cars[0].dealerName, "east");
  ASSERT_EQ(cars[0].history.size(), 2u);
  EXPECT_EQ(cars[0].history[1].salesname, "p2");
  ASSERT_NE(cars[0].owner, nullptr);
  EXPECT_EQ(cars[0].owner->salesname, "o");
  ASSERT_EQ(cars[0].similar.size(), 1u);
  // JSON does not name a class, so the elements of similar get the class the field declares, Car,
  // even though the record holding them is a DealerCar.
  EXPECT_STREQ(cars[0].similar[0]->className(), "Car");
  EXPECT_EQ(cars[1].carname, "B");
  EXPECT_EQ(cars[1].owner, nullptr);
}

// A dictionary uses the member names, so it is not interchangeable with server JSON: pifaprice
// appears under that name here and under saledealerprice there.
TEST(ModelDictionary, HoldsFieldsWithValuesUnderTheirNames) {
  DealerCar car;
  car.carid = "C1";
  car.pifaprice = 2.5;
  car.salesPerson.salesname = "li";
  car.history.resize(1);
  car.verifytime = base::Date{1700000000.25};
  car.dealerName = "east";
  Json dictionary = car.dictionary();

  EXPECT_EQ(dictionary["carid"], "C1");
  EXPECT_EQ(dictionary["pifaprice"], 2.5);  // by name, not by JSON key
  EXPECT_FALSE(dictionary.contains("saledealerprice"));
  EXPECT_FALSE(dictionary.contains("bookprice"));  // no value
  EXPECT_FALSE(dictionary.contains("owner"));
  // The nested record follows the same rules: salesid has no value and is missing, while salestype
  // is present because -1 is a value like any other.
  EXPECT_EQ(dictionary["salesPerson"], parse(R"({"salesname": "li", "salestype": -1})"));
  EXPECT_EQ(dictionary["history"][0]["salestype"], -1);
  EXPECT_EQ(base::dateValue(dictionary["verifytime"]), car.verifytime);
  EXPECT_EQ(dictionary["dealerName"], "east");
  // An enum is stored as its number. The state was not touched, so this is the default, OnSale.
  EXPECT_EQ(dictionary["state"], 1);

  // Fields missing from the dictionary keep their defaults, which is what lets a partial
  // dictionary rebuild an equal record.
  auto again = base::modelFromDictionary<DealerCar>(dictionary);
  EXPECT_TRUE(again.isEqualToModel(car));
  EXPECT_EQ(car.valueForKey("dealerName"), "east");
  // An unknown key answers with the absent marker and does not throw, so callers test it with
  // isAbsent.
  EXPECT_TRUE(base::isAbsent(car.valueForKey("nope")));
}

TEST(ModelClasses, AnswerStableNamesOwnFieldsAndAreCreatedByName) {
  EXPECT_STREQ(DealerCar().className(), "DealerCar");
  EXPECT_EQ(base::ClassRegistry::superclassName("DealerCar"), "Car");
  // A class directly below the model base reports "NSObject" as its superclass.
  EXPECT_EQ(base::ClassRegistry::superclassName("Car"), "NSObject");
  EXPECT_TRUE(DealerCar().isKindOfClass("Car"));

  // ownFieldNames lists only what the class itself declares, whereas modelInfo().fields() further
  // down includes the inherited fields, hence Car's count plus 2.
  EXPECT_EQ(DealerCar().ownFieldNames(), (std::vector<std::string>{"dealerName", "similar"}));
  EXPECT_EQ(SalesPerson().ownFieldNames(),
            (std::vector<std::string>{"salesid", "salesname", "salestype"}));
  EXPECT_EQ(DealerCar().modelInfo().fields().size(), Car().modelInfo().fields().size() + 2);

  auto created = base::createModel("DealerCar");
  ASSERT_NE(created, nullptr);
  EXPECT_STREQ(created->className(), "DealerCar");
  // Creating by name runs the normal member initialisers, so seats starts at 5 and not at 0.
  EXPECT_EQ(std::dynamic_pointer_cast<DealerCar>(created)->seats, 5u);  // defaults apply
  EXPECT_EQ(base::createModel("NoSuchModel"), nullptr);
  EXPECT_NE(base::ClassRegistry::create("SalesPerson"), nullptr);
}

// Ten int fields named prefix0 to prefix9.
#define QV_TEN_FIELDS(prefix)                                                            \
  QV_FIELD(int, prefix##0);                                                              \
  QV_FIELD(int, prefix##1);                                                              \
  QV_FIELD(int, prefix##2);                                                              \
  QV_FIELD(int, prefix##3);                                                              \
  QV_FIELD(int, prefix##4);                                                              \
  QV_FIELD(int, prefix##5);                                                              \
  QV_FIELD(int, prefix##6);                                                              \
  QV_FIELD(int, prefix##7);                                                              \
  QV_FIELD(int, prefix##8);                                                              \
  QV_FIELD(int, prefix##9)

// More fields than the first halving step of the count covers (128), so that every step of it is
// taken both ways.
struct WideRecord : base::Model {
  QV_MODEL(WideRecord, base::Model)
  QV_TEN_FIELDS(f0);
  // The digit is pasted onto the prefix, so f1 gives f10 to f19 and f12 gives f120 to f129. Only
  // the first group has a padded number, f00 to f09. Thirteen groups make 130 fields, two more
  // than 128.
  QV_TEN_FIELDS(f1);
  QV_TEN_FIELDS(f2);
  QV_TEN_FIELDS(f3);
  QV_TEN_FIELDS(f4);
  QV_TEN_FIELDS(f5);
  QV_TEN_FIELDS(f6);
  QV_TEN_FIELDS(f7);
  QV_TEN_FIELDS(f8);
  QV_TEN_FIELDS(f9);
  QV_TEN_FIELDS(f10);
  QV_TEN_FIELDS(f11);
  QV_TEN_FIELDS(f12);
};

TEST(ModelClasses, NumberEveryFieldOfAWideRecordInDeclarationOrder) {
  std::vector<std::string> names;
  // Rebuilds the pasted names: 7 becomes "f07" and 128 becomes "f128".
  for (int i = 0; i < 130; ++i) names.push_back((i < 10 ? "f0" : "f") + std::to_string(i));
  EXPECT_EQ(WideRecord().ownFieldNames(), names);

  WideRecord record;
  // The keys sit at both ends and on either side of the 128th field, which is f127. A numbering
  // that slipped by one there would put a value into a neighbour, and f126, which the JSON does
  // not mention, must stay 0.
  record.mapJson(parse(R"({"f00": 1, "f127": 2, "f128": 3, "f129": 4})"));
  EXPECT_EQ(std::vector<int>({record.f00, record.f126, record.f127, record.f128, record.f129}),
            std::vector<int>({1, 0, 2, 3, 4}));
}

// The owner and the similar list are held through shared pointers, so copying the members alone
// would leave both cars sharing them. The test edits the copy and then looks at the original.
TEST(ModelCopy, IsDeepAndKeepsTheClass) {
  DealerCar car;
  car.carname = "A";
  car.owner = std::make_shared<SalesPerson>();
  car.owner->salesname = "o";
  car.similar.push_back(std::make_shared<DealerCar>());
  car.thumbnail = {1, 2, 3};

  std::shared_ptr<DealerCar> copy = base::copyModel(car);
  EXPECT_TRUE(copy->isEqualToModel(car));
  // Compares the pointers and not the records: equal content must sit in separate objects.
  EXPECT_NE(copy->owner, car.owner);
  EXPECT_STREQ(copy->similar[0]->className(), "DealerCar");

  copy->owner->salesname = "changed";
  copy->similar[0]->carname = "changed";
  EXPECT_EQ(car.owner->salesname, "o");
  EXPECT_EQ(car.similar[0]->carname, "");
  EXPECT_FALSE(copy->isEqualToModel(car));
  EXPECT_FALSE(Car().isEqualToModel(DealerCar()));  // another class is never equal
}

// What a copy leaves out is set apart from what an archive leaves out: a copy drops area and
// pageSize but keeps orderId, while an archive drops area and orderId but keeps pageSize.
TEST(ModelCopy, LeavesOutFieldsNotCopiedWhereverTheRecordIs) {
  SearchFilter filter;
  filter.brandid = "3";
  filter.orderId = "2";
  filter.area = std::make_shared<SalesPerson>();
  filter.pageSize = 50;

  auto copy = base::copyModel(filter);
  EXPECT_EQ(copy->brandid, "3");
  EXPECT_EQ(copy->orderId, "2");
  EXPECT_EQ(copy->area, nullptr);
  EXPECT_EQ(copy->pageSize, 20);               // the declared default, not the type's empty value
  EXPECT_FALSE(copy->isEqualToModel(filter));  // equality still compares every field

  // A record copied as an element of a list leaves them out the same way.
  std::vector<SearchFilter> list(1);
  list[0].area = filter.area;
  list[0].pageSize = 50;
  std::vector<SearchFilter> listCopy;
  // The destination comes first, then the source. List elements are copied by the codec and not by
  // copyModel, so the rule has to hold on this path too.
  base::FieldCodec<std::vector<SearchFilter>>::copy(listCopy, list);
  ASSERT_EQ(listCopy.size(), 1u);
  EXPECT_EQ(listCopy[0].area, nullptr);
  EXPECT_EQ(listCopy[0].pageSize, 20);
}

// Changes are reported whether they come from set, mapJson or setValueForKey, with the values
// before and after. Direct assignment, as in the first lines here, happens before any observer
// exists.
TEST(ModelObservation, TellsObserversOldAndNewValues) {
  Car car;
  car.carname = "old";
  std::vector<std::string> log;
  int token =
      car.addObserver("carname", [&](base::Model& model, const base::Model::Change& change) {
        EXPECT_EQ(&model, &car);
        log.push_back(std::string(change.key) + ":" + base::stringValue(change.oldValue) + "->" +
                      base::stringValue(change.newValue));
      });
  // This second observer is never removed, which the check on the copy at the end depends on.
  car.addObserver("owner", [&](base::Model&, const base::Model::Change& change) {
    log.push_back(std::string("owner absent before: ") +
                  (base::isAbsent(change.oldValue) ? "yes" : "no"));
  });

  car.set(&Car::carname, "new");
  // One mapping changes two observed fields and so gives two entries. The change to views adds
  // nothing, because nobody observes it.
  car.mapJson(parse(R"({"carname": "mapped", "views": 3, "owner": {"salesname": "o"}})"));
  car.setValueForKey("carname", Json(7));
  // Setting null empties the text, which gives the last entry, "carname:7->".
  car.setValueForKey("carname", nullptr);
  car.set(&Car::views, 9);  // not observed
  car.removeObserver(token);
  car.set(&Car::carname, "quiet");

  EXPECT_EQ(log, (std::vector<std::string>{"carname:old->new", "carname:new->mapped",
                                           "owner absent before: yes", "carname:mapped->7",
                                           "carname:7->"}));
  EXPECT_EQ(car.carname, "quiet");
  EXPECT_EQ(car.views, 9);

  // A copy does not carry the observers along.
  Car copy = car;
  // The owner observer is still active on the original, so a copy that had taken it along would
  // add a sixth entry here.
  copy.set(&Car::owner, nullptr);
  EXPECT_EQ(log.size(), 5u);
}

}  // namespace

QV_DEFINE_MODEL(WideRecord)
