/*
 * Supplies the application's configuration: filter definition, web domains, hot brands and
 * recommendation counts. Reads go to the app cache first and, for filters, domains and brands,
 * fall back on built-in values. init() prepares the cache after a version change, then starts the
 * requests, whose finish blocks write accepted answers back to the cache. The filter and domain
 * models are also held in memory, so code that changes their cache entries must refresh those too.
 */
#include "app/shell/TQConfigProvider.h"

#include <mutex>

#include "app/core/api/DeviceEndpoints.h"
#include "app/core/api/LeadEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/CoreHelpers.h"
#include "app/core/util/KZCore.h"
#include "app/core/util/TQDynamicDomainModel.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"
#include "platform/base/value_types.h"

QV_REGISTER_CLASS(TQConfigProvider)

namespace {

constexpr const char* kFilterResource = "filter";

std::shared_ptr<KZCacheManager> cache() { return KZCacheManager::sharedCacheManagerForApp(); }

std::optional<std::string> resourcePath(const char* name, const char* type) {
  return base::Bundle::mainBundle().pathForResource(name, type);
}

std::optional<base::Json> jsonFromFile(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  auto bytes = base::files::readFile(*path);
  if (!bytes) return std::nullopt;
  return KZCore::jsonObjectFromData(*bytes);
}

// A missing, unreadable or non-JSON file, or JSON of another kind, gives an empty dictionary.
base::Json dictionaryFromFile(const std::optional<std::string>& path) {
  auto json = jsonFromFile(path);
  return json && json->is_object() ? std::move(*json) : base::Json::object();
}

// The version a definition model takes from the parsed definition.
std::optional<std::string> versionOf(const std::optional<base::Json>& definition) {
  if (!definition) return std::nullopt;
  return TQFilterBaseModel::versionOfDefinition(*definition);
}

// The result of an answer that arrived whole with return code 0; none otherwise.
std::optional<base::Json> acceptedResult(const APIHelper& helper,
                                         const std::optional<base::Error>& error) {
  if (error || helper.data().empty()) return std::nullopt;
  auto envelope = BaseModel::initWithData(helper.data());
  if (envelope.returncode != 0) return std::nullopt;
  return std::move(envelope.result);
}

// No entry under the key gives nullopt, on which currentDynamicDomain and currentHotBrand turn to
// their built-in values. T must be the type that was archived under that key.
template <class T>
std::optional<T> unarchivedConfig(const char* key) {
  auto bytes = cache()->loadCacheWithDirName(KZCacheManager::kConfigDir, key);
  if (!bytes) return std::nullopt;
  return base::unarchive<T>(*bytes);
}

bool archiveConfig(const char* key, const base::Bytes& bytes) {
  return cache()->saveCacheWithDirName(KZCacheManager::kConfigDir, key, bytes);
}

}  // namespace

std::shared_ptr<TQConfigProvider> TQConfigProvider::sharedProvider() {
  static core_helpers::PerSandbox<std::shared_ptr<TQConfigProvider>> shared;
  // Recursive: the housekeeping may reach readers that ask for the provider again.
  static std::recursive_mutex creating;
  std::lock_guard lock(creating);
  // A reference to the sandbox's slot, so the provider is already stored there when init() runs. A
  // nested call from init() then finds it instead of building a second one.
  auto& provider = shared.get();
  if (!provider) {
    provider = std::make_shared<TQConfigProvider>();
    provider->init();
  }
  return provider;
}

// A provider apart from the shared one, with its own requests and models; both still read and
// write the same app cache.
std::shared_ptr<TQConfigProvider> TQConfigProvider::create() {
  auto provider = std::make_shared<TQConfigProvider>();
  provider->init();
  return provider;
}

TQConfigProvider::~TQConfigProvider() {
  // A client can be null here: the one for recommendation counts is made only when there is
  // something to send.
  for (auto* helper : {&apiRecommen_, &apiUpdateCar_, &apiDomain_, &apiHotBrand_}) {
    if (*helper) (*helper)->cancel(false);
  }
}

void TQConfigProvider::init() {
  const std::string version = base::Bundle::mainBundle().shortVersion();
  // Must run before the filter model is built below, because preparing a new version drops the
  // cached definition that the model would otherwise come from.
  if (cache()->currentConfigVersion() != version) prepareNewVersion(version);
  getDynamicDomain();
  getDynamicHotBrand();
  getSearchRecommendCount();
  // After a new version this writes the shipped definition to the emptied cache entry.
  mFilterBase_ = TQFilterBaseModel::modelObjectWithDictionary(filterBaseData());
  updateCarsDB();
}

void TQConfigProvider::prepareNewVersion(const std::string& version) {
  for (const char* database : {"Cars.sqlite", "CarsMultifilter.sqlite"}) {
    for (const char* folder : {KZCacheManager::kDataDir, KZCacheManager::kConfigDir})
      cache()->clearCacheWithDirName(folder, database);
  }
  // With the entry gone, the next filterBaseData() finds no cached version and takes the shipped
  // definition.
  cache()->clearCacheWithDirName(KZCacheManager::kConfigDir, kFilterCacheKey);
  TQCacheManager::setCurrentVersionStartNumber(0);
  // Reads the used flag of the former version, so it has to stay ahead of the reset to false
  // further down.
  if (TQCacheManager::currentIsUsed()) TQCacheManager::setIsOpenedApp(true);
  updateCachedFilterData();
  TQCacheManager::setCurrentIsUsed(false);
  TQCacheManager::setIsInstallorUpdate(true);
  TQCacheManager::setUpdateAppDate(base::Date::now());
  // Written after the cache has been cleaned: if the run is cut short before this point, init()
  // still sees the old version next time and starts the preparation again.
  cache()->setConfigVersion(version);
  TQCacheManager::setTakePhotoGuideShow(false);
}

// ---- Outside sites

base::Json TQConfigProvider::configSyncListContainTaoChe(bool containTaoChe) {
  return ConfigValues::syncSites(containTaoChe);
}

// ---- Search recommendation counts

std::optional<base::Json> TQConfigProvider::getCurrentSearchRecommendCount() {
  return unarchivedConfig<base::Json>(kRecommendCountCacheKey);
}

bool TQConfigProvider::removeSearchRecommendCount() {
  return cache()->clearCacheWithDirName(KZCacheManager::kConfigDir, kRecommendCountCacheKey);
}

bool TQConfigProvider::setCurrentRecommendCount(const base::Json& counts) {
  // Null is refused before writing, so counts already stored stay as they are.
  if (base::isAbsentOrNull(counts)) return false;
  return archiveConfig(kRecommendCountCacheKey, base::archivedData(counts));
}

std::optional<std::string> TQConfigProvider::recombinationRecommendData() {
  const base::Json recommend = TQCacheManager::getSearchRecommend();
  // An empty list counts as none, and getSearchRecommendCount then sends no request.
  if (!recommend.is_array() || recommend.empty()) return std::nullopt;
  return base::dumpJson(recommend);
}

void TQConfigProvider::getSearchRecommendCount() {
  auto text = recombinationRecommendData();
  if (!text || text->empty()) return;
  if (!apiRecommen_) apiRecommen_ = APIHelper::create();
  // One client serves repeated calls, so a run still under way is cancelled before the new finish
  // block replaces its own.
  apiRecommen_->cancel(false);
  std::weak_ptr<TQConfigProvider> weak = std::static_pointer_cast<TQConfigProvider>(self());
  apiRecommen_->setFinishBlock(
      [weak](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        auto provider = weak.lock();
        // The answer is parsed only while the provider still exists. Anything but a dictionary is
        // dropped, and the stored counts remain.
        auto result = provider ? acceptedResult(*helper, error) : std::nullopt;
        if (result && result->is_object()) provider->setRecommendCount(*result);
      });
  api::getRecommeCount(*apiRecommen_, *text);
}

bool TQConfigProvider::setRecommendCount(const base::Json& counts) {
  return setCurrentRecommendCount(counts);
}

// ---- Catalogue and call records

std::optional<std::string> TQConfigProvider::cacheConfigDbPathForCars() {
  return TQCacheManager::cacheConfigDbPathForResource("Cars");
}

void TQConfigProvider::updateCallRecords() {
  auto records = TQCacheManager::currentCallRecord();
  if (!records) return;
  // Nobody else holds the client: its finish block does, until the exchange ends and drops it. A
  // running exchange would keep it alive, but one waiting for the device registration would not.
  auto helper = APIHelper::create();
  // The block keeps the records as they were before the upload and deletes them only after an
  // accepted answer; after a failure they stay for a later call.
  helper->setFinishBlock([helper, uploaded = *records](const APIHelper::Ptr& finished,
                                                       const std::optional<base::Error>& error) {
    if (acceptedResult(*finished, error)) TQCacheManager::deleteCallRecord(uploaded);
  });
  api::uploadCallRecords(*helper);
}

// ---- The market filter definition

std::optional<base::Json> TQConfigProvider::getFilterFromCache() {
  auto bytes = cache()->loadCacheWithDirName(KZCacheManager::kConfigDir, kFilterCacheKey);
  if (!bytes) return std::nullopt;
  if (!parsedFilter_ || *bytes != parsedFilterBytes_) {
    auto parsed = KZCore::jsonObjectFromData(*bytes);
    // Bytes that do not parse leave the remembered pair untouched, so parsedFilter_ and
    // parsedFilterBytes_ keep belonging together.
    if (!parsed) return std::nullopt;
    parsedFilter_ = std::make_unique<base::Json>(std::move(*parsed));
    parsedFilterBytes_ = std::move(*bytes);
  }
  return *parsedFilter_;
}

base::Json TQConfigProvider::getFilterFromJsonFile() {
  return ConfigValues::shippedFilterDefinition();
}

std::optional<std::string> TQConfigProvider::filterVersionFromCache() {
  return versionOf(getFilterFromCache());
}

std::optional<std::string> TQConfigProvider::filterVersionFromJsonFile() {
  return versionOf(getFilterFromJsonFile());
}

// Uses the cached definition only when its version matches the shipped one. Otherwise the shipped
// file's bytes replace the cache entry and are read back from there, so a cached "1.2" beside a
// shipped "1.3" is overwritten. Calling this can therefore write to the cache.
base::Json TQConfigProvider::filterBaseData() {
  auto cached = getFilterFromCache();
  auto cachedVersion = versionOf(cached);
  // Only a parsed dictionary has a version.
  if (TQFilterBaseModel::isSameVersion(cachedVersion, filterVersionFromJsonFile()))
    return std::move(*cached);
  auto shipped = resourcePath(kFilterResource, "json");
  auto bytes = shipped ? base::files::readFile(*shipped) : std::nullopt;
  if (bytes && cache()->saveCacheWithDirName(KZCacheManager::kConfigDir, kFilterCacheKey, *bytes))
    return dictionaryFromFile(
        cache()->getCacheFilePath(KZCacheManager::kConfigDir, kFilterCacheKey));
  // Reached when the shipped file cannot be read or the cache cannot be written; the definition is
  // then served without being cached.
  return getFilterFromJsonFile();
}

base::Json TQConfigProvider::filterAttentionBaseData() {
  return ConfigValues::shippedAttentionDefinition();
}

// Built on first use and then shared: filter(), order(), config() and filterVersion() all read
// this one model, so a change made through one of them is seen by the others.
std::shared_ptr<TQFilterBaseModel> TQConfigProvider::filterBaseModel() {
  if (!mFilterBase_) mFilterBase_ = TQFilterBaseModel::modelObjectWithDictionary(filterBaseData());
  return mFilterBase_;
}

TQConfigProvider::FilterItems TQConfigProvider::filter() { return filterBaseModel()->filter; }

std::shared_ptr<TQFilterItemModel> TQConfigProvider::order() { return filterBaseModel()->order; }

std::shared_ptr<TQFilterConfigModel> TQConfigProvider::config() {
  return filterBaseModel()->config;
}

std::optional<std::string> TQConfigProvider::filterVersion() { return filterBaseModel()->version; }

// Builds a model from the definition on each call, for callers that need to change it without
// touching the shared one.
std::shared_ptr<TQFilterBaseModel> TQConfigProvider::separateFilterBaseModel() {
  return TQFilterBaseModel::modelObjectWithDictionary(filterBaseData());
}

std::shared_ptr<TQFilterBaseModel> TQConfigProvider::separateAttentionBaseModel() {
  return TQFilterBaseModel::modelObjectWithDictionary(filterAttentionBaseData());
}

TQConfigProvider::FilterItems TQConfigProvider::separateFilterArray() {
  return separateFilterBaseModel()->filter;
}

// Comes from a different model than separateFilterArray() returns. A caller that needs filters and
// order to belong together should take one separateFilterBaseModel() and read both from it.
std::shared_ptr<TQFilterItemModel> TQConfigProvider::separateOrder() {
  return separateFilterBaseModel()->order;
}

TQConfigProvider::FilterItems TQConfigProvider::separateFilterAttentionArray() {
  return separateAttentionBaseModel()->filter;
}

bool TQConfigProvider::reloadFilterBaseModel() {
  // Replaces only the provider's pointer; whoever still holds the former model keeps the old
  // values.
  mFilterBase_ = TQFilterBaseModel::modelObjectWithDictionary(filterBaseData());
  return mFilterBase_ != nullptr;
}

// ---- Value lists

const base::Json& TQConfigProvider::dicFilterValues() {
  // Loaded on first use and kept. The caller gets a reference into the provider, which must not
  // outlive it.
  if (!dicFilterBaseValues_)
    dicFilterBaseValues_ = std::make_unique<base::Json>(ConfigValues::shippedFilterValues());
  return *dicFilterBaseValues_;
}

// ---- Web-page addresses

std::shared_ptr<TQDynamicDomainModel> TQConfigProvider::domainModel() {
  // Kept in memory after the first read; setCurrentDynamicDomain replaces it when new addresses
  // have been stored.
  if (!mDynamicDomain_) mDynamicDomain_ = currentDynamicDomain();
  return mDynamicDomain_;
}

std::shared_ptr<TQDynamicDomainModel> TQConfigProvider::currentDynamicDomain() {
  auto stored = unarchivedConfig<std::shared_ptr<TQDynamicDomainModel>>(kDynamicDomainCacheKey);
  // Two tests, because the archive can be present and still hold a null pointer. In both cases a
  // default model is returned, so callers get an object.
  if (stored && *stored) return *stored;
  return TQDynamicDomainModel::create();
}

bool TQConfigProvider::setCurrentDynamicDomain(const std::shared_ptr<TQDynamicDomainModel>& model) {
  if (!model) return false;
  const bool written = archiveConfig(kDynamicDomainCacheKey, base::archivedData(model));
  // Memory follows the cache only after a successful write, and is read back from it instead of
  // taking the caller's object. After a failed write the former addresses stay in use.
  if (written) mDynamicDomain_ = currentDynamicDomain();
  return written;
}

void TQConfigProvider::getDynamicDomain() {
  if (!apiDomain_) apiDomain_ = APIHelper::create();
  apiDomain_->cancel(false);
  std::weak_ptr<TQConfigProvider> weak = std::static_pointer_cast<TQConfigProvider>(self());
  apiDomain_->setFinishBlock([weak](const APIHelper::Ptr& helper,
                                    const std::optional<base::Error>& error) {
    auto provider = weak.lock();
    auto result = provider ? acceptedResult(*helper, error) : std::nullopt;
    // Unlike the other two answers, the result's kind is not tested here; a null model made from
    // it is refused by setCurrentDynamicDomain.
    if (result)
      provider->setCurrentDynamicDomain(TQDynamicDomainModel::modelObjectWithDictionary(*result));
  });
  api::getDynamicWebDomain(*apiDomain_);
}

// ---- Hot brands

void TQConfigProvider::getDynamicHotBrand() {
  if (!apiHotBrand_) apiHotBrand_ = APIHelper::create();
  apiHotBrand_->cancel(false);
  std::weak_ptr<TQConfigProvider> weak = std::static_pointer_cast<TQConfigProvider>(self());
  apiHotBrand_->setFinishBlock(
      [weak](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        auto provider = weak.lock();
        auto result = provider ? acceptedResult(*helper, error) : std::nullopt;
        // An empty list is ignored, so it cannot replace brands stored earlier or hide the shipped
        // ones.
        if (result && result->is_array() && !result->empty())
          provider->setCurrentDynamicHotBrand(*result);
      });
  api::getHotBrands(*apiHotBrand_);
}

bool TQConfigProvider::setCurrentDynamicHotBrand(const base::Json& brands) {
  if (base::isAbsentOrNull(brands)) return false;
  return archiveConfig(kHotBrandCacheKey, base::archivedData(brands));
}

base::Json TQConfigProvider::currentHotBrand() {
  // A stored list wins over the shipped one. Nothing is kept in memory, so a newly stored answer
  // shows at the next call.
  if (auto stored = unarchivedConfig<base::Json>(kHotBrandCacheKey)) return *stored;
  return ConfigValues::shippedHotBrands();
}
