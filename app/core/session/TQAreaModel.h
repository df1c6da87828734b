#pragma once
// A chosen place: hot-area group, province, city and county, every field a text. The class also
// keeps the user's current area (and the temporary area the current one is copied into).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

struct TQFilterItemModel;

struct TQAreaModel : base::Model {
  QV_MODEL(TQAreaModel, base::Model)
  QV_FIELD(std::optional<std::string>, areaid);
  QV_FIELD(std::optional<std::string>, pLng);
  QV_FIELD(std::optional<std::string>, cName);
  QV_FIELD(std::optional<std::string>, pid);
  QV_FIELD(std::optional<std::string>, cid);
  QV_FIELD(std::optional<std::string>, cLat);
  QV_FIELD(std::optional<std::string>, cLng);
  QV_FIELD(std::optional<std::string>, pName);
  QV_FIELD(std::optional<std::string>, areaName);
  QV_FIELD(std::optional<std::string>, pLat);
  QV_FIELD(std::optional<std::string>, countyid);
  QV_FIELD(std::optional<std::string>, countyName);

  // True when no hot-area, province, city or county id and no county name is set.
  bool isNull() const;
  // Same hot-area, province, city and county ids, each read as an integer (none reads as 0).
  bool isEqualToArea(const TQAreaModel& other) const;
  // All twelve fields of `other`, empty ones included.
  void setEqualToArea(const TQAreaModel& other);
  void setNull();
  // The city, else the province, else the hot-area group, else "全国"; cut to 5 characters and "…".
  std::string getNameOfAreaModel() const;

  // One level from a row of the region database (a TQHotAreaModel, TQProvinceModel, TQCityModel
  // or TQCountyModel); the other levels stay as they are.
  void setHotValueWithModel(const base::Model& hotArea);
  void setProvinceValueWithModel(const base::Model& province);
  void setCityValueWithModel(const base::Model& city);
  void setCountyValueWithModel(const base::Model& county);

  // Areas from the region database, null when it has no such row: a city with its province, a
  // county with its city and province, a province with its first real city.
  static std::shared_ptr<TQAreaModel> areaModelWithCityid(const std::string& cityid);
  static std::shared_ptr<TQAreaModel> areaModelWithCountyid(const std::string& countyid);
  static std::shared_ptr<TQAreaModel> areaModelWithProvinceid(const std::string& provinceid);
  // The area of a region row: a province (a municipality also with its first city row), a city or
  // a county; an empty area for anything else.
  static std::shared_ptr<TQAreaModel> areaModelWithModel(const base::Model* row);
  // Provinces, then cities (never a municipality's city row or a whole-province row), whose
  // initial, name or pinyin starts with `name`, each part in pinyin order; region rows
  // (TQProvinceModel, TQCityModel), empty when none match.
  static std::vector<std::shared_ptr<base::Model>> fuzzySearchWithName(const std::string& name);

  // The filter-bar item of an area: the city, else the province, else the hot-area group, selected;
  // an unselected "全国" otherwise. The parent takes the same selection.
  static std::vector<std::shared_ptr<TQFilterItemModel>> selectedAreaFilterItemModelFromAreaModel(
      const TQAreaModel& area, TQFilterItemModel& parent);

  // Posted when the current area changes (no object).
  static constexpr const char* kAreaUpdateNotification = "KAreaModleUpdate";

  // The current area: read once from "kCacheArea" in "Data" and kept in memory; null when none.
  static std::shared_ptr<TQAreaModel> currentArea();
  // Keeps the area (also as the temporary area) and stores it; posts the update when stored.
  // Null removes the stored area. False when the store failed (the area stays in memory).
  static bool setCurrentArea(std::shared_ptr<TQAreaModel> area);
  // The area of the city the device was last located in; null until the device has been located.
  static std::shared_ptr<TQAreaModel> currentLocationArea();
  // The temporary area; the current area when none is stored.
  static std::shared_ptr<TQAreaModel> currentTemArea();
  static bool setTemCurrentArea(std::shared_ptr<TQAreaModel> area);
  // The recent cities, newest first, at most 3 with distinct city ids; empty when none.
  static std::vector<std::shared_ptr<TQAreaModel>> currentRecentlyAreas();
  // Puts the area first (replacing the entry of the same city); false without a city id or when
  // the store failed.
  static bool setRecentlyArea(std::shared_ptr<TQAreaModel> area);
};
