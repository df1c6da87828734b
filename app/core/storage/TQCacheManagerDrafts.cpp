// Drafts of unpublished cars: one list per owner in "Data" under "kCacheCarInfoEditDrafts-<owner>",
// the owner being the signed-in user's id, or the device identifier when nobody is signed in. The
// list is stored as dictionaries of the draft models (property names as keys); lists written by
// earlier versions hold archived models and are read as well.

#include <nlohmann/json.hpp>
#include <set>

#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/storage/TQCacheManagerEntries.h"
#include "app/core/util/KZAppUDID.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/user_defaults.h"

namespace {

constexpr const char* kDraftsKeyPrefix = "kCacheCarInfoEditDrafts-";
constexpr const char* kExchangedFlagKey = "carInfoEditDraftsShouldExchange";

std::string signedInUserText() {
  auto user = UserInfoModel::loadModel();
  return user ? base::stringValue(user->userid) : std::string();
}

std::string writeOwner() {
  const std::string user = signedInUserText();
  return user.empty() || user == "0" ? KZAppUDID::udid() : user;
}

std::string draftsKey(const std::string& owner) { return kDraftsKeyPrefix + owner; }

// The first element decides the form: a dictionary the key-value form, a sale-car model the
// coded form that earlier versions wrote; anything else gives no drafts. Elements of another kind
// inside a list (an empty reference, another record) are left out rather than losing the list.
TQCacheManager::Drafts readDrafts(const std::string& owner) {
  TQCacheManager::Drafts drafts;
  auto bytes = TQCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
      KZCacheManager::kDataDir, draftsKey(owner));
  auto reader = bytes ? base::archive::Reader::open(*bytes) : std::nullopt;
  if (!reader || reader->root().tag() != base::archive::Tag::Array) return drafts;
  enum class Form { undecided, keyValue, coded, neither };
  Form form = Form::undecided;
  reader->root().forEachChild([&](base::archive::Node element) {
    if (element.tag() == base::archive::Tag::Dictionary) {
      if (form == Form::undecided) form = Form::keyValue;
      if (form != Form::keyValue) return;
      const base::Json dictionary = element.toJson().value_or(base::Json());
      auto draft = std::make_shared<TQCarInfoEditModel>();
      draft->setValuesForKeys(dictionary);
      // A nested record is mapped by its JSON keys; the salesperson's dictionary holds its
      // properties' own names ("salesdescription", not the server's "description").
      const base::Json& sales = base::member(dictionary, "salesPerson");
      if (sales.is_object()) {
        draft->salesPerson = std::make_shared<SalesPersonModel>();
        draft->salesPerson->setValuesForKeys(sales);
      }
      drafts.push_back(std::move(draft));
      return;
    }
    std::shared_ptr<TQCarInfoEditModel> draft;
    const bool isCar =
        base::FieldCodec<std::shared_ptr<TQCarInfoEditModel>>::decode(element, draft) && draft;
    if (form == Form::undecided) form = isCar ? Form::coded : Form::neither;
    if (form == Form::coded && isCar) drafts.push_back(std::move(draft));
  });
  return drafts;
}

// Car ids compare as decimal numbers, fraction included.
double draftId(const TQCarInfoEditModel& draft) { return base::doubleValue(draft.carid); }

void appendConversion(base::Json& list, const char* key, const base::Json& value) {
  if (!base::isAbsentOrNull(value)) list.push_back({{"key", key}, {"value", value}});
}

}  // namespace

TQCacheManager::Drafts TQCacheManager::currentCarInfoEditDrafts() {
  Drafts drafts;
  const std::string user = signedInUserText();
  if (!user.empty()) drafts = readDrafts(user);
  // The device's drafts follow; one already among the user's is not shown twice. Only a car id
  // the user's list holds counts: drafts without one, or sharing one among themselves, all stay.
  std::set<double> usersCars;
  for (const auto& draft : drafts) {
    if (!base::isAbsentOrNull(draft->carid)) usersCars.insert(draftId(*draft));
  }
  for (auto& draft : readDrafts(KZAppUDID::udid())) {
    if (base::isAbsentOrNull(draft->carid) || !usersCars.count(draftId(*draft)))
      drafts.push_back(std::move(draft));
  }
  auto& defaults = base::UserDefaults::standardUserDefaults();
  if (!defaults.stringForKey(kExchangedFlagKey)) {
    defaults.setString(std::string("1"), kExchangedFlagKey);
    drafts = exchangeModelForJS(drafts);
  }
  return drafts;
}

bool TQCacheManager::setCurrentCarInfoEditDrafts(const std::optional<Drafts>& drafts) {
  const std::string owner = writeOwner();
  const std::string key = draftsKey(owner);
  if (!drafts) {
    storage::entries::removeObject(key.c_str());
    return true;
  }
  base::Json dictionaries = base::Json::array();
  for (const auto& draft : *drafts) {
    if (draft) dictionaries.push_back(draft->dictionary());
  }
  if (!storage::entries::writeObject(key.c_str(), dictionaries)) return false;
  // A signed-in user's list was read with the device's drafts in it, so it now carries them; left
  // in the device's entry, a draft the user deleted would come back on the next read.
  const std::string device = KZAppUDID::udid();
  if (owner != device) storage::entries::removeObject(draftsKey(device).c_str());
  return true;
}

TQCacheManager::Drafts TQCacheManager::exchangeModelForJS(const Drafts& drafts) {
  for (const auto& draft : drafts) {
    if (!draft) continue;
    const TQCarInfoEditModel& d = *draft;
    auto optionalText = [](const std::optional<std::string>& text) {
      return text ? base::Json(*text) : base::Json();
    };
    base::Json list = base::Json::array();
    appendConversion(list, "drivemileage", d.drivemileage);
    appendConversion(list, "purposeid", d.purposeid);
    appendConversion(list, "colorid", d.colorid);
    appendConversion(list, "firstregtime", optionalText(d.firstregtime));
    appendConversion(list, "verifytime", optionalText(d.verifytime));
    appendConversion(list, "insurancedate", optionalText(d.insurancedate));
    appendConversion(list, "veticaltaxtime", optionalText(d.veticaltaxtime));
    appendConversion(list, "transfercount", d.transfercount);
    appendConversion(list, "vincode", optionalText(d.vincode));
    appendConversion(list, "driverlicenseimage", optionalText(d.driverlicenseimage));
    appendConversion(list, "iswarranty", d.isExtendedrepair);
    appendConversion(list, "bookprice", d.bookprice);
    appendConversion(list, "isincludetransferfee", d.isincludetransferfee);
    appendConversion(list, "issaledealer", d.isSellDealer);
    appendConversion(list, "saledealerprice", d.pifaprice);
    if (d.salesPerson) list.push_back({{"key", "salesid"}, {"value", d.salesPerson->salesid}});
    appendConversion(list, "usercomment", optionalText(d.usercomment));
    draft->extension = list;
  }
  setCurrentCarInfoEditDrafts(drafts);
  return drafts;
}
