// The salesperson record: the server's object read with its display twins, its keyed archive and
// its debugging text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/records/SalesPersonModel.h"
#include "platform/base/archive_format.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// The dictionary form of a read, in field order: the raw fields read, then the twins, empty
// unless given.
Json withEmptyTwins(const Json& raw = Json::object(), const Json& twins = Json::object()) {
  // Starts from a copy of the raw fields and adds all seven twins as empty texts, because the
  // reader sets every twin even when its source field is missing.
  Json form = raw;
  for (const char* twin : {"txtsaleslinktime", "txtsalesdescription", "txtsalesname",
                           "txtsalesphone", "txtsalesqq", "txtsalestype", "txtsalesimgurl"})
    form[twin] = "";
  // Has to come after the loop, so that the given twins replace the empty ones. With raw
  // {"salestype": 0} and twins {"txtsalestype": "商家"} the result holds the raw field, that one
  // twin filled and six empty ones.
  form.update(twins);
  return form;
}

// Each case compares the whole dictionary form, so a field that is missing, extra or of another
// kind fails just as a wrong value does.
TEST(SalesPersonModelTest, TheReaderFillsEachFieldOfItsKindAndEveryTwin) {
  struct Case {
    const char* name;
    Json json;
    Json form;  // the dictionary form after the read
  };
  // The server's "description" comes back as salesdescription. Numbers become text in their twins,
  // 20 as "20" and 2.5 as "2.5", and salestype becomes a word: 1 gives 个人, while 0, 2 and 10 give
  // 商家. A value of the wrong kind is dropped together with its twin, so the text "1" for salestype
  // leaves no raw field and an empty txtsalestype.
  const Case cases[] = {
      {"nothing", Json(), withEmptyTwins()},
      {"not an object", Json::array({1}), withEmptyTwins()},
      {"an empty object", Json::object(), withEmptyTwins()},
      {"every field",
       {{"salesid", 5002},
        {"salesname", "李明"},
        {"salesphone", "13501656168"},
        {"salesqq", "633286827"},
        {"salestype", 1},
        {"salesimgurl", "http://img/s.jpg"},
        {"description", "老销售"},
        {"saleslinktime", 20}},
       {{"salesid", 5002},
        {"salesname", "李明"},
        {"salesphone", "13501656168"},
        {"salesqq", "633286827"},
        {"salestype", 1},
        {"salesimgurl", "http://img/s.jpg"},
        {"salesdescription", "老销售"},
        {"saleslinktime", 20},
        {"txtsaleslinktime", "20"},
        {"txtsalesdescription", "老销售"},
        {"txtsalesname", "李明"},
        {"txtsalesphone", "13501656168"},
        {"txtsalesqq", "633286827"},
        {"txtsalestype", "个人"},
        {"txtsalesimgurl", "http://img/s.jpg"}}},
      {"type 0",
       {{"salestype", 0}},
       withEmptyTwins({{"salestype", 0}}, {{"txtsalestype", "商家"}})},
      {"type 2",
       {{"salestype", 2}},
       withEmptyTwins({{"salestype", 2}}, {{"txtsalestype", "商家"}})},
      {"type 10",
       {{"salestype", 10}},
       withEmptyTwins({{"salestype", 10}}, {{"txtsalestype", "商家"}})},
      {"the description's property name is no key",
       {{"salesdescription", "x"}, {"txtsalesname", "y"}},
       withEmptyTwins()},
      {"an empty QQ", {{"salesqq", ""}}, withEmptyTwins({{"salesqq", ""}})},
      {"a fractional link time",
       {{"saleslinktime", 2.5}},
       withEmptyTwins({{"saleslinktime", 2.5}}, {{"txtsaleslinktime", "2.5"}})},
      // Values of another kind are left out; the twins stay empty and nothing fails.
      {"a number for a text", {{"salesqq", 633286827}, {"salesname", 7}}, withEmptyTwins()},
      {"texts for numbers",
       {{"salesid", "5002"}, {"salestype", "1"}, {"saleslinktime", "20"}},
       withEmptyTwins()},
      {"null, true, objects and arrays",
       {{"salesid", nullptr},
        {"salestype", true},
        {"salesname", Json::object()},
        {"description", Json::array({"x"})}},
       withEmptyTwins()},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message, since all cases share the same expectations.
    SCOPED_TRACE(c.name);
    auto person = SalesPersonModel::initWithJson(c.json);
    // Ends the test on a null record before the next line dereferences it.
    ASSERT_TRUE(person);
    EXPECT_EQ(person->dictionary(), c.form);
  }
}

// A twin is a snapshot taken while reading. Assigning salesname later leaves txtsalesname at the
// old text, so code that edits a record can't count on the two agreeing.
TEST(SalesPersonModelTest, TwinsAreMadeOnlyByTheReader) {
  EXPECT_EQ(SalesPersonModel().dictionary(), Json::object()) << "a plain model has no twins";
  auto person = SalesPersonModel::initWithJson({{"salesname", "李明"}});
  person->salesname = "王强";
  EXPECT_EQ(person->txtsalesname, "李明");
}

// Gives the root's key names in sorted order, or an empty list when the bytes cannot be opened as
// an archive.
std::vector<std::string> archivedKeys(const base::Bytes& bytes) {
  auto reader = base::archive::Reader::open(bytes);
  std::vector<std::string> keys;
  if (!reader) return keys;
  reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The fifteen keys are eight raw fields and seven twins. Two of them differ from their property
// names: salesdescription is archived as "description" and txtsalesdescription as
// "txtdescription".
TEST(SalesPersonModelTest, TheArchiveKeepsTheFifteenFieldsAsTheyStand) {
  auto person = SalesPersonModel::initWithJson(
      {{"salesid", 7}, {"salesname", "李明"}, {"description", "老销售"}, {"salestype", 1}});
  // Twins that no longer match their fields come back as they were.
  person->salesname = "王强";
  // Raw fields and twins now disagree. A decoder that rebuilt the twins would give 王强 as
  // txtsalesname, so finding 李明 after the round trip shows that the stored text is used.
  person->salestype = 3;
  const base::Bytes bytes = base::archivedData(person);
  std::vector<std::string> expected = {
      "salesid",      "salesname",     "salesphone",    "salesqq",          "salestype",
      "salesimgurl",  "description",   "saleslinktime", "txtsaleslinktime", "txtdescription",
      "txtsalesname", "txtsalesphone", "txtsalesqq",    "txtsalestype",     "txtsalesimgurl"};
  // Both lists are sorted before they are compared, so the order of writing plays no part.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(archivedKeys(bytes), expected);

  auto back = base::unarchive<std::shared_ptr<SalesPersonModel>>(bytes);
  ASSERT_TRUE(back && *back);
  EXPECT_EQ((*back)->dictionary(), person->dictionary());
  EXPECT_EQ((*back)->txtsalesname, "李明");
  EXPECT_EQ((*back)->txtsalestype, "个人");
  EXPECT_EQ((*back)->txtsalesdescription, "老销售");
  // No phone was read, so the raw field is absent while its twin is an empty text; the archive has
  // to keep these two states apart.
  EXPECT_EQ((*back)->txtsalesphone, "") << "an empty twin stays empty, not absent";
}

// The eight raw fields come first, then the seven twins in the same order; salesid has no twin. A
// raw field that was not read prints "(null)", but its twin prints nothing after the colon because
// the reader set it to an empty text. The labels ending in description and imgurl have no space
// before the colon, and the comparison is exact about that.
TEST(SalesPersonModelTest, TheDebuggingTextListsEveryFieldInItsOrder) {
  auto person = SalesPersonModel::initWithJson(
      {{"salesid", 7}, {"salesname", "李明"}, {"salestype", 1}, {"saleslinktime", 20}});
  EXPECT_EQ(person->description(),
            "salesdescription: (null)\n"
            "salesimgurl: (null)\n"
            "salesqq : (null)\n"
            "saleslinktime : 20\n"
            "salesid : 7\n"
            "salesname : 李明\n"
            "salesphone : (null)\n"
            "salestype : 1\n"
            "txtsalesdescription: \n"
            "txtsalesimgurl: \n"
            "txtsalesqq : \n"
            "txtsaleslinktime : 20\n"
            "txtsalesname : 李明\n"
            "txtsalesphone : \n"
            "txtsalestype : 个人\n");
}

}  // namespace
