#pragma once
// Small car records of the market filter and the viewed-car entries, built from dictionaries and
// archived under fixed keys.

#include <optional>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/base/model.h"

// The filter model builds these from server dictionaries ("BrandName", "SeriesName") and from
// catalogue rows, whose name is under "Name": the specific key wins, "Name" fills in.
struct TQCarBrandModel : base::Model {
  QV_MODEL(TQCarBrandModel, base::Model)
  QV_FIELD(std::optional<std::string>, name, .json = "BrandName", .archive = "BrandName");
  QV_FIELD(std::optional<std::string>, brandId, .json = "BrandId", .archive = "BrandId");

  static std::shared_ptr<TQCarBrandModel> initWithJson(const base::Json& json);
};

struct TQCarSeriesModel : base::Model {
  QV_MODEL(TQCarSeriesModel, base::Model)
  QV_FIELD(std::optional<std::string>, name, .json = "SeriesName", .archive = "SeriesName");
  QV_FIELD(std::optional<std::string>, seriesId, .json = "SeriesId", .archive = "SeriesId");
  QV_FIELD(std::optional<std::string>, fatherId, .json = "FatherId", .archive = "FatherId");

  static std::shared_ptr<TQCarSeriesModel> initWithJson(const base::Json& json);
};

struct TQCarSpecModel : base::Model {
  QV_MODEL(TQCarSpecModel, base::Model)
  QV_FIELD(std::optional<std::string>, name, .json = "Name", .archive = "Name");
  QV_FIELD(std::optional<std::string>, specId, .json = "SpecId", .archive = "SpecId");
  QV_FIELD(std::optional<std::string>, fatherId, .json = "FatherId", .archive = "FatherId");

  static std::shared_ptr<TQCarSpecModel> initWithJson(const base::Json& json);
};

struct TQViewCarModel : base::Model {
  QV_MODEL(TQViewCarModel, base::Model)
  QV_FIELD(std::optional<std::string>, phoneId, .json = "logo", .archive = "logo");
  QV_FIELD(std::optional<std::string>, telePhone, .json = "id", .archive = "id");
  QV_FIELD(std::optional<std::string>, name, .json = "Name", .archive = "Name");

  static std::shared_ptr<TQViewCarModel> initWithJson(const base::Json& json);
};
