#pragma once
// The car catalogue's rows: a brand, a series of a brand and a spec of a series (the car picker
// groups specs by model year, hence the name). Ids are decimal texts as the catalogue gives them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

struct TQBrandModel : base::Model {
  QV_MODEL(TQBrandModel, base::Model)
  QV_FIELD(std::optional<std::string>, FirstLetter);
  QV_FIELD(std::optional<std::string>, Name);
  QV_FIELD(std::optional<std::string>, LogoUrl);
  QV_FIELD(std::optional<std::string>, BrandId);
  QV_FIELD(std::uint64_t, brandType) = 0;

  // Null for an unknown, empty or non-numeric id.
  static std::shared_ptr<TQBrandModel> brandModelByBrandID(const std::string& brandId);
};

struct TQSeriesModel : base::Model {
  QV_MODEL(TQSeriesModel, base::Model)
  QV_FIELD(std::optional<std::string>, FatherId);
  QV_FIELD(std::optional<std::string>, FactoryName);
  QV_FIELD(std::optional<std::string>, SeriesId);
  QV_FIELD(std::optional<std::string>, Name);
  QV_FIELD(std::optional<std::string>, Orderby);
  QV_FIELD(std::optional<std::string>, FactoryId);

  static std::shared_ptr<TQSeriesModel> seriesModelBySeriesID(const std::string& seriesId);
};

struct TQYearModel : base::Model {
  QV_MODEL(TQYearModel, base::Model)
  QV_FIELD(std::optional<std::string>, Name);
  QV_FIELD(std::optional<std::string>, Year);
  QV_FIELD(std::optional<std::string>, SpecId);
  QV_FIELD(std::optional<std::string>, FatherId);

  static std::shared_ptr<TQYearModel> specModelBySpecID(const std::string& specId);
  // The specs of a comma list of ids, in the catalogue's order; empty when the list is empty,
  // holds anything but integers, or names no known spec.
  static std::vector<std::shared_ptr<TQYearModel>> carSpecModelArrayBySpecIDs(
      const std::string& specIds);
};
