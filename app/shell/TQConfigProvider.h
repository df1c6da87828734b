#pragma once
// The configuration that belongs to no user: the market and subscription filter definitions, the
// filter value lists, the web-page addresses, the hot brands, the counts of search
// recommendations and the outside sites cars sync to.
//
// Creating it is when the application notices a first run or a new version (the stored
// "kConfigVersion" differs from the bundle's short version): it then drops the catalogue's working
// copies and the cached filter definition, resets the first-run flags and carries the user's saved
// market filter over to the shipped definition. Every creation then starts the background
// refreshes. Main thread only; the refreshes' completions hold the provider weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"

class APIHelper;
struct TQDynamicDomainModel;
struct TQFilterBaseModel;
struct TQFilterConfigModel;
struct TQFilterItemModel;

class TQConfigProvider : public base::Object {
  QV_CLASS(TQConfigProvider, base::Object)

 public:
  using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;

  // Cache entries, all in the folder "Config".
  static constexpr const char* kDynamicDomainCacheKey = "kCacheDynamicDomain";
  static constexpr const char* kFilterCacheKey = "kCacheFilter";
  static constexpr const char* kHotBrandCacheKey = "kCacheDynamicHotBrand";
  static constexpr const char* kRecommendCountCacheKey = "kCacheRecommendCount";

  // The one provider, made (with the housekeeping above) on the first call.
  static std::shared_ptr<TQConfigProvider> sharedProvider();
  // A provider as a new start of the application makes it; sharedProvider keeps its own.
  static std::shared_ptr<TQConfigProvider> create();

  // The outside sites, a new list on every call: {"name", "id", "img"} each; the site with id 6
  // only when asked for.
  static base::Json configSyncListContainTaoChe(bool containTaoChe);

  // Search keyword to number of matching cars; none when nothing is stored.
  static std::optional<base::Json> getCurrentSearchRecommendCount();
  // True when a stored entry was removed.
  static bool removeSearchRecommendCount();
  // False for none (absent or null) or when the write failed.
  static bool setCurrentRecommendCount(const base::Json& counts);

  // The catalogue's working copy ("Cars" in "Config").
  static std::optional<std::string> cacheConfigDbPathForCars();

  // Sends the stored call records; an accepted upload removes exactly the records it sent, so a
  // call recorded meanwhile waits for the next upload.
  static void updateCallRecords();

  // ---- The market filter definition
  // The shared definition: selections set on its parts are seen by every reader.
  std::shared_ptr<TQFilterBaseModel> filterBaseModel();
  FilterItems filter();
  std::shared_ptr<TQFilterItemModel> order();
  std::shared_ptr<TQFilterConfigModel> config();
  std::optional<std::string> filterVersion();
  // Fresh copies, parsed again on every call, for screens that change selections on their own.
  std::shared_ptr<TQFilterBaseModel> separateFilterBaseModel();
  std::shared_ptr<TQFilterBaseModel> separateAttentionBaseModel();
  FilterItems separateFilterArray();
  std::shared_ptr<TQFilterItemModel> separateOrder();
  FilterItems separateFilterAttentionArray();
  // Builds the shared definition again; true when one was built.
  bool reloadFilterBaseModel();

  // The shipped value lists ("FilterValues.plist"), read once; an empty dictionary without them.
  const base::Json& dicFilterValues();

  // The stored page-address model, else one with the built-in addresses; never null.
  std::shared_ptr<TQDynamicDomainModel> domainModel();
  // False for null or when the write failed; the model in use changes only after a write.
  bool setCurrentDynamicDomain(const std::shared_ptr<TQDynamicDomainModel>& model);

  // The hot brands the server sent last, else the shipped list.
  base::Json currentHotBrand();
  // False for none or when the write failed.
  bool setCurrentDynamicHotBrand(const base::Json& brands);

  // ---- Carrying the saved market filter over to the shipped definition (new version only)
  void updateCachedFilterData();
  // The shipped definition's groups with the options chosen that `params` select.
  FilterItems filterArrayModelForUpdate(const base::Json& params);
  void enumerateSubItemsOfRootItem(TQFilterItemModel& root, TQFilterItemModel& parent,
                                   const base::Json& params);
  void customsDataForPriceModel(TQFilterItemModel& item, const base::Json& params);
  void customsDataForMileageModel(TQFilterItemModel& item, const base::Json& params);
  void customsDataForRegisterAgeModel(TQFilterItemModel& item, const base::Json& params);

  // The request clients of the background refreshes, each made on first use and cancelled
  // before it is used again.
  const std::shared_ptr<APIHelper>& apiRecommen() const { return apiRecommen_; }
  const std::shared_ptr<APIHelper>& apiUpdateCar() const { return apiUpdateCar_; }
  const std::shared_ptr<APIHelper>& apiDomain() const { return apiDomain_; }
  const std::shared_ptr<APIHelper>& apiHotBrand() const { return apiHotBrand_; }
  void setApiRecommen(std::shared_ptr<APIHelper> helper) { apiRecommen_ = std::move(helper); }
  void setApiUpdateCar(std::shared_ptr<APIHelper> helper) { apiUpdateCar_ = std::move(helper); }
  void setApiDomain(std::shared_ptr<APIHelper> helper) { apiDomain_ = std::move(helper); }
  void setApiHotBrand(std::shared_ptr<APIHelper> helper) { apiHotBrand_ = std::move(helper); }

  ~TQConfigProvider() override;

  // ---- Start-up database chores
  // Asks for the specs added after the highest one the working copy holds and appends the
  // answer's brands, series and specs to it in one transaction. Returns at once.
  void updateCarsDB();
  // Brings the favourites table to its current columns, then gives the favourites of the old
  // local database to the signed-in user, once: the flag is set only when every one of them is
  // stored or was there already.
  static void importOldFavourates();

 private:
  void init();
  void prepareNewVersion(const std::string& version);

  // The definition's bytes: the cached copy while its version matches the shipped one, else the
  // shipped file, copied to the cache first.
  base::Json filterBaseData();
  base::Json filterAttentionBaseData();
  std::optional<base::Json> getFilterFromCache();
  base::Json getFilterFromJsonFile();
  std::optional<std::string> filterVersionFromCache();
  std::optional<std::string> filterVersionFromJsonFile();

  void getDynamicDomain();
  void getDynamicHotBrand();
  void getSearchRecommendCount();
  std::shared_ptr<TQDynamicDomainModel> currentDynamicDomain();
  std::optional<std::string> recombinationRecommendData();
  bool setRecommendCount(const base::Json& counts);

  std::shared_ptr<TQFilterBaseModel> mFilterBase_;
  // The cached definition as last read, and parsed: every filter screen opens with it, and its
  // bytes change only when a new one is stored.
  std::vector<std::uint8_t> parsedFilterBytes_;
  std::unique_ptr<base::Json> parsedFilter_;
  std::shared_ptr<TQDynamicDomainModel> mDynamicDomain_;
  std::unique_ptr<base::Json> dicFilterBaseValues_;
  std::shared_ptr<APIHelper> apiRecommen_;
  std::shared_ptr<APIHelper> apiUpdateCar_;
  std::shared_ptr<APIHelper> apiDomain_;
  std::shared_ptr<APIHelper> apiHotBrand_;
};
