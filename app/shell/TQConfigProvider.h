#pragma once
// The online configuration. Here: the page-address model in use.

#include <memory>

#include "platform/base/object.h"

struct TQDynamicDomainModel;

class TQConfigProvider : public base::Object {
  QV_CLASS(TQConfigProvider, base::Object)

 public:
  // The cache entry (in "Config") of the page-address model the server last sent.
  static constexpr const char* kDynamicDomainCacheKey = "kCacheDynamicDomain";

  static std::shared_ptr<TQConfigProvider> sharedProvider();

  // Imports the favourites of the old local database, once. The import itself comes with the
  // favourites table upgrade; until then there is nothing to import from.
  void importOldFavourates() {}

  // The stored page-address model, else one with the built-in addresses; read once and kept.
  std::shared_ptr<TQDynamicDomainModel> domainModel();

 private:
  std::shared_ptr<TQDynamicDomainModel> domainModel_;
};
