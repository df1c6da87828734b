#pragma once
// The filter screen's history: two lists kept side by side through the cache manager, newest
// first, entry n of the condition list belonging to entry n of the restore list. The lists are
// stored as JSON under the keys the history list of car buying reads ("filterHistoryTitle", …,
// "mArea"; "mSelectedCar", "arrFilter"), records in their dictionary form, and come back here as
// records. Every change touches both lists at the same positions, so a list that grew longer
// than the other (an older writer) never shifts the pairs; both keep at most kLimit entries.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.h"

struct TQAreaModel;
struct TQFilterItemModel;
struct TQSelectedCarModel;

struct TQMultiFilterHistory {
  using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;
  static constexpr size_t kLimit = 11;

  // An entry of the condition list: the texts the history list shows and what identifies it.
  struct Conditions {
    std::string title;
    std::string subTitle;
    std::string tailTitle;
    base::Json dictFilter = base::Json::object();
    // An object, or absent without a car.
    base::Json dictCarParams = base::absent();
    std::optional<long long> attentionID;
    std::shared_ptr<TQAreaModel> mArea;

    base::Json toJson() const;
    static Conditions fromJson(const base::Json& entry);
    // The same texts and parameters; the subscription id and the area do not count.
    bool isSameConditions(const Conditions& other) const;
  };
  // An entry of the restore list: what the screen takes back when the entry is chosen.
  struct Restore {
    std::shared_ptr<TQSelectedCarModel> mSelectedCar;
    std::optional<FilterItems> arrFilter;

    base::Json toJson() const;
    static Restore fromJson(const base::Json& entry);
  };

  static std::vector<Conditions> conditions();
  static std::vector<Restore> restores();

  // Puts the entry first in both lists. An entry of the same conditions leaves both lists (its
  // subscription id goes to the new entry when it had one); the oldest entries beyond kLimit go.
  static void record(Conditions entry, const Restore& restore);
  // The restore entry at `row`, swapped with the first entry in both lists; none (and nothing
  // changed) when `row` lies outside either list.
  static std::optional<Restore> takeEntry(size_t row);
  // Removes the entry at `row` from both lists (from each that has it); lists left empty go.
  static void removeEntry(size_t row);
  // Removes both lists.
  static void clear();
  // Gives the condition entry at `row` its subscription id; nothing when there is no such entry.
  static void setAttentionID(size_t row, long long attentionID);
};
