#pragma once
// The start-up advert: what the public site answers for the advert of the day.

#include <optional>
#include <string>

#include "app/core/network/TQBaseModel.h"

struct TQPreLaunchModel : TQBaseModel {
  QV_MODEL(TQPreLaunchModel, TQBaseModel)
  QV_FIELD(std::optional<std::string>, name);  // the title of the advert's page
  QV_FIELD(std::optional<std::string>, url);   // the advert's page
  QV_FIELD(std::optional<std::string>, img);   // the advert image
  QV_FIELD(std::optional<std::string>, adid);

  // Asks for the current advert; a dictionary "result" arrives as a TQPreLaunchModel.
  static Request getAdWithSuccessBlock(Success success, Failure failure);
};
