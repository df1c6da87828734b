#include "app/shell/TQConfigProvider.h"

#include "app/core/storage/KZCacheManager.h"
#include "app/core/util/CoreHelpers.h"
#include "app/core/util/TQDynamicDomainModel.h"
#include "platform/base/keyed_archive.h"

std::shared_ptr<TQConfigProvider> TQConfigProvider::sharedProvider() {
  static core_helpers::PerSandbox<std::shared_ptr<TQConfigProvider>> shared;
  auto& provider = shared.get();
  if (!provider) provider = std::make_shared<TQConfigProvider>();
  return provider;
}

std::shared_ptr<TQDynamicDomainModel> TQConfigProvider::domainModel() {
  if (domainModel_) return domainModel_;
  auto bytes = KZCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
      KZCacheManager::kConfigDir, kDynamicDomainCacheKey);
  if (bytes) {
    domainModel_ = base::unarchive<std::shared_ptr<TQDynamicDomainModel>>(*bytes).value_or(nullptr);
  }
  if (!domainModel_) domainModel_ = TQDynamicDomainModel::create();
  return domainModel_;
}
