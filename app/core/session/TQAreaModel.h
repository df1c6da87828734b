#pragma once
// A chosen place: hot-area group, province, city and county, every field a text. The class also
// keeps the user's current area (and the temporary area the current one is copied into).

#include <memory>
#include <optional>
#include <string>

#include "platform/base/model.h"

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
  // The area of the city `cityid` from the region database (province and city ids, names and
  // coordinates); null when the database has no such city.
  static std::shared_ptr<TQAreaModel> areaModelWithCityid(const std::string& cityid);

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
};
