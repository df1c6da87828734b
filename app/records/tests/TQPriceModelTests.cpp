// The reference-price query and its answer: their logging text and their keyed archives.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/records/TQPriceModel.h"
#include "app/records/TQReferencePriceModel.h"
#include "platform/base/archive_format.h"
#include "platform/base/keyed_archive.h"

namespace {

using Json = base::Json;

// Sorting makes the comparison independent of the order in which the archive lists its children.
// Bytes the reader cannot open give an empty list, so the caller's key comparison fails with a
// readable difference.
std::vector<std::string> sortedArchiveKeys(const base::Bytes& bytes) {
  auto reader = base::archive::Reader::open(bytes);
  std::vector<std::string> keys;
  if (reader) {
    reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(TQPriceModel, DescribesItsSixFieldsInQueryOrderAndArchivesThemUnderTheirNames) {
  TQPriceModel empty;
  EXPECT_EQ(empty.description(),
            "specid : (null)\nmileage : (null)\nfirstregtime : (null)\npid : (null)\n"
            "cid : (null)\nprice : (null)\n");

  auto price = std::make_shared<TQPriceModel>();
  // pid comes as a number and cid as a string, so one model shows that both kinds are taken
  // without conversion.
  price->mapJson({{"specid", 1234},
                  {"mileage", 1.5},
                  {"firstregtime", "2015-3"},
                  {"pid", 110000},
                  {"cid", "110100"},
                  {"price", 12.5}});
  EXPECT_EQ(price->description(),
            "specid : 1234\nmileage : 1.5\nfirstregtime : 2015-3\npid : 110000\ncid : 110100\n"
            "price : 12.5\n");
  // The description prints 110100 alike for a number and a string, so only this comparison tells
  // whether the type was kept.
  EXPECT_EQ(price->cid, Json("110100")) << "kept as it came";

  const base::Bytes bytes = base::archivedData(price);
  EXPECT_EQ(sortedArchiveKeys(bytes),
            (std::vector<std::string>{"cid", "firstregtime", "mileage", "pid", "price", "specid"}));
  const auto back = base::unarchive<std::shared_ptr<TQPriceModel>>(bytes);
  // The result wraps a shared pointer, so both layers are tested. ASSERT leaves the test here,
  // before the lines below dereference them.
  ASSERT_TRUE(back && *back);
  EXPECT_TRUE((*back)->isEqualToModel(*price));
  EXPECT_EQ((*back)->mileage, Json(1.5));
}

TEST(TQReferencePriceModel, KeepsBothPricesAsSentThroughAnArchive) {
  struct Case {
    Json result;
    const char* description;
  };
  // The second case separates an empty string, which prints nothing after the colon, from the
  // absent keys of the third, which print (null). It also shows that the key "other" adds no line
  // to the description.
  const Case cases[] = {
      {{{"referenceprice", "11.35"}, {"newcarprice", "15.98"}},
       "referenceprice : 11.35\nnewcarprice : 15.98\n"},
      {{{"referenceprice", ""}, {"newcarprice", 23.5}, {"other", 1}},
       "referenceprice : \nnewcarprice : 23.5\n"},
      {Json::object(), "referenceprice : (null)\nnewcarprice : (null)\n"},
  };
  for (const Case& c : cases) {
    auto answer = std::make_shared<TQReferencePriceModel>();
    answer->mapJson(c.result);
    EXPECT_EQ(answer->description(), c.description) << c.result;
    const base::Bytes bytes = base::archivedData(answer);
    const auto back = base::unarchive<std::shared_ptr<TQReferencePriceModel>>(bytes);
    ASSERT_TRUE(back && *back);
    EXPECT_TRUE((*back)->isEqualToModel(*answer)) << c.result;
  }
  auto both = std::make_shared<TQReferencePriceModel>();
  both->mapJson(cases[0].result);
  // The expected keys stand in alphabetical order because the helper sorts them, not in the order
  // of the description.
  EXPECT_EQ(sortedArchiveKeys(base::archivedData(both)),
            (std::vector<std::string>{"newcarprice", "referenceprice"}));
}

}  // namespace
