// Call records ("kCallRecord") and the queue of lead-state changes ("kSalesLeadsState"): keyed
// archives in the user defaults, each entry filed by the signed-in user's id.

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/date_format.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/user_defaults.h"

namespace {

// Keeps two JSON lists in the user defaults, and each change reads a whole list, edits the copy
// and writes it back. Calls nest as user entry, then contact by phone number, then call times:
// adding a call extends that tree, and deleting uploaded calls takes times out and prunes the
// branches left empty. Lead-state changes form a flat queue with the newest first, where a record
// is matched by its content. An edit that isn't followed by writeList or a key removal is lost.
constexpr const char* kCallRecordKey = "kCallRecord";
constexpr const char* kSalesLeadsStateKey = "kSalesLeadsState";

// A missing key, data that doesn't unarchive and a value that isn't an array all give nullopt, so
// callers can iterate over the result without checking its type.
std::optional<base::Json> readList(const char* key) {
  auto data = base::UserDefaults::standardUserDefaults().dataForKey(key);
  if (!data) return std::nullopt;
  auto list = base::unarchive<base::Json>(*data);
  if (!list || !list->is_array()) return std::nullopt;
  return list;
}

void writeList(const char* key, const base::Json& list) {
  base::UserDefaults::standardUserDefaults().setData(base::archivedData(list), key);
}

// Gives a null JSON value when no user is loaded, so an entry filed then carries a null
// "dealerid".
base::Json signedInUserId() {
  auto user = UserInfoModel::loadModel();
  return user ? user->userid : base::Json();
}

// Compares integers rather than JSON values, since as JSON the string "5" and the number 5 are
// different.
bool isSignedInUser(const base::Json& dealerId, long long userId) {
  return base::integerValue(dealerId) == userId;
}

// The array under `key`, or an empty one: stored lists come from older versions too.
const base::Json& arrayAt(const base::Json& object, const char* key) {
  // Static because the function returns a reference: a local empty array would be gone by the time
  // the caller iterated over it.
  static const base::Json empty = base::Json::array();
  const base::Json& value = base::member(object, key);
  return value.is_array() ? value : empty;
}

// Removes one occurrence of each uploaded call time from the stored contact.
void removeUploadedTimes(base::Json& storedTimes, const base::Json& uploadedTimes) {
  if (!storedTimes.is_array()) return;
  for (const auto& time : uploadedTimes) {
    for (auto it = storedTimes.begin(); it != storedTimes.end(); ++it) {
      if (*it == time) {
        storedTimes.erase(it);
        // Leaving the inner loop here matters twice: erase invalidates the iterator, and equal
        // times stand for separate calls. With [A, A, B] stored and [A] uploaded, [A, B] stays.
        break;
      }
    }
  }
}

}  // namespace

std::optional<base::Json> TQCacheManager::currentCallRecord() { return readList(kCallRecordKey); }

// Finds or creates the user's entry, then the contact with this phone number inside it. A repeated
// call to a number adds a time to "calltimes", while "carofferid" and "carofferstatus" keep just
// the latest values. Without a phone number or a cdrID nothing is recorded.
void TQCacheManager::addCurrentCallRecordWithPhoneNum(const std::string& phone,
                                                      const base::Json& cdrID, long long state) {
  if (phone.empty() || base::isAbsentOrNull(cdrID)) return;
  base::Json dealers = currentCallRecord().value_or(base::Json::array());
  const std::string now = base::formatDate(base::Date::now(), "yyyy-MM-dd HH:mm:ss");
  const base::Json userId = signedInUserId();
  const long long user = base::integerValue(userId);
  const base::Json newContact = {{"phonenumber", phone},
                                 {"calltimes", base::Json::array({now})},
                                 {"carofferid", cdrID},
                                 {"carofferstatus", state}};
  auto dealer = std::find_if(dealers.begin(), dealers.end(), [&](const base::Json& entry) {
    return entry.is_object() && isSignedInUser(base::member(entry, "dealerid"), user);
  });
  if (dealer == dealers.end()) {
    dealers.push_back({{"dealerid", userId}, {"contacts", base::Json::array({newContact})}});
  } else {
    // Indexing with [] inserts null for a missing "contacts", which the next line turns into an
    // array so that the search and push_back work.
    base::Json& contacts = (*dealer)["contacts"];
    if (!contacts.is_array()) contacts = base::Json::array();
    auto contact = std::find_if(contacts.begin(), contacts.end(), [&](const base::Json& entry) {
      return entry.is_object() && base::member(entry, "phonenumber") == phone;
    });
    if (contact == contacts.end()) {
      contacts.push_back(newContact);
    } else {
      if (!(*contact)["calltimes"].is_array()) (*contact)["calltimes"] = base::Json::array();
      (*contact)["calltimes"].push_back(now);
      (*contact)["carofferid"] = cdrID;
      (*contact)["carofferstatus"] = state;
    }
  }
  writeList(kCallRecordKey, dealers);
}

// Takes out just the call times listed in the uploaded records, so a call added after that list
// was taken stays for a later upload. The first pass removes times, the second rebuilds the list
// without empty branches.
void TQCacheManager::deleteCallRecord(const base::Json& uploaded) {
  auto stored = currentCallRecord();
  if (!stored || !uploaded.is_array()) return;
  for (const auto& sent : uploaded) {
    for (auto& dealer : *stored) {
      if (!dealer.is_object()) continue;
      // These ids are compared as JSON values, not through integerValue, so the uploaded list must
      // hold them in the stored form, as a list obtained from currentCallRecord does.
      if (base::member(dealer, "dealerid") != base::member(sent, "dealerid")) continue;
      if (!dealer["contacts"].is_array()) continue;
      for (const auto& sentContact : arrayAt(sent, "contacts")) {
        for (auto& contact : dealer["contacts"]) {
          if (contact.is_object() &&
              base::member(contact, "phonenumber") == base::member(sentContact, "phonenumber")) {
            removeUploadedTimes(contact["calltimes"], arrayAt(sentContact, "calltimes"));
          }
        }
      }
    }
  }
  // Contacts without calls left and dealers without contacts left go.
  base::Json kept = base::Json::array();
  // The pruning covers every stored entry, including those the upload didn't mention, and drops
  // entries that aren't objects.
  for (auto& dealer : *stored) {
    if (!dealer.is_object()) continue;
    base::Json contacts = base::Json::array();
    for (const auto& contact : arrayAt(dealer, "contacts")) {
      if (!arrayAt(contact, "calltimes").empty()) contacts.push_back(contact);
    }
    if (!contacts.empty()) {
      dealer["contacts"] = contacts;
      kept.push_back(dealer);
    }
  }
  // With the key removed, currentCallRecord answers nullopt instead of an empty array.
  if (kept.empty())
    base::UserDefaults::standardUserDefaults().removeObjectForKey(kCallRecordKey);
  else
    writeList(kCallRecordKey, kept);
}

std::optional<base::Json> TQCacheManager::currentSalesLeadsState() {
  return readList(kSalesLeadsStateKey);
}

// The record is taken by value because a missing "dealerid" is filled in before the comparison;
// queued records carry that field, so an unfilled one would never equal them.
void TQCacheManager::addSalesLeadsState(base::Json record) {
  if (!record.is_object()) return;
  if (!record.contains("dealerid")) record["dealerid"] = signedInUserId();
  base::Json queue = currentSalesLeadsState().value_or(base::Json::array());
  const long long user = base::integerValue(signedInUserId());
  for (const auto& queued : queue) {
    // The whole record must be equal to count as a duplicate, so the same mobile with another
    // state is queued as well. A duplicate leaves the queue's order untouched.
    if (isSignedInUser(base::member(queued, "dealerid"), user) && queued == record) return;
  }
  queue.insert(queue.begin(), record);
  writeList(kSalesLeadsStateKey, queue);
}

// Removes at most one record, the match nearest the front and so the latest queued.
void TQCacheManager::deleteSalesLeadsStateWithMobile(const std::string& mobile, long long state,
                                                     const base::Json& offerids) {
  if (mobile.empty()) return;
  auto queue = currentSalesLeadsState();
  if (!queue || queue->empty()) return;
  const long long user = base::integerValue(signedInUserId());
  const bool noOffers = !offerids.is_array() || offerids.empty();
  for (auto it = queue->begin(); it != queue->end(); ++it) {
    const base::Json& queued = *it;
    const base::Json& queuedOffers = base::member(queued, "offerids");
    const bool queuedHasNone = !queuedOffers.is_array() || queuedOffers.empty();
    // No offers match just a record without offers; otherwise the arrays must be equal in order
    // too, so [1, 2] doesn't match [2, 1].
    const bool offersMatch =
        noOffers ? queuedHasNone : (!queuedHasNone && queuedOffers == offerids);
    if (isSignedInUser(base::member(queued, "dealerid"), user) &&
        base::member(queued, "mobile") == mobile &&
        base::integerValue(base::member(queued, "state")) == state && offersMatch) {
      // The erase invalidates the iterator and the references into the record, so the function
      // writes the queue and returns without touching them again.
      queue->erase(it);
      writeList(kSalesLeadsStateKey, *queue);
      return;
    }
  }
}

void TQCacheManager::deleteAllSalesLeadsState() {
  base::UserDefaults::standardUserDefaults().removeObjectForKey(kSalesLeadsStateKey);
}
