#include <gtest/gtest.h>

#include "app/core/storage/KZCacheManager.h"
#include "app/core/util/TQDynamicDomainModel.h"
#include "app/shell/TQConfigProvider.h"
#include "platform/base/keyed_archive.h"

namespace {

TEST(TQConfigProviderTest, DomainModelIsTheStoredOneElseTheBuiltInOneAndIsKept) {
  auto provider = TQConfigProvider::sharedProvider();
  EXPECT_EQ(TQConfigProvider::sharedProvider(), provider);

  auto stored = TQDynamicDomainModel::create();
  stored->mtavoro = "https://m2.example.com/";
  ASSERT_TRUE(KZCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      KZCacheManager::kConfigDir, TQConfigProvider::kDynamicDomainCacheKey,
      base::archivedData(stored)));
  auto model = provider->domainModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->mtavoro, "https://m2.example.com/");

  // Kept for the process: a later change of the file is not read.
  KZCacheManager::sharedCacheManagerForApp()->clearCacheWithDirName(
      KZCacheManager::kConfigDir, TQConfigProvider::kDynamicDomainCacheKey);
  EXPECT_EQ(provider->domainModel(), model);
}

TEST(TQConfigProviderTest, WithoutAStoredModelTheBuiltInAddressesServe) {
  auto model = TQConfigProvider::sharedProvider()->domainModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->orderPageUrl, TQDynamicDomainModel::defaultValue("orderPageUrl"));
  EXPECT_FALSE(model->orderPageUrl->empty());
}

}  // namespace
