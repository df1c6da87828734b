// The configuration as the layers below the shell read it: empty answers until it is filled, the
// shipped files' contents once filled from them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/tests/ShippedConfig.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/TQDynamicDomainModel.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// A group without a title gives an empty string and is not skipped, so titles stay at the
// positions of their groups when two definitions are compared.
std::vector<std::string> configGroupTitles(const TQFilterBaseModel& definition) {
  std::vector<std::string> titles;
  for (const auto& group : definition.filter) titles.push_back(group->title.value_or(""));
  return titles;
}

TEST(ConfigValues, AnswersEmptyUntilTheShellFillsIt) {
  // The slots are shared by the whole process. If they are already filled, the empty answers below
  // cannot be expected, so the test stops at once.
  ASSERT_FALSE(ConfigValues::slots().filterValues) << "another test left the slots filled";
  EXPECT_EQ(ConfigValues::filterValues(), Json::object());
  EXPECT_TRUE(ConfigValues::filterDefinition()->filter.empty());
  EXPECT_TRUE(ConfigValues::separateAttentionDefinition()->filter.empty());
  EXPECT_EQ(ConfigValues::hotBrands(), Json::array());
  EXPECT_FALSE(ConfigValues::reloadFilterDefinition());
  // No counts at all is nullopt, which a reader can tell from counts that are empty.
  EXPECT_EQ(ConfigValues::searchRecommendCounts(), std::nullopt);
  EXPECT_FALSE(ConfigValues::removeSearchRecommendCounts());
  // The built-in page addresses need no configuration.
  EXPECT_EQ(ConfigValues::webDomains()->mtavoro, TQDynamicDomainModel::create()->mtavoro);
}

TEST(ConfigValues, FilledFromTheShippedFilesAnswersTheirContents) {
  ShippedConfig config;
  const Json values = ConfigValues::filterValues();
  for (const char* list : {"CompanyType", "Levels", "Prices", "Gearbox", "state"})
    EXPECT_TRUE(base::member(values, list).is_array()) << list;

  auto shared = ConfigValues::filterDefinition();
  // The pointers are compared, not the contents: readers share one object, so a selection made by
  // one is seen by the others.
  EXPECT_EQ(ConfigValues::filterDefinition(), shared) << "one definition for every reader";
  EXPECT_FALSE(shared->filter.empty());
  EXPECT_TRUE(shared->version.has_value());
  auto separate = ConfigValues::separateFilterDefinition();
  // Both the definition and its first group must be different objects. A shallow copy would share
  // the groups, and a selection in the copy would then change the shared definition; the titles
  // show that the contents still agree.
  EXPECT_NE(separate, shared);
  EXPECT_NE(separate->filter.at(0), shared->filter.at(0)) << "a copy of its own";
  EXPECT_EQ(configGroupTitles(*separate), configGroupTitles(*shared));
  EXPECT_FALSE(ConfigValues::separateAttentionDefinition()->filter.empty());

  // A reload gives every reader the new parts.
  shared->filter.at(0)->selected = 1;
  // The mark set just above separates old from new: the reload builds fresh groups, so the first
  // one reads 0 again, while the old object is left behind with its 1.
  EXPECT_TRUE(ConfigValues::reloadFilterDefinition());
  auto reloaded = ConfigValues::filterDefinition();
  EXPECT_NE(reloaded, shared);
  EXPECT_EQ(reloaded->filter.at(0)->selected, 0);
  // After the reload the new object is shared in its turn and is not rebuilt for each reader.
  EXPECT_EQ(ConfigValues::filterDefinition(), reloaded);

  const Json brands = ConfigValues::hotBrands();
  // These two checks stop the test before brands[0] is read from something that is not a list or
  // has no entries.
  ASSERT_TRUE(brands.is_array());
  ASSERT_FALSE(brands.empty());
  EXPECT_TRUE(brands[0].contains("brandname"));
}

}  // namespace
