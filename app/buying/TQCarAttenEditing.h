#pragma once
// A subscription laid over the market filter definition: the filter groups with the options it
// chooses selected (custom ranges filled in, its area as the location, an empty car choice), and
// the titles of what it chooses with the two source-kind titles.
//
//   auto groups = atten_editing::filterArrayModelForEditting(subscription);
//   const std::string text = atten_editing::filterValueText(subscription);  // "10-15万,在售车源,有图车源"

#include <memory>
#include <string>
#include <vector>

struct TQAreaModel;
struct TQCarAttenModel;
struct TQFilterItemModel;
struct TQSelectedCarModel;

namespace atten_editing {

using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;

// A fresh copy of the market filter groups; the caller owns it.
FilterItems filterArrayModelForEditting(const TQCarAttenModel& subscription);
std::shared_ptr<TQAreaModel> areaModelForEditting(const TQCarAttenModel& subscription);
// No brand, series or spec, whatever the subscription has.
std::shared_ptr<TQSelectedCarModel> carModelForEditting(const TQCarAttenModel& subscription);
// Selects the options under `parent` that the subscription chooses.
void enumerateSubItemsOfRootItem(const TQCarAttenModel& subscription, const TQFilterItemModel& root,
                                 TQFilterItemModel& parent);
// A range no preset carries fills and selects the custom group of `root`.
void customsDataForRangeModel(const TQCarAttenModel& subscription, TQFilterItemModel& root);
std::vector<std::string> filterTitlesArrayFromAttentionModel(const TQCarAttenModel& subscription);
void enumerateSubItemsOfRootItem(const TQCarAttenModel& subscription, const TQFilterItemModel& root,
                                 const TQFilterItemModel& parent, std::vector<std::string>& titles);
// The titles joined with ",".
std::string filterValueText(const TQCarAttenModel& subscription);

}  // namespace atten_editing
