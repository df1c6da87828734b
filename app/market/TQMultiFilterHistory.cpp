/*
 * Keeps the filter screen's history as two lists in TQCacheManager and changes them by reading,
 * editing and writing back. Apart from clear, a change loads the stored JSON through entriesOf,
 * edits the entries by position and writes them with listOf, so nothing is held in memory between
 * calls. The index alone ties a condition entry to its restore entry, so an edit that moves or
 * drops one must do the same at that index in the other.
 */
#include "app/market/TQMultiFilterHistory.h"

#include <algorithm>
#include <utility>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQFilterItemModel.h"

namespace {

// These strings are the stored format, used by toJson and fromJson alike. After changing one,
// entries saved earlier lose that field when they are read.
constexpr const char* kTitleKey = "filterHistoryTitle";
constexpr const char* kSubTitleKey = "filterHistorySubTitle";
constexpr const char* kTailTitleKey = "filterHistoryTailTitle";
constexpr const char* kDictFilterKey = "dictFilter";
constexpr const char* kDictCarParamsKey = "dictCarParams";
constexpr const char* kAttentionIdKey = "attentionID";
constexpr const char* kAreaKey = "mArea";
constexpr const char* kSelectedCarKey = "mSelectedCar";
constexpr const char* kFilterKey = "arrFilter";

// Dictionaries are equal with the same keys and equal values, whatever their order.
bool sameFilterValue(const base::Json& one, const base::Json& other) {
  // Two absent values are the same absence (the JSON library tells them apart).
  if (base::isAbsent(one) || base::isAbsent(other))
    return base::isAbsent(one) == base::isAbsent(other);
  // Anything but two objects falls to the JSON library's own equality, so arrays must match in
  // order: [1,2] and [2,1] differ.
  if (!one.is_object() || !other.is_object()) return one == other;
  // With equal sizes, finding each key of one in the other proves that the key sets match, so no
  // second pass is needed: {a,b} against {a,c} fails at b.
  if (one.size() != other.size()) return false;
  for (const auto& [key, value] : one.items()) {
    auto found = other.find(key);
    if (found == other.end() || !sameFilterValue(value, *found)) return false;
  }
  return true;
}

template <class Record>
std::shared_ptr<Record> recordOf(const base::Json& dictionary) {
  // A missing field gives null rather than an empty record, so no area stays distinct from a blank
  // one.
  if (!dictionary.is_object()) return nullptr;
  auto record = std::make_shared<Record>();
  record->setValuesForKeys(dictionary);
  return record;
}

template <class Entry>
std::vector<Entry> entriesOf(const base::Json& list) {
  std::vector<Entry> entries;
  if (!list.is_array()) return entries;
  // One entry is made per element and none is skipped, which keeps the indexes equal to those of
  // the stored list.
  for (const auto& element : list) entries.push_back(Entry::fromJson(element));
  return entries;
}

template <class Entry>
base::Json listOf(const std::vector<Entry>& entries) {
  base::Json list = base::Json::array();
  for (const auto& entry : entries) list.push_back(entry.toJson());
  return list;
}

// Each list is stored anew: the old file goes first, as the history list of car buying expects;
// an empty list stays removed.
void store(const std::vector<TQMultiFilterHistory::Conditions>& conditions,
           const std::vector<TQMultiFilterHistory::Restore>& restores) {
  TQCacheManager::removeMultiFilterHistory();
  if (!conditions.empty()) TQCacheManager::setMultiFilterHistory(listOf(conditions));
  TQCacheManager::removeMultiFilterHistoryArray();
  if (!restores.empty()) TQCacheManager::setMultiFilterHistoryArray(listOf(restores));
}

template <class Entry>
void eraseAt(std::vector<Entry>& entries, size_t position) {
  // A position past the end is ignored, so callers can use one index on both lists when their
  // lengths differ.
  if (position < entries.size()) entries.erase(entries.begin() + std::ptrdiff_t(position));
}

}  // namespace

base::Json TQMultiFilterHistory::Conditions::toJson() const {
  base::Json entry = {{kTitleKey, title},
                      {kSubTitleKey, subTitle},
                      {kTailTitleKey, tailTitle},
                      {kDictFilterKey, dictFilter}};
  if (dictCarParams.is_object() && !dictCarParams.empty()) entry[kDictCarParamsKey] = dictCarParams;
  if (attentionID) entry[kAttentionIdKey] = *attentionID;
  if (mArea) entry[kAreaKey] = mArea->dictionary();
  return entry;
}

TQMultiFilterHistory::Conditions TQMultiFilterHistory::Conditions::fromJson(
    const base::Json& entry) {
  Conditions conditions;
  conditions.title = base::stringValue(base::member(entry, kTitleKey));
  conditions.subTitle = base::stringValue(base::member(entry, kSubTitleKey));
  conditions.tailTitle = base::stringValue(base::member(entry, kTailTitleKey));
  if (const auto& filter = base::member(entry, kDictFilterKey); filter.is_object())
    conditions.dictFilter = filter;
  if (const auto& car = base::member(entry, kDictCarParamsKey); car.is_object())
    conditions.dictCarParams = car;
  // An absent or null id stays unset, while a stored 0 counts as an id.
  if (const auto& id = base::member(entry, kAttentionIdKey); !base::isAbsentOrNull(id))
    conditions.attentionID = base::integerValue(id);
  conditions.mArea = recordOf<TQAreaModel>(base::member(entry, kAreaKey));
  return conditions;
}

// Because the area is not compared, recording the same conditions for another area replaces the
// earlier entry instead of adding one.
bool TQMultiFilterHistory::Conditions::isSameConditions(const Conditions& other) const {
  return title == other.title && subTitle == other.subTitle && tailTitle == other.tailTitle &&
         sameFilterValue(dictFilter, other.dictFilter) &&
         sameFilterValue(dictCarParams, other.dictCarParams);
}

base::Json TQMultiFilterHistory::Restore::toJson() const {
  base::Json entry = base::Json::object();
  if (mSelectedCar) entry[kSelectedCarKey] = mSelectedCar->dictionary();
  // An unset list writes no key and an empty one writes []; fromJson keeps that difference, since
  // it sets arrFilter only when it finds an array.
  if (arrFilter) {
    base::Json groups = base::Json::array();
    for (const auto& group : *arrFilter) groups.push_back(group->dictionary());
    entry[kFilterKey] = std::move(groups);
  }
  return entry;
}

TQMultiFilterHistory::Restore TQMultiFilterHistory::Restore::fromJson(const base::Json& entry) {
  Restore restore;
  restore.mSelectedCar = recordOf<TQSelectedCarModel>(base::member(entry, kSelectedCarKey));
  if (const auto& groups = base::member(entry, kFilterKey); groups.is_array()) {
    restore.arrFilter.emplace();
    for (const auto& group : groups) {
      if (auto node = recordOf<TQFilterItemModel>(group)) restore.arrFilter->push_back(node);
    }
  }
  return restore;
}

std::vector<TQMultiFilterHistory::Conditions> TQMultiFilterHistory::conditions() {
  return entriesOf<Conditions>(TQCacheManager::getMultiFilterHistory());
}

std::vector<TQMultiFilterHistory::Restore> TQMultiFilterHistory::restores() {
  return entriesOf<Restore>(TQCacheManager::getMultiFilterHistoryArray());
}

// If B is recorded again, the entries A, B, C become B, A, C in both lists; a twelfth distinct
// entry pushes the oldest one out.
void TQMultiFilterHistory::record(Conditions entry, const Restore& restore) {
  auto conditionList = conditions();
  auto restoreList = restores();
  auto same = std::ranges::find_if(
      conditionList, [&](const Conditions& stored) { return stored.isSameConditions(entry); });
  if (same != conditionList.end()) {
    // The id must be taken before the erase below, which invalidates same. A stored id wins over
    // one that entry brings along.
    if (same->attentionID) entry.attentionID = same->attentionID;
    const size_t position = size_t(same - conditionList.begin());
    eraseAt(conditionList, position);
    eraseAt(restoreList, position);
  }
  conditionList.insert(conditionList.begin(), std::move(entry));
  restoreList.insert(restoreList.begin(), restore);
  // resize only shrinks here and cuts from the back, where the oldest entries are. Each list is
  // checked by itself, as their lengths may differ.
  if (conditionList.size() > kLimit) conditionList.resize(kLimit);
  if (restoreList.size() > kLimit) restoreList.resize(kLimit);
  store(conditionList, restoreList);
}

std::optional<TQMultiFilterHistory::Restore> TQMultiFilterHistory::takeEntry(size_t row) {
  auto conditionList = conditions();
  auto restoreList = restores();
  if (row >= conditionList.size() || row >= restoreList.size()) return std::nullopt;
  // Copied before the swap, after which restoreList[row] holds the former first entry. With row 2,
  // A, B, C end as C, B, A: entries in between keep their places.
  Restore chosen = restoreList[row];
  std::swap(restoreList[0], restoreList[row]);
  std::swap(conditionList[0], conditionList[row]);
  store(conditionList, restoreList);
  return chosen;
}

void TQMultiFilterHistory::removeEntry(size_t row) {
  auto conditionList = conditions();
  auto restoreList = restores();
  eraseAt(conditionList, row);
  eraseAt(restoreList, row);
  store(conditionList, restoreList);
}

// store removes both lists first and writes nothing for an empty one, so two empty lists amount to
// deletion.
void TQMultiFilterHistory::clear() { store({}, {}); }

void TQMultiFilterHistory::setAttentionID(size_t row, long long attentionID) {
  auto conditionList = conditions();
  if (row >= conditionList.size()) return;
  conditionList[row].attentionID = attentionID;
  // Only the condition list is rewritten, as restore entries carry no id and no position changes.
  TQCacheManager::removeMultiFilterHistory();
  TQCacheManager::setMultiFilterHistory(listOf(conditionList));
}
