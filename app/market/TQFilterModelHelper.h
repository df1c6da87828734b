#pragma once
// Turns stored search conditions back into a filter option tree: the request parameters of a
// search (as TQFilterItemModelUtil writes them), a chosen car and an area choose the options of a
// fresh copy of the definition's groups, so that a filter screen or bar can show them. The
// configuration provider rebuilds its stored filter with it after an install or an update.

#include <memory>
#include <vector>

#include "platform/base/object.h"
#include "platform/base/value.h"

struct TQAreaModel;
struct TQFilterItemModel;
struct TQSelectedCarModel;

class TQFilterModelHelper : public base::Object {
  QV_CLASS(TQFilterModelHelper, base::Object)

 public:
  using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;

  // Parameters by request key ("priceregion", "dealertype", …; several values joined with ",");
  // values that are not texts are ignored. No car and no area choose nothing in their rows.
  static std::shared_ptr<TQFilterModelHelper> initWithFilterParams(
      base::Json filterParams, std::shared_ptr<TQSelectedCarModel> selectedCar,
      std::shared_ptr<TQAreaModel> area);

  // A fresh copy of the definition's groups on every call, marked.
  FilterItems mappedFilterModelArray() const;
  // The same marking on groups the caller made for it.
  FilterItems mappedFilterModelArray(FilterItems groups) const;

  // The leaves under `parent` that the parameters (or the car, the area) stand for are chosen,
  // each with its direct parent; nothing here clears a choice.
  void enumerateSubItemsOfRootItem(TQFilterItemModel& root, TQFilterItemModel& parent) const;
  // A range outside the presets (the row's first section) becomes the custom entry (its last).
  void customsDataForPriceModel(TQFilterItemModel& row) const;
  void customsDataForMileageModel(TQFilterItemModel& row) const;
  void customsDataForRegisterAgeModel(TQFilterItemModel& row) const;

  const base::Json& filterParams() const { return filterParams_; }
  void setFilterParams(base::Json params) { filterParams_ = std::move(params); }
  const std::shared_ptr<TQSelectedCarModel>& mSelectedCar() const { return mSelectedCar_; }
  void setMSelectedCar(std::shared_ptr<TQSelectedCarModel> car) { mSelectedCar_ = std::move(car); }
  const std::shared_ptr<TQAreaModel>& mArea() const { return mArea_; }
  void setMArea(std::shared_ptr<TQAreaModel> area) { mArea_ = std::move(area); }

 private:
  void customsData(TQFilterItemModel& row, const char* key) const;

  base::Json filterParams_;
  std::shared_ptr<TQSelectedCarModel> mSelectedCar_;
  std::shared_ptr<TQAreaModel> mArea_;
};
