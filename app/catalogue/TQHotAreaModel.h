#pragma once
// Hot-area groups of the region database (京津冀 of provinces, 珠三角 of cities): a group and one
// member row of it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

struct TQHotAreaModel : base::Model {
  QV_MODEL(TQHotAreaModel, base::Model)
  QV_FIELD(std::int64_t, HI) = 0;
  QV_FIELD(std::optional<std::string>, HN);
  QV_FIELD(std::uint64_t, HotType) = 0;

  // The groups by id; read once and kept while not empty.
  static std::vector<std::shared_ptr<TQHotAreaModel>> loadModel();
  // The group's members by id, each a TQProvinceModel (type 0) or a TQCityModel (any other type)
  // carrying the member's initial and centre.
  static std::vector<std::shared_ptr<base::Model>> loadHotItemsByHotId(std::int64_t hotId);
  // Every member id, as text, by id.
  static std::vector<std::string> hotItemIds();
  // The group that holds the member; null when none does.
  static std::shared_ptr<TQHotAreaModel> loadHotModelByItemId(std::int64_t itemId);
};

struct TQHotAreaItemModel : base::Model {
  QV_MODEL(TQHotAreaItemModel, base::Model)
  QV_FIELD(std::int64_t, HotItemId) = 0;
  QV_FIELD(std::optional<std::string>, HotItemName);
  QV_FIELD(double, lat) = 0;
  QV_FIELD(double, lng) = 0;
  QV_FIELD(std::optional<std::string>, FL);
  QV_FIELD(std::uint64_t, HotType) = 0;
};
