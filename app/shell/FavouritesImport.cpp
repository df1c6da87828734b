// The start-up chores of the local favourites: the table upgrade, then the one-time import of the
// favourites an earlier application kept in "usedcar.sqlite" in Documents. The upgrade comes
// first because the favourites insert names the columns it adds. The import belongs to a signed-in
// user (rows are filed under the user id) and counts as done only when every old favourite is in
// the table, so a start without a user, or with a table that refused rows, tries again next time.

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZDatabaseHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQFavoritesModel.h"
#include "app/shell/TQConfigProvider.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"

namespace {

constexpr const char* kOldFavouritesFile = "usedcar.sqlite";

bool someoneSignedIn() {
  auto user = UserInfoModel::loadModel();
  return user && base::integerValue(user->userid) != 0;
}

// True when every favourite of the old database is in the signed-in user's list afterwards. An old
// table that cannot be read has nothing to give.
bool importFrom(const std::string& oldDatabase) {
  auto rows = KZDatabaseHelper(oldDatabase).querryTable("SELECT * FROM History ORDER BY hid DESC");
  if (!rows) return true;
  bool complete = true;
  for (const auto& row : *rows) {
    const auto favourite = TQFavoritesModel::initWithJson(row);
    if (TQCacheManager::existInFavourites(favourite.quoteID.value_or(""))) continue;
    if (!TQCacheManager::saveCarToFavourite(favourite)) complete = false;
  }
  return complete;
}

}  // namespace

void TQConfigProvider::importOldFavourates() {
  TQCacheManager::upgradeFavouritesDatabase();
  if (TQCacheManager::currentIsImportOldFavourates() || !someoneSignedIn()) return;
  const auto oldDatabase = std::filesystem::path(base::Sandbox::documents()) / kOldFavouritesFile;
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(oldDatabase, ignored)) return;
  if (importFrom(oldDatabase.string())) TQCacheManager::setCurrentIsImportOldFavourates(true);
}
