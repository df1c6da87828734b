#pragma once
// The one place where the application keeps data on the device, as class operations over its own
// shared instance of the in-house file cache (which resolves the same files as the library's):
//   - archived objects under fixed keys in "Data";
//   - settings, flags and push preferences in the user defaults;
//   - the local favourites (table Favorite of the database "Cache");
//   - drafts of unpublished cars, one entry per owner in "Data";
//   - working copies of the shipped databases and catalogue look-ups;
//   - call records and the queue of lead-state changes;
//   - image files by name and the tag images of the car lists.
//
// A setter given none removes its entry; a getter of a missing entry answers none (the history
// lists an empty list). Data that belongs to a user is filed by the signed-in user's id. Nothing
// here shows a message. Callers are on the main thread; a few values are kept in memory after the
// first read (evaluation area, have-read lists, tag images) and follow writes made through here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/storage/KZCacheManager.h"
#include "app/core/storage/TQFavouritesList.h"
#include "platform/base/json_fwd.h"
#include "platform/base/object.h"

struct TQAreaModel;
struct TQCarDetailInfoModel;
struct TQCarInfoEditModel;
struct TQFavoritesModel;
struct TQFilterItemModel;

namespace base {
class Model;
}

namespace ui {
class Image;
class View;
}  // namespace ui

struct UserInfoModel;

class TQCacheManager : public KZCacheManager {
  QV_CLASS(TQCacheManager, KZCacheManager)

 public:
  using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;
  using Records = std::vector<std::shared_ptr<base::Model>>;
  using Drafts = std::vector<std::shared_ptr<TQCarInfoEditModel>>;

  // Posted after the favourites change (insert and both updates), without an object.
  static constexpr const char* kRefreshCollectionNumNotification = "refreshCollectionNum";

  static std::shared_ptr<TQCacheManager> sharedCacheManagerForApp();
  static std::shared_ptr<TQCacheManager> sharedCacheManagerForAppGroup(
      const std::string& groupName);
  static std::shared_ptr<TQCacheManager> initCacheManagerForApp();
  static std::shared_ptr<TQCacheManager> initCacheManagerForAppGroup(const std::string& groupName);

  // ---------------------------------------------------------------- Archived objects ("Data")

  static std::shared_ptr<TQCarDetailInfoModel> currentCarDetailInfoModel();
  static bool setCurrentCarDetailInfoModel(const std::shared_ptr<TQCarDetailInfoModel>& model);
  static std::shared_ptr<TQAreaModel> currentEvaluationArea();
  static bool setCurrentEvaluationArea(const std::shared_ptr<TQAreaModel>& area);
  // The sort-order option of the market lists.
  static std::shared_ptr<TQFilterItemModel> currentOrderModel();
  static bool setCurrentOrderModel(const std::shared_ptr<TQFilterItemModel>& order);
  static std::optional<FilterItems> currentMultiFilter();
  static bool setCurrentMultiFilter(const std::optional<FilterItems>& filter);
  // A brand, series and spec choice of the catalogue pickers.
  static std::shared_ptr<base::Model> currentSelectdCarModel();
  static bool setCurrentSelectdCarModel(const std::shared_ptr<base::Model>& model);
  static std::optional<Records> currentHistoryFilter();
  // Keeps the first 20 filters, shortening the caller's list too; null removes.
  static bool setCurrentHistoryFilter(Records* filters);
  // The user record as earlier versions kept it.
  static std::shared_ptr<UserInfoModel> currentUserInfo();
  static bool setCurrentUserInfo(const std::shared_ptr<UserInfoModel>& user);

  // Car ids of browsed favourites, newest first, at most 101.
  static std::optional<std::vector<std::string>> currentBrowsedFavourite();
  // An empty list or none removes the entry (true).
  static bool saveBrowsedFavourite(const std::optional<std::vector<std::string>>& carIds);
  static bool insertFavouriteCarid(const std::string& carId);
  static bool deleteBrowsedFavouriteCarid(const std::string& carId);
  static bool existInBrowsedFavourite(const std::string& carId);

  static base::Json currentCompareInfo();
  static bool setCurrentCompareInfo(const base::Json& info);

  // Ids of market cars already opened (list type 0, at most 150) or of read guides (type 1, at most
  // 100), oldest first.
  static std::vector<std::string> currentBuyCarListArray();
  static std::optional<std::vector<std::string>> currentBuyCarListArrayWithListType(int listType);
  static bool addBuyCarListArray(const std::string& carId);
  static bool addBuyCarListArray(const std::string& carId, int listType);

  // The keyword search history: an array, empty when none is stored.
  static base::Json getSearchHistory();
  static bool setSearchHistory(const base::Json& history);
  static bool removeSearchHistory();

  static base::Json saleCarLastCity();
  static bool setSaleCarLastCity(const base::Json& city);
  static base::Json currentTQToolsConfig();
  static bool setTQToolsConfig(const base::Json& config);

  // When the dealer's user record was last refreshed.
  static std::optional<base::Date> currentLastRefreshUserInfoTime();
  static bool setLastRefreshUserInfoTime(const std::optional<base::Date>& time);

  static base::Json getMultiFilterHistory();
  static bool setMultiFilterHistory(const base::Json& history);
  static bool removeMultiFilterHistory();
  static base::Json getMultiFilterHistoryArray();
  static bool setMultiFilterHistoryArray(const base::Json& history);
  static bool removeMultiFilterHistoryArray();

  static std::optional<FilterItems> currentSearchMultiFilter();
  static bool setCurrentSearchMultiFilter(const std::optional<FilterItems>& filter);
  static bool removeCurrentSearchMultiFilter();
  static std::shared_ptr<base::Model> currentSchemeFilter();
  static bool setCurrentSchemeFilter(const std::shared_ptr<base::Model>& filter);
  static base::Json getSearchRecommend();
  static bool setSearchRecommend(const base::Json& recommend);
  static bool removeSearchRecommend();

  // Moves one car between the saved user's counters by car state (0 on sale, 1 sold, 2 in review,
  // 3 rejected, 5 invalid). Nothing changes when both states are the same or nobody is signed in.
  static void reduceCarListState(int fromState, int toState);

  // ---------------------------------------------------------------- Settings (user defaults)

  static bool isInstallorUpdate();
  static void setIsInstallorUpdate(bool value);
  static bool currentIsUsed();
  static void setCurrentIsUsed(bool value);
  static bool isOpenedApp();
  static void setIsOpenedApp(bool value);
  static std::optional<base::Date> updateAppDate();
  // Records `date` at the first version change only (see the .cpp), then files the recently viewed
  // cars that are favourites as browsed favourites.
  static void setUpdateAppDate(base::Date date);
  static bool currentIsMoveDocumentPath();
  static void setCurrentIsMoveDocumentPath(bool value);
  static bool currentIsShowComparSlidingTips();
  static void setCurrentIsShowComparSlidingTips(bool value);
  static bool currentIsImportOldFavourates();
  static void setCurrentIsImportOldFavourates(bool value);
  static long long currentUserType();
  static void setCurrentUserType(long long type);
  static long long currentVersionStartNumber();
  static void setCurrentVersionStartNumber(long long number);

  // Push preferences: "1" master switch, "2", "4"…"9" kinds, "begin"/"end" the daily window.
  static std::optional<base::Json> currentPushStatus();
  static void setPushStatus(const std::string& kind, bool state);
  static void setPushWithBeginTime(const std::string& begin, const std::string& end);
  // The older integer form: type 10 reads "kConfigRaidersPushStatus", others "kConfigPushStatus".
  static long long currentPushStatusWithType(long long type);
  static bool setPushStatus(long long status, long long type);

  static bool haveSharedIMCar();
  static void setHaveSharedIMCar(bool value);
  static long long currentConfigStartIMGuideStatus();
  static bool setConfigStartIMGuideStatus(long long status);
  static long long currentConfigFilterGuideStatus();
  static bool setConfigFilterGuideStatus(long long status);
  static long long currentConfigHomeGuideStatus();
  static bool setConfigHomeGuideStatus(long long status);
  // The home and the filter guide share one stored version.
  static long long currentConfigHomeGuideLastViewVersion();
  static bool setConfigHomeGuideLastViewVersion(long long version);
  static long long currentConfigFilterGuideLastViewVersion();
  static bool setConfigFilterGuideLastViewVersion(long long version);

  static bool SYNCclientCarSuccess();
  static void setSYNCclientCarSuccess(bool value);
  static bool SYNCclientCarNeeded();
  static void setSYNCclientCarNeeded(bool value);
  static bool SYNCclientSubscriptionSuccess();
  static void setSYNCclientSubscriptionSuccess(bool value);
  static bool SYNCclientSubscriptionNeeded();
  static void setSYNCclientSubscriptionNeeded(bool value);
  static bool SYNCclientFavoritesSuccess();
  static void setSYNCclientFavoritesSuccess(bool value);
  static bool SYNCclientFavoritesNeeded();
  static void setSYNCclientFavoritesNeeded(bool value);

  static std::optional<std::string> currentOrder();
  static void setCurrentOrder(const std::optional<std::string>& order);
  static bool isWalletUIShowed();
  static void setWalletUIShow(bool shown);
  static bool isTakePhotoGuideShow();
  static void setTakePhotoGuideShow(bool shown);

  // ---------------------------------------------------------------- Favourites (table Favorite)

  // Values are bound, never pasted into the statements; a missing text is stored as NULL and reads
  // back missing.
  static bool saveCarToFavourite(const TQFavoritesModel& favourite);
  static bool deleteCarFromFavourite(const std::string& carId);
  // The state may be a number or a numeric text.
  static bool updateCarFromFavourite(const std::string& carId, const base::Json& collectionType);
  static bool updateCarFromFavourite(const std::string& carId, const std::string& collectionDate,
                                     const std::string& tips, const base::Json& collectionType,
                                     const std::string& bookPrice);
  // The signed-in user's entries, newest first, price and mileage with two decimals; empty when
  // the table cannot be read.
  static TQFavouritesList currentFavourites();
  // How many of the signed-in user's entries are in the state (0 to contact, 1 contacted).
  static long long favouritesCount(long long collectionType);
  // The signed-in user's row for the car (column name to text), or none.
  static std::optional<base::Json> existInFavourites(const std::string& carId);
  static bool existInCollectionListWithinFavourites(const std::string& carId);
  // Brings the table to the latest user version, a step at a time: version 0 gets the columns
  // IsNewCar and Invoice, version 1 the index that lists a user's rows in order. The shell calls it
  // at every start. True when the table is (now) at the latest version or at one this application
  // does not know.
  static bool upgradeFavouritesDatabase();

  // ---------------------------------------------------------------- Drafts of unpublished cars

  // The signed-in user's drafts followed by the device's (none twice: a car id already among the
  // user's is not repeated). The first read on a device also fills every draft's `extension` and
  // writes the list back.
  static Drafts currentCarInfoEditDrafts();
  // Writes the owner's list (the signed-in user, or the device without one); none removes it.
  static bool setCurrentCarInfoEditDrafts(const std::optional<Drafts>& drafts);
  static Drafts exchangeModelForJS(const Drafts& drafts);

  // ---------------------------------------------------------------- Shipped databases

  static std::optional<std::string> cacheDbPathForResource(const std::string& dbName);
  static std::optional<std::string> cacheConfigDbPathForResource(const std::string& dbName);
  static std::optional<std::string> cacheDbPathForResource(const std::string& dbName,
                                                           const std::string& folder);
  static std::optional<std::vector<KZDatabaseHelper::Row>> selectFromCacheFolder(
      const std::string& folder, const std::string& dbName, const std::string& table,
      const std::string& column, const std::string& value);
  static std::optional<std::vector<KZDatabaseHelper::Row>> selectFromCacheDB(
      const std::string& dbName, const std::string& table, const std::string& column,
      const std::string& value);
  static std::optional<std::vector<KZDatabaseHelper::Row>> selectFromConfigDB(
      const std::string& dbName, const std::string& table, const std::string& column,
      const std::string& value);
  // A look-up in the catalogue's working copy ("Cars" in "Config").
  static std::optional<std::vector<KZDatabaseHelper::Row>> selectFrome(const std::string& table,
                                                                       const std::string& column,
                                                                       const std::string& value);

  // ---------------------------------------------------------------- Call records and lead states

  // Dealer entries: {"dealerid", "contacts": [{"phonenumber", "calltimes", "carofferid",
  // "carofferstatus"}]}; none when nothing is stored.
  static std::optional<base::Json> currentCallRecord();
  static void addCurrentCallRecordWithPhoneNum(const std::string& phone, const base::Json& cdrID,
                                               long long state);
  // Removes the calls of `uploaded` (what currentCallRecord gave before the upload), keeping any
  // call recorded while the upload ran.
  static void deleteCallRecord(const base::Json& uploaded);
  static std::optional<base::Json> currentSalesLeadsState();
  static void addSalesLeadsState(base::Json record);
  static void deleteSalesLeadsStateWithMobile(const std::string& mobile, long long state,
                                              const base::Json& offerids);
  static void deleteAllSalesLeadsState();

  // ---------------------------------------------------------------- Images

  static std::optional<base::Bytes> loadImageWhitName(const std::string& name);
  static bool saveImageWhitName(const std::string& name, std::span<const std::uint8_t> data);
  static bool saveImageWhitName(const std::string& name, std::nullptr_t);
  static bool deleteImageWhitName(const std::optional<std::string>& name);
  static bool replaceImageName(const std::optional<std::string>& oldName,
                               const std::optional<std::string>& newName);
  static bool isExistsImage(const std::string& name);
  static float imageCacheSize();
  // Draws and stores the tag images of the market car lists when none are stored or the version
  // changed.
  static void createCarListIcons();
  // Label to the PNG bytes of its image (pixels at the screen's scale); none when nothing is
  // stored. Read once per run.
  static std::optional<base::Json> getCarListIcons();
  // The view's bounds as drawn, at the main screen's scale, with transparency where it draws
  // nothing; none for a view without area.
  static std::shared_ptr<ui::Image> imageFromView(ui::View& view);

 protected:
  using KZCacheManager::KZCacheManager;
};
