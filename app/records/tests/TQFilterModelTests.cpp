// The market filter as a record: what a new one holds, what its archive keeps and what its copy
// carries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/TQCarInfoModel.h"
#include "app/records/TQFilterModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// Fields left out of archives, and of those, the ones a copy leaves out too.
const std::vector<std::string> kNotArchived = {"minprice", "maxprice",    "salesid",   "salesname",
                                               "soldout",  "soldoutName", "orderName", "orderId",
                                               "mArea",    "isMulti"};
const std::vector<std::string> kNotCopied = {"mArea", "isMulti"};

// Every field set: texts and numbers to a value of their own, the area, isMulti.
std::shared_ptr<TQFilterModel> fullFilter() {
  auto filter = std::make_shared<TQFilterModel>();
  for (const auto* field : filter->modelInfo().fields())
    filter->setValueForKey(field->name, Json("v-" + field->name));
  filter->setValueForKey("gearboxid", 2);  // a number field may hold a number or a text
  filter->mArea = std::make_shared<TQCarInfoModel>();
  filter->isMulti = true;
  return filter;
}

// The dictionary form without the named fields.
Json without(Json dictionary, const std::vector<std::string>& names) {
  for (const auto& name : names) dictionary.erase(name);
  return dictionary;
}

TEST(TQFilterModel, ANewFilterHoldsNoCondition) {
  EXPECT_EQ(TQFilterModel().dictionary(), (Json{{"isMulti", false}}));
}

TEST(TQFilterModel, ArchivesTheRequestFieldsAndDisplayTextsInTheirOrder) {
  auto filter = fullFilter();
  const auto bytes = base::archivedData(filter);
  auto reader = base::archive::Reader::open(bytes);
  ASSERT_TRUE(reader.has_value());
  std::vector<std::string> keys;
  reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  const std::vector<std::string> expected = {"brandid",
                                             "seriesid",
                                             "specid",
                                             "specids",
                                             "priceregion",
                                             "mileageregion",
                                             "registeageregion",
                                             "levelid",
                                             "gearboxid",
                                             "color",
                                             "displacement",
                                             "countryid",
                                             "countrytype",
                                             "powertrain",
                                             "structure",
                                             "sourceid",
                                             "haswarranty",
                                             "extrepair",
                                             "isnewcar",
                                             "dealertype",
                                             "ispic",
                                             "brandidText",
                                             "seriesidText",
                                             "specidText",
                                             "priceregionText",
                                             "mileageregionText",
                                             "registeageregionText",
                                             "levelidText",
                                             "gearboxidText",
                                             "colorText",
                                             "displacementText",
                                             "countryidText",
                                             "countrytypeText",
                                             "powertrainText",
                                             "structureText",
                                             "sourceidText",
                                             "haswarrantyText",
                                             "extrepairText",
                                             "isnewcarText",
                                             "dealertypeText",
                                             "ispicText"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(keys.size(), 41u);

  auto again = base::unarchive<std::shared_ptr<TQFilterModel>>(bytes);
  ASSERT_TRUE(again && *again);
  Json kept = without(filter->dictionary(), kNotArchived);
  kept["isMulti"] = false;
  EXPECT_EQ((*again)->dictionary(), kept);
  EXPECT_EQ((*again)->gearboxid, 2);
}

TEST(TQFilterModel, ACopyCarriesEveryFieldButTheAreaAndTheMultiFlag) {
  auto filter = fullFilter();
  auto copy = base::copyModel(*filter);
  EXPECT_EQ(copy->mArea, nullptr);
  EXPECT_FALSE(copy->isMulti);
  EXPECT_EQ(without(copy->dictionary(), kNotCopied), without(filter->dictionary(), kNotCopied));
  // The copy is its own: changing it leaves the original alone.
  copy->brandid = "changed";
  EXPECT_EQ(filter->brandid, "v-brandid");
}

}  // namespace
