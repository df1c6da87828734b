/*
 * Checks that links are built and split the same way: an address made from a function name and a
 * JSON object must parse back to both, and a table of odd hosts, ports and queries pins down the
 * splitting rules. A query of hundreds of thousands of pairs then tries the same rules at length.
 * The last test copies a dictionary onto the small records declared first and makes one of them by
 * its class name, which is why they stand outside the unnamed namespace with a definition macro.
 */
#include <gtest/gtest.h>

#include "app/core/util/KZCore.h"
#include "app/shell/TQUrlSchemeModel.h"
#include "app/shell/UrlSchemeParser.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

// Records for copying dictionaries onto fields: a nested record, an inherited field.
struct UrlSchemeTestNested : base::Model {
  QV_MODEL(UrlSchemeTestNested, base::Model)
  QV_FIELD(std::string, name);
};
struct UrlSchemeTestBase : base::Model {
  QV_MODEL(UrlSchemeTestBase, base::Model)
  QV_FIELD(std::string, inherited);
};
// The numbers are optional so that a cleared field can be told from a zero, and the field in the
// base record shows whether copying climbs to inherited fields.
struct UrlSchemeTestCar : UrlSchemeTestBase {
  QV_MODEL(UrlSchemeTestCar, UrlSchemeTestBase)
  QV_FIELD(std::optional<double>, carid);
  QV_FIELD(std::optional<double>, price);
  QV_FIELD(std::string, title);
  QV_FIELD(int, count);
  QV_FIELD(std::shared_ptr<UrlSchemeTestNested>, dealer);
  QV_FIELD(base::Json, photos);
};
QV_DEFINE_MODEL(UrlSchemeTestNested)
QV_DEFINE_MODEL(UrlSchemeTestBase)
QV_DEFINE_MODEL(UrlSchemeTestCar)

namespace {

TEST(UrlSchemeTest, BuiltAddressParsesBackToItsFunctionAndParameter) {
  auto url = TQUrlSchemeModel::schemeURLwithFunctionString("cardetail", {{"carid", 88}});
  ASSERT_TRUE(url);
  EXPECT_EQ(
      url->rfind(std::string("tesmarin://") + TQUrlSchemeModel::kRoutingHost + "/cardetail?param=",
                 0),
      0u)
      << *url;
  // 7 is the length of "?param=", so the query here is the escaped JSON alone.
  const std::string query = url->substr(url->find("?param=") + 7);
  EXPECT_EQ(query.find_first_of(" \n{}\":,"), std::string::npos)
      << "the JSON is escaped: " << query;

  const auto model = TQUrlSchemeModel::fromUrl(*url);
  EXPECT_EQ(model.scheme, "tesmarin");
  EXPECT_EQ(model.function, "cardetail");
  EXPECT_FALSE(model.port);
  ASSERT_EQ(model.params.size(), 1u);
  // The whole parameter object travels as JSON text in one query value, so it is parsed a second
  // time here; 88 comes back as a number, not as text.
  auto param =
      KZCore::jsonObjectFromJsonString(base::member(model.params, "param").get<std::string>());
  EXPECT_EQ(param, (base::Json{{"carid", 88}}));

  // The record keeps every field under its own name.
  auto restored = base::modelFromDictionary<TQUrlSchemeModel>(model.dictionary());
  EXPECT_TRUE(restored.isEqualToModel(model));

  // An empty object leaves out the "?param=" part altogether, and an empty function name gives no
  // address at all.
  EXPECT_EQ(TQUrlSchemeModel::schemeURLwithFunctionString("salecar", base::Json::object()),
            std::string("tesmarin://") + TQUrlSchemeModel::kRoutingHost + "/salecar");
  EXPECT_EQ(TQUrlSchemeModel::schemeURLwithFunctionString("", {{"a", 1}}), std::nullopt);
}

// The host serves as the function when no path follows it; otherwise the path does, without its
// leading slash. In the long query the empty pair, "=x", the bare "c" and the undecodable "%FF"
// drop out, "d=1=2" keeps "1", and "+" stays a plus. A repeated key keeps its place with the new
// value, but an undecodable value removes the key, so a later "a=4" lands at the end.
TEST(UrlSchemeTest, ParsingSplitsFunctionPortAndQuery) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* function;
    std::optional<long long> port;
    const char* params;  // JSON; "null" when there are none
  } cases[] = {
      {"tesmarin://salecar", "tesmarin", "salecar", {}, "null"},
      {"TESMARIN://Host/SaleCar", "TESMARIN", "SaleCar", {}, "null"},
      {"tesmarin://h:8080/a/b", "tesmarin", "a/b", 8080, "null"},
      {"tesmarin://h/f?a=1&&b=%E4%BD%A0&=x&c&d=1=2&e=%FF&f=a+b&a=2",
       "tesmarin",
       "f",
       {},
       R"({"a":"2","b":"你","d":"1","f":"a+b"})"},
      {"tesmarin://h/f?%ZZ=1&k=%4", "tesmarin", "f", {}, R"({"%ZZ":"1"})"},
      {"tesmarin://h/f?&&c", "tesmarin", "f", {}, "null"},
      {"tesmarin://h/f?a=1&b=2&a=%FF&c=3&a=4", "tesmarin", "f", {}, R"({"b":"2","c":"3","a":"4"})"},
      {"tesmarin://h/f?a=1&a=%FF", "tesmarin", "f", {}, "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto parts = UrlSchemeParser::parseUrl(c.url);
    EXPECT_EQ(base::member(parts, "url"), c.url);
    EXPECT_EQ(base::member(parts, "scheme"), c.scheme);
    EXPECT_EQ(base::member(parts, "function"), c.function);
    // An address without a port holds no number here, which is turned into nullopt to compare with
    // the table.
    const auto& port = base::member(parts, "port");
    EXPECT_EQ(port.is_number() ? std::optional(port.get<long long>()) : std::nullopt, c.port);
    const auto& params = base::member(parts, "params");
    // Comparing the dumped text checks the order of the pairs as well as their values.
    EXPECT_EQ(params.is_object() ? params.dump() : std::string("null"), c.params);
  }
}

// A link's query is as long as its sender makes it: pairs set, taken out by a value that does not
// decode, and set again, each kind by the hundred thousand, read in a time that grows with the
// link, not with its square.
TEST(UrlSchemeTest, ReadsALinkOfHundredsOfThousandsOfPairs) {
  constexpr int kPairs = 600'000;
  std::string url = "tesmarin://h/f?";
  for (int i = 0; i < kPairs; ++i) url += std::to_string(i) + "=" + std::to_string(i) + "&";
  // Takes out the odd keys; the next loop sets every second one of them again, 1, 5, 9 and so on.
  for (int i = 1; i < kPairs; i += 2) url += std::to_string(i) + "=%FF&";
  for (int i = 1; i < kPairs; i += 4) url += std::to_string(i) + "=again&";
  const auto model = TQUrlSchemeModel::fromUrl(url);
  // 300,000 even keys were never touched and 150,000 odd ones came back, 450,000 in all.
  ASSERT_EQ(model.params.size(), size_t(kPairs / 2 + kPairs / 4));
  // One iterator runs through both loops: the even keys come first in their first order, then the
  // keys set again, which were appended. FAIL leaves the test at the first wrong pair.
  auto member = model.params.begin();
  for (int i = 0; i < kPairs; i += 2, ++member) {
    if (member.key() != std::to_string(i) || *member != std::to_string(i)) FAIL() << "pair " << i;
  }
  for (int i = 1; i < kPairs; i += 4, ++member) {
    if (member.key() != std::to_string(i) || *member != "again") FAIL() << "pair " << i;
  }
  // Keys 3, 7, 11 and so on were taken out and not set again.
  for (int i = 3; i < kPairs; i += 4) {
    if (model.params.contains(std::to_string(i))) FAIL() << "pair " << i << " was taken out";
  }
}

TEST(UrlSchemeTest, DictionaryIsCopiedOntoTheRecordsOwnFields) {
  UrlSchemeTestCar car;
  car.inherited = "kept";
  car.price = 5;
  car.title = "old";
  UrlSchemeParser::reflectDataFromOtherObject({{"carid", "12"},
                                               {"price", "twelve"},
                                               {"title", nullptr},
                                               {"count", 7},
                                               {"inherited", "changed"},
                                               {"dealer", {{"name", "河北车行"}}},
                                               {"photos", {"a.jpg", "b.jpg"}},
                                               {"unknown", 1}},
                                              car);
  EXPECT_EQ(car.carid, 12.0) << "a text that is a number becomes the number";
  EXPECT_EQ(car.price, std::nullopt) << "other text leaves no number";
  EXPECT_EQ(car.title, "old") << "null is skipped";
  EXPECT_EQ(car.count, 7);
  EXPECT_EQ(car.inherited, "kept") << "inherited fields are not visited";
  // The record started without a dealer, so the copy had to create the nested record before
  // filling it.
  ASSERT_TRUE(car.dealer);
  EXPECT_EQ(car.dealer->name, "河北车行");
  EXPECT_EQ(car.photos, (base::Json{"a.jpg", "b.jpg"}));

  // The first copy cleared the price; a fresh value is needed to tell a skipped entry from a
  // cleared one.
  car.price = 5;
  UrlSchemeParser::reflectDataFromOtherObject({{"carid", 3.5}, {"price", true}}, car);
  EXPECT_EQ(car.carid, 3.5);
  EXPECT_EQ(car.price, 5.0) << "a value neither number nor text is skipped";

  auto created = UrlSchemeParser::createInstanceByClassName("UrlSchemeTestNested");
  EXPECT_TRUE(created && created->isKindOfClass("UrlSchemeTestNested"));
  // An unknown class name gives null instead of failing.
  EXPECT_EQ(UrlSchemeParser::createInstanceByClassName("NoSuchRecord"), nullptr);
}

}  // namespace
