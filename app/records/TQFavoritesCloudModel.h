#pragma once
// A favourite kept on the server: the car it names, as the favourites list answers it. Numbers
// stay as the server gave them; texts are optional.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQFavoritesCloudModel : base::Model {
  QV_MODEL(TQFavoritesCloudModel, base::Model)
  QV_FIELD(std::optional<std::string>, publishdate);
  QV_FIELD(std::optional<std::string>, price);  // 10,000 yuan
  QV_FIELD(std::optional<std::string>, image);
  QV_FIELD(std::optional<std::string>, registrationdate);
  QV_FIELD(std::optional<std::string>, carname);
  QV_FIELD(std::optional<std::string>, mileage);  // 10,000 km
  QV_FIELD(base::Json, carid);
  QV_FIELD(base::Json, sourceid);
  QV_FIELD(base::Json, isnewcar);
  QV_FIELD(base::Json, state);
  QV_FIELD(base::Json, specid);
};
