#pragma once
// The chosen car: one brand, one series and any number of specs. Also turns the catalogue into
// the car picker's levels, searches brand and series names, and forms the request parameters and
// the filter-bar items of a selection.

#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/TQBrandModel.h"
#include "platform/base/json_fwd.h"
#include "platform/base/model.h"

struct TQFilterItemModel;

// One section of a picker level; the rows are all brands, all series or all specs.
struct TQCarSection {
  std::string SectionTitle;
  std::vector<std::shared_ptr<base::Model>> SectionBodyDatas;
};

struct TQSelectedCarModel : base::Model {
  QV_MODEL(TQSelectedCarModel, base::Model)
  QV_FIELD(std::shared_ptr<TQBrandModel>, mBrand) = std::make_shared<TQBrandModel>();
  QV_FIELD(std::shared_ptr<TQSeriesModel>, mSeries) = std::make_shared<TQSeriesModel>();
  QV_FIELD(std::vector<std::shared_ptr<TQYearModel>>, models);

  // No brand id, no series id and no spec.
  bool isNull() const;
  std::string convertModelIDToString() const;
  std::string convertModelNameToString() const;

  // "brandid", "seriesid" and "specid" (comma-joined), each only when not empty.
  static base::Json selectedCarParamsFromModel(const TQSelectedCarModel& selection);

  // Limit types below this start each level with its unlimited row.
  static constexpr unsigned kFirstLimitWithoutUnlimitedRow = 2;
  // Selection type 0 ticks several specs (each year gets an all-of-the-year row), 1 picks one.
  static std::vector<TQCarSection> carsBrandArrayWitLimitType(unsigned limitType);
  // The level under `model`: brands for none, series of a brand, specs of a series (newest year
  // first); any other record gives no rows.
  static std::vector<TQCarSection> carsArrayWithModel(const std::shared_ptr<base::Model>& model,
                                                      unsigned limitType, unsigned selectionType);
  // The same level restricted to the brands, series and specs of a source list: one object per
  // brand, {"brandid", "Serieslist": [{"seriesid", "Speclist": [{"specid"}]}]}, ids numbers or
  // texts. Always starts with the unlimited row; groups follow the source order.
  static std::vector<TQCarSection> carsArrayWithModel(const std::shared_ptr<base::Model>& model,
                                                      unsigned limitType, unsigned selectionType,
                                                      const base::Json& sourceArray);

  // Brands and series whose names contain the keyword ("%" and "_" stay wildcards), then the rest
  // of the series of a brand named exactly, then the specs of a series named exactly. Empty for a
  // blank keyword or no match.
  static std::vector<std::shared_ptr<base::Model>> fuzzySearchCar(const std::string& keyword);

  // One brand item holding the series item holding the spec items, as far as chosen; "不限" when
  // nothing is. Marks the parent selected when something is chosen.
  static std::vector<std::shared_ptr<TQFilterItemModel>> selectedCarFilterItemModelFromCarModel(
      const TQSelectedCarModel& selection, TQFilterItemModel& parent);
  // Flat items: the specs, else the series, else the brand; "品牌" unselected when nothing is
  // chosen.
  static std::vector<std::shared_ptr<TQFilterItemModel>> selectedCarFilterItemModelFromCarModel(
      const TQSelectedCarModel& selection);
};
